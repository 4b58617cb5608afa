/*
 * Turns text into a 32-bit integer in one pass: leading spaces are dropped, a prefix or sign picks
 * the base and the limit, and the digits are accumulated in 64 bits. Every rejection goes through
 * ThrowNotInteger, which quotes the whole text, blanks included.
 */
#include "integer.h"

#include "errors.h"

namespace strivan {

namespace {

// 99 lies above both bases, so a character that is no digit fails the same test as a digit too
// large: 'a' is 10 in base 16 but -1 in base 10.
int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw EConvertError(QuotedComplaint(text, "is not a valid integer value"));
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::string_view rest = text.substr(pos);

    int base = 10;
    bool negative = false;
    std::string_view digits = rest;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        digits = rest.substr(2);
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        digits = rest.substr(1);
    } else if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        digits = rest.substr(1);
    }
    if (digits.empty()) ThrowNotInteger(text);

    // Decimal values must lie in the 32-bit signed range. Hexadecimal digits give a 32-bit
    // pattern read as two's complement, so "$FFFFFFFF" is -1 and "$80000000" the lowest value;
    // a pattern wider than 32 bits fails.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) ThrowNotInteger(text);
        value = value * base + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so the next value * base + digit cannot overflow 64 bits,
        // however long the text is.
        if (value > limit) ThrowNotInteger(text);
    }
    if (base == 16) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

}  // namespace strivan
