#pragma once
// Shared pieces of the libFuzzer targets: settings chosen by a byte of the input, a fixed local
// clock, and the abort that libFuzzer reports as a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "conversion_settings.h"
#include "errors.h"
#include "local_clock.h"

namespace strivan {

namespace fuzz {

// Prints what went wrong with the text in C escapes, then aborts: libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, std::string_view text,
                              const std::string& detail = {}) {
    std::fprintf(stderr, "FINDING: %s\n  text: '", what);
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fprintf(stderr, "' (%zu bytes)\n", text.size());
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

// Runs the general path and the fast path of a conversion on `text` and aborts unless both give
// the same value, compared over its first `valueBytes` bytes, or both fail with the same message.
template <typename Value, typename General, typename Fast>
void ExpectSamePaths(const std::string& text, std::size_t valueBytes, General general, Fast fast) {
    std::optional<Value> generalValue, fastValue;
    std::string generalError, fastError;
    try {
        generalValue = general(text);
    } catch (const EConvertError& error) {
        generalError = error.Message();
    }
    try {
        fastValue = fast(text);
    } catch (const EConvertError& error) {
        fastError = error.Message();
    }
    if (generalValue.has_value() != fastValue.has_value() || generalError != fastError)
        Fail("one path converts, the other fails", text, fastError + " / " + generalError);
    if (generalValue && std::memcmp(&*generalValue, &*fastValue, valueBytes) != 0)
        Fail("the paths give different values", text);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// "today" for the conversions: a two-digit year takes its century, a missing year is this one.
inline void SetClockYear(int year) {
    SetLocalClock([year] { return LocalDate{year, 6, 15}; });
}

// Years for the clock: today's kind, the first and last centuries, and years whose century puts
// two-digit years outside 1..9999 or just inside.
constexpr int ClockYears[8] = {2026, 2011, 1850, 9999, 1, 100, 1999, 9900};

// The date settings that one byte chooses:
//   bits 0-1  the short date format, and with it the date order
//   bits 2-4  the AM and PM designators
//   bits 5-7  the date and time separators
// Besides the program's own (".", "-", ":", "dd-MM-yyyy", "AM", "PM") they include what a user's
// regional settings could hold, and separators and designators that the scanner could mistake for
// blanks, digits or each other.
inline ConversionSettings DateSettings(std::uint8_t choice) {
    static constexpr const char* Formats[4] = {"dd-MM-yyyy", "M/d/yy", "yyyy-MM-dd", "HH:mm"};
    struct Designators {
        const char* am;
        const char* pm;
    };
    static constexpr Designators Pairs[8] = {
        {"AM", "PM"},         {"am", "pm"}, {"", ""},   {"a.m.", "p.m."},
        {"\xE6", "\xC6\xD8"}, {":", "-"},   {"1", "2"}, {" x", "\x8A"},
    };
    static constexpr char Separators[8][2] = {
        {'-', ':'}, {'.', '.'}, {'/', '-'},    {' ', ':'},
        {'-', '-'}, {'0', ':'}, {'\xA0', ':'}, {':', '-'},
    };
    ConversionSettings settings;
    settings.DecimalSeparator = '.';
    settings.ShortDateFormat = Formats[choice & 3];
    settings.TimeAMString = Pairs[(choice >> 2) & 7].am;
    settings.TimePMString = Pairs[(choice >> 2) & 7].pm;
    settings.DateSeparator = Separators[(choice >> 5) & 7][0];
    settings.TimeSeparator = Separators[(choice >> 5) & 7][1];
    return settings;
}

}  // namespace fuzz

}  // namespace strivan
