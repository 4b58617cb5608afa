#pragma once
// Windows-1252, the code page of the logger's lines and of the window's texts: its bytes as
// Unicode code units and back.

#include <array>

namespace strivan {

// Unicode of the bytes 0x80 to 0x9F; the five that the code page leaves free stand for
// themselves, as Windows converts them. The rest of the code page is Latin-1.
inline constexpr std::array<char16_t, 32> Windows1252HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t Windows1252Unicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? Windows1252HighControlRange[byte - 0x80] : char16_t{byte};
}

// The byte of a code unit, or '?' for one that the code page does not hold.
constexpr char Windows1252Byte(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (std::size_t i = 0; i < Windows1252HighControlRange.size(); ++i) {
        if (Windows1252HighControlRange[i] == unit) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace strivan
