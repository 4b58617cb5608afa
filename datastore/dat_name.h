#pragma once
// The one name rule of the data file search: a name ending in ".dat", letters in any case.

#include <string_view>

#include "characters.h"

namespace strivan {

constexpr bool EndsWithDat(std::string_view name) { return EndsWithIgnoringCase(name, ".dat"); }

}  // namespace strivan
