// The shortcut of ParseNumber for plain decimal texts against ParseNumberGeneral: the same bits, or
// the same error, for any text and any decimal separator. Any difference aborts.
//
// Input: byte 0 is the decimal separator (any byte: the user's setting may be anything, and the
// shortcut must step aside for separators that the general conversion reads otherwise), the rest
// is the text.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "conversion_settings.h"
#include "errors.h"
#include "fuzz_support.h"
#include "number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    FormatSettings().DecimalSeparator = static_cast<char>(data[0]);
    const std::string text(fuzz::Text(data + 1, size - 1));

    std::optional<Extended> general, fast;
    std::string generalError, fastError;
    try {
        general = ParseNumberGeneral(text);
    } catch (const EConvertError& error) {
        generalError = error.Message();
    }
    try {
        fast = ParseNumber(text);
    } catch (const EConvertError& error) {
        fastError = error.Message();
    }
    if (general.has_value() != fast.has_value() || generalError != fastError)
        fuzz::Fail("one path converts, the other fails", text, fastError + " / " + generalError);
    if (general && std::memcmp(&*general, &*fast, 10) != 0)
        fuzz::Fail("the paths give different values", text);
    return 0;
}
