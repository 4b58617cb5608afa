// The corrected figure: what flowed, with implausible stamps listed and left out, and corrections
// beyond the range of numbers that leave the window's figure alone.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc_volume.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

// Each case writes three samples whose middle stamp is misread, then checks that the corrected
// figure is unaffected by it, that the stamp is listed once with its line, and that the window's
// figure differs from what flowed by exactly the effect listed.
TEST(Report, ImplausibleStampsAreListedAndLeftOutOfTheCorrectedFigure) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        Lines lines;  // of April 2016's month file
        Implausible::Kind cause;
        // Counted from 1 within the month file, so 2 is the middle one of the three samples.
        int line;
    };
    // Stamps are day, month, year in a field of fourteen characters. The faulty ones are padded
    // with spaces to that same width, so that the flow stays in its place and only the stamp goes
    // wrong.
    const Case cases[] = {
        {"a year written with one digit is 2002",
         {SampleLine("16-04-16 14:50", "1.0"), SampleLine("16-04-2  15:00", "1.0"),
          SampleLine("16-04-16 15:10", "0.0")},
         Implausible::Kind::GoesBack,
         2},
        {"a blank time is midnight, hours back",
         {SampleLine("16-04-16 14:50", "1.0"), SampleLine("16-04-16      ", "1.0"),
          SampleLine("16-04-16 15:10", "0.0")},
         Implausible::Kind::GoesBack,
         2},
    };
    // Each case gets its own tree, so no month file of one case can be loaded with the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.File("Data2016/RYX1604m.dat", FileText(c.lines));
        const Series series = LoadSeries(tree.Root(), 2016, 2016, Today.Year, Today.Month);
        const Report report =
            MakeReport(series, At("2016-01-01 00:00"), At("2017-01-01 00:00"), BucketSize::Month);
        // 14:50 to 15:10 at 1 L/s is what flowed; the window counts the stamp's detour.
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume), "1.2");
        // This stops the case when the list is empty, before the lines below index its first
        // entry.
        ASSERT_EQ(report.Implausibles.size(), 1u);
        EXPECT_EQ(report.Implausibles[0].What, c.cause);
        EXPECT_EQ(report.Implausibles[0].Line, c.line);
        // The effect is signed and measured against what flowed: taking it off the window's volume
        // has to give the same 1.2 m3 as the corrected figure, which ties the two figures and the
        // list together.
        EXPECT_EQ(FormatVolume(report.Total.Volume - report.Implausibles[0].Effect), "1.2");
        EXPECT_NE(ReportText(report, series).find("Corrected volume"), std::string::npos);
    }
}

// Both cases pair a flow that still fits over the window's own span with a corrected span that is
// too long for it. The report must then fall back to the window's figure everywhere, in the
// totals, the lists, the text and the CSV.
TEST(Report, CorrectionsBeyondTheRangeLeaveTheWindowsFigureAlone) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Lines>> files;
        const char* from;
        const char* to;
        TimeZone zone;
        // Left out of the first case, which then takes the rule from the data.
        ClockRule rule = ClockRule::FromData;
    };
    // The sizes are chosen against a long double's largest value, about 1.19E4932 in the 80-bit
    // format. 1E4928 L/s over one hour is 3.6E4931 L, but over the 200 minutes from 21:00 to 00:20
    // it is 1.2E4932. 5E4928 L/s over 20 minutes is 6E4931 L, but over 80 minutes it is 2.4E4932.
    // Changing a flow or a time can move both sides into the range and leave nothing tested.
    const Case cases[] = {
        // 1E4928 L/s held from 21:00 back to a stamp at 20:00 fits the range; the corrected
        // figure holds it on to the next sample in order at 00:20, beyond the range.
        {"a huge flow over samples out of order",
         {{"Data2020/RYX2003m.dat",
           {SampleLine("31-03-20 21:00", "1E4928"), SampleLine("31-03-20 20:00", "0.0")}},
          {"Data2020/RYX2004m.dat",
           {SampleLine("01-04-20 00:20", "0.0"), SampleLine("01-04-20 00:30", "0.0")}}},
         "2020-03-01 00:00",
         "2020-05-01 00:00",
         {}},
        // 20 minutes by the wall clock fit the range, the 80 real ones of winter time do not. Two
        // samples cannot tell whether the clock went back: it is stated to follow.
        {"a huge flow over the hour that winter time repeats",
         {{"Data2020/RYX2010m.dat",
           {SampleLine("25-10-20 02:50", "5E4928"), SampleLine("25-10-20 03:10", "0.0")}}},
         "2020-10-25 00:00",
         "2020-10-26 00:00",
         CentralEuropean2020,
         ClockRule::Follows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        for (const auto& [path, lines] : c.files) tree.File(path, FileText(lines));
        const Series series = LoadSeries(tree.Root(), 2020, 2020, Today.Year, Today.Month);
        const Report report =
            MakeReport(series, At(c.from), At(c.to), BucketSize::Month,
                       {.GapLimit = 10 * MillisecondsPerMinute, .Zone = c.zone, .Rule = c.rule});
        // The window's figure is compared with one taken from the files themselves for the same
        // period, so a correction that overflowed cannot have altered it unnoticed.
        EXPECT_EQ(VolumeText(report.Total.Volume),
                  WindowFigure(tree, "Data2020", {{c.from, c.to}}));
        EXPECT_TRUE(report.CorrectionsBeyondRange);
        // Exact equality is meant here, since the figures are to be taken over and not worked out
        // again. It also rules out NaN, which equals nothing, not even itself.
        EXPECT_EQ(report.Total.CorrectedVolume, report.Total.Volume);
        EXPECT_EQ(report.Total.RealVolume, report.Total.Volume);
        // The corrections' effects are left out; a step back keeps what the window holds for it.
        int corrections = 0;
        for (const ClockJump& jump : report.Jumps) {
            if (jump.What == ClockJump::Kind::Backwards) continue;
            EXPECT_EQ(jump.Effect, 0);
            ++corrections;
        }
        for (const Implausible& run : report.Implausibles) {
            EXPECT_EQ(run.Effect, 0);
            ++corrections;
        }
        // Counting over both lists keeps the loops above from passing on empty ones: each case
        // must list exactly one correction, whichever list holds it.
        EXPECT_EQ(corrections, 1);
        const std::string text = ReportText(report, series);
        EXPECT_NE(
            text.find("The operator's figure for the period: " + FormatVolume(report.Total.Volume)),
            std::string::npos);
        EXPECT_NE(text.find("lie beyond the range of numbers"), std::string::npos);
        EXPECT_EQ(text.find("INF"), std::string::npos);
        // With the effects left out, no entry may go on to state an amount, which would read as a
        // real zero.
        EXPECT_EQ(text.find("the operator's figure holds"), std::string::npos);
        // The CSV leaves the real volume empty.
        EXPECT_NE(ReportCsv(report, '.').find("," + FormatVolume(report.Total.Volume) + ",,"),
                  std::string::npos);
    }
}

// Each case damages a fresh, correct year in one way and compares the report with what the
// undamaged year holds for the same period: in total, by day, and in the kinds of runs listed.
TEST(Report, TheCorrectedFigureIsWhatFlowed) {
    // With today in the middle of December, the twelfth file is the running one. The cases that
    // move November's lines into it depend on this date.
    FixedSettings settings({2026, 12, 15});
    using Kind = Implausible::Kind;
    struct Case {
        const char* name;
        // Changes the year's lines in memory and has to run before they are written to the tree.
        std::function<void(TrueYear&)> fault;
        const char* from;  // the period reported
        const char* to;
        // In the order of the report's list, which is compared element by element: the battery
        // reset must give OutsidePeriod first and GoesBack after it.
        std::vector<Kind> listed;  // the runs of samples not counted
        bool windowRight;          // whether the window's figure is right too
        // Where what flowed starts later, since the fault leaves the first samples missing.
        const char* flowedFrom = nullptr;
    };
    // Iterator arithmetic is signed, hence the casts. The range from `from` to `from + count` must
    // lie within the lines, as nothing here checks it.
    const auto erase = [](Lines& lines, std::size_t from, std::size_t count) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
                    lines.begin() + static_cast<std::ptrdiff_t>(from + count));
    };
    // The year's samples are a quarter of an hour apart: the 24 restamped at the start of May make
    // up the six hours lost, and the line after 10:15 is the one of 10:30.
    const Case cases[] = {
        {"no fault", [](TrueYear&) {}, "2026-03-01 00:00", "2026-04-01 00:00", {}, true},
        // The battery fails on 20 November and the clock starts again at 1 January 2000.
        {"a battery reset in November, March reported",
         [](TrueYear& year) { year.ResetClock(11, year.LineOf("2026-11-20 00:00")); },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {Kind::OutsidePeriod, Kind::GoesBack},
         false},
        {"a line of 1 January 2000 at the end of April, March reported",
         [](TrueYear& year) { year.File(4).push_back(SampleLine("01-01-00 00:00", "9.000")); },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {Kind::OutsidePeriod, Kind::GoesBack},
         false},
        {"a month written wrong in February, June reported",
         [](TrueYear& year) { year.Restamp("2026-02-10 10:15", "10-11-26 10:15"); },
         "2026-06-01 00:00",
         "2026-07-01 00:00",
         {Kind::RunsAhead, Kind::OutsidePeriod},
         false},
        {"a stamp written later in its month",
         [](TrueYear& year) { year.Restamp("2026-03-10 12:15", "28-03-26 05:00"); },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {Kind::RunsAhead},
         false},
        {"November closed late: its last two days at the top of the running file",
         [&erase](TrueYear& year) {
             Lines& november = year.File(11);
             // An index from 0 into the file's lines, not a line number from 1, so it can be added
             // to begin() as it is.
             const std::size_t from = year.LineOf("2026-11-29 00:00");
             Lines& december = year.File(12);
             december.insert(december.begin(), november.begin() + static_cast<std::ptrdiff_t>(from),
                             november.end());
             // Only after the copy into December: erasing first would leave nothing to copy and
             // lose the two days altogether.
             erase(november, from, november.size() - from);
         },
         "2026-11-01 00:00",
         "2026-12-01 00:00",
         {},
         true},
        {"all of November in the running file",
         [](TrueYear& year) {
             Lines& december = year.File(12);
             // All of November goes before December's own lines, so the stamps in the running file
             // still rise and no run is expected in the list.
             december.insert(december.begin(), year.File(11).begin(), year.File(11).end());
             year.File(11).clear();
         },
         "2026-11-01 00:00",
         "2026-12-01 00:00",
         {},
         true},
        {"two lines swapped",
         [](TrueYear& year) {
             Lines& march = year.File(3);
             const std::size_t at = year.LineOf("2026-03-12 10:15");
             // The file now reads 10:30 and then 10:15, a single step back, so one GoesBack run is
             // expected and not one for each line.
             std::swap(march[at], march[at + 1]);
         },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {Kind::GoesBack},
         false},
        {"a time stamp twice, with two flows",
         [](TrueYear& year) {
             Lines& march = year.File(3);
             const std::size_t at = year.LineOf("2026-03-12 10:15");
             // Placed right after the first line of that stamp, so that the two are neighbours and
             // the second is a repeat, not a step back.
             march.insert(march.begin() + static_cast<std::ptrdiff_t>(at + 1),
                          SampleLine("12-03-26 10:15", "40.000"));
         },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {Kind::Repeats},
         false},
        {"lines repeated at a month's start",
         [](TrueYear& year) {
             Lines& april = year.File(4);
             const Lines& march = year.File(3);
             // March's last three lines appear again after March has ended, so the stamps step
             // back at the border between the files. The period spans both months to take in that
             // border.
             april.insert(april.begin(), march.end() - 3, march.end());
         },
         "2026-03-01 00:00",
         "2026-05-01 00:00",
         {Kind::GoesBack},
         false},
        {"one stamp written early",
         [](TrueYear& year) { year.Restamp("2026-03-12 10:30", "12-03-26 10:20"); },
         "2026-03-01 00:00",
         "2026-04-01 00:00",
         {},
         true},
        // The first six hours of May are stamped from 1 January 2000: what flowed then is lost.
        {"a battery reset at a month file's start",
         [](TrueYear& year) { year.ResetClock(5, 0, 24); },
         "2026-05-01 00:00",
         "2026-06-01 00:00",
         {},
         true,
         "2026-05-01 06:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrueYear year;
        c.fault(year);
        TempTree tree;
        const Series series = year.Write(tree);
        const Report report = MakeReport(series, At(c.from), At(c.to), BucketSize::Day);
        // VolumeOf is static and sees only the two times, so the expected figure cannot be touched
        // by what the fault did to `year`.
        const std::string flowed = TrueYear::VolumeOf(c.flowedFrom ? c.flowedFrom : c.from, c.to);
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume), flowed);
        // Comparing two truth values checks both directions: a case marked false also fails when
        // the window's figure happens to come out right, as its fault then no longer shows a
        // difference.
        EXPECT_EQ(FormatVolume(report.Total.Volume) == flowed, c.windowRight)
            << FormatVolume(report.Total.Volume);
        std::vector<Kind> listed;
        for (const Implausible& run : report.Implausibles) listed.push_back(run.What);
        EXPECT_EQ(listed, c.listed);
        // Each day holds what flowed that day.
        Extended days = 0;
        for (const Bucket& day : report.Buckets) {
            days += day.CorrectedVolume;
            // Where the first samples are missing, the first day holds less than the true year
            // does: 18 hours of 1 May instead of 24. Such a case is checked by the sum of its days
            // alone.
            if (!c.flowedFrom) {
                EXPECT_EQ(FormatVolume(day.CorrectedVolume),
                          TrueYear::VolumeOf(IsoText(day.Start).c_str(), IsoText(day.End).c_str()))
                    << IsoText(day.Start);
            }
        }
        // The days are added up unrounded and formatted once, so that rounding each day cannot
        // make the sum miss the total.
        EXPECT_EQ(FormatVolume(days), flowed);
        EXPECT_EQ(ReportCsv(report, '.').find(",nan"), std::string::npos);
    }
}
