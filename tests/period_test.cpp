// Period selection: the two linear searches and the copy of the period's lines.

#include "period.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "errors.h"
#include "sample_lines.h"
#include "test_support.h"

using namespace strivan;

namespace {

// Lines of 5 March 2011 at the given "hh:mm" times, or whole time stamp texts of 14 characters.
TStringList Lines(const std::vector<std::string>& times) {
    // An entry of five characters is a bare "hh:mm" and gets the date put in front; an entry of
    // any other length goes to SampleLine as it stands. So "09:10" becomes "05-03-11 09:10", while
    // "04-03-11 23:50" keeps its own day.
    TStringList lines;
    for (const std::string& time : times)
        lines.Add(SampleLine(time.size() == 5 ? "05-03-11 " + time : time));
    return lines;
}

// The text is day first, so every test here creates its FixedSettings before the first call.
TDateTime At(const std::string& time) { return ParseDateTime("05-03-11 " + time); }

// Dated two months before the periods tested, so that a line left over from it cannot pass for a
// selected one.
const std::vector<std::string> PreviousSelection = {"RYX00001 01-01-11 00:00   7.7"};

TStringList PreviouslySelected() {
    TStringList rangeLines;
    for (const std::string& line : PreviousSelection) rangeLines.Add(line);
    return rangeLines;
}

struct SelectionCase {
    const char* name;
    std::vector<std::string> times;
    std::string startTime, slutTime;
    int s, e;  // the two searches' results; lines s..e are selected, none when e < s
};

TEST(PeriodSelection, Table) {
    FixedSettings settings;
    // Several cases pin results that look odd but follow from the two fallbacks. With samples to
    // 09:20, a period of 10:00 to 11:00 takes the last line, for both searches end at 2; with the
    // end at 09:15 instead, e is 1 and nothing is taken.
    const SelectionCase cases[] = {
        {"the year-load period takes every line",
         {"09:00", "09:10", "09:20", "09:30"},
         "09:00",
         "09:30",
         0,
         3},
        {"equal times at both edges are all included",
         {"09:00", "09:10", "09:10", "09:10", "09:20", "09:30", "09:30", "09:30", "09:40"},
         "09:10",
         "09:30",
         1,
         7},
        {"a single line is taken whatever the period", {"09:00"}, "10:00", "08:00", 0, 0},
        {"start after the last sample, end after it: the last line alone",
         {"09:00", "09:10", "09:20"},
         "10:00",
         "11:00",
         2,
         2},
        {"start after the last sample, end before it: empty",
         {"09:00", "09:10", "09:20"},
         "10:00",
         "09:15",
         2,
         1},
        {"end before the first sample, start before it: line 0 alone",
         {"09:00", "09:10", "09:20"},
         "08:00",
         "08:30",
         0,
         0},
        {"end before the first sample, start after it: empty",
         {"09:00", "09:10", "09:20"},
         "09:05",
         "08:30",
         1,
         0},
        {"both ends between two neighbours: empty",
         {"09:00", "09:10", "09:20"},
         "09:03",
         "09:07",
         1,
         0},
        {"start after end inside the data: empty",
         {"09:00", "09:10", "09:20", "09:30", "09:40"},
         "09:30",
         "09:10",
         3,
         1},
        {"start after end, both before the first sample: line 0 alone",
         {"09:00", "09:10", "09:20"},
         "08:50",
         "08:30",
         0,
         0},
        {"start after end, both after the last sample: the last line alone",
         {"09:00", "09:10", "09:20"},
         "10:30",
         "10:00",
         2,
         2},
        {"ends between samples take the inner neighbours",
         {"09:00", "09:10", "09:20"},
         "09:05",
         "09:20",
         1,
         2},
        {"the last line is taken by the start search whatever its time",
         {"09:00", "09:10", "08:00"},
         "09:30",
         "12:00",
         2,
         2},
        {"line 0 is taken by the end search whatever its time",
         {"10:00", "09:10", "09:20"},
         "08:00",
         "09:00",
         0,
         0},
        {"lines out of order: the first from the front, the last from the back",
         {"09:00", "09:30", "09:10", "09:40"},
         "09:20",
         "09:20",
         1,
         2},
        {"another day's time stamps compare as whole date-times",
         {"04-03-11 23:50", "05-03-11 00:00", "05-03-11 00:10", "06-03-11 00:00"},
         "00:00",
         "23:59",
         1,
         2},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TStringList dataLines = Lines(c.times);
        const TDateTime startTime = At(c.startTime), slutTime = At(c.slutTime);
        // Each search is checked by itself before the selection, so a failure shows whether the
        // index or the copying is at fault.
        EXPECT_EQ(FindStartIndex(dataLines, startTime), c.s);
        EXPECT_EQ(FindSlutIndex(dataLines, slutTime), c.e);

        // The list starts filled, so a selection that added to the old lines instead of replacing
        // them would fail, also in the cases where nothing is selected.
        TStringList rangeLines = PreviouslySelected();
        SelectPeriod(dataLines, startTime, slutTime, rangeLines);
        std::vector<std::string> expected;
        // Both ends are included. With s = 3 and e = 1 the loop does not run, and the expected
        // selection stays empty.
        for (int i = c.s; i <= c.e; ++i) expected.emplace_back(dataLines[i]);
        EXPECT_EQ(LinesOf(rangeLines), expected);
    }
}

TEST(PeriodSelection, EmptyDataLinesFailForIndexZeroAndKeepThePreviousSelection) {
    FixedSettings settings;
    const TStringList dataLines;
    TStringList rangeLines = PreviouslySelected();
    EXPECT_THROW_MSG(SelectPeriod(dataLines, At("09:00"), At("10:00"), rangeLines),
                     EStringListError, "List index out of bounds (0)");
    // The old selection survives, so SelectPeriod may clear rangeLines only after both searches
    // have succeeded.
    EXPECT_EQ(LinesOf(rangeLines), PreviousSelection);
    EXPECT_THROW_MSG(FindStartIndex(dataLines, At("09:00")), EStringListError,
                     "List index out of bounds (0)");
    EXPECT_THROW_MSG(FindSlutIndex(dataLines, At("09:00")), EStringListError,
                     "List index out of bounds (-1)");
}

struct BadLineCase {
    const char* name;
    std::vector<std::string> lines;    // whole lines
    std::optional<std::string> error;  // the conversion error, or none when the selection succeeds
};

// Period 09:10 to 09:30 over 09:00..09:40: s = 1, e = 3. The start search reads lines 0 to 1, the
// end search lines 4 down to 3; line 2 is copied unread.
TEST(PeriodSelection, OnlyTheLinesTheSearchesReadMustConvert) {
    FixedSettings settings;
    const std::string l0 = SampleLine("05-03-11 09:00"), l1 = SampleLine("05-03-11 09:10"),
                      l2 = SampleLine("05-03-11 09:20"), l3 = SampleLine("05-03-11 09:30"),
                      l4 = SampleLine("05-03-11 09:40");
    // The two bad stamps differ in their text, so the message tells which line was read. One fails
    // in the date, the other has a valid date and an hour out of range.
    const std::string badDate = SampleLine("xx-03-11 09:20"),
                      badHour = SampleLine("05-03-11 25:00");
    const BadLineCase cases[] = {
        {"bad line 0", {badDate, l1, l2, l3, l4}, "'xx-03-11 09:20' is not a valid date and time"},
        {"bad last line",
         {l0, l1, l2, l3, badHour},
         "'05-03-11 25:00' is not a valid date and time"},
        {"line 0 too short for a time stamp",
         {"RYX", l1, l2, l3, l4},
         "'' is not a valid date and time"},
        {"bad line at the start of the period",
         {l0, badHour, l2, l3, l4},
         "'05-03-11 25:00' is not a valid date and time"},
        {"bad line at the end of the period",
         {l0, l1, l2, badDate, l4},
         "'xx-03-11 09:20' is not a valid date and time"},
        {"bad line 0 and last line: the start search fails first",
         {badDate, l1, l2, l3, badHour},
         "'xx-03-11 09:20' is not a valid date and time"},
        {"bad line inside the period is copied unread", {l0, l1, badDate, l3, l4}, std::nullopt},
    };
    // Each case replaces one or two of the five good lines, so the indexes s = 1 and e = 3 hold
    // wherever the searches get through.
    for (const BadLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList dataLines;
        for (const std::string& line : c.lines) dataLines.Add(line);
        TStringList rangeLines = PreviouslySelected();
        if (c.error) {
            EXPECT_THROW_MSG(SelectPeriod(dataLines, At("09:10"), At("09:30"), rangeLines),
                             EConvertError, *c.error);
            // A failure in either search leaves the old lines, also when the start search had
            // already found its index, as with a bad last line.
            EXPECT_EQ(LinesOf(rangeLines), PreviousSelection);
        } else {
            SelectPeriod(dataLines, At("09:10"), At("09:30"), rangeLines);
            EXPECT_EQ(LinesOf(rangeLines),
                      (std::vector<std::string>{c.lines[1], c.lines[2], c.lines[3]}));
        }
    }
}

}  // namespace
