// ParseNumber on any text, with "." or "," as the decimal separator.
//
// Input: bit 0 of byte 0 chooses the separator, the rest is the text. The text is also read by a
// small grammar of its own here; checks:
//   - a failure is EConvertError with exactly "'<text>' is not a valid floating point value", and
//     happens for texts outside the grammar and, inside it, only where a value or a power of ten
//     leaves the extended range;
//   - a text outside the grammar never converts, and a value is finite;
//   - with at most 19 significant digits and a power of ten from -27 to 27, the conversion rounds
//     once, so it must give the correctly rounded value that strtold gives, to the bit;
//   - otherwise the value stays within a relative 1e-12 of the correctly rounded one.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conversion_settings.h"
#include "errors.h"
#include "fuzz_support.h"
#include "number.h"

using namespace strivan;

namespace {

struct Reading {
    bool valid = false;
    bool negative = false;
    std::string digits;  // integer and fraction digits, without leading zeros
    long scale = 0;      // exponent minus the number of fraction digits
};

bool Digit(char c) { return c >= '0' && c <= '9'; }

// [blanks] [+|-] digits [sep digits] [(E|e) [+|-] digits while below 500] [blanks], with at least
// one digit or the separator before the exponent.
Reading Read(const std::string& text, char separator) {
    Reading r;
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
    bool any = false;
    long fraction = 0;
    for (; i < n && Digit(text[i]); ++i, any = true) r.digits += text[i];
    if (i < n && text[i] == separator) {
        any = true;
        for (++i; i < n && Digit(text[i]); ++i, ++fraction) r.digits += text[i];
    }
    if (!any) return r;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        for (; i < n && Digit(text[i]) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return r;
    r.digits.erase(0, std::min(r.digits.find_first_not_of('0'), r.digits.size()));
    r.scale = exponent - fraction;
    r.valid = true;
    return r;
}

// The correctly rounded value of the reading (glibc's strtold rounds exactly; the C locale is in
// force, since nothing here calls setlocale).
long double Exact(const Reading& r) {
    const std::string text = std::string(r.negative ? "-" : "") +
                             (r.digits.empty() ? "0" : r.digits) + "e" + std::to_string(r.scale);
    return std::strtold(text.c_str(), nullptr);
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    FormatSettings().DecimalSeparator = separator;
    const std::string text(fuzz::Text(data + 1, size - 1));
    const Reading reading = Read(text, separator);

    Extended value = 0;
    try {
        value = ParseNumber(text);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + text + "' is not a valid floating point value")
            fuzz::Fail("wrong message", text, error.Message());
        if (!reading.valid) return 0;
        // Inside the grammar only the range may fail: the accumulated digits, the power of ten
        // (10^4933 and beyond), or the scaled value.
        const long significant = static_cast<long>(reading.digits.size());
        if (significant > 4931 || -reading.scale > 4932 || significant + reading.scale > 4931)
            return 0;
        fuzz::Fail("a text of the grammar within range does not convert", text);
    }
    if (!reading.valid) fuzz::Fail("a text outside the grammar converts", text);
    if (!std::isfinite(value)) fuzz::Fail("value not finite", text);

    const long double exact = Exact(reading);
    if (reading.digits.size() <= 19 && reading.scale >= -27 && reading.scale <= 27) {
        if (!SameBits(value, exact)) {
            char detail[128];
            std::snprintf(detail, sizeof detail, "%.21Lg, correctly rounded %.21Lg", value, exact);
            fuzz::Fail("one rounding gives another value than the correctly rounded one", text,
                       detail);
        }
    } else if (std::isnormal(exact) && std::fabs(exact) > 1e-4900L) {
        if (std::fabs(value - exact) > 1e-12L * std::fabs(exact)) {
            char detail[128];
            std::snprintf(detail, sizeof detail, "%.21Lg, correctly rounded %.21Lg", value, exact);
            fuzz::Fail("value far from the correctly rounded one", text, detail);
        }
    }
    return 0;
}
