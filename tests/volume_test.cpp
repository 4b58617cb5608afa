// The volume calculation, its interval rule and the result texts.

#include "volume.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc_volume.h"
#include "errors.h"
#include "recorded_results.h"
#include "sample_lines.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

namespace {

// Both fields stay text so that a case can hold what does not convert, such as "1,5" or "31-02-11
// 09:20", and so that the label can be checked against the characters as written.
struct Sample {
    std::string time;  // "hh:mm" on 5 March 2011, or a whole time stamp text of 14 characters
    std::string flow;
};

// Turns the table's samples into the lines that CalcVolume reads, in the order given and without
// sorting; the case with an earlier second sample needs that. The length alone tells the two forms
// of time apart: "09:10" has five characters and becomes "05-03-11 09:10", which has 14, while a
// text of another length passes unchanged. A malformed time stamp in a case must therefore not be
// five characters long, or it gets the date put before it.
TStringList Lines(const std::vector<Sample>& samples) {
    TStringList lines;
    for (const Sample& sample : samples)
        lines.Add(SampleLine(sample.time.size() == 5 ? "05-03-11 " + sample.time : sample.time,
                             sample.flow));
    return lines;
}

// A calculation that succeeds. The volume is stated twice, as litres and as the final text, so a
// mismatch shows whether the summing or the formatting has changed.
struct ResultCase {
    const char* name;
    std::vector<Sample> samples;
    // Needs the range of Extended: the largest case is 600 * 1E4929 = 6E4931, far beyond a double
    // but still below the extended maximum of about 1.19E4932.
    Extended litres;  // the running sum before the division
    std::string edit1;
    // The label's last text. The text written before it is cut from this one, so the table does
    // not state it.
    std::string label1;
};

// A flow counts for the seconds until the next sample, so the last flow adds nothing: samples of
// 1.5, 2.0 and 9.9 ten minutes apart give 600 * 1.5 + 600 * 2.0 = 2100 litres, shown as 2.1. With
// two samples at 09:00 the first counts for 0 seconds and the second for the 600 up to 09:10,
// giving 4200 litres. One line alone has no interval, which leaves the sum at 0 and the end time
// in the label empty.
TEST(CalcVolume, Results) {
    FixedSettings settings;
    const ResultCase cases[] = {
        {"three samples ten minutes apart",
         {{"09:00", "1.5"}, {"09:10", "2.0"}, {"09:20", "9.9"}},
         600 * 1.5 + 600 * 2.0,
         "        2.1",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:20 = "},
        {"one line only",
         {{"09:00", "1.5"}},
         0,
         "        0.0",
         "Strivan fra : 05-03-11 09:00 til  = "},
        {"negative flow",
         {{"09:00", "-1.5"}, {"09:10", "0.0"}},
         -900,
         "       -0.9",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:10 = "},
        {"a half rounds up",
         {{"09:00", "0.75"}, {"09:10", "0.0"}},
         450,
         "        0.5",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:10 = "},
        {"a negative volume rounding to zero has no sign",
         {{"09:00", "-0.5"}, {"09:01", "0.0"}},
         -30,
         "        0.0",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:01 = "},
        {"a gap of 25 hours counts whole",
         {{"05-03-11 09:00", "1.0"}, {"06-03-11 10:00", "0.0"}},
         90'000,
         "       90.0",
         "Strivan fra : 05-03-11 09:00 til 06-03-11 10:00 = "},
        {"a gap of 24 hours counts whole",
         {{"05-03-11 09:00", "1.0"}, {"06-03-11 09:00", "0.0"}},
         86'400,
         "       86.4",
         "Strivan fra : 05-03-11 09:00 til 06-03-11 09:00 = "},
        {"a gap of 23:59:59",
         {{"5-3-11 9:00:01", "1000.0"}, {"6-3-11 9:00:00", "0"}},
         86'399'000,
         "    86399.0",
         "Strivan fra : 5-3-11 9:00:01 til 6-3-11 9:00:00 = "},
        {"equal times count nothing",
         {{"09:00", "5.0"}, {"09:00", "7.0"}, {"09:10", "0"}},
         600 * 7,
         "        4.2",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:10 = "},
        {"an earlier sample counts the absolute difference",
         {{"09:10", "1.0"}, {"09:00", "0"}},
         600,
         "        0.6",
         "Strivan fra : 05-03-11 09:10 til 05-03-11 09:00 = "},
        {"the label shows the raw time stamp texts",
         {{"5-3-11 9:00   ", "1"}, {"5-3-11 9:10x  ", "1"}},
         600,
         "        0.6",
         "Strivan fra : 5-3-11 9:00    til 5-3-11 9:10x   = "},
        {"absurd flows that stay in range",
         {{"09:00", "1E4929"}, {"09:10", "0"}},
         600 * 1E4929L,
         "     6E4928",
         "Strivan fra : 05-03-11 09:00 til 05-03-11 09:10 = "},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedResults view;
        CalcVolume(Lines(c.samples), view);
        // The label first shows the start alone, so everything before " til " is the first
        // expected text. The search matches only the one blank before "til", which keeps the
        // trailing blanks of a raw time stamp such as "5-3-11 9:00   ".
        const std::string firstText = c.label1.substr(0, c.label1.find(" til "));
        // Comparing the whole list checks the number and order of the writes too: the start text
        // first, then the full period, and nothing more.
        EXPECT_EQ(view.PeriodTexts, (std::vector<std::string>{firstText, c.label1}));
        EXPECT_EQ(view.VolumeTexts, (std::vector<std::string>{c.edit1}));
        // Formats the hand-computed sum without CalcVolume. It also ties the expected text to the
        // division by 1000: 450 litres are 0.45, which shows as 0.5.
        EXPECT_EQ(VolumeText(c.litres / 1000), c.edit1);
    }
}

// The exception's type is a template argument, which a table cannot hold as a value. Each
// instantiation is an ordinary function with the same signature, so a case stores a pointer to the
// one for its error.
template <class Error>
void ExpectError(const std::function<void()>& run, const std::string& message) {
    EXPECT_THROW_MSG(run(), Error, message);
}

struct FailureCase {
    const char* name;
    std::vector<Sample> samples;
    void (*expectError)(const std::function<void()>&, const std::string&);
    // The conversion messages stand here without the full stop that the window's error box shows
    // after them. The quoted flow is padded on the left to six characters, so "x" appears as five
    // blanks and an x.
    std::string message;
    std::vector<std::string> label1;  // the texts written before the error; Edit1 is never written
};

// The cases fix the order of the steps as well as the errors. A line's interval is multiplied by
// the flow before it and added to the sum before the line's own flow is converted, so an overflow
// wins over a bad flow in the same line. The product 600 * 9E4931 exceeds the extended maximum by
// itself, while two products of 6E4931 each fit and only their sum, 1.2E4932, does not. The last
// line's flow is converted although it adds nothing to the volume, so a blank one still fails.
TEST(CalcVolume, Failures) {
    FixedSettings settings;
    const std::vector<std::string> firstTextOnly = {"Strivan fra : 05-03-11 09:00"};
    const FailureCase cases[] = {
        {"an empty period", {}, ExpectError<EStringListError>, "List index out of bounds (0)", {}},
        {"bad flow in line 0",
         {{"09:00", "1,5"}, {"09:10", "1.0"}},
         ExpectError<EConvertError>,
         "'   1,5' is not a valid floating point value",
         {}},
        {"bad time stamp in line 0",
         {{"05-13-11 09:00", "1.5"}, {"09:10", "1.0"}},
         ExpectError<EConvertError>,
         "'05-13-11 09:00' is not a valid date and time",
         {}},
        {"line 0's flow is converted before its time stamp",
         {{"xx-03-11 09:00", "x"}},
         ExpectError<EConvertError>,
         "'     x' is not a valid floating point value",
         {}},
        {"bad time stamp in a later line",
         {{"09:00", "1.5"}, {"09:10", "1.0"}, {"31-02-11 09:20", "1"}},
         ExpectError<EConvertError>,
         "'31-02-11 09:20' is not a valid date and time",
         firstTextOnly},
        {"bad flow in a middle line",
         {{"09:00", "1.5"}, {"09:10", "1 0"}, {"09:20", "1.0"}},
         ExpectError<EConvertError>,
         "'   1 0' is not a valid floating point value",
         firstTextOnly},
        {"blank flow in the last line",
         {{"09:00", "1.5"}, {"09:10", "1.0"}, {"09:20", ""}},
         ExpectError<EConvertError>,
         "'      ' is not a valid floating point value",
         firstTextOnly},
        {"a product beyond the extended range",
         {{"09:00", "9E4931"}, {"09:10", "0"}},
         ExpectError<EOverflow>,
         "Floating point overflow",
         firstTextOnly},
        {"a sum beyond the extended range",
         {{"09:00", "1E4929"}, {"09:10", "1E4929"}, {"09:20", "0"}},
         ExpectError<EOverflow>,
         "Floating point overflow",
         firstTextOnly},
        {"the overflow comes before the same line's bad flow",
         {{"09:00", "9E4931"}, {"09:10", "x"}},
         ExpectError<EOverflow>,
         "Floating point overflow",
         firstTextOnly},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedResults view;
        // Built outside the lambda, so that an exception from building the lines cannot pass for
        // the one expected from CalcVolume.
        const TStringList lines = Lines(c.samples);
        c.expectError([&] { CalcVolume(lines, view); }, c.message);
        // The view outlives the exception, so it still holds what was written before the error.
        EXPECT_EQ(view.PeriodTexts, c.label1);
        EXPECT_TRUE(view.VolumeTexts.empty());
    }
}

struct IntervalCase {
    const char* name;
    // In days, as the subtraction of two time stamps gives it, and of either sign.
    TDateTime difference;
    std::int64_t seconds;
};

// Parsing real texts gives the differences the rounding of stored time stamps, which an exactly
// written fraction of a day would not have.
TDateTime Stamp(const char* text) { return ParseDateTime(text); }

// Divides in long double and narrows once at the end, so that tenths of a millisecond survive in
// the result. For example, 600,000 ms become 1/144 of a day.
constexpr TDateTime Milliseconds(long double count) {
    return static_cast<TDateTime>(count / 86'400'000.0L);
}

// The difference is rounded to whole milliseconds first, then loses its sign and the milliseconds
// beyond the last full second. So 599,999.6 ms become 600,000 and count 600 seconds, while
// 599,999.4 ms become 599,999 and count 599. Without the rounding, two time stamps ten minutes
// apart could lose a second to their stored fractions.
TEST(IntervalSeconds, WholeElapsedSecondsDaysIncluded) {
    // Stands before the table because the table's entries already parse time stamps while it is
    // being built.
    FixedSettings settings;
    const IntervalCase cases[] = {
        {"no time", 0, 0},
        {"ten minutes of stored time stamps", Stamp("05-03-11 09:10") - Stamp("05-03-11 09:00"),
         600},
        // The stored values of these two differ by 599,999.9994 ms.
        {"stored time stamps a fraction of a millisecond short of ten minutes",
         Stamp("05-03-11 09:50") - Stamp("05-03-11 09:40"), 600},
        {"one minute late in a year", Stamp("31-12-99 23:59") - Stamp("31-12-99 23:58"), 60},
        {"ten minutes backwards", Stamp("05-03-11 09:00") - Stamp("05-03-11 09:10"), 600},
        {"23:59:59", Stamp("06-03-11 09:00:00") - Stamp("05-03-11 09:00:01"), 86'399},
        {"24 hours", Stamp("06-03-11 09:00") - Stamp("05-03-11 09:00"), 86'400},
        {"25 hours", Stamp("06-03-11 10:00") - Stamp("05-03-11 09:00"), 90'000},
        {"25 hours backwards", Stamp("05-03-11 09:00") - Stamp("06-03-11 10:00"), 90'000},
        {"a leap day", Stamp("01-03-12 00:00") - Stamp("28-02-12 00:00"), 2 * 86'400},
        {"the whole range of dates", Stamp("31-12-9999 23:59:59") - Stamp("01-01-0001 00:00"),
         3'652'058LL * 86'400 + 86'399},
        {"a fraction of a millisecond short of a second", Milliseconds(599'999.6L), 600},
        {"a fraction of a millisecond past a second", Milliseconds(600'000.4L), 600},
        {"more than half a millisecond short", Milliseconds(599'999.4L), 599},
        {"milliseconds beyond the second are dropped", Milliseconds(1'999), 1},
        {"negative milliseconds are dropped alike", Milliseconds(-1'999), 1},
        {"less than a second", Milliseconds(999), 0},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntervalSeconds(c.difference), c.seconds);
    }
}

// Infinities and not-a-number must raise the same error as a count that is too large, since
// converting any of them to an integer is undefined in C++.
TEST(IntervalSeconds, DifferencesBeyondCountingOverflow) {
    // 1.1e11 days are 9.504e18 ms, beyond 2^63 - 1.
    const TDateTime cases[] = {1.1e11,
                               -1.1e11,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (TDateTime difference : cases) {
        SCOPED_TRACE(difference);
        EXPECT_THROW_MSG(IntervalSeconds(difference), EOverflow, "Floating point overflow");
    }
    // 1e11 days, far beyond any two dates but 8.64e18 ms, still count.
    EXPECT_EQ(IntervalSeconds(1e11), 8'640'000'000'000'000);
    EXPECT_EQ(IntervalSeconds(-1e11), 8'640'000'000'000'000);
}

// The interval is counted in integers; it must match the extended format's own multiply and
// rounding for any double, from differences of real time stamps to odd bit patterns.
TEST(IntervalSeconds, AgreesWithTheExtendedFormat) {
    // Multiplies and rounds in the extended format, then divides as an integer. The sign goes
    // before the conversion, and the differences made below stay under 2^33 days, about 7.4e17 ms,
    // so the result fits 64 bits.
    auto reference = [](TDateTime difference) {
        const Extended rounded = std::rint(static_cast<Extended>(difference) * 86'400'000.0L);
        return static_cast<std::int64_t>(std::fabs(rounded)) / 1000;
    };
    // The fixed seed repeats the same differences in every run with the same standard library, so
    // a failure can be reproduced.
    std::mt19937_64 random(86'400'000);
    for (int i = 0; i < 1'000'000; ++i) {
        TDateTime difference;
        // The mask keeps the sign and the 52 significand bits and clears the exponent. The
        // exponent is then set between 0x3A0 and 0x41F, which stands for 2^-95 to 2^32, so neither
        // an infinity nor a not-a-number can arise.
        if (i % 2 == 0) {
            // Any sign and significand, with exponents from far below a millisecond to ~1e10 days.
            const std::uint64_t bits =
                (random() & 0x800F'FFFF'FFFF'FFFFULL) | ((0x3A0ULL + random() % 0x80) << 52);
            std::memcpy(&difference, &bits, sizeof difference);
        } else {
            // Differences of two time stamps on whole seconds, as the loop of a calculation makes.
            const TDateTime a = static_cast<TDateTime>(std::uniform_int_distribution<long long>(
                                    -693'593LL * 86'400, 2'958'465LL * 86'400)(random)) /
                                86'400.0;
            // Up to 99,999 seconds later, so some gaps are longer than the 86,400 seconds of a
            // day. The sum is rounded to a double, which gives the difference the small error that
            // real time stamps have.
            const TDateTime b = a + static_cast<TDateTime>(random() % 100'000) / 86'400.0;
            difference = b - a;
        }
        // Stops at the first mismatch instead of reporting up to a million of them.
        ASSERT_EQ(IntervalSeconds(difference), reference(difference)) << difference;
    }
}

struct TextCase {
    const char* name;
    Extended value;
    std::string text;  // with its blanks
};

// Texts are padded on the left to eleven characters and longer ones are shown whole. There is one
// decimal and at most 15 significant digits, and a value that reaches 1E15, even by rounding,
// takes the exponent form. That form rounds twice, to 18 digits and then to 15:
// 1234567890123454995 first ends in 5500 and then goes up to 1.23456789012346E18, while the number
// one lower ends in 5499 and stays at 1.23456789012345E18.
TEST(VolumeText, FixedPointRules) {
    constexpr Extended Max = std::numeric_limits<Extended>::max();
    const TextCase cases[] = {
        {"zero", 0.0L, "        0.0"},
        {"negative zero", -0.0L, "        0.0"},
        {"a half rounds up", 0.45L, "        0.5"},
        {"a negative half rounds away from zero", -0.05L, "       -0.1"},
        {"a whole number keeps its decimal", 12, "       12.0"},
        {"below a twentieth", 0.04L, "        0.0"},
        {"a twentieth", 0.05L, "        0.1"},
        {"below a hundredth", 0.0099L, "        0.0"},
        {"a negative value rounding to zero", -0.04L, "        0.0"},
        {"a carry into a new integer digit", 9.95L, "       10.0"},
        {"a carry across the decimal", 0.96L, "        1.0"},
        {"exactly eleven characters, no blank", 123456789.25L, "123456789.3"},
        {"twelve characters shown whole", 1234567890.0L, "1234567890.0"},
        {"negative and long", -123456789.25L, "-123456789.3"},
        {"fifteen integer digits show .0", 123456789012345.67L, "123456789012346.0"},
        {"fifteen integer digits, the largest", 999999999999999.4L, "999999999999999.0"},
        {"rounding up into the exponent form", 999999999999999.95L, "       1E15"},
        {"ten to the fifteenth", 1e15L, "       1E15"},
        {"one and a half times ten to the fifteenth", 1.5e15L, "     1.5E15"},
        {"negative exponent form", -1.5e15L, "    -1.5E15"},
        {"fifteen significant digits in the exponent form", 1234567890123456789.0L,
         "1.23456789012346E18"},
        {"trailing zeros dropped in the exponent form", 12e20L, "     1.2E21"},
        {"the 18 digits are rounded before the half-up step", 1234567890123454995.0L,
         "1.23456789012346E18"},
        {"below the tie the 18 digits keep the 4", 1234567890123454994.0L, "1.23456789012345E18"},
        {"two to the sixty-fourth", 18446744073709551616.0L, "1.84467440737096E19"},
        {"two to the sixty-third", 9223372036854775808.0L, "9.22337203685478E18"},
        {"the largest whole number below it", 9223372036854775807.0L, "9.22337203685478E18"},
        {"a hundredth", 0.01L, "        0.0"},
        {"the fraction's every bit in use", 0.95000000000000000004L, "        1.0"},
        {"a hundredth less than a half", 1234.04999999999999L, "     1234.0"},
        {"the largest extended value", Max, "1.18973149535723E4932"},
        {"the most negative extended value", -Max, "-1.18973149535723E4932"},
        {"the smallest normal value", std::numeric_limits<Extended>::min(), "        0.0"},
        {"the smallest denormal value", std::numeric_limits<Extended>::denorm_min(), "        0.0"},
        {"infinity", std::numeric_limits<Extended>::infinity(), "        INF"},
        {"negative infinity", -std::numeric_limits<Extended>::infinity(), "       -INF"},
        {"not a number", std::numeric_limits<Extended>::quiet_NaN(), "        NAN"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison includes the leading blanks, so it checks the width too: 12 must give
        // seven blanks and "12.0".
        EXPECT_EQ(VolumeText(c.value), c.text);
    }
}

}  // namespace
