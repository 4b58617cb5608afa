#pragma once
// The process-wide conversion settings. They are read once from the user's regional settings when
// the program starts (the window layer does that and stores them here); while the main window
// exists ApplySeparators fixes the three separators to ".", "-" and ":". The conversions read the
// settings at the moment they run.

#include <string>
#include <string_view>

namespace strivan {

struct ConversionSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "m/d/yy";  // only its first d, m, y or e letter is used
    std::string TimeAMString = "am";
    std::string TimePMString = "pm";
};

// The one settings object of the process.
inline ConversionSettings& FormatSettings() {
    static ConversionSettings settings;
    return settings;
}

// The user's separators while the program's own are in force.
struct SavedSeparators {
    char SavedDecimalSeparator = '\0';
    char SavedDateSeparator = '\0';
    char SavedTimeSeparator = '\0';
};

// Saves the current separators into `saved`, then sets ".", "-" and ":".
void ApplySeparators(SavedSeparators& saved);
// Puts the saved separators back. Neither function touches the date format or the designators.
void RestoreSeparators(const SavedSeparators& saved);

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The first of the letters d, m, y, e (either case) decides: d gives day-month-year, y or e
// year-month-day, m or none of them month-day-year.
DateOrder DateOrderOf(std::string_view shortDateFormat);

// The settings under which the logger's time stamps are read: the window's rules with the
// program's separators and the logger's date order, whatever the user's settings are.
ConversionSettings LoggerConversionSettings(DateOrder order);

}  // namespace strivan
