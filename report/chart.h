#pragma once
// The report's chart, drawn offscreen with Qt Charts: the flow over the period as a step line,
// the gaps shaded, and the bucket volumes as bars on a second axis; in the page's language and
// with its decimal symbol.

#include <string>

#include "chart_layout.h"
#include "report.h"
#include "report_page.h"

class QGraphicsScene;

namespace strivan {

// Writes the chart to `path`, PNG or SVG by its extension, whole or not at all, in the language
// and with the decimal symbol of `format`, as the page has them. Throws OutputError (a
// std::runtime_error) when the file cannot be written.
void DrawChart(const Series& series, const Report& report, const PageFormat& format,
               const std::string& path);

// The chart laid out in `scene`, as DrawChart draws it. The application object must exist.
void LayOutChart(QGraphicsScene& scene, const Series& series, const Report& report,
                 const PageFormat& format);

}  // namespace strivan
