#pragma once
// The report as text: the table and the data-quality list for the terminal, and the CSV for a
// spreadsheet.

#include <string>
#include <string_view>

#include "figure_text.h"
#include "findings.h"
#include "night_flow.h"
#include "output_format.h"
#include "report.h"

namespace strivan {

// The report's first line: the folder, the period and its rows, and where the period reaches
// past now, that coverage and gaps are measured up to now. Where a zone is named, a second line:
// the zone and whether the logger's clock made its changes in the period.
std::string ReportHeading(const std::string& folder, const Report& report, BucketSize by,
                          const ZoneInUse& zone = {},
                          PageLanguage language = PageLanguage::English);

// The table (one row per bucket, then the total), then the data-quality list. Given `nights`,
// one for each row (the rows are days), each row but the total shows its day's night flow and
// its hour's start in the column "night L/s" ("0.412 02:40", or "-" where the night has none).
std::string ReportText(const Report& report, const Series& series,
                       const std::vector<NightFlow>* nights = nullptr,
                       PageLanguage language = PageLanguage::English);
// The same with the data-quality list's findings made beforehand.
std::string ReportText(const Report& report, const std::vector<Finding>& findings,
                       const std::vector<NightFlow>* nights = nullptr,
                       PageLanguage language = PageLanguage::English);

// CSV in UTF-8 with a header row. With a decimal comma the fields are separated by ";" and
// numbers written with ","; otherwise "," and ".". Times are "yyyy-mm-dd hh:mm".
std::string ReportCsv(const Report& report, char decimalSeparator);

// One measuring point's rows in the CSV: its report, its name, and where its rows are days, the
// night flow of each.
struct CsvPoint {
    const Report* Rows = nullptr;
    std::string Name;
    const std::vector<NightFlow>* Nights = nullptr;
    bool Figures = true;  // none for a point without data, or a balance of one
};
// The CSV of several points in long form: each point's rows and total, the point named in the
// column "point", with its night flow ("night_flow_ls", "night_from", empty where there is none).
std::string ReportCsv(const std::vector<CsvPoint>& points, char decimalSeparator);

}  // namespace strivan
