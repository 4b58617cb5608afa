#pragma once
// The volume in cubic metres as text.

#include <string>

#include "number.h"

namespace strivan {

// The volume text, without the padding. The exact binary value is first reduced to its 18 most
// significant decimal digits (nearest, ties to even), then to the integer digits and one decimal,
// 15 digits at most, a half rounding away from zero:
//
//   0.45 -> 0.5      -0.05 -> -0.1      12 -> 12.0      -0.04 -> 0.0 (never -0.0)
//   123456789012345.67 -> 123456789012346.0      999999999999999.95 -> 1E15      1.5e15 -> 1.5E15
//
// "." is the decimal point whatever the locale; no thousands separators. Values that the
// calculation never produces get fixed texts: infinities "INF" and "-INF", not-a-number "NAN".
std::string FormatVolume(Extended cubicMetres);

}  // namespace strivan
