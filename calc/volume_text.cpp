#include "volume_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "big_unsigned.h"

namespace strivan {

namespace {

// Decimal digits d1 d2 ... with the value 0.d1d2... * 10^Exponent.
struct DecimalDigits {
    std::string Digits;
    int Exponent = 0;

    char At(std::size_t index) const { return index < Digits.size() ? Digits[index] : '0'; }

    // Cuts the digits to `count` and raises the last kept one by a unit when `up`; a carry out of
    // the first digit leaves the single digit 1 one decimal place higher.
    void Cut(std::size_t count, bool up) {
        if (Digits.size() > count) Digits.resize(count);
        if (!up) return;
        for (std::size_t i = Digits.size(); i-- > 0;) {
            if (Digits[i] != '9') {
                ++Digits[i];
                return;
            }
            Digits[i] = '0';
        }
        Digits.assign(1, '1');
        ++Exponent;
    }
};

// The exact decimal expansion of a finite, non-zero magnitude.
DecimalDigits ExactDigits(Extended magnitude) {
    int binaryExponent = 0;
    const Extended fraction = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
    // All 64 significand bits as an integer: magnitude = significand * 2^scale, both exact.
    std::uint64_t significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int scale = binaryExponent - 64;
    const int zeroBits = std::countr_zero(significand);
    significand >>= zeroBits;
    scale += zeroBits;

    BigUnsigned integer(significand);
    int decimalScale = 0;
    if (scale >= 0) {
        integer.MultiplyByPowerOfTwo(scale);
    } else {
        // significand / 2^n = significand * 5^n / 10^n
        integer.MultiplyByPowerOfFive(-scale);
        decimalScale = scale;
    }
    DecimalDigits decimal{integer.DecimalDigits(), 0};
    decimal.Exponent = static_cast<int>(decimal.Digits.size()) + decimalScale;
    return decimal;
}

std::string DecimalText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatVolume(Extended cubicMetres) {
    constexpr std::size_t SignificantDigits = 18;
    constexpr int Precision = 15;

    if (std::isnan(cubicMetres)) return "NAN";
    if (std::isinf(cubicMetres)) return cubicMetres < 0 ? "-INF" : "INF";
    // Zero, and anything below a hundredth (E of -2 or less): no digit survives the rounding to one
    // decimal. This also spares the long expansions of the tiniest values.
    if (std::fabs(cubicMetres) < 0.01L) return "0.0";
    const bool negative = std::signbit(cubicMetres);

    // First the 18 most significant digits, rounded to nearest with ties to even.
    DecimalDigits decimal = ExactDigits(std::fabs(cubicMetres));
    if (decimal.Digits.size() > SignificantDigits) {
        const char next = decimal.Digits[SignificantDigits];
        const bool restNonZero =
            decimal.Digits.find_first_not_of('0', SignificantDigits + 1) != std::string::npos;
        const bool lastOdd = (decimal.Digits[SignificantDigits - 1] - '0') % 2 == 1;
        decimal.Cut(SignificantDigits, next > '5' || (next == '5' && (restNonZero || lastOdd)));
    }

    // Then the integer digits and one decimal, 15 digits at most, a half rounding up.
    const int keep = std::min(decimal.Exponent + 1, Precision);
    if (keep < 0) return "0.0";
    decimal.Cut(static_cast<std::size_t>(keep), decimal.At(static_cast<std::size_t>(keep)) >= '5');
    const std::size_t lastNonZero = decimal.Digits.find_last_not_of('0');
    if (lastNonZero == std::string::npos) return "0.0";  // never "-0.0"
    decimal.Digits.resize(lastNonZero + 1);

    std::string text;
    if (negative) text += '-';
    const int exponent = decimal.Exponent;
    if (exponent > Precision) {
        text += decimal.Digits[0];
        if (decimal.Digits.size() > 1) {
            text += '.';
            text.append(decimal.Digits, 1);
        }
        text += 'E';
        text += DecimalText(exponent - 1);
        return text;
    }
    if (exponent <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < exponent; ++i) text += decimal.At(static_cast<std::size_t>(i));
    }
    text += '.';
    text += exponent >= 0 ? decimal.At(static_cast<std::size_t>(exponent)) : '0';
    return text;
}

}  // namespace strivan
