#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "regional_settings.h"

namespace strivan {

namespace {

// A text of the locale's character set in Windows-1252, or nothing when it has no such form.
std::optional<std::string> ToWindows1252(std::string_view text, const char* codeset) {
    const iconv_t converter = iconv_open("WINDOWS-1252", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text), out(text.size(), '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                               static_cast<std::size_t>(-1) &&
                           inLeft == 0;
    iconv_close(converter);
    if (!converted) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// A strftime pattern such as "%d-%m-%Y" in the letters of a short date format ("dd-MM-yyyy").
std::string ShortDatePattern(std::string_view format) {
    std::string pattern;
    for (std::size_t i = 0; i < format.size(); ++i) {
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
            default:
                break;
        }
    }
    return pattern;
}

// The first character of a pattern that is no letter, when it is a single byte.
std::optional<char> FirstNonLetter(std::string_view pattern) {
    for (char c : pattern) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

}  // namespace

ConversionSettings ReadRegionalSettings() {
    ConversionSettings settings;
    // The environment's locale, read without making it the process's own.
    const locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return settings;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const auto text = [&](nl_item item) {
        return ToWindows1252(nl_langinfo_l(item, locale), codeset);
    };

    if (const auto decimal = text(RADIXCHAR); decimal && decimal->size() == 1)
        settings.DecimalSeparator = (*decimal)[0];
    if (const auto format = text(D_FMT)) {
        const std::string date = ShortDatePattern(*format);
        if (!date.empty()) settings.ShortDateFormat = date;
        settings.DateSeparator = FirstNonLetter(date).value_or(settings.DateSeparator);
    }
    if (const auto format = text(T_FMT))
        settings.TimeSeparator = FirstNonLetter(ShortDatePattern(*format)).value_or(':');
    // An empty designator is a setting of its own: such a locale writes no AM/PM.
    if (const auto am = text(AM_STR)) settings.TimeAMString = *am;
    if (const auto pm = text(PM_STR)) settings.TimePMString = *pm;
    freelocale(locale);
    return settings;
}

std::string ReadUserLanguage() {
    // The locale of messages, as the C library chooses it: LC_ALL, else LC_MESSAGES, else LANG.
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        name = std::getenv(variable);
        if (name && *name) break;
    }
    if (!name) return {};
    std::string language;
    for (const char* c = name; *c >= 'a' && *c <= 'z'; ++c) language += *c;
    return language.size() == 2 || language.size() == 3 ? language : std::string();
}

}  // namespace strivan
