// The report's command line. The input is an argument list, the arguments separated by byte 0 as
// the system hands them over (so an argument may hold a line break, never a byte 0). The parser
// either refuses it with a UsageError of one non-empty line, or gives a request that the program
// can carry out: a period with both ends or none, its start not after its end, each end a real
// time; a year of four digits, never beside a period; a gap limit of whole minutes above 0 when
// one is given; a chart file that the chart can write; one or more folders, and with several no
// chart and no desktop page; a night of two times of the day that differ; a balance that names each
// point once or is refused in one line. Nothing here names the options, so the checks hold
// whichever options the parser knows. Parsing twice gives the same.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "options.h"
#include "points.h"

using namespace strivan;

namespace {

std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> arguments;
    if (text.empty()) return arguments;
    for (;;) {
        const std::size_t end = text.find('\0');
        arguments.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return arguments;
        text.remove_prefix(end + 1);
    }
}

bool EndsWithNoCase(const std::string& text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// A time the calendar holds, that reads back from its "yyyy-mm-dd hh:mm" text.
bool RealTime(Milliseconds time) {
    if (time < TimeOf(1, 1, 1) || time > TimeOf(9999, 12, 31, 23, 59)) return false;
    if (time % MillisecondsPerMinute != 0) return false;
    if (YearOf(time) < 1000) return true;  // the text has fewer than four year digits
    try {
        return ParseReportTime(IsoText(time)) == time;
    } catch (const UsageError&) {
        return false;
    }
}

bool Same(const ReportOptions& a, const ReportOptions& b) {
    return a.Folder == b.Folder && a.Year == b.Year && a.Last == b.Last && a.From == b.From &&
           a.To == b.To && a.By == b.By && a.Csv == b.Csv && a.Chart == b.Chart &&
           a.MaxGap == b.MaxGap && a.Order == b.Order && a.TimeZoneName == b.TimeZoneName &&
           a.ErrorCodes == b.ErrorCodes && a.Help == b.Help && a.Folders == b.Folders &&
           a.Balance == b.Balance && a.NightHours.StartMinute == b.NightHours.StartMinute &&
           a.NightHours.EndMinute == b.NightHours.EndMinute;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const std::vector<std::string> arguments = Arguments(text);
    ReportOptions options;
    try {
        options = ParseReportOptions(arguments);
    } catch (const UsageError& error) {
        const std::string message = error.Message();
        if (message.empty()) fuzz::Fail("an empty complaint", text);
        if (message.find_first_of("\r\n") != std::string::npos)
            fuzz::Fail("a complaint of more than one line", text, message);
        try {
            ParseReportOptions(arguments);
            fuzz::Fail("refused once, taken the second time", text);
        } catch (const UsageError& again) {
            if (again.Message() != message) fuzz::Fail("another complaint the second time", text);
        }
        return 0;
    }

    if (options.From && options.To && *options.To < *options.From)
        fuzz::Fail("a period that ends before it starts", text);
    for (const std::optional<Milliseconds>& end : {options.From, options.To}) {
        if (end && !RealTime(*end))
            fuzz::Fail("a period end that is no time", text, std::to_string(*end));
    }
    if (options.Year && (options.From || options.To)) fuzz::Fail("a year beside a period", text);
    if (options.Last && (options.Year || options.From || options.To))
        fuzz::Fail("a period before today's beside another period", text);
    if (options.Year && (*options.Year < 1900 || *options.Year > 9999))
        fuzz::Fail("a year out of range", text, std::to_string(*options.Year));
    if (options.MaxGap < 0 || options.MaxGap % MillisecondsPerMinute != 0)
        fuzz::Fail("a gap limit that is no number of minutes", text,
                   std::to_string(options.MaxGap));
    if (options.Chart && !EndsWithNoCase(*options.Chart, ".png") &&
        !EndsWithNoCase(*options.Chart, ".svg"))
        fuzz::Fail("a chart that is neither PNG nor SVG", text, *options.Chart);
    if (options.By && *options.By != BucketSize::Hour && *options.By != BucketSize::Day &&
        *options.By != BucketSize::Month)
        fuzz::Fail("no row size", text);
    if (options.Csv == "-" && options.Html == "-")
        fuzz::Fail("the CSV and the page both on standard output", text);
    if (options.Order != DateOrder::DayMonthYear && options.Order != DateOrder::MonthDayYear &&
        options.Order != DateOrder::YearMonthDay)
        fuzz::Fail("no date order", text);
    if (options.Folders.empty() || options.Folder != options.Folders.front())
        fuzz::Fail("no folder, or another first one", text);
    if (options.Folders.size() > 1 && (options.Chart || options.Desktop))
        fuzz::Fail("a chart or the desktop's page of several points", text);
    const Night& night = options.NightHours;
    if (night.StartMinute < 0 || night.StartMinute > 1440 || night.EndMinute < 0 ||
        night.EndMinute > 1440 || night.StartMinute == night.EndMinute)
        fuzz::Fail("a night that is none", text);
    if (options.Balance) {
        const std::vector<std::string> names = PointNames(options.Folders);
        try {
            const std::vector<BalanceTerm> terms = ParseBalance(*options.Balance, names);
            std::vector<bool> named(names.size(), false);
            for (const BalanceTerm& term : terms) {
                if (term.Point >= names.size() || named[term.Point] ||
                    (term.Sign != 1 && term.Sign != -1))
                    fuzz::Fail("a balance term that is no point's, or one named twice", text);
                named[term.Point] = true;
            }
            if (terms.empty()) fuzz::Fail("a balance of no point", text);
        } catch (const BalanceError& error) {
            if (error.Message.empty() || error.Message.find_first_of("\r\n") != std::string::npos)
                fuzz::Fail("a balance refused in no line or several", text, error.Message);
        }
    }
    if (!Same(options, ParseReportOptions(arguments)))
        fuzz::Fail("another request the second time", text);
    return 0;
}
