#pragma once
// The language and the regional forms in which the report writes for its reader: the page, the
// chart and the program's messages take them from the user's settings.

#include <string>
#include <string_view>
#include <vector>

#include "conversion_settings.h"

namespace strivan {

enum class PageLanguage { English, Danish };

// How the page writes: the language of the user's settings (Danish, else English) and the user's
// regional form of dates and numbers.
struct PageFormat {
    PageLanguage Language = PageLanguage::English;
    char DecimalSeparator = '.';
    // The short date as fields "d", "dd", "M", "MM", "yy", "yyyy" and literal texts between them.
    std::vector<std::string> Date = {"yyyy", "-", "MM", "-", "dd"};
    char TimeSeparator = ':';
};

// The page's form under the user's regional settings and language code ("da", "en", ...). A short
// date format that lacks the day, the month or the year, or settings of no language (the C
// locale), give the page "yyyy-MM-dd".
PageFormat PageFormatOf(const ConversionSettings& user, std::string_view language);

}  // namespace strivan
