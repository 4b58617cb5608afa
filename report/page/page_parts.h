#pragma once
// The parts that the page of one measuring point and the page of several share: the page's words
// and forms, its head and heading terms, the tables of rows, the totals and the data-quality list.

#include <array>
#include <string>
#include <vector>

#include "figure_text.h"
#include "findings.h"
#include "output_format.h"
#include "report.h"

namespace strivan::page {

// The page's texts in its language.
class Words {
  public:
    explicit Words(PageLanguage language) : danish_(language == PageLanguage::Danish) {}
    const char* operator()(const char* english, const char* danish) const {
        return danish_ ? danish : english;
    }
    const std::string& operator()(const std::string& english, const std::string& danish) const {
        return danish_ ? danish : english;
    }
    bool Danish() const { return danish_; }

  private:
    bool danish_;
};

class Forms {
  public:
    Forms(const PageFormat& format) : format_(format), words_(format.Language) {}

    std::string Date(Milliseconds time) const {
        const CalendarDate date = CalendarTimeOf(time).Date;
        std::string text;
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

  private:
    static std::string Padded(int value, std::size_t width) {
        std::string text = std::to_string(value < 0 ? -value : value);
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        return value < 0 ? "-" + text : text;
    }

    const PageFormat& format_;
    Words words_;
};

const char* Title(const Words& words);

constexpr std::size_t RowColumns = 8;

// The texts of a table row: the bucket, samples, volume, the corrected volume, what of the
// volume is held across gaps, the volume over real time, coverage, longest gap. The held and
// real volumes are left empty where the corrections lie beyond the range of numbers (the
// corrected volume is then the window's).
std::array<std::string, RowColumns> RowTexts(const Report& report, const Bucket& bucket,
                                             const std::string& label, const Forms& forms,
                                             const Words& words);

// The head of a table of rows: its columns' names.
std::string TableHead(const Words& words);

// The page's head: its language, its content security policy (which lets `scriptHash` run) and
// its style; then the body's start.
std::string PageHead(const std::string& subject, const Words& words, std::string_view scriptHash);

// A term of the heading and its value, already markup.
std::string Term(const char* term, const char* name, const std::string& value);

// The zone of the report and what the logger's clock did at its changes in the period, escaped.
std::string ZoneText(const ZoneInUse& zone, const Report& report, const Words& words);

// A table of the report's rows of `size` and their total.
std::string BucketTable(const Report& report, BucketSize size, const Forms& forms,
                        const Words& words);

// The figures of the period: the window's, what of it is held across gaps, the real and the
// corrected volume, and the coverage, in a section with `attributes` besides its class.
std::string TotalSection(const Report& report, const Forms& forms, const Words& words,
                         const std::string& attributes);

// The data-quality list of `findings` of the report, in a section with `attributes` besides its
// class.
std::string QualitySection(const Report& report, const std::vector<Finding>& findings,
                           const Forms& forms, const Words& words, const std::string& attributes);

// The user's short date as a JSON array of its fields and literal texts.
std::string DateTokensJson(const PageFormat& format);

}  // namespace strivan::page
