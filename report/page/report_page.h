#pragma once
// The report as one self-contained HTML page for the operator: the totals, the tables by month,
// day and hour, the data-quality list and a chart of the flow that zooms from the whole period
// to a day. Every figure and every date on the page is formed here; the page's own script only
// switches the tables and draws the chart from the samples. The page loads nothing: its script
// and style are inside it, and its content security policy lets no other script run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output_format.h"
#include "report.h"

namespace strivan {

// The period's reports by month, by day and by hour.
struct PageReports {
    Report ByMonth;
    Report ByDay;
    std::optional<Report> ByHour;  // none when the period holds more hours than a report holds
};

struct PageHeading {
    std::string Folder;
    Milliseconds Made = 0;                // when the page was made, by the local clock
    BucketSize View = BucketSize::Month;  // the table shown first
    ZoneInUse Zone = {};                  // the zone of the report; none named: no term for it
};

// The page, in UTF-8. Texts from the data and the file system are taken as UTF-8 when they are
// valid UTF-8, else as Windows-1252, and are always escaped.
std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format);
// The same with the chart's samples encoded beforehand by ChartSamples, for the reports' period.
std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format, std::string_view chartSamples);

// A text in both of the page's languages; without Danish words the English stands for them.
struct PageText {
    std::string English;
    std::string Danish;
};

// A page that tells why there is no report: the message in the page's language, escaped, under
// the page's heading.
std::string MessagePage(const std::string& folder, const PageText& message,
                        const PageFormat& format);

// The name of the page that the program makes for `year` when it is started without a command
// line.
std::string PageFileName(int year, PageLanguage language);

}  // namespace strivan
