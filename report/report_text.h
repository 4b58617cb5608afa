#pragma once
// The report as text: the table and the data-quality list for the terminal, and the CSV for a
// spreadsheet.

#include <string>

#include "report.h"

namespace strivan {

// "1 h 20 min", "45 min", "3 d 2 h".
std::string DurationText(Milliseconds length);

// The table (one row per bucket, then the total), then the data-quality list.
std::string ReportText(const Report& report, const Series& series);

// CSV in UTF-8 with a header row. With a decimal comma the fields are separated by ";" and
// numbers written with ","; otherwise "," and ".". Times are "yyyy-mm-dd hh:mm".
std::string ReportCsv(const Report& report, char decimalSeparator);

}  // namespace strivan
