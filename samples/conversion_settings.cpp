/*
 * Swaps the separators of the conversion settings for fixed ones and back, and relates a date
 * order to its format text. FormatSettings gives a reference, so the fixed separators stay in
 * force there until RestoreSeparators puts the saved ones back.
 */
#include "conversion_settings.h"

namespace strivan {

void ApplySeparators(SavedSeparators& saved) {
    ConversionSettings& settings = FormatSettings();
    // Saved before they are overwritten; a second call with the same `saved` before a restore
    // would lose the first ones.
    saved.SavedDecimalSeparator = settings.DecimalSeparator;
    saved.SavedDateSeparator = settings.DateSeparator;
    saved.SavedTimeSeparator = settings.TimeSeparator;
    settings.DecimalSeparator = '.';
    settings.DateSeparator = '-';
    settings.TimeSeparator = ':';
}

void RestoreSeparators(const SavedSeparators& saved) {
    ConversionSettings& settings = FormatSettings();
    settings.DecimalSeparator = saved.SavedDecimalSeparator;
    settings.DateSeparator = saved.SavedDateSeparator;
    settings.TimeSeparator = saved.SavedTimeSeparator;
}

DateOrder DateOrderOf(std::string_view shortDateFormat) {
    // The first letter for a day, month or year decides, so "dd-MM-yyyy" is DayMonthYear; text
    // with none of them falls back to MonthDayYear.
    for (char c : shortDateFormat) {
        switch (c) {
            case 'd':
            case 'D':
                return DateOrder::DayMonthYear;
            case 'y':
            case 'Y':
            case 'e':
            case 'E':
                return DateOrder::YearMonthDay;
            case 'm':
            case 'M':
                return DateOrder::MonthDayYear;
            default:
                break;
        }
    }
    return DateOrder::MonthDayYear;
}

ConversionSettings LoggerConversionSettings(DateOrder order) {
    // Each format opens with the letter from which DateOrderOf reads the same order back.
    const char* format = order == DateOrder::DayMonthYear   ? "dd-MM-yyyy"
                         : order == DateOrder::MonthDayYear ? "MM-dd-yyyy"
                                                            : "yyyy-MM-dd";
    return ConversionSettings{'.', '-', ':', format, "AM", "PM"};
}

}  // namespace strivan
