/*
 * Converts decimal text to extended floating point. ParseNumber tries TryParsePlainNumber first;
 * when that declines, ParseNumberGeneral reads the text again from its start and alone decides
 * whether to throw. Both gather the digits as one whole number and scale it at most once by a
 * power of ten, which comes from a table while it is exact and from big-integer arithmetic beyond
 * that.
 */
#include "number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "big_unsigned.h"
#include "conversion_settings.h"
#include "errors.h"

namespace strivan {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^0 .. 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int LargestExactPower = 27;

constexpr std::array<Extended, LargestExactPower + 1> ExactPowers = [] {
    std::array<Extended, LargestExactPower + 1> powers{};
    Extended power = 1;
    for (Extended& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^n = 5^n * 2^n: 5^n is formed exactly and its top 64 bits are rounded to nearest, ties to
// even.
Extended RoundedPowerOfTen(int exponent) {
    BigUnsigned power(1);
    power.MultiplyByPowerOfFive(exponent);
    const int bitLength = power.BitLength();
    // 5^28 has 66 bits, for example: 2 are dropped, and the scale becomes 2 + 28 = 30.
    const int dropped = std::max(bitLength - 64, 0);
    std::uint64_t significand = 0;
    for (int index = bitLength - 1; index >= dropped; --index)
        significand = (significand << 1) | power.Bit(index);
    int scale = dropped + exponent;
    // The highest dropped bit is worth half a unit. Any set bit below it means more than half and
    // rounds up; none means a tie, which rounds up only from an odd significand.
    if (dropped > 0 && power.Bit(dropped - 1)) {
        bool sticky = false;
        for (int index = 0; index < dropped - 1 && !sticky; ++index) sticky = power.Bit(index);
        if (sticky || (significand & 1)) {
            // An all-ones significand wraps to 0; the rounded value 2^64 is then kept as 2^63 with
            // the scale one higher.
            if (++significand == 0) {
                significand = std::uint64_t{1} << 63;
                ++scale;
            }
        }
    }
    return std::ldexp(static_cast<Extended>(significand), scale);
}

[[noreturn]] void ThrowInvalidNumber(std::string_view text) {
    throw EConvertError(QuotedComplaint(text, "is not a valid floating point value"));
}

// A negative scale divides by 10^n instead of multiplying by 10^-n, which has no exact binary
// form: "1.25" is 125 / 100, rounded once.
Extended Scaled(Extended value, int scale) {
    if (scale == 0) return value;
    const Extended power = PowerOfTen(scale > 0 ? scale : -scale);
    // Dividing by infinity would quietly give 0. The NaN makes ParseNumberGeneral reject such a
    // text instead, as with "1e-4999".
    if (!std::isfinite(power)) return std::numeric_limits<Extended>::quiet_NaN();
    return scale > 0 ? value * power : value / power;
}

// Plain texts as the logger writes them: blanks, sign, at most 19 digits around the decimal
// separator, blanks. The digits fit a 64-bit integer, so the accumulation is exact here as it is in
// the general conversion, and the one rounding is the same division by an exact power of ten.
bool TryParsePlainNumber(std::string_view text, char decimalSeparator, Extended& value) {
    // These characters could also be read as a blank, sign, digit or exponent mark, so the general
    // conversion takes such texts.
    if (decimalSeparator == ' ' || decimalSeparator == '+' || decimalSeparator == '-' ||
        decimalSeparator == 'e' || decimalSeparator == 'E' || IsDigit(decimalSeparator))
        return false;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    std::uint64_t digits = 0;
    int digitCount = 0, fractionDigits = 0;
    bool any = false;
    for (; pos < size && IsDigit(text[pos]); ++pos, ++digitCount, any = true)
        digits = digits * 10 + (text[pos] - '0');
    if (pos < size && text[pos] == decimalSeparator) {
        any = true;
        for (++pos; pos < size && IsDigit(text[pos]); ++pos, ++digitCount, ++fractionDigits)
            digits = digits * 10 + (text[pos] - '0');
    }
    while (pos < size && text[pos] == ' ') ++pos;
    // Nineteen nines are below 2^64, so up to that count the digits have not wrapped; longer runs,
    // leading zeros included, are discarded here. The limit also keeps fractionDigits inside
    // ExactPowers.
    if (!any || pos != size || digitCount > 19) return false;
    value = static_cast<Extended>(digits);
    if (fractionDigits > 0) value /= ExactPowers[fractionDigits];
    if (negative) value = -value;
    return true;
}

}  // namespace

Extended PowerOfTen(int exponent) {
    if (exponent <= LargestExactPower) return ExactPowers[exponent];
    if (exponent > std::numeric_limits<Extended>::max_exponent10)
        return std::numeric_limits<Extended>::infinity();
    return RoundedPowerOfTen(exponent);
}

Extended ParseNumberGeneral(std::string_view text) {
    const char decimalSeparator = FormatSettings().DecimalSeparator;
    const std::size_t size = text.size();
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && text[pos] == ' ') ++pos;
    };

    skipBlanks();
    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    Extended value = 0;
    bool tookDigitsOrSeparator = false;
    for (; pos < size && IsDigit(text[pos]); ++pos) {
        value = value * 10 + (text[pos] - '0');
        tookDigitsOrSeparator = true;
    }
    int fractionDigits = 0;
    if (pos < size && text[pos] == decimalSeparator) {
        tookDigitsOrSeparator = true;
        for (++pos; pos < size && IsDigit(text[pos]); ++pos, ++fractionDigits)
            value = value * 10 + (text[pos] - '0');
    }
    if (!tookDigitsOrSeparator) ThrowInvalidNumber(text);

    int exponent = 0;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-'))
            negativeExponent = text[pos++] == '-';
        // The bound is tested before each digit, so 499 can still grow to 4999, while in "1e5000"
        // the last 0 stays unread and fails the end check.
        for (; pos < size && IsDigit(text[pos]) && exponent < 500; ++pos)
            exponent = exponent * 10 + (text[pos] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    skipBlanks();
    if (pos != size) ThrowInvalidNumber(text);

    // "1.5e3" arrives as 15 with scale 3 - 1 = 2, giving 1500.
    value = Scaled(value, exponent - fractionDigits);
    if (negative) value = -value;
    if (!std::isfinite(value)) ThrowInvalidNumber(text);
    return value;
}

Extended ParseNumber(std::string_view text) {
    Extended value = 0;
    if (TryParsePlainNumber(text, FormatSettings().DecimalSeparator, value)) return value;
    return ParseNumberGeneral(text);
}

}  // namespace strivan
