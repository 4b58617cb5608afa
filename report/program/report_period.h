#pragma once
// The period that the report's options name, and what stops a report before anything is written:
// a folder that is none, no year folder, a period after today or of more rows than a report
// holds, each with its exit status.

#include <optional>
#include <string>
#include <utility>

#include "local_clock.h"
#include "options.h"
#include "report_page.h"

namespace strivan {

// The exit statuses besides 0: no data could be read (or the data overflow), a wrong command
// line (or an output that would fall on the data), an output that could not be written.
constexpr int NoDataStatus = 1;
constexpr int UsageStatus = 2;
constexpr int OutputFailureStatus = 3;
// A report of several points was made, and one of them or more had no data.
constexpr int PointMissingStatus = 4;

// What ends a report before anything is written: the exit status and the reason, also in Danish
// where the desktop's page can tell it (empty where the reason has no Danish words).
struct ReportStop {
    int Status = NoDataStatus;
    std::string Message;
    std::string Danish;
    bool NoDataFolder = false;  // the folder is none, or holds no year folder with data files
};

// Throws the ReportStop of `status`, `message` and its Danish words.
[[noreturn]] void StopWith(int status, const std::string& message, const std::string& danish = {});

// The period that the options name, and the year folders that hold it.
struct ReportPeriod {
    Milliseconds From = 0;
    Milliseconds To = 0;
    int FirstYear = 0;
    int LastYear = 0;
};

// What the desktop's page says where there is no report: the stop's reason, and where the folder
// holds no data, what to do: where the year folders go, or how to start the report on them.
PageText DesktopMessage(const ReportStop& stop, const std::string& folder);

// The whole day, ISO week (Monday to Sunday), month or year before today's, as [from, to).
std::pair<Milliseconds, Milliseconds> LastPeriodOf(LastPeriod last, const LocalDate& today);

// The period of the options on `today`: --last, else --from and --to (--from alone up to the end
// of today, --to alone from the start of its year), else the year of --year, else the newest year
// folder, which becomes options.Year. Throws ReportStop for a folder that is none,
// no year folder, a period after today (each said in Danish too), or more rows than a report
// holds.
ReportPeriod ResolvePeriod(ReportOptions& options, const LocalDate& today);

// The table that the page shows first: the rows that --by names, else days for a period of two
// months at most.
BucketSize FirstPageView(const std::optional<BucketSize>& by, std::size_t months);

}  // namespace strivan
