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
#include "report_period.h"

namespace strivan {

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
