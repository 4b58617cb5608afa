#pragma once
// The text of --help as a table of lines, from usage.txt: a line tagged [chart] or [zones]
// stands only where charts can be drawn or zones named, one tagged [no-chart] or [no-zones] only
// where not. The Windows README.txt quotes the same table.

#include <string_view>

namespace strivan {

extern const std::string_view UsageTable;

}  // namespace strivan
