// The user's regional settings from the C library's locale (LANG, LC_ALL and the like).

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "user_settings.h"

namespace {

// A strftime pattern such as "%d-%m-%Y" in the letters of a short date format ("dd-MM-yyyy").
std::string ShortDatePattern(std::string_view format) {
    std::string pattern;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" that ends the format is kept as it stands, so format[++i] below has a character to
        // read.
        if (format[i] != '%' || i + 1 == format.size()) {
            pattern += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'd':
                pattern += "dd";
                break;
            case 'e':
                pattern += "d";
                break;
            case 'm':
                pattern += "MM";
                break;
            case 'y':
                pattern += "yy";
                break;
            case 'Y':
                pattern += "yyyy";
                break;
            case 'D':
                pattern += "MM/dd/yy";
                break;
            case 'F':
                pattern += "yyyy-MM-dd";
                break;
            // Other conversions vanish and the text around them stays: a time format "%H:%M:%S"
            // becomes "::", which still shows its separator.
            default:
                break;
        }
    }
    return pattern;
}

// "dd-MM-yyyy" gives '-'. An empty pattern, or one of letters alone, gives the fallback.
char FirstNonLetter(std::string_view pattern, char fallback) {
    for (char c : pattern) {
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '%') return c;
    }
    return fallback;
}

}  // namespace

ConversionSettings UserConversionSettings() {
    ConversionSettings settings;
    // A locale that cannot be set leaves all the defaults.
    if (!std::setlocale(LC_ALL, "")) return settings;
    const char* decimal = std::localeconv()->decimal_point;
    // The setting holds one char, so a decimal symbol of several bytes keeps the default.
    if (decimal && std::strlen(decimal) == 1) settings.DecimalSeparator = decimal[0];
    const std::string date = ShortDatePattern(nl_langinfo(D_FMT));
    if (!date.empty()) settings.ShortDateFormat = date;
    settings.DateSeparator = FirstNonLetter(date, settings.DateSeparator);
    // A format such as "%T" leaves an empty pattern, and ':' stands in.
    settings.TimeSeparator = FirstNonLetter(ShortDatePattern(nl_langinfo(T_FMT)), ':');
    // The names have to be read before the locale goes back to "C" below, since nl_langinfo
    // answers for the locale in force.
    settings.TimeAMString = nl_langinfo(AM_STR);
    settings.TimePMString = nl_langinfo(PM_STR);
    std::setlocale(LC_ALL, "C");  // the report's own numbers keep "." whatever the user's locale
    return settings;
}
