#pragma once
// The report's chart, drawn offscreen with Qt Charts: the flow over the period as a step line,
// the gaps shaded, and the bucket volumes as bars on a second axis; in the page's language and
// with its decimal symbol.

#include <stdexcept>
#include <string>

#include "chart_layout.h"
#include "output_format.h"
#include "report.h"

class QGraphicsScene;

namespace strivan {

// Qt could not draw the chart.
class ChartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The chart as the bytes of a PNG or SVG file, in the language and with the decimal symbol of
// `format`, as the page has them. Throws ChartError when Qt cannot draw it.
std::string ChartFile(const Series& series, const Report& report, const PageFormat& format,
                      ChartFormat fileFormat);

// The chart laid out in `scene`, as ChartFile draws it. The application object must exist.
void LayOutChart(QGraphicsScene& scene, const Series& series, const Report& report,
                 const PageFormat& format);

}  // namespace strivan
