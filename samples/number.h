#pragma once
// Flow values and the text-to-number conversion.

#include <limits>
#include <string_view>

namespace strivan {

// The 80-bit extended format: a 64-bit significand in every flow, product and sum.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "flows need the 80-bit extended format with its 64-bit significand");

// Converts a flow text with the current decimal separator:
//
//   [blanks] [+|-] digits [sep digits] [(E|e) [+|-] digits] [blanks]
//
// The integer and fraction digits may each be missing but not both ("." alone is 0). Exponent
// digits are read while the exponent is below 500; an exponent without digits is 0. Blanks are
// spaces only. The digits are accumulated as value * 10 + digit, then scaled by the power of ten
// (exponent - fraction digits), every step rounded to the nearest extended value.
// Throws EConvertError "'<text>' is not a valid floating point value" for any other text and for
// a result (or power of ten) beyond the extended range.
Extended ParseNumber(std::string_view text);

// The same conversion without the shortcut for plain decimal texts; the results are identical.
Extended ParseNumberGeneral(std::string_view text);

// 10 to the power `exponent` (0 or more), rounded to the nearest extended value; infinity when it
// lies beyond the extended range.
Extended PowerOfTen(int exponent);

}  // namespace strivan
