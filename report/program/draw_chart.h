#pragma once
// The chart's file, for strivan-report-chart: drawn by Qt Charts, written as every output is.

#include <string>

#include "output_format.h"
#include "report.h"

namespace strivan {

// Writes the chart to `path`, PNG or SVG by its extension, whole or not at all. Throws
// OutputError (a std::runtime_error) when it cannot be drawn or written.
void DrawChart(const Series& series, const Report& report, const PageFormat& format,
               const std::string& path);

}  // namespace strivan
