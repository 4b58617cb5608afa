// The shortcut of ParseDateTime for the logger's "dd-mm-yy hh:mm" against ParseDateTimeGeneral:
// the same bits, or the same error, for any text under any settings. Any difference aborts.
//
// Input: byte 0 chooses the settings (see fuzz::DateSettings); bits 0-2 and 3-5 of byte 1 choose
// two clock years that alternate from text to text; the rest is cut into texts of 14 bytes (the
// shortcut's length; the last one may be shorter). Converting several texts in a row exercises the
// day that the shortcut remembers from one text to the next, across dates, settings and clocks.

#include <cstdint>
#include <string>

#include "conversion_settings.h"
#include "datetime.h"
#include "fuzz_support.h"

using namespace strivan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FormatSettings() = fuzz::DateSettings(data[0]);
    const int years[2] = {fuzz::ClockYears[data[1] & 7], fuzz::ClockYears[(data[1] >> 3) & 7]};
    const std::string_view rest = fuzz::Text(data + 2, size - 2);

    for (std::size_t at = 0, index = 0; at < rest.size() || at == 0; at += 14, ++index) {
        const std::string text(rest.substr(at, 14));
        fuzz::SetClockYear(years[index % 2]);
        fuzz::ExpectSamePaths<TDateTime>(text, sizeof(TDateTime), ParseDateTimeGeneral,
                                         ParseDateTime);
        if (rest.empty()) break;
    }
    return 0;
}
