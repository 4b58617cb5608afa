#include "calendar.h"

#include <chrono>
#include <cmath>

namespace strivan {

namespace {

constexpr std::chrono::sys_days DayZero =
    std::chrono::sys_days(std::chrono::year(1899) / std::chrono::December / 30);

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, int& dayNumber) {
    static constexpr int DaysBeforeMonth[2][13] = {
        {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
        {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    const int y = year - 1;
    dayNumber = y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[IsLeapYear(year)][month] +
                day - 693'594;
    return true;
}

CalendarDate DecodeDate(int dayNumber) {
    const std::chrono::year_month_day date(DayZero + std::chrono::days(dayNumber));
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

CalendarTime CalendarTimeOf(Milliseconds time) {
    const Milliseconds day = DayNumberOf(time);
    const Milliseconds ofDay = time - day * MillisecondsPerDay;
    return {DecodeDate(static_cast<int>(day)), static_cast<int>(ofDay / MillisecondsPerHour),
            static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute)};
}

TDateTime DateTimeOf(Milliseconds time) {
    const Milliseconds day = DayNumberOf(time);
    const long double ofDay = static_cast<long double>(time - day * MillisecondsPerDay);
    return CombineDateAndTime(static_cast<int>(day),
                              static_cast<TDateTime>(ofDay / MillisecondsPerDay));
}

}  // namespace strivan
