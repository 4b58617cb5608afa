#pragma once
// The Gregorian calendar of the date-time scale (day 0 = 1899-12-30), extended backwards to the
// year 1, and the scale's whole milliseconds.
//
// A date-time value before day 0 subtracts its time of day from the day number (1899-12-29 06:00
// is -1.25); Milliseconds count along a plain timeline instead, so that differences and sorting
// work across day 0 (1899-12-29 06:00 is -18 hours).

#include <cmath>
#include <cstdint>
#include <string>

namespace strivan {

using TDateTime = double;
using Milliseconds = std::int64_t;

constexpr Milliseconds MillisecondsPerSecond = 1'000;
constexpr Milliseconds MillisecondsPerMinute = 60'000;
constexpr Milliseconds MillisecondsPerHour = 3'600'000;
constexpr Milliseconds MillisecondsPerDay = 86'400'000;

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The days of `month` (1 to 12) of `year`.
int DaysInMonth(int year, int month);

// Day number of a valid Gregorian date (year 1 to 9999), or false for an invalid one.
bool TryEncodeDate(int year, int month, int day, int& dayNumber);

struct CalendarDate {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
};

// The date of a day number.
CalendarDate DecodeDate(int dayNumber);

// The day number of the day that holds a point of the timeline.
constexpr int DayNumberOf(Milliseconds time) {
    return static_cast<int>(time >= 0 ? time / MillisecondsPerDay
                                      : (time - MillisecondsPerDay + 1) / MillisecondsPerDay);
}

// A point of the timeline as a calendar date and a time of day.
struct CalendarTime {
    CalendarDate Date;
    int Hour = 0;
    int Minute = 0;
};
CalendarTime CalendarTimeOf(Milliseconds time);

// The date of the day that holds a point of the timeline, and that day's start.
CalendarDate DateOf(Milliseconds time);
Milliseconds DayStart(Milliseconds time);
// The start of the month that holds `time`, and the start of the month after `monthStart`.
Milliseconds MonthStart(Milliseconds time);
Milliseconds NextMonth(Milliseconds monthStart);
// The point of the timeline of a calendar date and time; throws std::invalid_argument for an
// impossible one.
Milliseconds TimeOf(int year, int month, int day, int hour = 0, int minute = 0);
int YearOf(Milliseconds time);
// "yyyy-mm-dd hh:mm".
std::string IsoText(Milliseconds time);

// The date-time value of a day number and a time of day, as the text conversion forms it.
inline TDateTime CombineDateAndTime(int dayNumber, TDateTime timeOfDay) {
    const long double date = dayNumber;
    return static_cast<TDateTime>(dayNumber >= 0 ? date + timeOfDay : date - timeOfDay);
}

// A date-time value on the timeline, rounded to whole milliseconds.
inline Milliseconds MillisecondsOf(TDateTime value) {
    constexpr long double PerDay = MillisecondsPerDay;
    if (value >= 0) {
        // Rounded half away from zero as std::llround rounds, without its call into the C
        // library: the whole part and the fraction of a product below 2^63 are both exact.
        const long double product = static_cast<long double>(value) * PerDay;
        if (product >= 0x1p63L) return std::llround(product);
        const auto whole = static_cast<Milliseconds>(product);
        return product - static_cast<long double>(whole) >= 0.5L ? whole + 1 : whole;
    }
    // Before day 0 the time of day counts down from the day number.
    const long double day = std::ceil(static_cast<long double>(value));
    return static_cast<Milliseconds>(day) * MillisecondsPerDay +
           std::llround((day - value) * PerDay);
}

// The date-time value of a point of the timeline, exactly as the text conversion gives it for the
// same date and time.
TDateTime DateTimeOf(Milliseconds time);

}  // namespace strivan
