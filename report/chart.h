#pragma once
// The report's chart, drawn offscreen with Qt Charts: the flow over the period as a step line,
// the gaps shaded, and the bucket volumes as bars on a second axis.

#include <string>

#include "chart_layout.h"
#include "report.h"

namespace strivan {

// Writes the chart to `path`, PNG or SVG by its extension, whole or not at all. Throws
// OutputError (a std::runtime_error) when the file cannot be written.
void DrawChart(const Series& series, const Report& report, const std::string& path);

}  // namespace strivan
