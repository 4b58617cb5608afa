/*
 * Turns volumes, flows, shares, durations and times into report text, and brings text from the
 * data into UTF-8. The volume, per cent and flow functions print with a point first, then pass the
 * result through one helper that puts in the chosen separator. Foreign text goes through a strict
 * UTF-8 check, and the display function relies on that result to step by whole characters. Nothing
 * here keeps state between calls.
 */
#include "figure_text.h"

#include <cstdio>

#include "code_page.h"
#include "volume_text.h"

namespace strivan {

namespace {

// Replaces every point, so the number must come with a point as its decimal symbol and no points
// as group separators.
std::string WithDecimalSeparator(std::string number, char decimalSeparator) {
    for (char& c : number) {
        if (c == '.') c = decimalSeparator;
    }
    return number;
}

// The length of the valid UTF-8 sequence that starts `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end of the text never reads past it.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// Writes at most three bytes, so the point must not exceed U+FFFF. U+20AC becomes E2 82 AC.
void AppendCodePoint(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

// The choice holds for the whole text: a single invalid byte makes all of it read as Windows-1252,
// even sequences that were valid UTF-8.
std::string Utf8Of(std::string_view text) {
    if (IsUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        AppendCodePoint(out, Windows1252Unicode(byte));
    }
    return out;
}
std::string ReportVolume(Extended cubicMetres, char decimalSeparator) {
    return WithDecimalSeparator(FormatVolume(cubicMetres), decimalSeparator);
}

// An empty whole gives "0.0" instead of a division by zero.
std::string ReportPercent(Milliseconds part, Milliseconds whole, char decimalSeparator) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f",
                  whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return WithDecimalSeparator(text, decimalSeparator);
}

std::string ShownText(std::string_view text) {
    constexpr std::size_t Most = 120;  // characters
    const std::string utf8 = Utf8Of(text);
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++characters) {
        // Reached only when a 121st character exists, so exactly 120 are shown uncut. The count is
        // of the bytes given, not of their UTF-8 form.
        if (characters == Most) return shown + "... (" + std::to_string(text.size()) + " bytes)";
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone tells the length, because Utf8Of returned valid UTF-8.
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // A control character (C0 but tab, DEL, C1) would act on a terminal: it is shown by its
        // code instead.
        const bool c1 = byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F || c1) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X",
                          c1 ? static_cast<unsigned char>(utf8[i + 1]) : byte);
            shown += code;
        } else {
            shown.append(utf8, i, length);
        }
        i += length;
    }
    return shown;
}

// Part minutes are dropped: 80 min 59 s gives "1 h 20 min".
std::string DurationText(Milliseconds length, std::string_view day, std::string_view hour) {
    const Milliseconds minutes = length / MillisecondsPerMinute;
    const Milliseconds days = minutes / 1440, hours = minutes / 60 % 24, rest = minutes % 60;
    std::string text;
    if (days > 0) text += std::to_string(days) + " " + std::string(day) + " ";
    if (hours > 0) text += std::to_string(hours) + " " + std::string(hour) + " ";
    // Under a minute this writes "0 min", which also leaves a trailing space for pop_back to
    // remove.
    if (rest > 0 || text.empty()) text += std::to_string(rest) + " min ";
    text.pop_back();
    return text;
}

// G drops trailing zeros and turns to an exponent for large values: 12345678901 gives
// "1.23456789E+10".
std::string ReportFlow(Extended litresPerSecond, char decimalSeparator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10LG", litresPerSecond);
    return WithDecimalSeparator(text, decimalSeparator);
}

// IsoText must give at least eleven characters, the part before the clock time, or substr throws.
std::string NightCell(const NightFlow& night) {
    if (night.What != NightFlow::Kind::Found) return "-";
    return NightFlowText(night.Flow) + " " + IsoText(night.From).substr(11) +
           (night.Estimated ? "*" : "");
}

std::string NightFlowText(Extended flow, char decimalSeparator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3Lf", flow);
    return WithDecimalSeparator(text, decimalSeparator);
}

std::string LoggerStampText(Milliseconds time) {
    const CalendarTime at = CalendarTimeOf(time);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d", at.Date.Day, at.Date.Month,
                  at.Date.Year % 100, at.Hour, at.Minute);
    return text;
}

}  // namespace strivan
