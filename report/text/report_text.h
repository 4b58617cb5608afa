#pragma once
// The report as text: the table and the data-quality list for the terminal, and the CSV for a
// spreadsheet.

#include <string>
#include <string_view>

#include "figure_text.h"
#include "findings.h"
#include "night_flow.h"
#include "report.h"

namespace strivan {

// The report's first line: the folder, the period and its rows, and where the period reaches
// past now, that coverage and gaps are measured up to now. Where a zone is named, a second line:
// the zone and whether the logger's clock made its changes in the period.
std::string ReportHeading(const std::string& folder, const Report& report, BucketSize by,
                          const ZoneInUse& zone = {});

// The parts of a heading: the period and its rows, and where it reaches past now, that it is
// measured up to now ("2025-03-01 00:00 to 2025-04-01 00:00, by day"); the zone and where it was
// named ("Time zone Europe/Copenhagen (the system's)"); what the logger's clock did at the
// period's changes of the zone's offset ("no change of summer or winter time in the period").
std::string HeadingPeriod(const Report& report, BucketSize by);
std::string HeadingZone(const ZoneInUse& zone);
std::string ClockAtChangesText(const Report& report);
// Where the logger's clock stamps the period otherwise than the zone's calendar: the stamps that
// give the window's figure, "" where they are the period's own.
std::string LoggerStampsText(const Report& report);
// Where nothing tells the logger's clock and it is read as following the zone, that; else "".
std::string ClockUntoldText(const Report& report);

// The table (one row per bucket, then the total), then the data-quality list. Given `nights`,
// one for each row (the rows are days), each row but the total shows its day's night flow and
// its hour's start in the column "night L/s" ("0.412 02:40", or "-" where the night has none).
std::string ReportText(const Report& report, const Series& series,
                       const std::vector<NightFlow>* nights = nullptr);
// The same with the data-quality list's findings made beforehand.
std::string ReportText(const Report& report, const std::vector<Finding>& findings,
                       const std::vector<NightFlow>* nights = nullptr);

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
