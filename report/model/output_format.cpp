#include "output_format.h"

#include <algorithm>

#include "figure_text.h"

namespace strivan {

PageFormat PageFormatOf(const ConversionSettings& user, std::string_view language) {
    PageFormat format;
    format.Language = language == "da" ? PageLanguage::Danish : PageLanguage::English;
    format.DecimalSeparator = user.DecimalSeparator;
    format.TimeSeparator = user.TimeSeparator;
    std::vector<std::string> tokens;
    int fields = 0;
    const std::string_view pattern = user.ShortDateFormat;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = static_cast<char>(pattern[i] | 0x20);  // lower case of a letter
        std::size_t run = 1;
        while (i + run < pattern.size() && (pattern[i + run] | 0x20) == letter) ++run;
        if (letter == 'd' || letter == 'm' || letter == 'y') {
            const char field = letter == 'm' ? 'M' : letter;
            const std::size_t width =
                letter == 'y' ? (run <= 2 ? 2 : 4) : std::min<std::size_t>(run, 2);
            tokens.emplace_back(width, field);
            fields |= letter == 'd' ? 1 : letter == 'm' ? 2 : 4;
            i += run;
            continue;
        }
        const char c = pattern[i++];
        if (c == '\'') continue;  // quotes around literal text
        tokens.push_back(c == '/' ? std::string(1, user.DateSeparator) : Utf8Of(std::string(1, c)));
    }
    // Settings of no language (the C locale) are no country's: their month-first dates would be
    // read wrongly in most countries, so the page keeps ISO dates.
    if (fields == 7 && !language.empty()) format.Date = tokens;
    return format;
}

}  // namespace strivan
