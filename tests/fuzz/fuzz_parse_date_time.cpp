// ParseDateTime on any text under each date order, designator pair and separator pair.
//
// Input: byte 0 chooses the settings (see fuzz::DateSettings), byte 1 the clock's year, the rest is
// the text. Checks:
//   - a failure is EConvertError with exactly "'<text>' is not a valid date and time";
//   - a value lies within the years 1 to 9999 and its time of day is a whole second;
//   - the value, written back as a text with a four-digit year and seconds, converts to the same
//     bits (where the separators and designators cannot be mistaken for digits or blanks).

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "conversion_settings.h"
#include "datetime.h"
#include "errors.h"
#include "fuzz_support.h"

using namespace strivan;

namespace {

constexpr double FirstDay = -693593.0;      // 0001-01-01
constexpr double DayAfterLast = 2958466.0;  // 10000-01-01
constexpr int DaysFrom1899To1970 = 25569;

bool Plain(char c) { return c != ' ' && !(c >= '0' && c <= '9'); }

bool CanWriteBack(const ConversionSettings& s) {
    return Plain(s.DateSeparator) && Plain(s.TimeSeparator) &&
           (s.TimeAMString.empty() || Plain(s.TimeAMString.front())) &&
           (s.TimePMString.empty() || Plain(s.TimePMString.front()));
}

// The value as "<date> H:MM:SS" in the settings' order, the year with four digits so that it is
// taken as written. Days before 1899-12-30 carry the time subtracted.
std::string WrittenBack(TDateTime value, const ConversionSettings& s, std::string& why) {
    const double day = std::trunc(value);
    const double fraction = std::fabs(value - day);
    const double milliseconds = fraction * 86'400'000.0;
    const long long wholeMs = std::llround(milliseconds);
    if (std::fabs(milliseconds - static_cast<double>(wholeMs)) > 0.25 || wholeMs % 1000 != 0 ||
        wholeMs >= 86'400'000) {
        why = "time of day is not a whole second: " + std::to_string(milliseconds) + " ms";
        return {};
    }
    const long long seconds = wholeMs / 1000;
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<long long>(day) - DaysFrom1899To1970}}};
    const int y = static_cast<int>(date.year());
    const unsigned m = static_cast<unsigned>(date.month()), d = static_cast<unsigned>(date.day());
    const char ds = s.DateSeparator, ts = s.TimeSeparator;
    char text[80];
    switch (DateOrderOf(s.ShortDateFormat)) {
        case DateOrder::DayMonthYear:
            std::snprintf(text, sizeof text, "%02u%c%02u%c%04d", d, ds, m, ds, y);
            break;
        case DateOrder::MonthDayYear:
            std::snprintf(text, sizeof text, "%02u%c%02u%c%04d", m, ds, d, ds, y);
            break;
        case DateOrder::YearMonthDay:
            std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", y, ds, m, ds, d);
            break;
    }
    char time[40];
    std::snprintf(time, sizeof time, " %lld%c%02lld%c%02lld", seconds / 3600, ts, seconds / 60 % 60,
                  ts, seconds % 60);
    return std::string(text) + time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const ConversionSettings settings = fuzz::DateSettings(data[0]);
    FormatSettings() = settings;
    fuzz::SetClockYear(fuzz::ClockYears[data[1] & 7]);
    const std::string text(fuzz::Text(data + 2, size - 2));

    TDateTime value = 0;
    try {
        value = ParseDateTime(text);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + text + "' is not a valid date and time")
            fuzz::Fail("wrong message", text, error.Message());
        return 0;
    }
    if (!(value >= FirstDay - 1 && value < DayAfterLast) || (value < 0 && value > -1))
        fuzz::Fail("value outside the date-time range", text, std::to_string(value));

    if (!CanWriteBack(settings)) return 0;
    std::string why;
    const std::string back = WrittenBack(value, settings, why);
    if (back.empty()) fuzz::Fail("odd value", text, why);
    TDateTime again = 0;
    try {
        again = ParseDateTime(back);
    } catch (const EConvertError&) {
        fuzz::Fail("value written back does not convert", text, back);
    }
    if (std::memcmp(&again, &value, sizeof value) != 0) {
        char detail[160];
        std::snprintf(detail, sizeof detail, "%.17g written back as '%s' gives %.17g", value,
                      back.c_str(), again);
        fuzz::Fail("value written back converts to another value", text, detail);
    }
    return 0;
}
