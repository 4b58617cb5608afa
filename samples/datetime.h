#pragma once
// Date-time values and the text-to-date-time conversion.
//
// A date-time value counts days since 1899-12-30 00:00; the fraction is the time of day. Before
// that day the day number is negative and the time is subtracted: 1899-12-29 06:00 is -1.25.

#include <string_view>

#include "calendar.h"

namespace strivan {

// Converts a time stamp text with the current conversion settings:
//
//   date                 N1 sep N2 [sep N3] [sep]     order of N1..N3 from the short date format
//   date time            date, then the time part     characters after the time are ignored
//   time                 [desig] H [: M [: S]] [desig]  nothing but blanks may follow
//
// Numbers read digits while their value is below 1000; blanks (spaces only) may stand before
// numbers, separators and designators. A year written with one or two digits gets the current
// century (no sliding window); a missing year is the current year. The designators are the
// user's AM/PM texts or "AM"/"PM", compared without regard to case; with one the hour is 1 to 12.
// Invalid dates and times are rejected, not normalised.
// Throws EConvertError "'<text>' is not a valid date and time".
TDateTime ParseDateTime(std::string_view text);

// The same conversion without the shortcut for the logger's "dd-mm-yy hh:mm" shape. The results
// are identical; tests and fuzzers compare the two.
TDateTime ParseDateTimeGeneral(std::string_view text);

}  // namespace strivan
