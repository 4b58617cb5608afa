#pragma once
// The two fields of a sample line that the program reads. Positions count bytes from 1:
// the time stamp is characters 10 to 23, the flow characters 25 to 30. A line that ends inside a
// field gives what it has of it; a line that ends before the field gives the empty text.
// Nothing is trimmed. The views point into the line.

#include <string_view>

#include "characters.h"

namespace strivan {

constexpr std::string_view SampleTimeText(std::string_view line) {
    return Characters(line, 10, 14);
}

constexpr std::string_view SampleFlowText(std::string_view line) { return Characters(line, 25, 6); }

}  // namespace strivan
