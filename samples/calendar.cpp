/*
 * Converts between points of a millisecond timeline, day numbers and calendar dates. A point is
 * split by DayNumberOf, which rounds down, into a day number and a time within that day;
 * DecodeDate turns the number into a date, and TimeOf goes the other way through TryEncodeDate.
 * Both directions must agree on day 0, which each holds in a constant of its own.
 */
#include "calendar.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace strivan {

namespace {

constexpr std::chrono::sys_days DayZero =
    std::chrono::sys_days(std::chrono::year(1899) / std::chrono::December / 30);

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, int& dayNumber) {
    static constexpr int DaysBeforeMonth[2][13] = {
        {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
        {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
    // The month is checked first because DaysInMonth uses it as an index; on failure dayNumber is
    // left as it was.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    const int y = year - 1;
    // The days of the full years before, with their leap days, then those of the year itself. For
    // 1899-12-30, y is 1898: 692'770 + 474 - 18 + 4 + 334 + 30 = 693'594, so the subtraction makes
    // that date day 0.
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
    // Not negative even before day 0: for -18 hours the day is -1 and 6 hours remain.
    const Milliseconds ofDay = time - day * MillisecondsPerDay;
    return {DecodeDate(static_cast<int>(day)), static_cast<int>(ofDay / MillisecondsPerHour),
            static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute)};
}

CalendarDate DateOf(Milliseconds time) { return DecodeDate(DayNumberOf(time)); }

Milliseconds DayStart(Milliseconds time) {
    return static_cast<Milliseconds>(DayNumberOf(time)) * MillisecondsPerDay;
}

Milliseconds MonthStart(Milliseconds time) {
    const CalendarDate date = DateOf(time);
    return TimeOf(date.Year, date.Month, 1);
}

Milliseconds NextMonth(Milliseconds monthStart) {
    const CalendarDate date = DateOf(monthStart);
    // For December 9999 TimeOf throws, as TryEncodeDate takes no year above 9999.
    return date.Month == 12 ? TimeOf(date.Year + 1, 1, 1) : TimeOf(date.Year, date.Month + 1, 1);
}

Milliseconds TimeOf(int year, int month, int day, int hour, int minute) {
    int dayNumber = 0;
    if (!TryEncodeDate(year, month, day, dayNumber) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        throw std::invalid_argument("no such date");
    return dayNumber * MillisecondsPerDay + hour * MillisecondsPerHour +
           minute * MillisecondsPerMinute;
}

int YearOf(Milliseconds time) { return DateOf(time).Year; }

std::string IsoText(Milliseconds time) {
    const CalendarDate date = DateOf(time);
    const Milliseconds ofDay = time - DayStart(time);
    return std::to_string(date.Year) + "-" + TwoDigits(date.Month) + "-" + TwoDigits(date.Day) +
           " " + TwoDigits(static_cast<int>(ofDay / MillisecondsPerHour)) + ":" +
           TwoDigits(static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute));
}

TDateTime DateTimeOf(Milliseconds time) {
    const Milliseconds day = DayNumberOf(time);
    const long double ofDay = static_cast<long double>(time - day * MillisecondsPerDay);
    // A point at -18 hours is day -1 and 0.25 of a day, which CombineDateAndTime turns into -1.25.
    return CombineDateAndTime(static_cast<int>(day),
                              static_cast<TDateTime>(ofDay / MillisecondsPerDay));
}

}  // namespace strivan
