/*
 * Chooses between English and Danish texts and writes times, volumes, flows and durations for one
 * reader. Words keeps a single flag, set from the page's language, and returns one of the two
 * texts it is given; Forms owns a page format and a Words made from it, so both follow the same
 * language. Times pass through CalendarTimeOf and then the format's tokens and separators, while
 * figures go to the report's figure functions with the format's decimal separator.
 */
#pragma once
// The report's words in its reader's language, and the forms in which it writes times and
// figures for that reader.

#include <array>
#include <string>
#include <string_view>

#include "figure_text.h"
#include "output_format.h"
#include "report.h"

namespace strivan {

// A text in both of the report's languages, UTF-8.
struct Term {
    const char* English;
    const char* Danish;
};

// The report's texts in its reader's language.
class Words {
  public:
    explicit Words(PageLanguage language) : danish_(language == PageLanguage::Danish) {}
    const char* operator()(const char* english, const char* danish) const {
        return danish_ ? danish : english;
    }
    // Hands back one of its own arguments by reference, so the result lasts only as long as that
    // string: a caller that passes temporaries must copy it within the same expression.
    const std::string& operator()(const std::string& english, const std::string& danish) const {
        return danish_ ? danish : english;
    }
    const char* operator()(Term term) const { return danish_ ? term.Danish : term.English; }
    bool Danish() const { return danish_; }

  private:
    bool danish_;
};

// A sentence as it opens a paragraph or an item: its first letter in capitals (ASCII or the
// Danish letters of Latin-1).
inline std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    } else if (text.size() > 1 && text[0] == '\xC3' && text[1] >= '\xA0' && text[1] <= '\xBE') {
        // In UTF-8 these letters are the byte C3 and a second byte, whose capital lies 0x20 lower:
        // "å", C3 A5, becomes "Å", C3 85.
        text[1] = static_cast<char>(text[1] - 0x20);
    }
    return text;
}

// Times and figures in the reader's forms.
class Forms {
  public:
    // words_ is set from format_, not from the parameter, which has been moved from by then;
    // format_ must therefore stay declared before words_.
    Forms(PageFormat format) : format_(std::move(format)), words_(format_.Language) {}

    std::string Date(Milliseconds time) const {
        const CalendarDate date = CalendarTimeOf(time).Date;
        std::string text;
        // A token's own length is the least width of a day or month, so the 5th is "5" under "d"
        // and "05" under "dd"; a token that names no part of the date, such as a separator, is
        // copied as it stands.
        for (const std::string& token : format_.Date) {
            if (token == "d" || token == "dd")
                text += Padded(date.Day, token.size());
            else if (token == "M" || token == "MM")
                text += Padded(date.Month, token.size());
            else if (token == "yy")
                text += Padded(date.Year % 100, 2);
            else if (token == "yyyy")
                text += Padded(date.Year, 4);
            else
                text += token;
        }
        return text;
    }
    // Seconds are dropped, not rounded: 12:59:59 reads as minute 59.
    std::string Time(Milliseconds time) const {
        const CalendarTime at = CalendarTimeOf(time);
        return Padded(at.Hour, 2) + format_.TimeSeparator + Padded(at.Minute, 2);
    }
    std::string DateTime(Milliseconds time) const { return Date(time) + " " + Time(time); }
    std::string Month(Milliseconds time) const {
        static constexpr std::array<const char*, 12> English = {
            "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
        static constexpr std::array<const char*, 12> Danish = {
            "januar", "februar", "marts",     "april",   "maj",      "juni",
            "juli",   "august",  "september", "oktober", "november", "december"};
        const CalendarDate date = CalendarTimeOf(time).Date;
        const auto& names = words_.Danish() ? Danish : English;
        return std::string(names[static_cast<std::size_t>(date.Month - 1)]) + " " +
               std::to_string(date.Year);
    }
    std::string Bucket(Milliseconds start, BucketSize size) const {
        switch (size) {
            case BucketSize::Month:
                return Month(start);
            case BucketSize::Day:
                return Date(start);
            case BucketSize::Hour:
                return DateTime(start);
        }
        return {};
    }
    std::string Volume(Extended cubicMetres) const {
        return ReportVolume(cubicMetres, format_.DecimalSeparator);
    }
    // Ends in its unit, where Volume and NightFlow give the bare figure; Phrasing adds a unit of
    // its own and so calls ReportFlow directly.
    std::string Flow(Extended litresPerSecond) const {
        return ReportFlow(litresPerSecond, format_.DecimalSeparator) + " l/s";
    }
    // A night flow, in l/s with three decimals.
    std::string NightFlow(Extended litresPerSecond) const {
        return NightFlowText(litresPerSecond, format_.DecimalSeparator);
    }
    std::string Percent(Milliseconds part, Milliseconds whole) const {
        return ReportPercent(part, whole, format_.DecimalSeparator) + " %";
    }
    std::string Duration(Milliseconds length) const {
        return DurationText(length, "d", words_("h", "t"));
    }
    char DecimalSeparator() const { return format_.DecimalSeparator; }
    const PageFormat& Format() const { return format_; }

  private:
    // Pads the digits alone and puts a minus sign before them, so -5 in width 2 is "-05"; a longer
    // number is kept whole.
    static std::string Padded(int value, std::size_t width) {
        std::string text = std::to_string(value < 0 ? -value : value);
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        return value < 0 ? "-" + text : text;
    }

    PageFormat format_;
    Words words_;
};

}  // namespace strivan
