// StrToInt, the integer conversion of the year text, on any text.
//
// A second reading with std::from_chars decides what the text is worth:
//   [blanks] [+|-] decimal digits          the value, when it fits 32 bits signed
//   [blanks] ($|x|X|0x|0X) hex digits      the 32-bit pattern as two's complement
// Checks that StrToInt gives that value, or fails with EConvertError and exactly
// "'<text>' is not a valid integer value" where the reading finds no value. A year text has at most
// eight characters, but any length is tried.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"
#include "fuzz_support.h"
#include "integer.h"

using namespace strivan;

namespace {

bool DecimalDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool HexDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::optional<std::int32_t> Expected(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool hexadecimal = true;
    std::string_view hex;
    if (text.starts_with("0x") || text.starts_with("0X"))
        hex = text.substr(2);
    else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        hex = text.substr(1);
    else
        hexadecimal = false;
    if (hexadecimal) {
        if (!HexDigits(hex)) return std::nullopt;
        std::uint32_t pattern = 0;
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), pattern, 16);
        if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        return static_cast<std::int32_t>(pattern);
    }
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!DecimalDigits(text)) return std::nullopt;
    // The digits as a magnitude; from_chars fails past 64 bits, which is far past 32.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (magnitude > (negative ? 0x8000'0000ull : 0x7FFF'FFFFull)) return std::nullopt;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    const std::optional<std::int32_t> expected = Expected(text);
    try {
        const std::int32_t value = StrToInt(text);
        if (!expected)
            fuzz::Fail("converts a text that is no integer", text, std::to_string(value));
        if (value != *expected)
            fuzz::Fail("wrong value", text,
                       std::to_string(value) + " instead of " + std::to_string(*expected));
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + text + "' is not a valid integer value")
            fuzz::Fail("wrong message", text, error.Message());
        if (expected) fuzz::Fail("an integer does not convert", text, std::to_string(*expected));
    }
    return 0;
}
