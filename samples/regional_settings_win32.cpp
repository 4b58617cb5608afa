#include "regional_settings.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string>

namespace strivan {

namespace {

// A text in the ANSI code page, or nothing when a character of it has no form there.
std::optional<std::string> ToAnsi(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    std::string narrow(static_cast<std::size_t>(size) * 2, '\0');
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(),
                                           static_cast<int>(narrow.size()), "?", &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    narrow.resize(static_cast<std::size_t>(length));
    return narrow;
}

// The user's value of a locale setting, or nothing when it can't be read or has no ANSI form.
std::optional<std::string> UserLocaleText(LCTYPE setting) {
    wchar_t value[LOCALE_NAME_MAX_LENGTH * 2] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, value,
                                       static_cast<int>(std::size(value)));
    if (length <= 0) return std::nullopt;
    return ToAnsi(std::wstring_view(value, static_cast<std::size_t>(length - 1)));
}

void ReadSeparator(LCTYPE setting, char& separator) {
    const std::optional<std::string> text = UserLocaleText(setting);
    if (text && text->size() == 1) separator = (*text)[0];
}

void ReadText(LCTYPE setting, std::string& value, bool emptyAllowed) {
    const std::optional<std::string> text = UserLocaleText(setting);
    if (text && (emptyAllowed || !text->empty())) value = *text;
}

}  // namespace

ConversionSettings ReadRegionalSettings() {
    ConversionSettings settings;
    ReadSeparator(LOCALE_SDECIMAL, settings.DecimalSeparator);
    ReadSeparator(LOCALE_SDATE, settings.DateSeparator);
    ReadSeparator(LOCALE_STIME, settings.TimeSeparator);
    ReadText(LOCALE_SSHORTDATE, settings.ShortDateFormat, false);
    // An empty designator is a setting of its own: such a locale writes no AM/PM.
    ReadText(LOCALE_S1159, settings.TimeAMString, true);
    ReadText(LOCALE_S2359, settings.TimePMString, true);
    return settings;
}

std::string ReadUserLanguage() {
    std::string language = UserLocaleText(LOCALE_SISO639LANGNAME).value_or("");
    for (char& c : language) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return language;
}

}  // namespace strivan
