// The shortcut of ParseNumber for plain decimal texts against ParseNumberGeneral: the same bits, or
// the same error, for any text and any decimal separator. Any difference aborts.
//
// Input: byte 0 is the decimal separator (any byte: the user's setting may be anything, and the
// shortcut must step aside for separators that the general conversion reads otherwise), the rest
// is the text.

#include <cstdint>
#include <string>

#include "conversion_settings.h"
#include "fuzz_support.h"
#include "number.h"

using namespace strivan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    FormatSettings().DecimalSeparator = static_cast<char>(data[0]);
    const std::string text(fuzz::Text(data + 1, size - 1));

    // The extended format's value is its first 10 bytes; the rest is padding.
    fuzz::ExpectSamePaths<Extended>(text, 10, ParseNumberGeneral, ParseNumber);
    return 0;
}
