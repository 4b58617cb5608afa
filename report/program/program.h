#pragma once
// The report program's run, from its command line to its outputs and its exit status: the
// period that the options name, the samples it reads, the reports it makes and the files it
// writes. main() only calls RunReportProgram.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "local_clock.h"
#include "options.h"
#include "report.h"
#include "report_page.h"

namespace strivan {

// The exit statuses besides 0: no data could be read (or the data overflow), a wrong command
// line (or an output that would fall on the data), an output that could not be written.
constexpr int NoDataStatus = 1;
constexpr int UsageStatus = 2;
constexpr int OutputFailureStatus = 3;

// What ends a report before anything is written: the exit status and the reason, also in Danish
// where the desktop's page can tell it (empty where the reason has no Danish words).
struct ReportStop {
    int Status = NoDataStatus;
    std::string Message;
    std::string Danish;
};

// The period that the options name, and the year folders that hold it.
struct ReportPeriod {
    Milliseconds From = 0;
    Milliseconds To = 0;
    int FirstYear = 0;
    int LastYear = 0;
};

// The period of the options on `today`: --from and --to, else the year of --year, else the
// newest year folder, which becomes options.Year. Throws ReportStop for a folder that is none,
// no year folder, a period after today (each said in Danish too), or more rows than a report
// holds.
ReportPeriod ResolvePeriod(ReportOptions& options, const LocalDate& today);

// The table that the page shows first: the rows that --by names, else days for a period of two
// months at most.
BucketSize FirstPageView(const std::optional<BucketSize>& by, std::size_t months);

// The form of the page, and of the CSV and the chart, under the user's settings: their language
// and their regional form of dates and numbers.
PageFormat UserPageFormat();

// Draws the chart of a report into a file, in the language and the number form of the page (the
// program built with Qt has one).
using ChartDrawer = std::function<void(const Series& series, const Report& report,
                                       const PageFormat& format, const std::string& path)>;

// The program: `argv` as main() has it. With --desktop, or double-clicked on Windows, it opens
// the page of the newest year in the browser; otherwise, also without arguments, it writes the
// text report. Without `drawChart`, a command line with --chart is handed to the chart's program.
int RunReportProgram(int argc, char** argv, const ChartDrawer& drawChart);

}  // namespace strivan
