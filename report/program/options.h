#pragma once
// The report's command line.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "buckets.h"
#include "conversion_settings.h"
#include "night_flow.h"
#include "report.h"

namespace strivan {

// The usage text of a build that draws charts (--chart) or not, and that knows time zones by
// name (--time-zone) or only the system's.
std::string ReportUsage(bool charts, bool zoneNames);

// A command line the report cannot take; the message is one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

// A period before today's, for scripts: the whole previous day, ISO week (Monday to Sunday),
// month or year.
enum class LastPeriod { Day, Week, Month, Year };

struct ReportOptions {
    // The data folders, one for each measuring point (the current folder where none is named);
    // Folder is the first.
    std::vector<std::string> Folders;
    std::string Folder = ".";
    std::optional<std::string> Balance;         // --balance: points joined by "+" and "-"
    Night NightHours;                           // --night
    std::optional<int> Year;                    // --year
    std::optional<LastPeriod> Last;             // --last
    std::optional<Milliseconds> From;           // --from: alone, up to now
    std::optional<Milliseconds> To;             // --to: alone, from the start of its year
    std::optional<BucketSize> By;               // --by; the text's rows are months without it
    std::optional<std::string> Csv;             // a file name, or "-" for standard output
    std::optional<std::string> Html;            // the page: a file name, or "-"
    std::optional<std::string> Chart;           // ends in .png or .svg
    Milliseconds MaxGap = 0;                    // 0: three times the usual step
    DateOrder Order = DateOrder::DayMonthYear;  // of the logger's time stamps, --date-order
    std::string TimeZoneName;  // --time-zone: the logger's zone; empty for the system's
    ClockRule LoggerClock = ClockRule::FromData;  // --logger-clock follows|keeps
    // --logger-clock POINT=CLOCK: the clocks stated for points, by the point's name or folder as
    // given; Clock is the one of the point reported.
    std::vector<std::pair<std::string, StatedClock>> PointClocks;
    std::optional<StatedClock> Clock;
    std::vector<Extended> ErrorCodes;  // --error-code, each as a flow converts
    bool Desktop = false;              // --desktop: the newest year's page, opened in the browser
    bool Help = false;
};

// A time as the logger writes it ("dd-mm-yy hh:mm", the date in the logger's order), the same with
// a four-digit year ("dd-mm-yyyy hh:mm", where the year comes last), or "yyyy-mm-dd hh:mm"; the
// time may be left out (midnight). Throws UsageError.
Milliseconds ParseReportTime(const std::string& text, DateOrder order = DateOrder::DayMonthYear);

// A text of the command line as a complaint quotes it: control characters, line breaks among
// them, written as \xNN, so that the complaint stays one line.
std::string ShownArgument(std::string_view text);

// Throws UsageError.
ReportOptions ParseReportOptions(const std::vector<std::string>& arguments);

// The clock stated for the point of `name` and `folder` (as given), if any. Throws UsageError
// where a stated clock names none of `names` or `folders`.
std::optional<StatedClock> StatedClockOf(const ReportOptions& options, const std::string& name,
                                         const std::string& folder);
void RefuseClocksOfNoPoint(const ReportOptions& options, const std::vector<std::string>& names);

}  // namespace strivan
