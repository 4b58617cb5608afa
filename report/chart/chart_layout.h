#pragma once
// The chart's maths, without a drawing toolkit: its size, its file formats, its time axis and
// the flow's envelope. The picture (chart.h) and the page's chart (page_data.h) both use it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters.h"
#include "report.h"

namespace strivan {

constexpr int ChartWidth = 1200;
constexpr int ChartHeight = 600;
// The columns of the flow's envelope: about one per pixel of the plot.
constexpr int ChartColumns = 1000;
// The most bars that are drawn each with a border; more touch, and are drawn as the line of
// their tops, and shaded spans without borders.
constexpr std::size_t MostBorderedBars = 100;

// A chart's file format by its name's extension, in any case; none for another extension.
enum class ChartFormat { Png, Svg };
std::optional<ChartFormat> ChartFormatOf(std::string_view path);

// The flow of the period as `columns` columns of equal time can show it: the least and the most
// flow held within each column, so that a drawing of a long period keeps every peak.
struct FlowColumn {
    Milliseconds Start = 0;
    Milliseconds End = 0;
    Extended Least = 0;  // litres per second
    Extended Most = 0;
    bool Held = false;  // false: no sample's flow reaches into the column
};
std::vector<FlowColumn> FlowEnvelope(const Series& series, const Report& report, int columns);

// Ticks for a time axis from `from` to `to`: at month, day or hour starts, every one or every
// few (counted from the start of the year, month or day) so that at most 16 show, each with its
// label ("2025-03", "03-05", "12:00", and the date at midnight).
std::vector<std::pair<Milliseconds, std::string>> TimeTicks(Milliseconds from, Milliseconds to);

}  // namespace strivan
