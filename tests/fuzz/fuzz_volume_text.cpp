// FormatVolume and VolumeText for any 80-bit extended bit pattern.
//
// The first 10 bytes of the input (zeros for missing ones) are the value, least significant byte
// first: 64 significand bits with the explicit integer bit as bit 63, then 15 exponent bits and the
// sign. Besides ordinary values that covers zeros, denormals, pseudo-denormals (exponent 0 with the
// integer bit set, which the processor reads as exponent 1), infinities, quiet and signalling NaNs,
// and the encodings that the processor refuses as operands: unnormals, pseudo-infinities and
// pseudo-NaNs (integer bit clear with a non-zero exponent). Checks:
//   - infinities give "INF" and "-INF", NaNs and the refused encodings "NAN";
//   - a valid value gives the text that the rules give, worked out here from glibc's exact decimal
//     expansion ("%.17Le": the 18 most significant digits, rounded to nearest, ties to even),
//     then cut to the integer digits and one decimal, 15 digits at most, a half rounding up;
//   - VolumeText is that text with blanks in front up to 11 characters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc_volume.h"
#include "fuzz_support.h"
#include "volume_text.h"

using namespace strivan;

namespace {

enum class Kind { Valid, Infinity, NotANumber };

Kind KindOf(const unsigned char (&bytes)[10]) {
    std::uint64_t significand;
    std::memcpy(&significand, bytes, 8);
    const int exponent = (bytes[8] | bytes[9] << 8) & 0x7FFF;
    const bool integerBit = significand >> 63;
    if (exponent == 0) return Kind::Valid;     // zeros, denormals and pseudo-denormals
    if (!integerBit) return Kind::NotANumber;  // unnormal, pseudo-infinity, pseudo-NaN
    if (exponent == 0x7FFF) return significand << 1 ? Kind::NotANumber : Kind::Infinity;
    return Kind::Valid;
}

// The rules for a valid value, from its decimal digits.
std::string Expected(long double value) {
    const bool negative = std::signbit(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    // d.ddddddddddddddddde[+-]x: 18 digits, value = 0.d1d2... * 10^(x + 1)
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 17);
    int exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    if (digits == std::string(18, '0')) return "0.0";

    const int keep = std::min(exponent + 1, 15);
    if (keep < 0) return "0.0";
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits = "1";
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0.0";

    std::string text = negative ? "-" : "";
    if (exponent > 15) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        return text + "E" + std::to_string(exponent - 1);
    }
    auto digit = [&digits](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                             : '0';
    };
    if (exponent <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < exponent; ++i) text += digit(i);
    }
    return text + "." + digit(exponent);
}

std::string Hex(const unsigned char (&bytes)[10]) {
    std::string hex;
    char pair[3];
    for (int i = 9; i >= 0; --i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char bytes[10] = {};
    std::memcpy(bytes, data, std::min<std::size_t>(size, sizeof bytes));
    long double value = 0;
    std::memcpy(&value, bytes, sizeof bytes);

    const std::string text = FormatVolume(value);
    std::string expected;
    switch (KindOf(bytes)) {
        case Kind::Infinity:
            expected = bytes[9] & 0x80 ? "-INF" : "INF";
            break;
        case Kind::NotANumber:
            expected = "NAN";
            break;
        case Kind::Valid:
            expected = Expected(value);
            break;
    }
    if (text != expected)
        fuzz::Fail("FormatVolume", text,
                   Hex(bytes) + " gives '" + text + "', expected '" + expected + "'");

    const std::string padded = VolumeText(value);
    const std::string expectedPadded =
        std::string(text.size() < 11 ? 11 - text.size() : 0, ' ') + text;
    if (padded != expectedPadded) fuzz::Fail("VolumeText", padded, Hex(bytes));
    return 0;
}
