#pragma once
// The integer conversion of a year text.

#include <cstdint>
#include <string_view>

namespace strivan {

// Converts an integer text:
//
//   [blanks] [+|-] decimal digits           -2147483648 to 2147483647
//   [blanks] ($|x|X|0x|0X) hex digits       a 32-bit pattern read as two's complement:
//                                           "$7DB" is 2011, "$FFFFFFFF" is -1
//
// Blanks are spaces only and may stand only in front; no sign before a prefix, nothing after the
// digits. A year text has at most eight characters and so never reaches the limits.
// Throws EConvertError "'<text>' is not a valid integer value" for any other text, the empty
// text, a sign or prefix without digits, and a value beyond the limits.
std::int32_t StrToInt(std::string_view text);

}  // namespace strivan
