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

// The digits of a magnitude in [0.01, 2^63) as far as FormatVolume reads them, without the
// exact expansion: the integer digits and 27 decimals (19 significant digits at least), then a
// digit 1 where any later decimal is not zero. False for a magnitude outside that range. The
// decimals come nine at a time from the fraction in 96-bit fixed point, exactly.
bool LeadingDigits(Extended magnitude, DecimalDigits& decimal) {
    if (!(magnitude >= 0.01L && magnitude < 0x1p63L)) return false;
    int binaryExponent = 0;
    const Extended fraction = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int fractionBits = 64 - binaryExponent;  // 1 to 70
    const std::uint64_t integer = fractionBits < 64 ? significand >> fractionBits : 0;
    const std::uint64_t rest =
        fractionBits < 64 ? significand & ((std::uint64_t{1} << fractionBits) - 1) : significand;
    // The fraction rest / 2^fractionBits as limbs / 2^96, least significant limb first.
    const int shift = 96 - fractionBits;  // 26 to 95
    const std::uint64_t high = shift >= 64 ? rest << (shift - 64) : rest >> (64 - shift);
    const std::uint64_t low = shift >= 64 ? 0 : rest << shift;
    std::uint32_t limbs[3] = {static_cast<std::uint32_t>(low),
                              static_cast<std::uint32_t>(low >> 32),
                              static_cast<std::uint32_t>(high)};

    char digits[20 + 27 + 1];
    char* end = digits;
    if (integer > 0) end = std::to_chars(digits, digits + 20, integer).ptr;
    const int integerDigits = static_cast<int>(end - digits);
    for (int group = 0; group < 3; ++group) {
        // The next nine decimals are what multiplying by 10^9 carries out of the limbs.
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * 1'000'000'000 + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        for (int i = 8; i >= 0; --i, carry /= 10) end[i] = static_cast<char>('0' + carry % 10);
        end += 9;
    }
    if ((limbs[0] | limbs[1] | limbs[2]) != 0) *end++ = '1';
    // Below 1, the zeros before the first significant decimal (one at most) only scale.
    const char* first = digits;
    while (*first == '0') ++first;
    decimal.Digits.assign(first, static_cast<std::size_t>(end - first));
    decimal.Exponent = integerDigits > 0 ? integerDigits : -static_cast<int>(first - digits);
    return true;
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

    // First the 18 most significant digits, rounded to nearest with ties to even: the digits
    // after them tell only whether they are a half, more or less.
    DecimalDigits decimal;
    if (!LeadingDigits(std::fabs(cubicMetres), decimal))
        decimal = ExactDigits(std::fabs(cubicMetres));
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
