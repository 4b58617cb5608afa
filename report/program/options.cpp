/*
 * Turns the command line into ReportOptions and makes the usage text. ParseReportOptions walks the
 * arguments once and SetOption stores each value; Completed then checks what only the whole line
 * can tell. The period's ends stay text until then, because --date-order may come after them. What
 * is refused ends in a UsageError. StatedClockOf and RefuseClocksOfNoPoint work on the finished
 * options, once the points' names are known.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "chart_layout.h"
#include "errors.h"
#include "usage_text.h"

namespace strivan {

namespace {

// Whether a line of the usage table stands, and the line without its tag.
std::optional<std::string_view> UsageLine(std::string_view line, bool charts, bool zoneNames) {
    // Only the first tag that matches is taken off, so a line can carry one tag. With charts, a
    // "[chart]" line loses those seven characters and a "[no-chart]" line gives nullopt. An empty
    // line is not nullopt: it stays as a blank line of the usage.
    for (const auto& [tag, stands] : {std::pair<std::string_view, bool>{"[chart]", charts},
                                      {"[no-chart]", !charts},
                                      {"[zones]", zoneNames},
                                      {"[no-zones]", !zoneNames}}) {
        if (line.substr(0, tag.size()) == tag)
            return stands ? std::optional(line.substr(tag.size())) : std::nullopt;
    }
    return line;
}

}  // namespace

std::string ReportUsage(bool charts, bool zoneNames) {
    std::string usage;
    for (std::string_view rest = UsageTable; !rest.empty();) {
        // A last line without a line break gives npos, which min turns into the length of the
        // rest; the min below likewise keeps the step over the line break from passing the end.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        if (const auto line = UsageLine(rest.substr(0, end), charts, zoneNames))
            usage.append(*line).append("\n");
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return usage;
}

namespace {

// The whole text must be the number: "12a" is refused because from_chars stops before the end. A
// minus sign is accepted but a plus sign or a leading blank is not, so a caller must check the
// range itself. `value` may have been changed even when the result is false.
bool Number(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Count must equal the number of entries: with a larger one the array still compiles, but ends in
// entries with an empty name, which an empty value would match.
template <typename Value, std::size_t Count>
using Choices = std::array<std::pair<std::string_view, Value>, Count>;
constexpr Choices<DateOrder, 3> DateOrders = {{{"dmy", DateOrder::DayMonthYear},
                                               {"mdy", DateOrder::MonthDayYear},
                                               {"ymd", DateOrder::YearMonthDay}}};
constexpr Choices<ClockRule, 2> ClockRules = {
    {{"follows", ClockRule::Follows}, {"keeps", ClockRule::Keeps}}};
constexpr Choices<StatedClock, 3> StatedClocks = {{{"follows", StatedClock::Follows},
                                                   {"standard", StatedClock::StandardTime},
                                                   {"utc", StatedClock::Utc}}};
constexpr Choices<BucketSize, 3> BucketSizes = {
    {{"hour", BucketSize::Hour}, {"day", BucketSize::Day}, {"month", BucketSize::Month}}};
constexpr Choices<LastPeriod, 4> LastPeriods = {{{"day", LastPeriod::Day},
                                                 {"week", LastPeriod::Week},
                                                 {"month", LastPeriod::Month},
                                                 {"year", LastPeriod::Year}}};

// The value of `option` among its named choices: "--by takes hour, day or month, not "week"".
template <typename Value, std::size_t Count>
Value Choice(const std::string& option, const std::string& given,
             const Choices<Value, Count>& choices) {
    // The list for the message grows while the search runs and is used only if nothing matches.
    // With hour, day and month, `left` falls to 2, 1 and 0, which puts ", ", " or " and nothing
    // after the names. The comparison is exact, so "Day" is refused.
    std::string names;
    std::size_t left = choices.size();
    for (const auto& [name, value] : choices) {
        if (name == given) return value;
        names += std::string(name) + (--left == 0 ? "" : left == 1 ? " or " : ", ");
    }
    throw UsageError(option + " takes " + names + ", not \"" + ShownArgument(given) + "\"");
}

// A flow given on the command line, converted as the logger's flows are (with "." as the
// decimal point, whatever the user's settings say).
Extended LoggerFlow(const std::string& option, const std::string& given) {
    // ParseNumber goes by separators set outside this function, so they are put back both after a
    // conversion and after a failed one. The UsageError is thrown only after that.
    SavedSeparators saved;
    ApplySeparators(saved);
    try {
        const Extended flow = ParseNumber(given);
        RestoreSeparators(saved);
        return flow;
    } catch (const Exception&) {
        RestoreSeparators(saved);
    }
    throw UsageError(option + " needs a flow as the logger writes it, such as -9.999, not \"" +
                     ShownArgument(given) + "\"");
}

}  // namespace

// Writes control characters as \x and two hex digits, so that an argument quoted in a message
// cannot steer the terminal: a line break becomes \x0A. Bytes from 0x80 up pass unchanged, which
// keeps UTF-8 readable. A backslash is not doubled.
std::string ShownArgument(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            shown += std::string("\\x") + Hex[byte >> 4] + Hex[byte & 15];
        else
            shown += c;
    }
    return shown;
}

namespace {

// Whether `date` has the shape of the logger's date in `order`: two digits, two, and a year of
// two digits, or of four where the year comes last ("dd-mm-yyyy").
bool LoggersForm(const std::string& date, DateOrder order) {
    const bool fourDigitYear = date.size() == 10 && order != DateOrder::YearMonthDay;
    // The size is tested first, so that positions 2 and 5 exist when they are read.
    return (date.size() == 8 || fourDigitYear) && date[2] == '-' && date[5] == '-';
}

}  // namespace

// Reads a date, alone or followed by one blank and hh:mm. The form yyyy-mm-dd is taken in every
// order; its dashes stand at 4 and 7 and the logger's at 2 and 5, so the two cannot be confused.
// "03-04-26 06:30" is 3 April 2026 for DayMonthYear and 4 March 2026 for MonthDayYear.
Milliseconds ParseReportTime(const std::string& text, DateOrder order) {
    const std::string::size_type blank = text.find(' ');
    const std::string date = text.substr(0, blank);
    // A date alone means midnight. A blank with nothing after it leaves an empty time, which the
    // size test refuses.
    const std::string time = blank == std::string::npos ? "00:00" : text.substr(blank + 1);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool ok = time.size() == 5 && time[2] == ':' && Number(time.substr(0, 2), hour) &&
              Number(time.substr(3, 2), minute);
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {  // yyyy-mm-dd
        ok = ok && Number(date.substr(0, 4), year) && Number(date.substr(5, 2), month) &&
             Number(date.substr(8, 2), day);
    } else if (LoggersForm(date, order)) {  // with a year of two digits or of four
        int n1 = 0, n2 = 0, n3 = 0;
        ok = ok && Number(date.substr(0, 2), n1) && Number(date.substr(3, 2), n2) &&
             Number(date.substr(6), n3);
        switch (order) {
            case DateOrder::DayMonthYear:
                day = n1, month = n2, year = n3;
                break;
            case DateOrder::MonthDayYear:
                month = n1, day = n2, year = n3;
                break;
            case DateOrder::YearMonthDay:
                year = n1, month = n2, day = n3;
                break;
        }
        // Only a date of eight characters has a year of two digits: 26 becomes 2026, and a year
        // before 2000 must be given with four.
        if (date.size() == 8) year += 2000;
    } else {
        ok = false;
    }
    try {
        // An invalid_argument from TimeOf is dropped, so that its refusal ends in the same message
        // as a text of the wrong shape.
        if (ok) return TimeOf(year, month, day, hour, minute);
    } catch (const std::invalid_argument&) {
    }
    const char* const logger =
        order == DateOrder::DayMonthYear   ? "\"dd-mm-yy hh:mm\", \"dd-mm-yyyy hh:mm\""
        : order == DateOrder::MonthDayYear ? "\"mm-dd-yy hh:mm\", \"mm-dd-yyyy hh:mm\""
                                           : "\"yy-mm-dd hh:mm\"";
    throw UsageError("not a time: \"" + ShownArgument(text) + "\" (use " + logger +
                     " or \"yyyy-mm-dd hh:mm\")");
}

namespace {

// The command line as read so far: the options, the period's ends as given (read once the
// logger's date order is known), and whether a folder was named.
struct GivenOptions {
    ReportOptions Options;
    std::optional<std::string> From;
    std::optional<std::string> To;
    // Completed puts "." into an empty folder list, after which the list no longer tells whether a
    // folder was named.
    bool FolderGiven = false;
};

// A name added here also needs a branch in SetOption, which passes over an option it does not know
// without an error. The array's size must follow too: one too large leaves an empty name, and an
// empty argument would then take a value.
bool TakesValue(std::string_view option) {
    static constexpr std::array<std::string_view, 15> Names = {
        "--last",      "--year",       "--from",    "--to",           "--date-order",
        "--time-zone", "--error-code", "--by",      "--logger-clock", "--csv",
        "--html",      "--chart",      "--balance", "--night",        "--max-gap"};
    return std::find(Names.begin(), Names.end(), option) != Names.end();
}

// Sets `option`, one that TakesValue, to `value`.
void SetOption(GivenOptions& given, const std::string& option, const std::string& value) {
    ReportOptions& options = given.Options;
    // The options whose value is kept as it is given.
    for (const auto& [name, text] :
         {std::pair{"--from", &given.From}, std::pair{"--to", &given.To},
          std::pair{"--csv", &options.Csv}, std::pair{"--html", &options.Html},
          std::pair{"--balance", &options.Balance}}) {
        // An option given twice keeps its last value. Even an empty value sets the optional, so it
        // still counts as given.
        if (option == name) {
            *text = value;
            return;
        }
    }
    if (option == "--year") {
        int year = 0;
        if (!Number(value, year) || year < 1900 || year > 9999)
            throw UsageError("--year needs a year such as 2026");
        options.Year = year;
    } else if (option == "--last") {
        options.Last = Choice(option, value, LastPeriods);
    } else if (option == "--date-order") {
        options.Order = Choice(option, value, DateOrders);
    } else if (option == "--time-zone") {
        options.TimeZoneName = value;
        if (options.TimeZoneName.empty())
            throw UsageError("--time-zone needs the name of a zone, such as Europe/Copenhagen");
    } else if (option == "--error-code") {
        // Each use adds a code, where most options replace their earlier value.
        options.ErrorCodes.push_back(LoggerFlow(option, value));
    } else if (option == "--logger-clock") {
        // The last "=" parts the point from its clock, so the point's name may hold one itself:
        // "a=b=utc" is point "a=b" with the clock utc. Without "=", the value is looked up in
        // ClockRules instead and sets LoggerClock.
        if (const std::size_t is = value.rfind('='); is != std::string::npos) {
            options.PointClocks.emplace_back(value.substr(0, is),
                                             Choice(option + " " + value.substr(0, is) + "=",
                                                    value.substr(is + 1), StatedClocks));
        } else {
            options.LoggerClock = Choice(option, value, ClockRules);
        }
    } else if (option == "--by") {
        options.By = Choice(option, value, BucketSizes);
    } else if (option == "--chart") {
        options.Chart = value;
        if (!ChartFormatOf(*options.Chart))
            throw UsageError("--chart needs a file name ending in .png or .svg");
    } else if (option == "--night") {
        const std::optional<Night> night = ParseNight(value);
        if (!night)
            throw UsageError("--night needs HH:MM-HH:MM, such as 00:00-06:00, not \"" +
                             ShownArgument(value) + "\"");
        options.NightHours = *night;
    } else if (option == "--max-gap") {
        int minutes = 0;
        if (!Number(value, minutes) || minutes <= 0)
            throw UsageError("--max-gap needs a whole number of minutes above 0");
        // Kept in milliseconds: 30 minutes are 1,800,000.
        options.MaxGap = minutes * MillisecondsPerMinute;
    }
}

// The options once all are read: the folders, the period, and what the options exclude.
ReportOptions Completed(GivenOptions given, std::size_t argumentCount) {
    // `argumentCount` counts the arguments as typed. With --desktop it may be 1, or 2 when a
    // folder was named, so that any further option is refused without being looked at by name.
    ReportOptions& options = given.Options;
    if (options.Folders.empty()) options.Folders.push_back(".");
    options.Folder = options.Folders.front();
    // The chart and the desktop's page show one measuring point.
    if (options.Folders.size() > 1 && (options.Chart || options.Desktop)) {
        throw UsageError(std::string(options.Desktop ? "--desktop" : "--chart") +
                         " shows one point: \"" + ShownArgument(options.Folders[1]) +
                         "\" is a second folder");
    }
    if (given.From) options.From = ParseReportTime(*given.From, options.Order);
    if (given.To) {
        // A date alone as the end is that whole day; the calendar's last day ends at 23:59.
        options.To = ParseReportTime(*given.To, options.Order);
        // "2026-03-31" becomes 2026-04-01 00:00, while "2026-03-31 12:00" stays as given. Because
        // of this, the same date for --from and --to is one whole day and not an empty period.
        if (given.To->find(' ') == std::string::npos)
            options.To = std::min(*options.To + MillisecondsPerDay, TimeOf(9999, 12, 31, 23, 59));
    }
    if (options.Year && (options.From || options.To))
        throw UsageError("--year and --from/--to exclude each other");
    if (options.Last && (options.Year || options.From || options.To))
        throw UsageError("--last excludes --year, --from and --to");
    // Equal ends pass; only an end before the start is refused.
    if (options.From && options.To && *options.To < *options.From)
        throw UsageError("--to is before --from");
    // An optional that is not set never equals "-", so neither needs a test of its own.
    if (options.Csv == "-" && options.Html == "-")
        throw UsageError("--csv and --html cannot both go to standard output");
    // The desktop's page is always the newest year's, by the user's settings.
    if (options.Desktop && argumentCount > (given.FolderGiven ? 2u : 1u))
        throw UsageError("--desktop takes a folder and no other option");
    // `options` is a reference, so returning it would copy; the move takes the strings and lists
    // along.
    return std::move(given.Options);
}

}  // namespace

// Reading goes on after --help, so a mistake elsewhere on the line still throws.
ReportOptions ParseReportOptions(const std::vector<std::string>& arguments) {
    GivenOptions given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            given.Options.Help = true;
        } else if (argument == "--desktop") {
            given.Options.Desktop = true;
        } else if (TakesValue(argument)) {
            if (i + 1 >= arguments.size()) throw UsageError(argument + " needs a value");
            // The next argument is the value whatever it looks like, which lets "--error-code
            // -9.999" and "--csv -" through. This is why TakesValue is asked before the test for
            // unknown options.
            SetOption(given, argument, arguments[++i]);
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw UsageError("unknown option " + ShownArgument(argument));
        } else {
            // A lone "-" and an empty argument also end up here, as folders.
            given.Options.Folders.push_back(argument);
            given.FolderGiven = true;
        }
    }
    return Completed(std::move(given), arguments.size());
}

}  // namespace strivan

namespace strivan {

// Gives the clock stated for a point, found by its name or its folder, and nothing when none was
// stated. The loop runs to the end, so the last of several statements for one point counts.
std::optional<StatedClock> StatedClockOf(const ReportOptions& options, const std::string& name,
                                         const std::string& folder) {
    std::optional<StatedClock> stated;
    for (const auto& [point, clock] : options.PointClocks) {
        if (point == name || point == folder) stated = clock;
    }
    return stated;
}

// Without this check a misspelt point would go unnoticed, since StatedClockOf would merely find
// nothing for the real one. A folder must be spelt as on the command line: "data" does not match
// "data/". When no folder was given, "." is in the list and can be named.
void RefuseClocksOfNoPoint(const ReportOptions& options, const std::vector<std::string>& names) {
    for (const auto& [point, clock] : options.PointClocks) {
        const bool named = std::find(names.begin(), names.end(), point) != names.end() ||
                           std::find(options.Folders.begin(), options.Folders.end(), point) !=
                               options.Folders.end();
        if (!named)
            throw UsageError("--logger-clock names \"" + ShownArgument(point) +
                             "\", which is none of the points reported");
    }
}

}  // namespace strivan
