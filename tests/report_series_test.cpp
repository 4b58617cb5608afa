// The series as read from a data tree: bad lines skipped and listed, files that look like the
// logger's but are not read, and a sample's flow kept to the last bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

// Turns small trees of log files into a series and checks what is kept, skipped or left unread.
// Apart from the flow test, which builds samples directly, the tests write files into a temporary
// tree, load them with LoadSeries, inspect the resulting Series, then pass it with a Report from
// MakeReport to ReportText. Skipped lines, notes and unread files belong to the Series, not the
// Report, so the text needs both. The tree must be filled before the load, which takes the current
// year and month from Today to tell the running month from closed ones.
TEST(Report, BadLinesAreSkippedEmptyMonthsAndAMissingRunningFileAreNoted) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2026/RYX2610m.dat",
              FileText({SampleLine("01-10-26 00:00", "1.0"), SampleLine("01-10-26 00:10", "x.y"),
                        "short line", SampleLine("01-10-26 00:20", "0.0")}));
    tree.File("Data2026/RYX2611m.dat", "");  // an empty month
    const Series series = LoadSeries(tree.Root(), 2026, 2026, Today.Year, Today.Month);
    EXPECT_EQ(series.Samples.size(), 2u);
    ASSERT_EQ(series.Skipped.size(), 2u);
    EXPECT_EQ(series.Skipped[0].Line, 2);
    // The message quotes the flow field with its leading padding, so a change to the field's width
    // in SampleLine shows up here.
    EXPECT_EQ(series.Skipped[0].Reason, "'   x.y' is not a valid floating point value");
    EXPECT_EQ(series.Skipped[1].Line, 3);
    EXPECT_EQ(series.Skipped[1].Text, "short line");
    // Exactly one note: the empty November file adds none, only the absent running file does.
    ASSERT_EQ(series.Notes.size(), 1u);
    EXPECT_EQ(series.Notes[0], "No running-month file " + tree.Path("Data2026/RYX26000.dat"));
    const Report report =
        MakeReport(series, At("2026-10-01 00:00"), At("2026-12-01 00:00"), BucketSize::Month);
    // The first sample's 1.0 L/s is held over both skipped lines until 00:20: 1200 s give 1200 L,
    // or 1.2 m3. November has no samples but keeps its row.
    EXPECT_EQ(VolumesOf(report), (std::vector<std::string>{"1.2", "0.0"}));
    const std::string text = ReportText(report, series);
    EXPECT_NE(text.find("line 2: \"" + SampleLine("01-10-26 00:10", "x.y") + "\""),
              std::string::npos);
    EXPECT_NE(text.find("note: No running-month file"), std::string::npos);
}

// Filtering and cutting belong to the text alone; the series keeps every skipped line of the years
// loaded.
TEST(Report, OnlyTheSkippedLinesOfThePeriodAreListedAndCutToAReadableLength) {
    FixedSettings settings(Today);
    TempTree tree;
    const std::string junk(1'000'000, 'x');
    // The unreadable line has no stamp of its own; its file and both neighbours place it in April,
    // outside the May report.
    tree.File("Data2020/RYX2004m.dat",
              FileText({SampleLine("01-04-20 00:00", "1.0"), "an April line",
                        SampleLine("30-04-20 23:50", "1.0")}));
    tree.File("Data2020/RYX2005m.dat", FileText({SampleLine("01-05-20 00:00", "1.0"), junk,
                                                 SampleLine("01-05-20 00:20", "0.0")}));
    const Series series = LoadSeries(tree.Root(), 2020, 2020, Today.Year, Today.Month);
    ASSERT_EQ(series.Skipped.size(), 2u);
    const std::string text = ReportText(
        MakeReport(series, At("2020-05-01 00:00"), At("2020-06-01 00:00"), BucketSize::Month),
        series);
    EXPECT_EQ(text.find("an April line"), std::string::npos);
    // The first 120 bytes are shown, followed by the line's full length, so the cut stays visible.
    EXPECT_NE(text.find("RYX2005m.dat line 2: \"" + junk.substr(0, 120) + "... (1000000 bytes)\""),
              std::string::npos);
    // Bounds the whole text, so the million-byte line cannot slip in elsewhere either.
    EXPECT_LT(text.size(), 2000u);
}

// The values sit at the edges of Extended: storage with a narrower exponent would lose the largest
// and smallest, and one with fewer significand bits would lose 1 + epsilon.
TEST(Report, ASamplesFlowIsKeptToTheLastBit) {
    using Limits = std::numeric_limits<Extended>;
    for (const Extended flow :
         {Extended(0), -Extended(0), ParseNumber("0.1"), ParseNumber("-1.234"), Limits::max(),
          Limits::lowest(), Limits::min(), Limits::denorm_min(), Limits::epsilon(),
          Extended(1) + Limits::epsilon()}) {
        const Sample sample{.Flow = flow};
        const Extended kept = sample.Flow;
        EXPECT_EQ(kept, flow);
        // Needed besides the equality check, since -0 and 0 compare equal.
        EXPECT_EQ(std::signbit(kept), std::signbit(flow));
    }
}

TEST(Report, FilesThatLookLikeTheLoggersButAreNotReadAreNamed) {
    FixedSettings settings(Today);
    using Why = UnreadFile::Why;
    // Ten minutes at 1 L/s: 0.6 m3 as the window integrates it.
    const auto tenMinutes = [](const char* day) {
        // The second sample only ends the interval: 1.0 L/s over 600 s is 600 L, and its own 0.0
        // adds nothing.
        return FileText({SampleLine(std::string(day) + " 00:00", "1.0"),
                         SampleLine(std::string(day) + " 00:10", "0.0")});
    };
    struct Case {
        const char* file;
        std::string text;
        std::optional<Why> why;  // none: the file is read, or is none of the logger's
        // Set only for OtherCase: the name of the file that was read in its place.
        const char* readName = "";
    };
    // The expectations rest on Today lying in December 2026: November's month file is closed and
    // read, while December's samples come from RYX26000.dat, so RYX2612m.dat counts as not closed.
    const Case cases[] = {
        {"Data2025/RYX25000.dat", tenMinutes("01-12-25"), Why::PastRunningFile},
        // Copied from a stick: read as RYX2603m.dat, as Windows reads it, on every system.
        {"Data2026/RYX2603M.DAT", tenMinutes("01-03-26"), std::nullopt},
        {"Data2026/ryx2604m.dat", tenMinutes("01-04-26"), std::nullopt},
#ifndef _WIN32
        // Beside the logger's own name (which Windows cannot hold), the other is not read.
        {"Data2026/RYX2609m.dat", tenMinutes("01-09-26"), std::nullopt},
        {"Data2026/Ryx2609M.dat", tenMinutes("01-09-26"), Why::OtherCase, "RYX2609m.dat"},
#endif
        {"Data2026/ABC2605m.dat", tenMinutes("01-05-26"), Why::OtherPrefix},
        {"Data2026/RYX2506m.dat", tenMinutes("01-06-26"), Why::OtherYear},
        {"Data2026/RYX2613m.dat", tenMinutes("01-07-26"), Why::NoSuchMonth},
        {"Data2026/RYX2612m.dat", tenMinutes("01-12-26"), Why::MonthNotClosed},
        {"Data2026/RYX2611m.dat", tenMinutes("01-11-26"), std::nullopt},  // read
        {"Data2026/RYX26000.dat", tenMinutes("02-12-26"), std::nullopt},  // read
        {"Data2026/RYX2608m.dat.bak", tenMinutes("01-08-26"), std::nullopt},
        {"Data2026/notes.dat", "no samples here\r\n", std::nullopt},
    };
    TempTree tree;
    for (const Case& c : cases) tree.File(c.file, c.text);
    const Series series = LoadSeries(tree.Root(), 2025, 2026, Today.Year, Today.Month);
    std::vector<std::string> unread;
    for (const UnreadFile& file : series.Unread) unread.push_back(file.File);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = tree.Path(c.file);
        const auto file = std::find_if(series.Unread.begin(), series.Unread.end(),
                                       [&path](const UnreadFile& u) { return u.File == path; });
        // Checks both directions: a file with a reason must be listed, any other must not. It also
        // ends the test before a missing entry could be dereferenced below.
        ASSERT_EQ(file != series.Unread.end(), c.why.has_value());
        if (!c.why) continue;
        EXPECT_EQ(file->Reason, *c.why);
        EXPECT_EQ(file->ReadName, c.readName);
        EXPECT_EQ(file->Samples, 2);
        // Compares the span between the stamps, not the stamps, so one expectation fits every
        // month; the duration is merely printed as if it were a time.
        EXPECT_EQ(IsoText(*file->Last - *file->First), IsoText(10 * MillisecondsPerMinute));
        EXPECT_EQ(FormatVolume(file->Volume), "0.6");
    }

    // December 2025 is in no figure of a report of it: the list names the file and its volume.
    const Report december =
        MakeReport(series, At("2025-12-01 00:00"), At("2026-01-01 00:00"), BucketSize::Month);
    const std::string text = ReportText(december, series);
    // The expected text stops inside the parentheses, leaving the rest of the explanation
    // unchecked.
    EXPECT_NE(text.find("not read: " + tree.Path("Data2025/RYX25000.dat") +
                        " (a running-month file of a past year, left unrenamed"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(": 2 samples stamped 2025-12-01 00:00 to 2025-12-01 00:10, 0.6 m3 as the "
                        "operator's program integrates them; neither figure includes it"),
              std::string::npos)
        << text;
    // Files that hold none of the period are not listed with it.
    EXPECT_EQ(text.find("RYX2612m.dat"), std::string::npos) << text;
}
