// Sample line fields, the date-time and number conversions, and the separators.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "calendar.h"
#include "datetime.h"
#include "errors.h"
#include "integer.h"
#include "number.h"
#include "sample_line.h"
#include "test_support.h"

using namespace strivan;

namespace {

// Pins down how text turns into date-times, numbers and integers, how days and milliseconds map
// onto each other, and where the time and the flow stand in a sample line. The table tests run a
// conversion per row and compare a value or, where the expected optional is empty, the
// EConvertError and its message. The conversions read shared state through FormatSettings(), so
// the tests that depend on it construct a FixedSettings first and change settings or convert only
// after that. Date-times count days from 30 December 1899 with the time as a fraction of a day, so
// 12.5 hours adds 12.5 / 24.
constexpr double Hours(double h) { return h / 24; }
const std::string InvalidDateTime = "is not a valid date and time";

struct DateTimeCase {
    const char* name;
    std::string text;
    std::optional<double> expected;  // empty: the conversion fails
};

TEST(ParseDateTime, DanishOrderTable) {
    FixedSettings settings;  // today 2026-12-15, day-month-year
    // Day 40607 is 5 March 2011, and 46086 is the same day in 2026, the fixed clock's year. 45045
    // is 12:30:45 in seconds: 43200 + 1800 + 45. Before day 0 the time moves the value further
    // from zero: 29-12-1899 is day -1 and 06:00 is 0.25, which gives -1 - 0.25 = -1.25, not -0.75.
    // The year "011" is the year 11, not 2011, hence the large negative day.
    const DateTimeCase cases[] = {
        {"date and time", "05-03-11 12:30", 40607 + Hours(12.5)},
        {"short date", "5-3-11", 40607},
        {"four-digit year and seconds", "05-03-2011 12:30:45", 40607 + (45045.0 / 86400)},
        {"no year is this year", "05-03 12:30", 46086 + Hours(12.5)},
        {"hour alone", "05-03-11 12", 40607.5},
        {"pm after the time", "05-03-11 1:30 pm", 40607 + Hours(13.5)},
        {"characters after the time", "05-03-11 12:30xyz", 40607 + Hours(12.5)},
        {"99 is 2099", "05-03-99", 72749},
        {"before day 0 subtracts the time", "29-12-1899 06:00", -1.25},
        {"day 0 plus time", "30-12-1899 12:00", 0.5},
        {"time alone", "12:30", Hours(12.5)},
        {"time alone with trailing blanks", "12:30   ", Hours(12.5)},
        {"leap day", "29-02-12", 40968},
        {"12 AM is midnight", "05-03-11 12 AM", 40607},
        {"12 PM is noon", "05-03-11 12 pm", 40607.5},
        {"designator before the time", "05-03-11 PM 1:30", 40607 + Hours(13.5)},
        {"designator time alone", "am 9:15", Hours(9.25)},
        {"blanks before numbers and separators", " 05 - 03 - 11  12 : 30", 40607 + Hours(12.5)},
        {"trailing date separator", "05-03-11-", 40607},
        {"three-digit year taken as written", "05-03-011", -689878},
        {"line of 20 characters", "05-03-11 12", 40607.5},
        {"time without date", "12:30xyz", std::nullopt},
        {"foreign separators", "05.03.11 12:30", std::nullopt},
        {"29 February of a common year", "29-02-11", std::nullopt},
        {"hour 24", "05-03-11 24:00", std::nullopt},
        {"minutes cut off", "05-03-11 12:", std::nullopt},
        {"seconds cut off", "05-03-11 12:30:", std::nullopt},
        {"empty text", "", std::nullopt},
        {"blanks alone", "   ", std::nullopt},
        {"tab is not a blank", "\t05-03-11", std::nullopt},
        {"13 PM", "05-03-11 13 PM", std::nullopt},
        {"0 AM", "05-03-11 0 AM", std::nullopt},
        {"digits stop at 1000", "12345", std::nullopt},
        {"date then garbage", "05-03-11 xyz", std::nullopt},
        {"year 0", "05-03-000", std::nullopt},
        {"month 13", "05-13-11", std::nullopt},
    };
    for (const DateTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            // The comparison allows a few units in the last place, because a sum such as 40607 +
            // 12.5 / 24 may round differently from the steps the conversion takes.
            EXPECT_DOUBLE_EQ(ParseDateTime(c.text), *c.expected) << c.name;
        } else {
            // The complaint quotes the input as it was passed in, blanks and tabs included, so a
            // conversion that trimmed its text before reporting it would fail here.
            EXPECT_THROW_MSG(ParseDateTime(c.text), EConvertError,
                             QuotedComplaint(c.text, InvalidDateTime));
        }
    }
}

// Only the order of the fields is taken from the format. The texts use '-' throughout, although
// several formats are written with '/' or '.'.
TEST(ParseDateTime, OrderComesFromTheFirstDateLetter) {
    struct Case {
        const char* format;
        std::string text;
        double expected;
    };
    // With the day first, "05-03-11" is 5 March, day 40607; with the month first it is 3 May, 59
    // days later, day 40666. An 'e' counts as a year letter, while the "gg" before it and the
    // quoted 'x' are passed over. A format without a date letter, "1-2-3", gives month, day, year.
    // Two numbers are month then day even when the year leads the format, and the year comes from
    // the clock.
    const Case cases[] = {
        {"yyyy-MM-dd", "11-03-05", 40607}, {"M/d/yyyy", "05-03-11", 40666},
        {"M/d/yyyy", "03-05", 46086},  // two numbers: month then day
        {"yyyy-MM-dd", "03-05", 46086},    {"gg ee/MM/dd", "11-03-05", 40607},
        {"'x' d.M.y", "05-03-11", 40607},  {"1-2-3", "05-03-11", 40666},
    };
    for (const Case& c : cases) {
        // The settings are built anew for each row because the format is part of the case; the
        // date keeps 2026 as the year for the rows without one.
        FixedSettings settings({2026, 12, 15}, c.format);
        EXPECT_DOUBLE_EQ(ParseDateTime(c.text), c.expected) << c.format << " " << c.text;
    }
}

TEST(ParseDateTime, TwoDigitYearsTakeTheCenturyOfTheClockWithoutWindow) {
    // Both ends of the century are tried: 99 means 2099 even when the clock stands in 2000, where
    // a sliding window would choose 1999. Day 72749 is 5 March 2099.
    for (int year : {2000, 2026, 2099}) {
        FixedSettings settings({year, 1, 1});
        EXPECT_DOUBLE_EQ(ParseDateTime("05-03-99"), 72749) << year;
    }
    // In 2150 the same rule turns 11 into 2111. Day 77131 is 36524 days after 40607, a hundred
    // years with 24 leap days, since 2100 is not a leap year.
    FixedSettings settings({2150, 6, 1});
    EXPECT_DOUBLE_EQ(ParseDateTime("05-03-11"), 77131);
}

TEST(ParseDateTime, UsersOwnDesignatorsAndSeparators) {
    FixedSettings settings;
    // One designator is set in lower case and the other in upper case, and the texts below use the
    // opposite case, so matching has to ignore case.
    FormatSettings().TimeAMString = "fm";
    FormatSettings().TimePMString = "EM";
    FormatSettings().TimeSeparator = '.';
    EXPECT_DOUBLE_EQ(ParseDateTime("05-03-11 1.30 em"), 40607 + Hours(13.5));
    EXPECT_DOUBLE_EQ(ParseDateTime("05-03-11 1.30 FM"), 40607 + Hours(1.5));
    // The plain PM is still understood next to the user's own designator.
    EXPECT_DOUBLE_EQ(ParseDateTime("05-03-11 1.30 PM"), 40607 + Hours(13.5));
    // After a date the rest of the text is not looked at; after a time alone nothing may follow.
    EXPECT_DOUBLE_EQ(ParseDateTime("05-03-11 12:30"), 40607.5);
    EXPECT_THROW_MSG(ParseDateTime("12:30"), EConvertError, "'12:30' is not a valid date and time");
}

// A date-time value rounds to the nearest millisecond, halves away from zero, as std::llround
// rounds its product with the milliseconds of a day: on halves, next to them, and at the ends.
TEST(Calendar, MillisecondsRoundAsTheCLibraryRounds) {
    // The constant is a long double so that the reference product below is formed in that type and
    // not rounded to a double before std::llround sees it.
    constexpr long double PerDay = MillisecondsPerDay;
    std::vector<TDateTime> values = {0.0,
                                     1e-300,
                                     0.5 / PerDay,
                                     45000.5,
                                     2958465.999999,
                                     1e300,
                                     std::numeric_limits<TDateTime>::max()};
    // These are halves of a millisecond near zero, at half a day and at day 45000, where
    // neighbouring doubles lie about 0.0006 ms apart.
    for (const long double ms : {0.5L, 1.5L, 43'200'000.5L, 3'888'000'000'000.5L}) {
        // Narrowing to a double can move the value slightly off the exact half, so the expected
        // result is computed from the stored value and not from ms.
        const auto value = static_cast<TDateTime>(ms / PerDay);
        // The adjacent doubles on both sides catch a rounding that goes wrong just below or just
        // above a half. Stepping towards 0.0 goes down because these values are all positive.
        values.insert(values.end(), {std::nextafter(value, 0.0), value,
                                     std::nextafter(value, std::numeric_limits<TDateTime>::max())});
    }
    for (const TDateTime value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(MillisecondsOf(value), std::llround(static_cast<long double>(value) * PerDay));
    }
}

// The timeline runs straight through day 0, and its points convert back to the very value the
// text conversion gives for the same date and time.
TEST(Calendar, TimelineAndDateTimeValuesAgreeWithTheConversion) {
    FixedSettings settings;
    struct Case {
        const char* text;
        // Counted from midnight on 30-12-1899 and negative before it, with time always running
        // forward, unlike the date-time value.
        Milliseconds time;  // on the timeline
        CalendarDate date;
    };
    // 29-12-1899 06:00 shows the difference between the two scales: its date-time value is -1.25,
    // but it lies 18 hours before day 0, so its timeline point is -86,400,000 + 21,600,000 =
    // -64,800,000 ms. The rows for years 1 and 9999 hold the ends of the date range, and
    // 86,340,000 is 23:59.
    const Case cases[] = {
        {"05-03-2011 12:30", 40607 * MillisecondsPerDay + 45'000'000, {2011, 3, 5}},
        {"30-12-1899 12:00", 43'200'000, {1899, 12, 30}},
        {"29-12-1899 06:00", -18 * MillisecondsPerHour, {1899, 12, 29}},
        {"01-01-0001 23:59", -693'593 * MillisecondsPerDay + 86'340'000, {1, 1, 1}},
        {"29-02-2024 00:01", 45351 * MillisecondsPerDay + MillisecondsPerMinute, {2024, 2, 29}},
        {"31-12-9999 23:59", 2'958'465 * MillisecondsPerDay + 86'340'000, {9999, 12, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TDateTime value = ParseDateTime(c.text);
        EXPECT_EQ(MillisecondsOf(value), c.time);
        // This comparison is exact, without the tolerance of the conversion tests, so both routes
        // must arrive at the same double.
        EXPECT_EQ(DateTimeOf(c.time), value);
        // Division in C++ truncates towards zero, which would put times before day 0 on the wrong
        // day. Subtracting a day less one millisecond first rounds down instead: -64,800,000
        // becomes -151,199,999, and dividing by 86,400,000 gives -1, not 0.
        const Milliseconds day = c.time >= 0
                                     ? c.time / MillisecondsPerDay
                                     : (c.time - MillisecondsPerDay + 1) / MillisecondsPerDay;
        const CalendarDate date = DecodeDate(static_cast<int>(day));
        EXPECT_EQ(date.Year, c.date.Year);
        EXPECT_EQ(date.Month, c.date.Month);
        EXPECT_EQ(date.Day, c.date.Day);
    }
    // The three years cover the Gregorian rule: 2024 is divisible by 4, 1900 by 100 but not by
    // 400, and 2000 by 400.
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST(ParseNumber, Table) {
    FixedSettings settings;
    struct Case {
        const char* name;
        std::string text;
        std::optional<Extended> expected;
    };
    // Blanks may surround a number but not stand inside it or after its sign, and a tab does not
    // count as a blank. A lone separator is 0 and "7E" is 7, yet a sign alone fails. A zero
    // mantissa does not rescue an overflowing power: "0E4999" must fail, not give 0. The 9E4931
    // row needs a long double with a far wider exponent range than a double, whose largest value
    // is about 1.8E308.
    const Case cases[] = {
        {"plain", "12.345", 12.345L},
        {"leading blanks", "  1.5", 1.5L},
        {"trailing blanks", "0.5   ", 0.5L},
        {"negative", "-0.3", -0.3L},
        {"plus sign", "+2", 2.0L},
        {"exponent", "1.2E-3", 0.0012L},
        {"small e and plus", "1.5e+2", 150.0L},
        {"exponent without digits", "7E", 7.0L},
        {"lone separator", ".", 0.0L},
        {"separator without fraction", "3.", 3.0L},
        {"fraction without integer", ".25", 0.25L},
        {"near the top of the range", "9E4931", 9E4931L},
        {"comma", "12,345", std::nullopt},
        {"empty", "", std::nullopt},
        {"blanks alone", "   ", std::nullopt},
        {"sign alone", "-", std::nullopt},
        {"tab is not a blank", "\t1.5", std::nullopt},
        {"blank after the sign", "- 1", std::nullopt},
        {"blank inside", "1 5", std::nullopt},
        {"thousands", "1.000.000", std::nullopt},
        {"power of ten overflows", "1E4999", std::nullopt},
        {"zero times an overflowing power", "0E4999", std::nullopt},
        {"exponent digits stop at 500", "1E5000", std::nullopt},
        {"sign after exponent sign", "1E+-3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            // The match with the long double literal is exact, so an error in the last bit of a
            // scaled value such as 1.2E-3 fails the row.
            EXPECT_EQ(ParseNumber(c.text), *c.expected) << c.name;
        } else {
            EXPECT_THROW_MSG(ParseNumber(c.text), EConvertError,
                             QuotedComplaint(c.text, "is not a valid floating point value"));
        }
    }
}

TEST(ParseNumber, PowersOfTenAreRoundedToNearest) {
    // With a 64-bit significand 10^27 is the last power of ten held exactly, because 5^27 still
    // fits and 5^28 does not. The pair 27 and 28 therefore straddles the point where rounding
    // begins, and 4932 is the last power before infinity.
    for (int exponent : {0, 1, 27, 28, 100, 4931, 4932}) {
        const std::string text = "1E" + std::to_string(exponent);
        // The C library's strtold serves as the reference, and the comparison is exact.
        EXPECT_EQ(PowerOfTen(exponent), std::strtold(text.c_str(), nullptr)) << exponent;
    }
    EXPECT_TRUE(std::isinf(PowerOfTen(4933)));
}

TEST(Separators, ApplyFixesThemAndRestorePutsTheUsersBackByteForByte) {
    FixedSettings settings;
    // A reference, not a copy, so the checks below see what ApplySeparators and RestoreSeparators
    // do to the live settings.
    ConversionSettings& current = FormatSettings();
    current.DecimalSeparator = ',';
    // A byte above 127, which is negative where char is signed, has to come back unchanged.
    current.DateSeparator = '\xA0';
    current.TimeSeparator = '.';
    EXPECT_EQ(ParseNumber("12,5"), 12.5L);

    SavedSeparators saved;
    // This call has to precede RestoreSeparators, which puts back what was stored in saved here.
    ApplySeparators(saved);
    EXPECT_EQ(current.DecimalSeparator, '.');
    EXPECT_EQ(current.DateSeparator, '-');
    EXPECT_EQ(current.TimeSeparator, ':');
    EXPECT_EQ(current.ShortDateFormat, "dd-MM-yyyy");
    // The text that converted to 12.5 under the user's comma is now refused, which shows that the
    // conversion reads the separators at the time of the call.
    EXPECT_THROW_MSG(ParseNumber("12,5"), EConvertError,
                     "'12,5' is not a valid floating point value");

    RestoreSeparators(saved);
    EXPECT_EQ(current.DecimalSeparator, ',');
    EXPECT_EQ(current.DateSeparator, '\xA0');
    EXPECT_EQ(current.TimeSeparator, '.');
}

TEST(SampleLine, FieldsByPosition) {
    struct Case {
        std::string line;
        std::string time;
        std::string flow;
    };
    // The time text is characters 10 to 23 of the line, 14 in all, and the flow text is characters
    // 25 to 30; character 24 belongs to neither. A line that ends early gives whatever part of a
    // field it holds, down to an empty text, and blanks inside a field are kept: two blanks before
    // 1.5 leave " 1.5" as the flow.
    const Case cases[] = {
        {"", "", ""},
        {"123456789", "", ""},
        {"1234567890", "0", ""},
        {"123456789 05-03-11 12", " 05-03-11 12", ""},
        {"12345678905-03-11 12:30", "05-03-11 12:30", ""},
        {"12345678905-03-11 12:30 ", "05-03-11 12:30", ""},
        {"12345678905-03-11 12:30  1.5", "05-03-11 12:30", " 1.5"},
        {"12345678905-03-11 12:30  1.500 rest", "05-03-11 12:30", " 1.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SampleTimeText(c.line), c.time) << c.line;
        EXPECT_EQ(SampleFlowText(c.line), c.flow) << c.line;
    }
}

// ---------------------------------------------------------------------------------------------
// The integer conversion of the year text

TEST(StrToInt, AcceptedForms) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::int32_t> expected;  // empty: the conversion fails
    };
    // Hex digits are taken as a 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1, while
    // the decimal 2147483648 is out of range. $7DB is 7 * 256 + 13 * 16 + 11 = 2011. Signs go with
    // decimal digits only, and blanks may lead but not trail. In the byte 0 row the literal is
    // split because "\011" would be read as one octal escape, and the length 5 keeps the text from
    // ending at the zero byte.
    const Case cases[] = {
        {"decimal", "2011", 2011},
        {"leading blanks", "  2011", 2011},
        {"plus sign", "+2011", 2011},
        {"minus sign", "-2011", -2011},
        {"leading zeros", "0002011", 2011},
        {"zero", "0", 0},
        {"minus zero", "-0", 0},
        {"dollar hex", "$7DB", 2011},
        {"x hex", "x7db", 2011},
        {"X hex", "X7Db", 2011},
        {"0x hex", "0x7DB", 2011},
        {"0X hex", "0X7db", 2011},
        {"blanks before hex", " $7DB", 2011},
        {"eight hex digits after zeros", "$000000001", 1},
        {"largest decimal", "2147483647", INT_MAX},
        {"smallest decimal", "-2147483648", INT_MIN},
        {"largest positive pattern", "$7FFFFFFF", INT_MAX},
        {"top bit set is negative", "$80000000", INT_MIN},
        {"all bits set is -1", "$FFFFFFFF", -1},
        {"empty", "", std::nullopt},
        {"blanks alone", "   ", std::nullopt},
        {"trailing blank", "2011 ", std::nullopt},
        {"blank inside", "20 11", std::nullopt},
        {"blank after the sign", "- 2011", std::nullopt},
        {"tab is not a blank", "\t2011", std::nullopt},
        {"sign alone", "+", std::nullopt},
        {"minus alone", "-", std::nullopt},
        {"prefix alone", "$", std::nullopt},
        {"0x alone", "0x", std::nullopt},
        {"x alone", "x", std::nullopt},
        {"sign before hex", "-$7DB", std::nullopt},
        {"plus before 0x", "+0x7DB", std::nullopt},
        {"sign after the prefix", "$-7DB", std::nullopt},
        {"letter after decimal digits", "2011x", std::nullopt},
        {"hex digits in decimal", "7DB", std::nullopt},
        {"not a hex digit", "$7DG", std::nullopt},
        {"two prefixes", "0x0x1", std::nullopt},
        {"exponent", "2e3", std::nullopt},
        {"thousands separator", "2,011", std::nullopt},
        {"decimal point", "2011.0", std::nullopt},
        {"above the decimal range", "2147483648", std::nullopt},
        {"below the decimal range", "-2147483649", std::nullopt},
        {"twenty digits", "99999999999999999999", std::nullopt},
        {"wider than 32 bits", "$100000000", std::nullopt},
        {"byte 0 inside",
         std::string("20\0"
                     "11",
                     5),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(StrToInt(c.text), *c.expected);
        } else {
            // The whole text, including what follows a byte 0, has to appear in the message, so
            // building it from a C string would cut it short.
            EXPECT_THROW_MSG(StrToInt(c.text), EConvertError,
                             QuotedComplaint(c.text, "is not a valid integer value"));
        }
    }
}

}  // namespace
