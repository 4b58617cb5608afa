// strivan-report: volumes per hour, day or month from the logger's year folders, with the data's
// coverage, gaps and clock jumps; as a table, as CSV, as a page for a browser and as a chart.
// Started from the desktop (--desktop, or a double-click on Windows), it opens the page of the
// newest year.

#include "program.h"
#ifdef STRIVAN_REPORT_CHART
#include "draw_chart.h"
#endif

int main(int argc, char** argv) {
#ifdef STRIVAN_REPORT_CHART
    return strivan::RunReportProgram(argc, argv, strivan::DrawChart);
#else
    return strivan::RunReportProgram(argc, argv, {});
#endif
}
