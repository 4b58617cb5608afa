/*
 * Turns a locale into conversion settings, keeping the default for a separator that is not one
 * usable byte and for an empty date pattern.
 */
#include "regional_settings.h"

#include "windows1252.h"

namespace {

// A one-character text that exists in the code page, or the fallback.
char SingleByte(const QString& text, char fallback) {
    const std::string bytes = ToWindows1252(text);
    // A "?" counts as no match, even where the text itself is one.
    return text.size() == 1 && bytes.size() == 1 && bytes[0] != '?' ? bytes[0] : fallback;
}

char FirstNonLetter(const QString& pattern, char fallback) {
    for (QChar c : pattern) {
        // "dd-MM-yyyy" gives "-". Only the first non-letter is tried: if SingleByte refuses it,
        // the fallback is returned.
        if (!c.isLetter()) return SingleByte(QString(c), fallback);
    }
    return fallback;
}

}  // namespace

ConversionSettings ReadRegionalSettings(const QLocale& locale) {
    ConversionSettings settings;
    settings.DecimalSeparator = SingleByte(locale.decimalPoint(), settings.DecimalSeparator);
    const QString datePattern = locale.dateFormat(QLocale::ShortFormat);
    settings.DateSeparator = FirstNonLetter(datePattern, settings.DateSeparator);
    settings.TimeSeparator =
        FirstNonLetter(locale.timeFormat(QLocale::ShortFormat), settings.TimeSeparator);
    if (!datePattern.isEmpty()) settings.ShortDateFormat = ToWindows1252(datePattern);
    settings.TimeAMString = ToWindows1252(locale.amText());
    settings.TimePMString = ToWindows1252(locale.pmText());
    return settings;
}
