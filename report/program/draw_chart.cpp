/*
 * Draws the chart in memory before writing, so that a failed drawing leaves the file at `path` as
 * it was.
 */
#include "draw_chart.h"

#include "chart.h"
#include "output_file.h"

namespace strivan {

void DrawChart(const Series& series, const Report& report, const PageFormat& format,
               const std::string& path) {
    std::string bytes;
    try {
        bytes = ChartFile(series, report, format, ChartFormatOf(path).value_or(ChartFormat::Png));
    } catch (const ChartError& error) {
        // The parentheses make a std::string first, since two char pointers cannot be added.
        throw OutputError(error.what() + (" " + path));
    }
    WriteOutputFile(path, bytes);
}

}  // namespace strivan
