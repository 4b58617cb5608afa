// The report on small folder trees: buckets split at hour, day and month ends, gaps, clock jumps,
// skipped lines and notes, several years, the total against the window's calculation, the CSV in
// both regional forms, and the command line.

#include "report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "calc_volume.h"
#include "chart_layout.h"
#include "demo_data.h"
#include "desktop.h"
#include "errors.h"
#include "findings.h"
#include "night_flow.h"
#include "options.h"
#include "output_file.h"
#include "period.h"
#include "points.h"
#include "program.h"
#include "recorded_results.h"
#include "regional_settings.h"
#include "report_text.h"
#include "sample_line.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume.h"
#include "volume_text.h"
#include "year_data.h"

using namespace strivan;

namespace {

const LocalDate Today{2026, 12, 15};

Milliseconds At(const std::string& iso) { return ParseReportTime(iso); }

// The samples as (time "yyyy-mm-dd hh:mm", flow) in one month file each.
struct Point {
    std::string time;
    const char* flow;
};

// A time "yyyy-mm-dd hh:mm" as the logger stamps it, "dd-mm-yy hh:mm".
std::string LoggerStamp(const std::string& iso) {
    return iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(2, 2) + " " +
           iso.substr(11, 5);
}

// Writes `points` into the month files they belong to, in the given order, and loads them.
Series Load(const TempTree& tree, const std::vector<Point>& points) {
    std::map<std::string, Lines> files;
    for (const Point& p : points) {
        const std::string& iso = p.time;
        files["Data" + iso.substr(0, 4) + "/RYX" + iso.substr(2, 2) + iso.substr(5, 2) + "m.dat"]
            .push_back(SampleLine(LoggerStamp(iso), p.flow));
    }
    for (const auto& [path, lines] : files) tree.File(path, FileText(lines));
    return LoadSeries(tree.Root(), 2010, 2025, Today.Year, Today.Month);
}

// The window's figure as it shows it: the year folder loaded, the period [from, to] selected and
// calculated; without a period, the whole year as the window proposes it.
std::string WindowFigure(const TempTree& tree, const std::string& yearFolder,
                         std::optional<std::pair<const char*, const char*>> period = {}) {
    TStringList dataLines, rangeLines;
    LoadYearFiles(yearFolder, {tree.Root(), "RYX", 2026, 12}, dataLines);
    const TDateTime start =
        period ? DateTimeOf(At(period->first)) : ParseDateTime(SampleTimeText(dataLines[0]));
    const TDateTime end = period ? DateTimeOf(At(period->second))
                                 : ParseDateTime(SampleTimeText(dataLines[dataLines.Count() - 1]));
    SelectPeriod(dataLines, start, end, rangeLines);
    RecordedResults window;
    CalcVolume(rangeLines, window);
    return window.VolumeText();
}

std::vector<std::string> VolumesOf(const Report& report) {
    std::vector<std::string> volumes;
    for (const Bucket& bucket : report.Buckets) volumes.push_back(FormatVolume(bucket.Volume));
    return volumes;
}

}  // namespace

TEST(Report, AnIntervalAcrossABucketEndIsSplitThere) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* from;
        const char* to;
        BucketSize size;
        std::vector<std::string> volumes;
        std::string total;
    };
    const Case cases[] = {
        {"an hour end",
         {{"2020-05-01 10:30", "2.0"}, {"2020-05-01 11:30", "0.0"}},
         "2020-05-01 10:00",
         "2020-05-01 12:00",
         BucketSize::Hour,
         {"3.6", "3.6"},
         "7.2"},
        {"a day end",
         {{"2020-05-01 23:00", "1.0"}, {"2020-05-02 01:00", "0.0"}},
         "2020-05-01 00:00",
         "2020-05-03 00:00",
         BucketSize::Day,
         {"3.6", "3.6"},
         "7.2"},
        {"a month end, in two files",
         {{"2020-01-31 23:30", "1.0"}, {"2020-02-01 00:30", "0.0"}},
         "2020-01-01 00:00",
         "2020-03-01 00:00",
         BucketSize::Month,
         {"1.8", "1.8"},
         "3.6"},
        {"a year end, in two year folders",
         {{"2019-12-31 23:00", "1.0"}, {"2020-01-01 01:00", "0.0"}},
         "2019-12-31 00:00",
         "2020-01-02 00:00",
         BucketSize::Day,
         {"3.6", "3.6"},
         "7.2"},
        {"several hours at once, and buckets without samples",
         {{"2020-05-01 09:00", "0.5"}, {"2020-05-01 12:00", "0.0"}},
         "2020-05-01 08:00",
         "2020-05-01 13:00",
         BucketSize::Hour,
         {"0.0", "1.8", "1.8", "1.8", "0.0"},
         "5.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Report report = MakeReport(Load(tree, c.points), At(c.from), At(c.to), c.size);
        EXPECT_EQ(VolumesOf(report), c.volumes);
        EXPECT_EQ(FormatVolume(report.Total.Volume), c.total);
        EXPECT_EQ(report.Total.Samples, 2);
    }
}

TEST(Report, GapsInsideAndAcrossBucketsAndCoverage) {
    FixedSettings settings(Today);
    TempTree tree;
    // Ten-minute steps; 40 minutes missing inside the first hour, 60 across 12:00.
    const Series series = Load(tree, {{"2020-05-01 10:00", "1.0"},
                                      {"2020-05-01 10:10", "1.0"},
                                      {"2020-05-01 10:50", "1.0"},  // gap 10:10-10:50
                                      {"2020-05-01 11:00", "1.0"},
                                      {"2020-05-01 11:10", "1.0"},
                                      {"2020-05-01 11:20", "1.0"},
                                      {"2020-05-01 11:30", "1.0"},
                                      {"2020-05-01 12:30", "1.0"},  // gap 11:30-12:30
                                      {"2020-05-01 12:40", "1.0"},
                                      {"2020-05-01 12:50", "1.0"},
                                      {"2020-05-01 13:00", "0.0"}});
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 13:00"), BucketSize::Hour);
    EXPECT_EQ(report.Step, 10 * MillisecondsPerMinute);
    EXPECT_EQ(report.GapLimit, 30 * MillisecondsPerMinute);
    ASSERT_EQ(report.Gaps.size(), 2u);
    EXPECT_EQ(report.Gaps[0].Start, At("2020-05-01 10:10"));
    EXPECT_EQ(report.Gaps[0].End, At("2020-05-01 10:50"));
    EXPECT_EQ(FormatVolume(report.Gaps[0].Volume), "2.4");
    EXPECT_EQ(report.Gaps[1].Start, At("2020-05-01 11:30"));
    EXPECT_EQ(FormatVolume(report.Gaps[1].Volume), "3.6");
    // The held flow still counts: one hour of 1 L/s in every bucket.
    EXPECT_EQ(VolumesOf(report), (std::vector<std::string>{"3.6", "3.6", "3.6"}));
    ASSERT_EQ(report.Buckets.size(), 3u);
    EXPECT_EQ(report.Buckets[0].Covered, 20 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[0].LongestGap, 40 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[1].Covered, 30 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[1].LongestGap, 30 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[2].Covered, 30 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[2].Samples, 4);  // the sample at the period's end counts in the last
    // A limit of its own: the 40-minute hole is no gap any more.
    EXPECT_EQ(MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 13:00"), BucketSize::Hour,
                         {.GapLimit = 45 * MillisecondsPerMinute})
                  .Gaps.size(),
              1u);
}

// The rules of Central European time in 2020: summer time from 29 March 02:00 (the clock jumps
// to 03:00) to 25 October 03:00 (the clock goes back to 02:00).
std::vector<int> CentralEuropean2020(Milliseconds wall) {
    const Milliseconds springForward = At("2020-03-29 02:00"), fallBack = At("2020-10-25 02:00");
    if (wall < springForward) return {3600};
    if (wall < springForward + MillisecondsPerHour) return {};
    if (wall < fallBack) return {7200};
    if (wall < fallBack + MillisecondsPerHour) return {7200, 3600};
    return {3600};
}

// Every ten minutes of a day from 00:00 to `until`, by the wall clock as the logger writes it:
// the skipped hour left out, the repeated hour written twice; flow 1 L/s, or `flowAt` minutes.
std::vector<Point> LoggerDay(const std::string& date, int untilHour, bool springForward,
                             bool fallBack, const char* (*flowAt)(int hour) = nullptr) {
    std::vector<std::string> times;
    std::vector<Point> points;
    const auto add = [&](int hour, int minute) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %02d:%02d", date.c_str(), hour, minute);
        times.emplace_back(text);
    };
    std::vector<int> hours;
    for (int hour = 0; hour < untilHour; ++hour) {
        if (springForward && hour == 2) continue;
        hours.push_back(hour);
        if (fallBack && hour == 2) hours.push_back(2);
    }
    for (int hour : hours)
        for (int minute = 0; minute < 60; minute += 10) add(hour, minute);
    add(untilHour, 0);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const int hour = std::stoi(times[i].substr(11, 2));
        points.push_back({times[i], flowAt ? flowAt(hour) : "1.0"});
    }
    return points;
}

TEST(Report, SummerAndWinterTimeAtTheirRealInstants) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* from;
        const char* to;
        ClockJump::Kind kind;
        const char* window;  // the window's figure, m3
        const char* real;    // over the real elapsed time
        const char* effect;
        const char* wallHour;  // the hour bucket that the change touches: window, real
        const char* wallHourReal;
    };
    const Case cases[] = {
        // 00:00 to 06:00 by the wall clock is 5 real hours: 18 m3, the window counts 21.6; the
        // skipped hour 02:00 gets 3.6 m3 by the wall clock and nothing really.
        {"spring, 1 L/s", LoggerDay("2020-03-29", 6, true, false), "2020-03-29 00:00",
         "2020-03-29 06:00", ClockJump::Kind::SummerTime, "21.6", "18.0", "3.6", "3.6", "0.0"},
        // 2 L/s before 02:00: 110 minutes, then the 70 of the jump where 10 passed, at 2 L/s,
        // and 3 hours at 1 L/s; the hour that never was holds 7.2 m3 by the wall clock.
        {"spring, 2 L/s before the jump",
         LoggerDay("2020-03-29", 6, true, false, [](int hour) { return hour < 2 ? "2.0" : "1.0"; }),
         "2020-03-29 00:00", "2020-03-29 06:00", ClockJump::Kind::SummerTime, "32.4", "25.2", "7.2",
         "7.2", "0.0"},
        // 00:00 to 04:00 by the wall clock is 5 real hours: 18 m3; the window counts the step
        // back from 02:50 to 02:00 as 50 minutes where 10 passed, and 4 hours besides.
        {"autumn, 1 L/s", LoggerDay("2020-10-25", 4, false, true), "2020-10-25 00:00",
         "2020-10-25 04:00", ClockJump::Kind::WinterTime, "20.4", "18.0", "2.4", "9.6", "7.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Report report = MakeReport(series, At(c.from), At(c.to), BucketSize::Hour,
                                         {.Zone = CentralEuropean2020});
        EXPECT_EQ(FormatVolume(report.Total.Volume), c.window);
        EXPECT_EQ(FormatVolume(report.Total.RealVolume), c.real);
        ASSERT_EQ(report.Jumps.size(), 1u);
        EXPECT_EQ(report.Jumps[0].What, c.kind);
        EXPECT_EQ(FormatVolume(report.Jumps[0].Effect), c.effect);
        EXPECT_TRUE(report.Gaps.empty());
        const Bucket& hour = report.Buckets[2];  // 02:00 to 03:00 by the wall clock
        EXPECT_EQ(FormatVolume(hour.Volume), c.wallHour);
        EXPECT_EQ(FormatVolume(hour.RealVolume), c.wallHourReal);
        // The window's figure is still the window's own.
        EXPECT_EQ(WindowFigure(tree, "Data2020", {{c.from, c.to}}),
                  VolumeText(report.Total.Volume));
        const std::string text = ReportText(report, series);
        EXPECT_NE(text.find(c.kind == ClockJump::Kind::SummerTime ? "summer time begins"
                                                                  : "winter time begins"),
                  std::string::npos);
        EXPECT_NE(text.find("Volume over the real elapsed time, gaps held: " + std::string(c.real)),
                  std::string::npos);
    }
}

TEST(Report, ALostHourAwayFromAChangeIsAGap) {
    FixedSettings settings(Today);
    TempTree tree;
    // 10 June: the logger wrote nothing from 02:00 to 03:00.
    const Series series = Load(tree, LoggerDay("2020-06-10", 6, true, false));
    const Report report = MakeReport(series, At("2020-06-10 00:00"), At("2020-06-10 06:00"),
                                     BucketSize::Hour, {.Zone = CentralEuropean2020});
    EXPECT_TRUE(report.Jumps.empty());
    ASSERT_EQ(report.Gaps.size(), 1u);
    EXPECT_EQ(report.Gaps[0].Start, At("2020-06-10 01:50"));
    EXPECT_EQ(report.Gaps[0].End, At("2020-06-10 03:00"));
    EXPECT_EQ(report.Buckets[2].Covered, 0);
    EXPECT_EQ(FormatVolume(report.Total.RealVolume), FormatVolume(report.Total.Volume));
    // A step back away from a change stays a step back.
    const Series back = Load(
        tree,
        {{"2020-06-11 10:00", "1.0"}, {"2020-06-11 10:10", "1.0"}, {"2020-06-11 10:05", "0.0"}});
    const Report stepBack = MakeReport(back, At("2020-06-11 00:00"), At("2020-06-12 00:00"),
                                       BucketSize::Day, {.Zone = CentralEuropean2020});
    ASSERT_EQ(stepBack.Jumps.size(), 1u);
    EXPECT_EQ(stepBack.Jumps[0].What, ClockJump::Kind::Backwards);
}

TEST(Report, ImplausibleStampsAreListedAndLeftOutOfTheCorrectedFigure) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        Lines lines;  // of April 2016's month file
        Implausible::Kind cause;
        int line;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.File("Data2016/RYX1604m.dat", FileText(c.lines));
        const Series series = LoadSeries(tree.Root(), 2016, 2016, Today.Year, Today.Month);
        const Report report =
            MakeReport(series, At("2016-01-01 00:00"), At("2017-01-01 00:00"), BucketSize::Month);
        // 14:50 to 15:10 at 1 L/s is what flowed; the window counts the stamp's detour.
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume), "1.2");
        ASSERT_EQ(report.Implausibles.size(), 1u);
        EXPECT_EQ(report.Implausibles[0].What, c.cause);
        EXPECT_EQ(report.Implausibles[0].Line, c.line);
        EXPECT_EQ(FormatVolume(report.Total.Volume - report.Implausibles[0].Effect), "1.2");
        EXPECT_NE(ReportText(report, series).find("Corrected volume"), std::string::npos);
    }
}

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
    EXPECT_EQ(series.Skipped[0].Reason, "'   x.y' is not a valid floating point value");
    EXPECT_EQ(series.Skipped[1].Line, 3);
    EXPECT_EQ(series.Skipped[1].Text, "short line");
    ASSERT_EQ(series.Notes.size(), 1u);
    EXPECT_EQ(series.Notes[0], "No running-month file " + tree.Path("Data2026/RYX26000.dat"));
    const Report report =
        MakeReport(series, At("2026-10-01 00:00"), At("2026-12-01 00:00"), BucketSize::Month);
    EXPECT_EQ(VolumesOf(report), (std::vector<std::string>{"1.2", "0.0"}));
    const std::string text = ReportText(report, series);
    EXPECT_NE(text.find("line 2: \"" + SampleLine("01-10-26 00:10", "x.y") + "\""),
              std::string::npos);
    EXPECT_NE(text.find("note: No running-month file"), std::string::npos);
}

TEST(Report, TheTotalIsWhatTheWindowShowsForThePeriod) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        void (*build)(const TempTree&);
    };
    const Case cases[] = {
        {"demo data of a year",
         [](const TempTree& t) {
             DemoDataOptions options;
             options.OutputFolder = t.Root();
             options.FirstYear = options.LastYear = 2025;
             options.Today = {2026, 12, 15};
             options.StepSeconds = 300;
             WriteDemoData(options);
         }},
        {"a tree with gaps, a clock jump and uneven flows",
         [](const TempTree& t) {
             t.File("Data2025/RYX2503m.dat", FileText({SampleLine("01-03-25 00:00", "1.234567"),
                                                       SampleLine("01-03-25 00:07", "0.5"),
                                                       SampleLine("03-03-25 12:00", "7.25"),
                                                       SampleLine("03-03-25 11:00", "3.3"),
                                                       SampleLine("31-03-25 23:59", "0.001")}));
             t.File("Data2025/RYX2504m.dat", FileText({SampleLine("01-04-25 00:00", "9.999"),
                                                       SampleLine("30-04-25 23:00", "0.0")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        c.build(tree);
        const std::string window = WindowFigure(tree, "Data2025");
        const Series series = LoadSeries(tree.Root(), 2025, 2025, Today.Year, Today.Month);
        for (BucketSize size : {BucketSize::Hour, BucketSize::Day, BucketSize::Month}) {
            const Report report =
                MakeReport(series, At("2025-01-01 00:00"), At("2026-01-01 00:00"), size);
            EXPECT_EQ(VolumeText(report.Total.Volume), window);
            Extended buckets = 0;
            for (const Bucket& bucket : report.Buckets) buckets += bucket.Volume;
            EXPECT_EQ(VolumeText(buckets), window);
        }
    }
}

TEST(Report, FailsWhereTheWindowFails) {
    FixedSettings settings(Today);
    TempTree tree;
    // A flow beyond the extended range: the window's overflow, never an infinite total.
    const Series huge = Load(tree, {{"2020-05-01 10:00", "9E4931"}, {"2020-05-01 10:10", "0.0"}});
    EXPECT_THROW_MSG(
        MakeReport(huge, At("2020-05-01 00:00"), At("2020-05-02 00:00"), BucketSize::Hour),
        EOverflow, "Floating point overflow");
    // No sample at all: the window's error for an empty list.
    EXPECT_THROW_MSG(
        MakeReport(Series{}, At("2020-05-01 00:00"), At("2020-05-02 00:00"), BucketSize::Day),
        EStringListError, "List index out of bounds (0)");
}

TEST(Report, CorrectionsBeyondTheRangeLeaveTheWindowsFigureAlone) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Lines>> files;
        const char* from;
        const char* to;
        TimeZone zone;
        ClockRule rule = ClockRule::FromData;
    };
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
        EXPECT_EQ(VolumeText(report.Total.Volume),
                  WindowFigure(tree, "Data2020", {{c.from, c.to}}));
        EXPECT_TRUE(report.CorrectionsBeyondRange);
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
        EXPECT_EQ(corrections, 1);
        const std::string text = ReportText(report, series);
        EXPECT_NE(
            text.find("The window's figure for the period: " + FormatVolume(report.Total.Volume)),
            std::string::npos);
        EXPECT_NE(text.find("lie beyond the range of numbers"), std::string::npos);
        EXPECT_EQ(text.find("INF"), std::string::npos);
        EXPECT_EQ(text.find("the window's figure holds"), std::string::npos);
        // The CSV leaves the real volume empty.
        EXPECT_NE(ReportCsv(report, '.').find("," + FormatVolume(report.Total.Volume) + ",,"),
                  std::string::npos);
    }
}

TEST(Report, TheTotalSpeaksOfThePeriodAsAWhole) {
    FixedSettings settings(Today);
    TempTree tree;
    // Ten-minute steps on 1 May, then nothing until 29 May: a gap of 28 days less 50 minutes
    // that no day holds whole.
    const Series series = Load(tree, {{"2020-05-01 00:00", "1.0"},
                                      {"2020-05-01 00:10", "1.0"},
                                      {"2020-05-01 00:20", "1.0"},
                                      {"2020-05-29 00:10", "1.0"},
                                      {"2020-05-29 00:20", "0.0"}});
    const Report month =
        MakeReport(series, At("2020-05-01 00:00"), At("2020-06-01 00:00"), BucketSize::Day);
    EXPECT_EQ(month.Total.LongestGap, 28 * MillisecondsPerDay - 10 * MillisecondsPerMinute);
    EXPECT_EQ(month.Total.Samples, 5);
    // A period after the last sample: the window's selection reaches the last sample, which
    // lies outside the period and counts in no row.
    const Report june =
        MakeReport(series, At("2020-06-01 00:00"), At("2020-06-02 00:00"), BucketSize::Day);
    EXPECT_EQ(june.Total.Samples, 0);
    EXPECT_EQ(FormatVolume(june.Total.Volume), "0.0");
}

TEST(Report, OnlyTheSkippedLinesOfThePeriodAreListedAndCutToAReadableLength) {
    FixedSettings settings(Today);
    TempTree tree;
    const std::string junk(1'000'000, 'x');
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
    EXPECT_NE(text.find("RYX2005m.dat line 2: \"" + junk.substr(0, 120) + "... (1000000 bytes)\""),
              std::string::npos);
    EXPECT_LT(text.size(), 2000u);
}

TEST(Report, RowsAreCountedBeforeTheyAreMade) {
    struct Case {
        const char* from;
        const char* to;
        BucketSize size;
        std::int64_t rows;
    };
    const Case cases[] = {
        {"2020-05-01 10:30", "2020-05-01 12:00", BucketSize::Hour, 2},
        {"2020-01-01 00:00", "2021-01-01 00:00", BucketSize::Day, 366},
        {"2020-01-15 00:00", "2020-03-10 00:00", BucketSize::Month, 3},
        {"2020-01-01 00:00", "2020-02-01 00:00", BucketSize::Month, 1},
        {"0001-01-01 00:00", "9999-12-31 00:00", BucketSize::Hour, 87'649'392},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(BucketCount(At(c.from), At(c.to), c.size), c.rows);
        if (c.rows > MostBuckets) continue;
        Series one;
        one.Files = {"one file"};
        one.Samples = {{DateTimeOf(At(c.from)), At(c.from), 1, 0, 1}};
        EXPECT_EQ(MakeReport(one, At(c.from), At(c.to), c.size).Buckets.size(),
                  static_cast<std::size_t>(c.rows));
    }
}

TEST(Report, ASamplesFlowIsKeptToTheLastBit) {
    using Limits = std::numeric_limits<Extended>;
    for (const Extended flow :
         {Extended(0), -Extended(0), ParseNumber("0.1"), ParseNumber("-1.234"), Limits::max(),
          Limits::lowest(), Limits::min(), Limits::denorm_min(), Limits::epsilon(),
          Extended(1) + Limits::epsilon()}) {
        const Sample sample{.Flow = flow};
        const Extended kept = sample.Flow;
        EXPECT_EQ(kept, flow);
        EXPECT_EQ(std::signbit(kept), std::signbit(flow));
    }
}

TEST(Report, TheFlowsEnvelopeKeepsEveryPeak) {
    FixedSettings settings(Today);
    TempTree tree;
    // Ten-minute steps over two hours with one short peak, drawn in two columns of an hour.
    const Series series = Load(tree, {{"2020-05-01 10:00", "1.0"},
                                      {"2020-05-01 10:10", "9.5"},
                                      {"2020-05-01 10:20", "1.0"},
                                      {"2020-05-01 11:10", "0.5"},
                                      {"2020-05-01 11:20", "2.0"}});
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 12:00"), BucketSize::Hour);
    const std::vector<FlowColumn> columns = FlowEnvelope(series, report, 2);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Start, At("2020-05-01 10:00"));
    EXPECT_EQ(columns[1].End, At("2020-05-01 12:00"));
    EXPECT_EQ(FormatVolume(columns[0].Least), "1.0");
    EXPECT_EQ(FormatVolume(columns[0].Most), "9.5");
    // 1.0 is held from 10:20 into the second hour, until 11:10.
    EXPECT_EQ(FormatVolume(columns[1].Least), "0.5");
    EXPECT_EQ(FormatVolume(columns[1].Most), "2.0");
}

TEST(Report, TimeTicksFallOnMonthDayAndHourStarts) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"2025-01-01 00:00",
         "2026-01-01 00:00",
         {"2025-01", "2025-02", "2025-03", "2025-04", "2025-05", "2025-06", "2025-07", "2025-08",
          "2025-09", "2025-10", "2025-11", "2025-12", "2026-01"}},
        {"2025-03-01 00:00",
         "2025-03-31 23:59",
         {"03-01", "03-03", "03-05", "03-07", "03-09", "03-11", "03-13", "03-15", "03-17", "03-19",
          "03-21", "03-23", "03-25", "03-27", "03-29", "03-31"}},
        {"2025-03-29 10:30",
         "2025-03-30 12:00",
         {"12:00", "14:00", "16:00", "18:00", "20:00", "22:00", "03-30", "02:00", "04:00", "06:00",
          "08:00", "10:00", "12:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::vector<std::string> labels;
        for (const auto& [tick, label] : TimeTicks(At(c.from), At(c.to))) {
            EXPECT_GE(tick, At(c.from));
            labels.push_back(label);
        }
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(Report, CsvInBothRegionalForms) {
    FixedSettings settings(Today);
    TempTree tree;
    const Series series = Load(tree, {{"2020-05-01 10:30", "2.5"}, {"2020-05-01 11:30", "0.0"}});
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 12:00"), BucketSize::Hour);
    EXPECT_EQ(ReportCsv(report, ','),
              "row;start;end;samples;volume_m3;real_volume_m3;covered_percent;longest_gap_minutes;"
              "held_volume_m3;corrected_volume_m3;point;night_flow_ls;night_from\r\n"
              "bucket;2020-05-01 10:00;2020-05-01 11:00;1;4,5;4,5;50,0;30;0,0;4,5;;;\r\n"
              "bucket;2020-05-01 11:00;2020-05-01 12:00;1;4,5;4,5;50,0;30;0,0;4,5;;;\r\n"
              "total;2020-05-01 10:00;2020-05-01 12:00;2;9,0;9,0;50,0;30;0,0;9,0;;;\r\n");
    EXPECT_EQ(ReportCsv(report, '.'),
              "row,start,end,samples,volume_m3,real_volume_m3,covered_percent,longest_gap_minutes,"
              "held_volume_m3,corrected_volume_m3,point,night_flow_ls,night_from\r\n"
              "bucket,2020-05-01 10:00,2020-05-01 11:00,1,4.5,4.5,50.0,30,0.0,4.5,,,\r\n"
              "bucket,2020-05-01 11:00,2020-05-01 12:00,1,4.5,4.5,50.0,30,0.0,4.5,,,\r\n"
              "total,2020-05-01 10:00,2020-05-01 12:00,2,9.0,9.0,50.0,30,0.0,9.0,,,\r\n");
}

#ifndef _WIN32
TEST(Report, TheUsersLocaleGivesTheDecimalSymbolAndTheDateOrder) {
    struct Case {
        const char* locale;
        char decimal;
        DateOrder order;
    };
    const Case cases[] = {
        {"da_DK.UTF-8", ',', DateOrder::DayMonthYear},
        {"C.UTF-8", '.', DateOrder::MonthDayYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        const ConversionSettings settings = ReadRegionalSettings();
        unsetenv("LC_ALL");
        EXPECT_EQ(settings.DecimalSeparator, c.decimal);
        EXPECT_EQ(DateOrderOf(settings.ShortDateFormat), c.order);
        // Read without being made the process's own: the program's numbers keep ".".
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    }
}
#endif

TEST(ReportOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--by", "week"}, "--by takes hour, day or month, not \"week\""},
        {{"--year"}, "--year needs a value"},
        {{"--year", "20x6"}, "--year needs a year such as 2026"},
        {{"--year", "2026", "--from", "2026-01-01"}, "--year and --from/--to exclude each other"},
        {{"--from", "2026-01-01"}, "--from and --to go together"},
        {{"--from", "2026-02-01", "--to", "2026-01-01"}, "--to is before --from"},
        {{"--from", "31-02-26 00:00", "--to", "2026-03-01"},
         "not a time: \"31-02-26 00:00\" (use \"dd-mm-yy hh:mm\" or \"yyyy-mm-dd hh:mm\")"},
        {{"--from", "2026-01-01 25:00", "--to", "2026-03-01"},
         "not a time: \"2026-01-01 25:00\" (use \"dd-mm-yy hh:mm\" or \"yyyy-mm-dd hh:mm\")"},
        {{"--chart", "flow.jpg"}, "--chart needs a file name ending in .png or .svg"},
        {{"--max-gap", "0"}, "--max-gap needs a whole number of minutes above 0"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--date-order", "ydm"}, "--date-order takes dmy, mdy or ymd, not \"ydm\""},
        // An empty name is no zone, not the system's.
        {{"--time-zone", ""}, "--time-zone needs the name of a zone, such as Europe/Copenhagen"},
        {{"--date-order", "mdy", "--from", "31-03-26", "--to", "2026-04-01"},
         "not a time: \"31-03-26\" (use \"mm-dd-yy hh:mm\" or \"yyyy-mm-dd hh:mm\")"},
        {{"one", "two", "--chart", "flow.png"},
         "--chart shows one point: \"two\" is a second folder"},
        {{"--night", "6:00-0:00"},
         "--night needs HH:MM-HH:MM, such as 00:00-06:00, not \"6:00-0:00\""},
        // Control characters of the arguments, line breaks among them, keep a complaint one line.
        {{"--\r-h"}, "unknown option --\\x0D-h"},
        {{"--by", "day\n"}, "--by takes hour, day or month, not \"day\\x0A\""},
        {{"one", "two\r\nthree\t\x7F", "--chart", "flow.svg"},
         "--chart shows one point: \"two\\x0D\\x0Athree\\x09\\x7F\" is a second folder"},
        {{"--from", "2026-01-01\n", "--to", "2026-03-01"},
         "not a time: \"2026-01-01\\x0A\" (use \"dd-mm-yy hh:mm\" or \"yyyy-mm-dd hh:mm\")"},
        // The desktop's page is the newest year's, by the user's settings.
        {{"--desktop", "--year", "2025"}, "--desktop takes a folder and no other option"},
        {{"data", "--by", "day", "--desktop"}, "--desktop takes a folder and no other option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THROW_MSG(ParseReportOptions(c.arguments), UsageError, c.message);
    }
}

TEST(ReportOptions, TheLoggersFormAndIsoGiveTheSameTime) {
    const ReportOptions options =
        ParseReportOptions({"data", "--from", "05-03-26 12:30", "--to", "2026-03-06", "--by",
                            "hour", "--csv", "-", "--chart", "c.SVG", "--max-gap", "15"});
    EXPECT_EQ(options.Folder, "data");
    EXPECT_EQ(IsoText(*options.From), "2026-03-05 12:30");
    EXPECT_EQ(IsoText(*options.To), "2026-03-07 00:00");  // a date alone ends with its day
    EXPECT_EQ(options.By, BucketSize::Hour);
    EXPECT_EQ(*options.Csv, "-");
    EXPECT_EQ(options.MaxGap, 15 * MillisecondsPerMinute);
    // The calendar's last day ends at its last minute.
    EXPECT_EQ(IsoText(*ParseReportOptions({"--from", "9999-12-30", "--to", "9999-12-31"}).To),
              "9999-12-31 23:59");
}

TEST(ReportOptions, TheDesktopsStartIsAskedForNeverGuessed) {
    struct Case {
        std::vector<std::string> arguments;
        bool desktop;
        const char* folder;
    };
    const Case cases[] = {
        {{}, false, "."},  // as a script starts it: the text report
        {{"--desktop"}, true, "."},
        {{"--desktop", "data"}, true, "data"},
        {{"data", "--desktop"}, true, "data"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE("strivan-report" + line);
        const ReportOptions options = ParseReportOptions(c.arguments);
        EXPECT_EQ(options.Desktop, c.desktop);
        EXPECT_EQ(options.Folder, c.folder);
    }
    // Only Windows tells a double-click, by a console of the program's own.
#ifndef _WIN32
    EXPECT_FALSE(ConsoleIsItsOwn());
#endif
}

TEST(ReportOptions, TheLoggersOrderDecidesItsShortForm) {
    struct Case {
        const char* order;
        const char* from;
    };
    for (const Case& c : {Case{"dmy", "05-03-26 12:30"}, Case{"mdy", "03-05-26 12:30"},
                          Case{"ymd", "26-03-05 12:30"}}) {
        SCOPED_TRACE(c.order);
        const ReportOptions options =
            ParseReportOptions({"--from", c.from, "--to", "2026-04-01", "--date-order", c.order});
        EXPECT_EQ(IsoText(*options.From), "2026-03-05 12:30");
        EXPECT_EQ(DateOrderOf(LoggerConversionSettings(options.Order).ShortDateFormat),
                  options.Order);
    }
}

TEST(ReportProgram, ThePeriodThatTheOptionsName) {
    TempTree tree;
    tree.File("Data2024/RYX2401m.dat", FileText({SampleLine("01-01-24 00:00", "1.0")}));
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    tree.File("a file", "");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // the folder first
        const char* from;                    // or the stop's status and message
        const char* to;
        int firstYear = 0;
        int lastYear = 0;
        int status = 0;
        const char* message = "";
    };
    const std::string root = tree.Root();
    const Case cases[] = {
        {"the newest year folder", {root}, "2025-01-01 00:00", "2026-01-01 00:00", 2025, 2025},
        {"a year", {root, "--year", "2024"}, "2024-01-01 00:00", "2025-01-01 00:00", 2024, 2024},
        {"from and to across years",
         {root, "--from", "2024-12-31", "--to", "2025-01-01 06:00"},
         "2024-12-31 00:00",
         "2025-01-01 06:00",
         2024,
         2025},
        {"no folder", {root + "/none"}, "", "", 0, 0, NoDataStatus, "there is no folder "},
        {"a file", {root + "/a file"}, "", "", 0, 0, NoDataStatus, " is a file, not a data folder"},
        {"no year folder",
         {root + "/Data2024"},
         "",
         "",
         0,
         0,
         NoDataStatus,
         "no year folder Data<year> with data files in "},
        {"after today",
         {root, "--year", "2027"},
         "",
         "",
         0,
         0,
         NoDataStatus,
         "no data yet: 2027-01-01 00:00 lies after today"},
        {"more rows than a report holds",
         {root, "--from", "2000-01-01", "--to", "2025-01-01", "--by", "hour"},
         "",
         "",
         0,
         0,
         UsageStatus,
         "the period holds 219192 hours; a report holds at most 100000 rows: choose a larger "
         "--by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportOptions options = ParseReportOptions(c.arguments);
        try {
            const ReportPeriod period = ResolvePeriod(options, Today);
            EXPECT_EQ(c.status, 0);
            EXPECT_EQ(IsoText(period.From), c.from);
            EXPECT_EQ(IsoText(period.To), c.to);
            EXPECT_EQ(period.FirstYear, c.firstYear);
            EXPECT_EQ(period.LastYear, c.lastYear);
            if (c.arguments.size() == 1) {
                EXPECT_EQ(options.Year, c.firstYear);
            }
        } catch (const ReportStop& stop) {
            EXPECT_EQ(stop.Status, c.status);
            EXPECT_NE(stop.Message.find(c.message), std::string::npos) << stop.Message;
        }
    }
}

TEST(ReportProgram, WhyThereIsNoReportIsSaidInDanishToo) {
    // For the desktop's page in Danish; the command line says it in English.
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    tree.File("a file", "");
    tree.Folder("empty");
    const std::string root = tree.Root();
    struct Case {
        std::vector<std::string> arguments;
        std::string english;
        std::string danish;
    };
    const Case cases[] = {
        {{root + "/none"},
         "there is no folder " + root + "/none",
         "der er ingen mappe " + root + "/none"},
        {{root + "/a file"},
         root + "/a file is a file, not a data folder",
         root + "/a file er en fil, ikke en datamappe"},
        {{root + "/empty"},
         "no year folder Data<year> with data files in " + root + "/empty",
         "ingen årsmappe Data<år> med datafiler i " + root + "/empty"},
        {{root, "--year", "2027"},
         "no data yet: 2027-01-01 00:00 lies after today",
         "ingen data endnu: 2027-01-01 00:00 ligger efter i dag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        ReportOptions options = ParseReportOptions(c.arguments);
        try {
            ResolvePeriod(options, Today);
            ADD_FAILURE() << "no stop";
        } catch (const ReportStop& stop) {
            EXPECT_EQ(stop.Status, NoDataStatus);
            EXPECT_EQ(stop.Message, c.english);
            EXPECT_EQ(stop.Danish, c.danish);
        }
    }
}

TEST(ReportProgram, ThePageFirstShowsTheRowsNamedElseDaysOfAShortPeriod) {
    EXPECT_EQ(FirstPageView(BucketSize::Hour, 12), BucketSize::Hour);
    EXPECT_EQ(FirstPageView(std::nullopt, 1), BucketSize::Day);
    EXPECT_EQ(FirstPageView(std::nullopt, 2), BucketSize::Day);
    EXPECT_EQ(FirstPageView(std::nullopt, 3), BucketSize::Month);
}

namespace {

std::string ContentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

TEST(ReportOutput, ANewFileIsNeverMadeThroughAnEntryAlreadyThere) {
    // As another user could plant them in a shared folder where a temporary file is foreseen.
    TempTree tree;
    tree.File("victim.html", "kept");
    tree.File("earlier.html", "earlier");
    std::vector<std::string> taken = {"earlier.html"};
#ifndef _WIN32
    tree.Link("link.html", tree.Path("victim.html"));
    tree.Link("dangling.html", tree.Path("made-through-the-link.html"));
    taken.insert(taken.end(), {"link.html", "dangling.html"});
#endif
    for (const std::string& name : taken) {
        SCOPED_TRACE(name);
        const std::string path = tree.Path(name);
        try {
            WriteNewFile(path, "page");
            ADD_FAILURE() << "written";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write file " + path + ": File exists");
        }
    }
    EXPECT_EQ(ContentOf(tree.Path("victim.html")), "kept");
    EXPECT_EQ(ContentOf(tree.Path("earlier.html")), "earlier");
    EXPECT_FALSE(std::filesystem::exists(tree.Path("made-through-the-link.html")));
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("link.html")));
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("dangling.html")));
#endif
    // Where nothing is, the file is made.
    WriteNewFile(tree.Path("new.html"), "page");
    EXPECT_EQ(ContentOf(tree.Path("new.html")), "page");
}

#ifndef _WIN32
namespace {

// An environment variable set, or unset, for a test and put back as it was when the test ends.
class Variable {
  public:
    Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* earlier = std::getenv(name)) saved_ = earlier;
        Set(value);
    }
    ~Variable() { Set(saved_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    void Set(const std::optional<std::string>& value) const {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace

TEST(ReportOutput, AnOutputReplacesALinkAtItsNameAndLeavesNoTemporaryFile) {
    TempTree tree;
    tree.File("victim.html", "kept");
    tree.Link("page.html", tree.Path("victim.html"));
    WriteOutputFile(tree.Path("page.html"), "page");
    EXPECT_FALSE(std::filesystem::is_symlink(tree.Path("page.html")));
    EXPECT_EQ(ContentOf(tree.Path("page.html")), "page");
    EXPECT_EQ(ContentOf(tree.Path("victim.html")), "kept");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"page.html", "victim.html"}));
}

TEST(ReportDesktop, ThePageGoesWhereNoOtherUserCanPutAnything) {
    namespace fs = std::filesystem;
    TempTree tree;
    const auto folder = [&tree](const char* name, fs::perms permissions) {
        tree.Folder(name);
        fs::permissions(tree.Path(name), permissions, fs::perm_options::replace);
        return tree.Path(name);
    };
    const std::string own = folder("run", fs::perms::owner_all);
    const std::string group = folder("group", fs::perms::owner_all | fs::perms::group_all);
    const std::string shared = folder("shared", fs::perms::all);
    folder("tmp", fs::perms::owner_all);
    tree.File("a-file", "");
    struct Case {
        const char* name;
        std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
        const char* used;                    // the page's folder, or null for a private one
    };
    const std::string ownWithSlash = own + "/";
    const Case cases[] = {
        {"the user's runtime folder", own, ownWithSlash.c_str()},
        {"named with a slash at its end", ownWithSlash, ownWithSlash.c_str()},
        {"none", std::nullopt, nullptr},
        {"empty", "", nullptr},
        {"a relative name", "run", nullptr},
        {"writable by its group", group, nullptr},
        {"writable by all", shared, nullptr},
        {"a file", tree.Path("a-file"), nullptr},
        {"no such folder", tree.Path("none"), nullptr},
    };
    const Variable temporary("TMPDIR", tree.Path("tmp"));
    const Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
    std::vector<std::string> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.Set(c.runtime);
        const std::string page = PageFolder();
        if (c.used) {
            EXPECT_EQ(page, c.used);
            continue;
        }
        // A folder of its own in TMPDIR, new each time, that only the user can enter.
        EXPECT_EQ(page.rfind(tree.Path("tmp/strivan-report-"), 0), 0u) << page;
        EXPECT_EQ(page.back(), '/');
        struct stat status = {};
        ASSERT_EQ(stat(page.c_str(), &status), 0) << page;
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(status.st_uid, geteuid());
        EXPECT_EQ(std::count(made.begin(), made.end(), page), 0) << page;
        made.push_back(page);
    }
}

TEST(ReportProgram, TheChartIsDrawnInThePagesLanguageAndNumbers) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat",
              FileText({SampleLine("01-01-25 00:00", "1.0"), SampleLine("01-01-25 01:00", "1.0")}));
    struct Case {
        const char* locale;
        PageLanguage language;
        char decimal;
    };
    const Case cases[] = {{"da_DK.UTF-8", PageLanguage::Danish, ','},
                          {"C.UTF-8", PageLanguage::English, '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const Variable locale("LC_ALL", c.locale);
        std::optional<PageFormat> given;
        const ChartDrawer draw = [&given](const Series&, const Report&, const PageFormat& format,
                                          const std::string&) { given = format; };
        std::vector<std::string> arguments = {"strivan-report", tree.Root(), "--year",
                                              "2025",           "--chart",   tree.Path("flow.png")};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), draw);
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << text;
        ASSERT_TRUE(given);
        // The page's choice: the settings' language, and their decimal symbol.
        EXPECT_EQ(given->Language, c.language);
        EXPECT_EQ(given->DecimalSeparator, c.decimal);
    }
}
#endif

TEST(ReportOptions, TheUsageListsWhatTheBuildDoes) {
    for (const bool charts : {false, true}) {
        for (const bool zoneNames : {false, true}) {
            SCOPED_TRACE(std::to_string(charts) + std::to_string(zoneNames));
            const std::string usage = ReportUsage(charts, zoneNames);
            EXPECT_EQ(usage.find("--chart") != std::string::npos, charts);
            EXPECT_EQ(usage.find("--time-zone") != std::string::npos, zoneNames);
            EXPECT_NE(usage.find("\nExample: "), std::string::npos);
        }
    }
}

namespace {

// A logger's clock as the hours east of UTC that it shows at a real instant (UTC, on the
// timeline).
using LoggerClockAt = int (*)(Milliseconds utc);
// Central European time in 2020: summer time from 29 March 01:00 to 25 October 01:00 UTC.
int FollowsTheZone(Milliseconds utc) {
    return utc >= At("2020-03-29 01:00") && utc < At("2020-10-25 01:00") ? 2 : 1;
}
int KeepsStandardTime(Milliseconds) { return 1; }
int KeepsUtc(Milliseconds) { return 0; }
int FollowsOnlyInSpring(Milliseconds utc) { return utc >= At("2020-03-29 01:00") ? 2 : 1; }

// A sample of 1 L/s every ten minutes from the real instant `from` to `to`, stamped by the
// logger's clock, but none in [gapFrom, gapTo).
std::vector<Point> LoggedAt(LoggerClockAt clock, const char* from, const char* to,
                            const char* gapFrom = nullptr, const char* gapTo = nullptr) {
    std::vector<Point> points;
    for (Milliseconds utc = At(from); utc <= At(to); utc += 10 * MillisecondsPerMinute) {
        if (gapFrom && utc >= At(gapFrom) && utc < At(gapTo)) continue;
        points.push_back({IsoText(utc + clock(utc) * MillisecondsPerHour), "1.0"});
    }
    return points;
}

}  // namespace

TEST(Report, TheLoggersClockIsToldByItsData) {
    FixedSettings settings(Today);
    using Kind = Finding::Kind;
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* from;  // the period by the wall clock
        const char* to;
        ClockRule rule;
        const char* window;  // m3, worked by hand at 1 L/s: 3.6 m3 an hour
        const char* real;
        std::vector<ClockJump::Kind> jumps;
        std::vector<Kind> clockFindings;
    };
    const auto summer = ClockJump::Kind::SummerTime, winter = ClockJump::Kind::WinterTime;
    const ClockRule data = ClockRule::FromData;
    const Case cases[] = {
        // 00:00 to 06:00 of the spring day: 6 hours by the wall clock, 5 real for a clock that
        // follows; 6 real for one that keeps its time, which also writes 02:00 to 02:50.
        {"spring, follows",
         LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 04:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "21.6",
         "18.0",
         {summer},
         {}},
        {"spring, standard time",
         LoggedAt(KeepsStandardTime, "2020-03-28 23:00", "2020-03-29 05:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "21.6",
         "21.6",
         {},
         {Kind::ClockKept}},
        {"spring, UTC",
         LoggedAt(KeepsUtc, "2020-03-29 00:00", "2020-03-29 06:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "21.6",
         "21.6",
         {},
         {Kind::ClockKept}},
        // From 00:50 straight to 04:00: 130 real minutes if it followed, 190 if not.
        {"spring, a gap over the change",
         LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 04:00", "2020-03-29 00:00",
                  "2020-03-29 02:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "21.6",
         "21.6",
         {},
         {Kind::ClockUnknown}},
        {"spring, a gap over the change, stated to follow",
         LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 04:00", "2020-03-29 00:00",
                  "2020-03-29 02:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         ClockRule::Follows,
         "21.6",
         "18.0",
         {summer},
         {}},
        // 00:00 to 04:00 of the autumn day: the clock that follows writes 02:00 to 02:50 twice,
        // 5 real hours; the step back from 02:50 to 02:00 counts 50 minutes in the window.
        {"autumn, follows",
         LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 03:00"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         data,
         "20.4",
         "18.0",
         {winter},
         {}},
        {"autumn, standard time",
         LoggedAt(KeepsStandardTime, "2020-10-24 23:00", "2020-10-25 03:00"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         data,
         "14.4",
         "14.4",
         {},
         {Kind::ClockKept}},
        {"autumn, UTC",
         LoggedAt(KeepsUtc, "2020-10-25 00:00", "2020-10-25 04:00"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         data,
         "14.4",
         "14.4",
         {},
         {Kind::ClockKept}},
        // From 00:50 (summer time) straight to 03:30 (winter time): 4 h 40 min real if it
        // followed, 2 h 40 min if not.
        {"autumn, a gap over the change",
         LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 03:00", "2020-10-24 23:00",
                  "2020-10-25 02:30"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         data,
         "14.4",
         "14.4",
         {},
         {Kind::ClockUnknown}},
        {"autumn, a gap over the change, stated to follow",
         LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 03:00", "2020-10-24 23:00",
                  "2020-10-25 02:30"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         ClockRule::Follows,
         "14.4",
         "18.0",
         {winter},
         {}},
        {"autumn, followed in spring only",
         LoggedAt(FollowsOnlyInSpring, "2020-10-24 22:00", "2020-10-25 02:00"),
         "2020-10-25 00:00",
         "2020-10-25 04:00",
         data,
         "14.4",
         "14.4",
         {},
         {Kind::ClockKept}},
        // 29 March 00:00 to 25 October 04:00 by the wall clock: 210 days 4 hours; really from
        // 28 March 23:00 to 25 October 02:00 UTC, 210 days 3 hours.
        {"spring and autumn, followed in spring only",
         LoggedAt(FollowsOnlyInSpring, "2020-03-28 23:00", "2020-10-25 02:00"),
         "2020-03-29 00:00",
         "2020-10-25 04:00",
         data,
         "18158.4",
         "18154.8",
         {summer},
         {Kind::ClockNotFollowed}},
        {"an ordinary day",
         LoggedAt(FollowsTheZone, "2020-06-14 22:00", "2020-06-15 04:00"),
         "2020-06-15 00:00",
         "2020-06-15 06:00",
         data,
         "21.6",
         "21.6",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Report report = MakeReport(series, At(c.from), At(c.to), BucketSize::Day,
                                         {.Zone = CentralEuropean2020, .Rule = c.rule});
        EXPECT_EQ(FormatVolume(report.Total.Volume), c.window);
        EXPECT_EQ(FormatVolume(report.Total.RealVolume), c.real);
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume), c.real);
        std::vector<ClockJump::Kind> jumps;
        for (const ClockJump& jump : report.Jumps) jumps.push_back(jump.What);
        EXPECT_EQ(jumps, c.jumps);
        std::vector<Kind> clockFindings;
        for (const Finding& finding : QualityFindings(report, series)) {
            if (finding.What == Kind::ClockKept || finding.What == Kind::ClockNotFollowed ||
                finding.What == Kind::ClockUnknown)
                clockFindings.push_back(finding.What);
        }
        EXPECT_EQ(clockFindings, c.clockFindings);
    }
}

TEST(Report, ReportsOfSeveralSizesInOneWalkAreThoseMadeOneByOne) {
    FixedSettings settings(Today);
    // Changes of summer and winter time that the clock follows and one that it does not, a gap
    // across a change, a sample that goes back, and a period that reaches past the samples.
    std::vector<Point> withStray = LoggedAt(FollowsTheZone, "2020-03-28 20:00", "2020-03-29 06:00");
    withStray.push_back({"2020-03-29 01:20", "7.0"});
    const struct Case {
        const char* name;
        std::vector<Point> points;
        ClockRule rule;
    } cases[] = {
        {"spring, follows", LoggedAt(FollowsTheZone, "2020-03-28 20:00", "2020-03-29 06:00"),
         ClockRule::FromData},
        {"spring, a gap over the change",
         LoggedAt(FollowsTheZone, "2020-03-28 20:00", "2020-03-29 06:00", "2020-03-29 00:00",
                  "2020-03-29 03:00"),
         ClockRule::Follows},
        {"autumn, follows", LoggedAt(FollowsTheZone, "2020-10-24 20:00", "2020-10-25 06:00"),
         ClockRule::FromData},
        {"autumn, standard time",
         LoggedAt(KeepsStandardTime, "2020-10-24 20:00", "2020-10-25 06:00"), ClockRule::FromData},
        {"a sample that goes back", withStray, ClockRule::FromData},
    };
    const std::vector<BucketSize> sizes{BucketSize::Month, BucketSize::Day, BucketSize::Hour};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Milliseconds from = series.Samples.front().Time - 3 * MillisecondsPerHour;
        const Milliseconds to = series.Samples.front().Time + 2 * MillisecondsPerDay;
        const ReportTerms terms{.Zone = CentralEuropean2020, .Rule = c.rule, .Now = to};
        const std::vector<Report> together = MakeReports(series, from, to, sizes, terms);
        ASSERT_EQ(together.size(), sizes.size());
        for (std::size_t r = 0; r < sizes.size(); ++r) {
            SCOPED_TRACE(BucketSizeName(sizes[r]));
            const Report alone = MakeReport(series, from, to, sizes[r], terms);
            EXPECT_EQ(ReportText(together[r], series), ReportText(alone, series));
            ASSERT_EQ(together[r].Buckets.size(), alone.Buckets.size());
            for (std::size_t k = 0; k < alone.Buckets.size(); ++k) {
                const Bucket &a = together[r].Buckets[k], &b = alone.Buckets[k];
                EXPECT_EQ(std::tie(a.Start, a.End, a.Samples, a.Measured, a.Covered, a.LongestGap),
                          std::tie(b.Start, b.End, b.Samples, b.Measured, b.Covered, b.LongestGap));
                EXPECT_EQ(std::tie(a.Volume, a.RealVolume, a.HeldVolume, a.CorrectedVolume),
                          std::tie(b.Volume, b.RealVolume, b.HeldVolume, b.CorrectedVolume));
            }
            EXPECT_EQ(together[r].Total.CorrectedVolume, alone.Total.CorrectedVolume);
            EXPECT_EQ(together[r].Total.RealVolume, alone.Total.RealVolume);
            EXPECT_EQ(together[r].Gaps.size(), alone.Gaps.size());
            EXPECT_EQ(together[r].Jumps.size(), alone.Jumps.size());
            EXPECT_EQ(together[r].ClockChanges.size(), alone.ClockChanges.size());
            EXPECT_EQ(together[r].Implausibles.size(), alone.Implausibles.size());
        }
    }
}

TEST(Report, AZoneWithoutSummerTimeNamesWhatLooksLikeIt) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* from;
        const char* to;
        bool looksLikeIt;
    };
    const Case cases[] = {
        // By a server's UTC, 01:50 to 03:00 is a gap and 02:50 back to 02:00 a step back.
        {"the spring night", LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 04:00"),
         "2020-03-29 00:00", "2020-03-29 06:00", true},
        {"the autumn night", LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 03:00"),
         "2020-10-25 00:00", "2020-10-25 04:00", true},
        // The same hour missing a week earlier is only a gap.
        {"a lost hour a week before",
         LoggedAt(KeepsUtc, "2020-03-22 00:00", "2020-03-22 06:00", "2020-03-22 02:00",
                  "2020-03-22 03:00"),
         "2020-03-22 00:00", "2020-03-22 06:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Report report = MakeReport(series, At(c.from), At(c.to), BucketSize::Day);
        EXPECT_EQ(report.Gaps.size() + report.Jumps.size(), 1u);
        const std::vector<Finding> findings = QualityFindings(report, series);
        const bool looksLikeIt =
            std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
                return finding.What == Finding::Kind::LooksLikeSummerTime;
            });
        EXPECT_EQ(looksLikeIt, c.looksLikeIt);
        EXPECT_EQ(ReportText(report, series).find("looks like the change") != std::string::npos,
                  c.looksLikeIt);
    }
}

namespace {

// The bucket of a report that starts at `start`.
const Bucket& BucketAt(const Report& report, const char* start) {
    for (const Bucket& bucket : report.Buckets) {
        if (bucket.Start == At(start)) return bucket;
    }
    throw std::runtime_error(std::string("no bucket at ") + start);
}

// Every sample's time from the real instant `from` to `to`, every ten minutes, at 1 L/s.
std::vector<Point> EveryTenMinutes(const char* from, const char* to) {
    return LoggedAt(KeepsUtc, from, to);
}

}  // namespace

TEST(Report, CoverageAndGapsAreMeasuredInRealTime) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* day;  // the wall-clock day reported, and its hour from 02:00
        const char* hour;
        int realHours;    // of the day
        int hourMinutes;  // of its hour from 02:00
        RowTime hourTime;
    };
    const Case cases[] = {
        // A clock that follows: the spring day has 23 real hours, its hour from 02:00 none; the
        // autumn day 25, its hour from 02:00 two.
        {"spring, follows", LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 22:00"),
         "2020-03-29 00:00", "2020-03-29 02:00", 23, 0, RowTime::Skipped},
        {"autumn, follows", LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 23:00"),
         "2020-10-25 00:00", "2020-10-25 02:00", 25, 120, RowTime::Measured},
        // A clock on standard time writes every hour of both days once.
        {"spring, standard time",
         LoggedAt(KeepsStandardTime, "2020-03-28 23:00", "2020-03-29 23:00"), "2020-03-29 00:00",
         "2020-03-29 02:00", 24, 60, RowTime::Measured},
        {"autumn, standard time",
         LoggedAt(KeepsStandardTime, "2020-10-24 23:00", "2020-10-25 23:00"), "2020-10-25 00:00",
         "2020-10-25 02:00", 24, 60, RowTime::Measured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const ReportTerms terms{.Zone = CentralEuropean2020};
        const Milliseconds dayEnd = At(c.day) + MillisecondsPerDay;
        const Report byDay = MakeReport(series, At(c.day), dayEnd, BucketSize::Day, terms);
        EXPECT_EQ(byDay.Total.Measured, c.realHours * MillisecondsPerHour);
        EXPECT_EQ(byDay.Total.Covered, byDay.Total.Measured);
        EXPECT_EQ(byDay.Total.LongestGap, 0);
        EXPECT_TRUE(byDay.Gaps.empty());

        const Report byHour = MakeReport(series, At(c.day), dayEnd, BucketSize::Hour, terms);
        const Bucket& hour = BucketAt(byHour, c.hour);
        EXPECT_EQ(hour.Measured, c.hourMinutes * MillisecondsPerMinute);
        EXPECT_EQ(hour.Covered, hour.Measured);
        EXPECT_EQ(hour.LongestGap, 0);
        EXPECT_EQ(RowTimeOf(byHour, hour), c.hourTime);
        EXPECT_EQ(byHour.Total.Measured, byDay.Total.Measured);
        EXPECT_TRUE(byHour.Gaps.empty());
        EXPECT_EQ(ReportText(byHour, series).find("no such hour") != std::string::npos,
                  c.hourTime == RowTime::Skipped);
    }
}

TEST(Report, APeriodThatReachesPastNowIsMeasuredUpToNow) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        TimeZone zone;
        const char* now;       // real: UTC with a zone, else the local clock
        const char* nowShown;  // on the logger's clock
        Milliseconds covered;
        std::vector<Gap::Kind> gaps;
        const char* line;  // in the data-quality list
    };
    const Case cases[] = {
        {"a logger that wrote up to now",
         EveryTenMinutes("2020-06-15 00:00", "2020-06-15 12:00"),
         {},
         "2020-06-15 12:00",
         "2020-06-15 12:00",
         12 * MillisecondsPerHour,
         {},
         nullptr},
        {"a logger silent since 08:00",
         EveryTenMinutes("2020-06-15 00:00", "2020-06-15 08:00"),
         {},
         "2020-06-15 12:00",
         "2020-06-15 12:00",
         8 * MillisecondsPerHour,
         {Gap::Kind::AfterLast},
         "no sample since 2020-06-15 08:00, up to now (4 h): the window's figure counts nothing "
         "for it"},
        // Now is 10:00 UTC, 12:00 on a clock that follows summer time.
        {"in a zone",
         LoggedAt(FollowsTheZone, "2020-06-14 22:00", "2020-06-15 10:00"),
         CentralEuropean2020,
         "2020-06-15 10:00",
         "2020-06-15 12:00",
         12 * MillisecondsPerHour,
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Report report = MakeReport(series, At("2020-06-15 00:00"), At("2020-06-16 00:00"),
                                         BucketSize::Hour, {.Zone = c.zone, .Now = At(c.now)});
        ASSERT_TRUE(report.Now);
        EXPECT_EQ(*report.Now, At(c.nowShown));
        EXPECT_EQ(report.Total.Measured, 12 * MillisecondsPerHour);
        EXPECT_EQ(report.Total.Covered, c.covered);
        // The figures integrate between samples, as ever.
        EXPECT_EQ(FormatVolume(report.Total.Volume),
                  FormatVolume(3.6 * static_cast<Extended>(c.covered) / MillisecondsPerHour));
        std::vector<Gap::Kind> gaps;
        for (const Gap& gap : report.Gaps) gaps.push_back(gap.Where);
        EXPECT_EQ(gaps, c.gaps);
        EXPECT_EQ(RowTimeOf(report, BucketAt(report, "2020-06-15 11:00")), RowTime::Measured);
        EXPECT_EQ(RowTimeOf(report, BucketAt(report, "2020-06-15 12:00")), RowTime::NotYet);
        const std::string text = ReportText(report, series);
        EXPECT_NE(text.find("-  not yet"), std::string::npos);
        if (c.line) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        }
        EXPECT_NE(ReportHeading("data", report, BucketSize::Hour)
                      .find(std::string(", measured up to now (") + c.nowShown + ")"),
                  std::string::npos);
    }
    // A period that ends before now is measured whole.
    TempTree tree;
    const Series series = Load(tree, EveryTenMinutes("2020-06-15 00:00", "2020-06-15 08:00"));
    const Report past = MakeReport(series, At("2020-06-15 00:00"), At("2020-06-15 08:00"),
                                   BucketSize::Day, {.Now = At("2020-06-15 12:00")});
    EXPECT_FALSE(past.Now);
    EXPECT_EQ(past.Total.Measured, 8 * MillisecondsPerHour);
}

TEST(Report, EveryStretchWithoutSamplesIsNamedAndHeldFlowShownApart) {
    FixedSettings settings(Today);
    TempTree tree;
    // Samples from 06:00 to 10:00 and from 13:00 to 18:00 at 1 L/s: the window holds 10:00's
    // flow across the three hours between, and counts nothing before 06:00 or after 18:00.
    std::vector<Point> points = EveryTenMinutes("2020-06-15 06:00", "2020-06-15 10:00");
    for (Point& point : EveryTenMinutes("2020-06-15 13:00", "2020-06-15 18:00"))
        points.push_back(point);
    const Series series = Load(tree, points);
    const Milliseconds from = At("2020-06-15 00:00"), to = At("2020-06-16 00:00");

    const Report byDay = MakeReport(series, from, to, BucketSize::Day);
    ASSERT_EQ(byDay.Gaps.size(), 3u);
    const std::vector<std::tuple<Gap::Kind, const char*, const char*, Milliseconds>> gaps = {
        {Gap::Kind::BeforeFirst, "2020-06-15 00:00", "2020-06-15 06:00", 6 * MillisecondsPerHour},
        {Gap::Kind::Between, "2020-06-15 10:00", "2020-06-15 13:00", 3 * MillisecondsPerHour},
        {Gap::Kind::AfterLast, "2020-06-15 18:00", "2020-06-16 00:00", 6 * MillisecondsPerHour}};
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const auto& [kind, start, end, length] = gaps[i];
        EXPECT_EQ(byDay.Gaps[i].Where, kind);
        EXPECT_EQ(byDay.Gaps[i].Start, At(start));
        EXPECT_EQ(byDay.Gaps[i].End, At(end));
        EXPECT_EQ(byDay.Gaps[i].Length, length);
    }
    EXPECT_EQ(FormatVolume(byDay.Total.Volume), "43.2");
    EXPECT_EQ(FormatVolume(byDay.Total.HeldVolume), "10.8");
    EXPECT_EQ(FormatVolume(byDay.Buckets[0].HeldVolume), "10.8");
    const std::string text = ReportText(byDay, series);
    for (const char* line :
         {"no sample from 2020-06-15 00:00 to 2020-06-15 06:00 (6 h): the window's figure counts "
          "nothing for it",
          "gap 2020-06-15 10:00 to 2020-06-15 13:00 (3 h): the held flow puts 10.8 m3 into it",
          "no sample from 2020-06-15 18:00 to 2020-06-16 00:00, the period's end (6 h)",
          "Of it, flow held across gaps (no sample measured it): 10.8 m3"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(ReportCsv(byDay, '.')
                  .find("total,2020-06-15 00:00,2020-06-16 00:00,56,43.2,43.2,"
                        "37.5,360,10.8,43.2,,,\r\n"),
              std::string::npos)
        << ReportCsv(byDay, '.');

    // By hour, the held flow lies in the hours of the gap; the stretches at the ends hold none.
    const Report byHour = MakeReport(series, from, to, BucketSize::Hour);
    for (const auto& [hour, held] :
         std::vector<std::pair<const char*, const char*>>{{"2020-06-15 05:00", "0.0"},
                                                          {"2020-06-15 10:00", "3.6"},
                                                          {"2020-06-15 12:00", "3.6"},
                                                          {"2020-06-15 13:00", "0.0"},
                                                          {"2020-06-15 20:00", "0.0"}})
        EXPECT_EQ(FormatVolume(BucketAt(byHour, hour).HeldVolume), held) << hour;

    // A period without a sample of its own is one stretch without samples.
    const Report empty =
        MakeReport(series, At("2020-06-16 00:00"), At("2020-06-17 00:00"), BucketSize::Day);
    ASSERT_EQ(empty.Gaps.size(), 1u);
    EXPECT_EQ(empty.Gaps[0].Start, At("2020-06-16 00:00"));
    EXPECT_EQ(empty.Gaps[0].End, At("2020-06-17 00:00"));
    EXPECT_NE(ReportText(empty, series).find("no sample from 2020-06-16 00:00 to 2020-06-17 00:00"),
              std::string::npos)
        << ReportText(empty, series);
}

namespace {

// A logger's 2026 up to 15 December made from a known true flow: a sample every 15 minutes, the
// flow the same within each hour (2 to 22 L/s), so that a sample left out of an hour changes no
// volume. Its files as the logger writes them, which a fault then changes.
class TrueYear {
  public:
    static constexpr Milliseconds Step = 15 * MillisecondsPerMinute;

    TrueYear() {
        const Milliseconds end = TimeOf(2026, 12, 15);
        for (Milliseconds time = TimeOf(2026, 1, 1); time < end; time += Step) {
            const int flow = FlowAt(time);
            Month(time).push_back(SampleLine(StampOf(time), std::to_string(flow) + ".000"));
        }
    }

    static int FlowAt(Milliseconds time) {
        return 2 + static_cast<int>((time - TimeOf(2026, 1, 1)) / MillisecondsPerHour * 7 % 21);
    }
    static std::string StampOf(Milliseconds time) { return LoggerStamp(IsoText(time)); }
    // m3 that flowed from `from` to `to`, on 15-minute bounds.
    static std::string VolumeOf(const char* from, const char* to) {
        Extended litres = 0;
        for (Milliseconds time = At(from); time < At(to); time += Step)
            litres += static_cast<Extended>(FlowAt(time)) * 900;
        return FormatVolume(litres / 1000);
    }

    // The lines of the file that holds `time` by the logger's rules: a month file, or the
    // running file for December.
    Lines& Month(Milliseconds time) { return files_[FileOf(CalendarTimeOf(time).Date.Month)]; }
    Lines& File(int month) { return files_[FileOf(month)]; }
    // The line index of `time` in its file.
    std::size_t LineOf(const char* time) {
        const Lines& lines = Month(At(time));
        const std::string stamp = StampOf(At(time));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(stamp) != std::string::npos) return i;
        }
        throw std::runtime_error(std::string("no line for ") + time);
    }
    // The lines of `month` from `first` on, `count` of them (all where none is given), stamped
    // from 1 January 2000 00:00 on, as a clock reset by a failed battery writes them.
    void ResetClock(int month, std::size_t first,
                    std::size_t count = std::numeric_limits<std::size_t>::max()) {
        Lines& lines = File(month);
        for (std::size_t k = 0; k < count && first + k < lines.size(); ++k) {
            const std::string stamp =
                StampOf(TimeOf(2000, 1, 1) + static_cast<Milliseconds>(k) * Step);
            lines[first + k].replace(9, stamp.size(), stamp);
        }
    }
    void Restamp(const char* time, const std::string& stamp) {
        std::string& line = Month(At(time))[LineOf(time)];
        line.replace(line.find(StampOf(At(time))), stamp.size(), stamp);
    }

    Series Write(const TempTree& tree) const {
        for (const auto& [path, lines] : files_) tree.File(path, FileText(lines));
        return LoadSeries(tree.Root(), 2026, 2026, 2026, 12);
    }

  private:
    static std::string FileOf(int month) {
        return month == 12 ? "Data2026/RYX26000.dat"
                           : "Data2026/RYX26" + std::string(month < 10 ? "0" : "") +
                                 std::to_string(month) + "m.dat";
    }
    std::map<std::string, Lines> files_;
};

}  // namespace

TEST(Report, TheCorrectedFigureIsWhatFlowed) {
    FixedSettings settings({2026, 12, 15});
    using Kind = Implausible::Kind;
    struct Case {
        const char* name;
        std::function<void(TrueYear&)> fault;
        const char* from;  // the period reported
        const char* to;
        std::vector<Kind> listed;  // the runs of samples not counted
        bool windowRight;          // whether the window's figure is right too
        // Where what flowed starts later, since the fault leaves the first samples missing.
        const char* flowedFrom = nullptr;
    };
    const auto erase = [](Lines& lines, std::size_t from, std::size_t count) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
                    lines.begin() + static_cast<std::ptrdiff_t>(from + count));
    };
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
             const std::size_t from = year.LineOf("2026-11-29 00:00");
             Lines& december = year.File(12);
             december.insert(december.begin(), november.begin() + static_cast<std::ptrdiff_t>(from),
                             november.end());
             erase(november, from, november.size() - from);
         },
         "2026-11-01 00:00",
         "2026-12-01 00:00",
         {},
         true},
        {"all of November in the running file",
         [](TrueYear& year) {
             Lines& december = year.File(12);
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
        const std::string flowed = TrueYear::VolumeOf(c.flowedFrom ? c.flowedFrom : c.from, c.to);
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume), flowed);
        EXPECT_EQ(FormatVolume(report.Total.Volume) == flowed, c.windowRight)
            << FormatVolume(report.Total.Volume);
        std::vector<Kind> listed;
        for (const Implausible& run : report.Implausibles) listed.push_back(run.What);
        EXPECT_EQ(listed, c.listed);
        // Each day holds what flowed that day.
        Extended days = 0;
        for (const Bucket& day : report.Buckets) {
            days += day.CorrectedVolume;
            if (!c.flowedFrom) {
                EXPECT_EQ(FormatVolume(day.CorrectedVolume),
                          TrueYear::VolumeOf(IsoText(day.Start).c_str(), IsoText(day.End).c_str()))
                    << IsoText(day.Start);
            }
        }
        EXPECT_EQ(FormatVolume(days), flowed);
        EXPECT_EQ(ReportCsv(report, '.').find(",nan"), std::string::npos);
    }
}

TEST(Report, AChangeOfLoggingStepIsNoGapAndEachGapIsItsOwn) {
    FixedSettings settings(Today);
    // One-minute samples to 10:00, then a sample every 15 minutes: no gap anywhere.
    std::vector<Point> points;
    for (Milliseconds time = At("2020-06-15 08:00"); time <= At("2020-06-15 10:00");
         time += MillisecondsPerMinute)
        points.push_back({IsoText(time), "1.0"});
    for (Milliseconds time = At("2020-06-15 10:15"); time <= At("2020-06-16 00:00");
         time += 15 * MillisecondsPerMinute)
        points.push_back({IsoText(time), "1.0"});
    TempTree tree;
    Series series = Load(tree, points);
    const Report changed =
        MakeReport(series, At("2020-06-15 08:00"), At("2020-06-16 00:00"), BucketSize::Hour);
    EXPECT_TRUE(changed.Gaps.empty());
    EXPECT_EQ(changed.Total.Covered, changed.Total.Measured);
    EXPECT_EQ(changed.Total.LongestGap, 0);

    // Two two-hour holes with one sample between are two gaps of two hours, not one of four.
    TempTree holes;
    series = Load(holes, {{"2020-06-15 08:00", "1.0"},
                          {"2020-06-15 08:10", "1.0"},
                          {"2020-06-15 08:20", "1.0"},
                          {"2020-06-15 10:20", "1.0"},
                          {"2020-06-15 12:20", "1.0"},
                          {"2020-06-15 12:30", "1.0"},
                          {"2020-06-15 12:40", "1.0"}});
    const Report twoGaps =
        MakeReport(series, At("2020-06-15 08:00"), At("2020-06-15 12:40"), BucketSize::Day);
    ASSERT_EQ(twoGaps.Gaps.size(), 2u);
    EXPECT_EQ(twoGaps.Total.LongestGap, 2 * MillisecondsPerHour);
    EXPECT_EQ(twoGaps.Buckets[0].LongestGap, 2 * MillisecondsPerHour);
}

TEST(ReportPoints, NamesTellTheFoldersApart) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"district/Indløb", "district/Nord", "district/Syd"}, {"Indløb", "Nord", "Syd"}},
        {{"Nord/", "./Syd"}, {"Nord", "Syd"}},
        {{"a/x/Nord", "b/y/Nord", "Syd"}, {"x/Nord", "y/Nord", "Syd"}},
        {{"a/site/Nord", "b/site/Nord"}, {"a/site/Nord", "b/site/Nord"}},
        {{"one"}, {"one"}},
    };
    for (const auto& [folders, names] : cases) EXPECT_EQ(PointNames(folders), names);
}

TEST(ReportPoints, ABalanceNamesEachPointOnce) {
    const std::vector<std::string> names = {"Indløb", "Nord", "Syd"};
    using Terms = std::vector<std::pair<std::size_t, int>>;
    const auto terms = [&names](const char* text) {
        Terms out;
        for (const BalanceTerm& term : ParseBalance(text, names))
            out.push_back({term.Point, term.Sign});
        return out;
    };
    EXPECT_EQ(terms("Indløb - Nord - Syd"), (Terms{{0, 1}, {1, -1}, {2, -1}}));
    EXPECT_EQ(terms("-Nord+Indløb"), (Terms{{1, -1}, {0, 1}}));
    EXPECT_EQ(terms(" Syd "), (Terms{{2, 1}}));
    const std::pair<const char*, const char*> errors[] = {
        {"Indløb - Vest", "no point is named \"Vest\""},
        {"Indløb - Nord - Nord", "the point \"Nord\" is named twice"},
        {"Indløb -", "a balance needs a point's name on each side"},
        {"Indløb - - Nord", "a balance needs a point's name on each side"},
        {"", "a balance needs a point's name on each side"},
    };
    for (const auto& [text, fault] : errors) {
        try {
            ParseBalance(text, names);
            ADD_FAILURE() << text;
        } catch (const BalanceError& error) {
            EXPECT_NE(error.Message.find(fault), std::string::npos) << error.Message;
            EXPECT_NE(error.Message.find("(the points: Indløb, Nord, Syd)"), std::string::npos);
        }
    }
}

TEST(ReportNightFlow, TheLeastHourOfTheNightByPointAndBalance) {
    FixedSettings settings(Today);
    // A: every 5 minutes, 3 L/s but 1 L/s from 02:00 to 03:00; on the 16th its samples from
    // 02:05 to 02:55 are missing (a gap that holds 1 L/s); on the 17th none from 00:00 to 06:25.
    std::vector<Point> a;
    for (Milliseconds time = At("2020-06-14 22:00"); time <= At("2020-06-17 23:55");
         time += 5 * MillisecondsPerMinute) {
        const Milliseconds minute = (time - DayStart(time)) / MillisecondsPerMinute;
        if (time > At("2020-06-16 02:00") && time < At("2020-06-16 03:00")) continue;
        if (time >= At("2020-06-17 00:00") && time < At("2020-06-17 06:30")) continue;
        a.push_back({IsoText(time), minute >= 120 && minute < 180 ? "1.0" : "3.0"});
    }
    // B: every 10 minutes from 2 minutes past, 0.5 L/s.
    std::vector<Point> b;
    for (Milliseconds time = At("2020-06-14 22:02"); time <= At("2020-06-17 23:52");
         time += 10 * MillisecondsPerMinute)
        b.push_back({IsoText(time), "0.5"});
    TempTree treeA, treeB;
    const Series seriesA = Load(treeA, a), seriesB = Load(treeB, b);
    const Milliseconds from = At("2020-06-15 00:00"), to = At("2020-06-18 00:00");
    const Report reportA = MakeReport(seriesA, from, to, BucketSize::Day);
    const Report reportB = MakeReport(seriesB, from, to, BucketSize::Day);
    const Night night;
    const NightTimeline timelineA(seriesA, reportA, night), timelineB(seriesB, reportB, night);

    using Kind = NightFlow::Kind;
    struct Expected {
        Kind what;
        const char* flow;
        const char* from;
    };
    const auto check = [](const std::vector<NightFlow>& flows, const std::vector<Expected>& want) {
        ASSERT_EQ(flows.size(), want.size());
        for (std::size_t d = 0; d < want.size(); ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(flows[d].What, want[d].what);
            if (want[d].what != Kind::Found) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.3Lf", flows[d].Flow);
            EXPECT_STREQ(text, want[d].flow);
            EXPECT_EQ(flows[d].From, At(want[d].from));
        }
    };
    // A alone: 1 L/s from 02:00; round the gap, 3 L/s from the first whole hour; no night.
    check(NightFlows({{&timelineA, 1}}, reportA.Buckets),
          {{Kind::Found, "1.000", "2020-06-15 02:00"},
           {Kind::Found, "3.000", "2020-06-16 00:00"},
           {Kind::NoSample, "", ""}});
    // A less B over the same hours: B's samples start hours too (01:52: A holds 3 L/s for 8
    // minutes and 1 L/s for 52, 1.267 less 0.5), but 02:00 is least.
    check(NightFlows({{&timelineA, 1}, {&timelineB, -1}}, reportA.Buckets),
          {{Kind::Found, "0.500", "2020-06-15 02:00"},
           {Kind::Found, "2.500", "2020-06-16 00:00"},
           {Kind::NoWholeHour, "", ""}});
    // A night that crosses midnight belongs to the day it ends in; an hour before the period's
    // first sample does not count. The earliest of equal hours is given.
    const NightTimeline lateB(seriesB, reportB, *ParseNight("23:00-01:30"));
    check(NightFlows({{&lateB, 1}}, reportB.Buckets), {{Kind::Found, "0.500", "2020-06-15 00:02"},
                                                       {Kind::Found, "0.500", "2020-06-15 23:02"},
                                                       {Kind::Found, "0.500", "2020-06-16 23:02"}});
    EXPECT_FALSE(ParseNight("01:00-01:00"));
    EXPECT_FALSE(ParseNight("1:00-04:00"));
    EXPECT_FALSE(ParseNight("25:00-04:00"));
}

TEST(Report, FilesThatLookLikeTheLoggersButAreNotReadAreNamed) {
    FixedSettings settings(Today);
    using Why = UnreadFile::Why;
    // Ten minutes at 1 L/s: 0.6 m3 as the window integrates it.
    const auto tenMinutes = [](const char* day) {
        return FileText({SampleLine(std::string(day) + " 00:00", "1.0"),
                         SampleLine(std::string(day) + " 00:10", "0.0")});
    };
    struct Case {
        const char* file;
        std::string text;
        std::optional<Why> why;  // none: the file is read, or is none of the logger's
        const char* readName = "";
    };
    const Case cases[] = {
        {"Data2025/RYX25000.dat", tenMinutes("01-12-25"), Why::PastRunningFile},
    // Copied from a stick: Windows reads it as RYX2603m.dat, Linux does not.
#ifdef _WIN32
        {"Data2026/RYX2603M.DAT", tenMinutes("01-03-26"), std::nullopt},
#else
        {"Data2026/RYX2603M.DAT", tenMinutes("01-03-26"), Why::OtherCase, "RYX2603m.dat"},
#endif
        {"Data2026/ryx2604m.dat", tenMinutes("01-04-26"),
#ifdef _WIN32
         std::nullopt},
#else
         Why::OtherCase, "RYX2604m.dat"},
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
        ASSERT_EQ(file != series.Unread.end(), c.why.has_value());
        if (!c.why) continue;
        EXPECT_EQ(file->Reason, *c.why);
        EXPECT_EQ(file->ReadName, c.readName);
        EXPECT_EQ(file->Samples, 2);
        EXPECT_EQ(IsoText(*file->Last - *file->First), IsoText(10 * MillisecondsPerMinute));
        EXPECT_EQ(FormatVolume(file->Volume), "0.6");
    }

    // December 2025 is in no figure of a report of it: the list names the file and its volume.
    const Report december =
        MakeReport(series, At("2025-12-01 00:00"), At("2026-01-01 00:00"), BucketSize::Month);
    const std::string text = ReportText(december, series);
    EXPECT_NE(text.find("not read: " + tree.Path("Data2025/RYX25000.dat") +
                        " (a running-month file of a past year, left unrenamed"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(": 2 samples stamped 2025-12-01 00:00 to 2025-12-01 00:10, 0.6 m3 as the "
                        "window integrates them; neither figure includes it"),
              std::string::npos)
        << text;
    // Files that hold none of the period are not listed with it.
    EXPECT_EQ(text.find("RYX2612m.dat"), std::string::npos) << text;
}

TEST(Report, NegativeFlowsAndFlowsFarBeyondTheRestAreListedInRuns) {
    FixedSettings settings(Today);
    // A day of samples every ten minutes at `flow` L/s, with `odd` written at the times given.
    const auto day = [](const char* flow, std::vector<std::pair<const char*, const char*>> odd) {
        std::vector<Point> points = EveryTenMinutes("2020-05-01 00:00", "2020-05-01 23:50");
        for (Point& point : points) {
            point.flow = flow;
            for (const auto& [time, value] : odd) {
                if (point.time == time) point.flow = value;
            }
        }
        return points;
    };
    using Kind = Finding::Kind;
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<Extended> errorCodes;
        std::vector<std::tuple<Kind, int, int, Extended>> runs;  // kind, line, samples, m3
    };
    const Case cases[] = {
        {"an error code in a 10 L/s day",
         day("10.0", {{"2020-05-01 12:00", "-9.999"}}),
         {},
         {{Kind::NegativeFlow, 73, 1, -9.999L * 600 / 1000}}},
        {"named as the logger's error code, listed by the corrected figure only",
         day("10.0", {{"2020-05-01 12:00", "-9.999"}}),
         {-9.999L},
         {}},
        {"a run of three",
         day("10.0", {{"2020-05-01 12:00", "-0.5"},
                      {"2020-05-01 12:10", "-1.0"},
                      {"2020-05-01 12:20", "-0.5"}}),
         {},
         {{Kind::NegativeFlow, 73, 3, -2.0L * 600 / 1000}}},
        {"999999 and 1E308",
         day("10.0", {{"2020-05-01 06:00", "999999"}, {"2020-05-01 18:00", "1E308"}}),
         {},
         {{Kind::FarFlow, 37, 1, 999999.0L * 600 / 1000}, {Kind::FarFlow, 109, 1, 1E308L * 0.6L}}},
        // A storm of 50 times the usual flow, and flows of a dry day up to the floor, are
        // flows.
        {"a storm", day("10.0", {{"2020-05-01 06:00", "500.0"}}), {}, {}},
        {"a dry day", day("0.0", {{"2020-05-01 06:00", "1000.0"}}), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const Report report = MakeReport(series, At("2020-05-01 00:00"), At("2020-05-02 00:00"),
                                         BucketSize::Day, {.ErrorCodes = c.errorCodes});
        std::vector<Finding> runs;
        for (const Finding& finding : QualityFindings(report, series)) {
            if (finding.What == Kind::NegativeFlow || finding.What == Kind::FarFlow)
                runs.push_back(finding);
        }
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& [kind, line, samples, m3] = c.runs[i];
            EXPECT_EQ(runs[i].What, kind);
            EXPECT_EQ(runs[i].Line, line);
            EXPECT_EQ(runs[i].More + 1, samples);
            // What the held flow puts into the window's figure over the ten minutes after each.
            ASSERT_TRUE(runs[i].Effect);
            EXPECT_LE(std::fabs(*runs[i].Effect - m3), std::fabs(m3) * 1E-15L);
        }
        EXPECT_EQ(report.Implausibles.size(), c.errorCodes.size());
    }
}

TEST(Report, ManyRunsOfNegativeFlowsAreSummedPastTheFirstOnes) {
    FixedSettings settings(Today);
    TempTree tree;
    // A meter that reads -0.001 L/s every other sample of a dry day: 72 runs of one sample.
    std::vector<Point> points = EveryTenMinutes("2020-05-01 00:00", "2020-05-01 23:50");
    for (std::size_t i = 0; i < points.size(); ++i) points[i].flow = i % 2 ? "-0.001" : "0.000";
    const Series series = Load(tree, points);
    const Report report =
        MakeReport(series, At("2020-05-01 00:00"), At("2020-05-02 00:00"), BucketSize::Day);
    std::vector<Finding> runs;
    for (const Finding& finding : QualityFindings(report, series)) {
        if (finding.What == Finding::Kind::NegativeFlow) runs.push_back(finding);
    }
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(MostFlowRunsListed) + 1);
    const Finding& rest = runs.back();
    EXPECT_EQ(rest.Runs, 72 - MostFlowRunsListed);
    EXPECT_EQ(rest.More + 1, 72 - MostFlowRunsListed);
    EXPECT_EQ(rest.From, At("2020-05-01 06:50"));
    EXPECT_EQ(rest.To, At("2020-05-01 23:50"));
    const std::string text = ReportText(report, series);
    EXPECT_NE(text.find("1 sample at " + series.Files[0] +
                        " line 2 stamped 2020-05-01 00:10: negative flow -0.001 L/s; both figures "
                        "count it, the window's figure holds 0.0 m3 for it (--error-code -0.001 "
                        "takes such a flow as missing)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("52 more runs of negative flows, 52 samples stamped 2020-05-01 06:50 to "
                        "2020-05-01 23:50: negative flow -0.001 L/s; both figures count them, the "
                        "window's figure holds 0.0 m3 for them\n"),
              std::string::npos)
        << text;
}

TEST(ReportOptions, ErrorCodesAreReadAsTheLoggerWritesFlows) {
    // Under a decimal comma too, the logger's flows have a point.
    FixedSettings settings(Today);
    FormatSettings().DecimalSeparator = ',';
    const ReportOptions options =
        ParseReportOptions({"--error-code", "-9.999", "--error-code", "999999"});
    EXPECT_EQ(options.ErrorCodes, (std::vector<Extended>{-9.999L, 999999.0L}));
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_THROW_MSG(
        ParseReportOptions({"--error-code", "-9,999"}), UsageError,
        "--error-code needs a flow as the logger writes it, such as -9.999, not \"-9,999\"");
    EXPECT_THROW_MSG(ParseReportOptions({"--error-code"}), UsageError,
                     "--error-code needs a value");
}

TEST(Report, TheHeadingNamesTheZoneAndWhatTheLoggersClockDidAtItsChanges) {
    using Kind = ClockChange::Kind;
    struct Case {
        std::vector<Kind> changes;
        ZoneInUse zone;
        const char* line;
    };
    const Case cases[] = {
        {{},
         {"UTC", false},
         "Time zone UTC (the system's): no change of summer or winter time "
         "in the period\n"},
        {{Kind::Followed, Kind::Followed},
         {"Europe/Copenhagen", true},
         "Time zone Europe/Copenhagen (--time-zone): the logger's clock follows its changes of "
         "summer and winter time\n"},
        {{Kind::NotFollowed, Kind::NotFollowed},
         {"Europe/Copenhagen", false},
         "Time zone Europe/Copenhagen (the system's): the logger's clock keeps one time across "
         "its changes\n"},
        {{Kind::Followed, Kind::CannotTell},
         {"Europe/Copenhagen", false},
         "Time zone Europe/Copenhagen (the system's): the logger's clock follows 1 of its 2 "
         "changes of summer and winter time in the period (see data quality)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Report report;
        report.From = At("2020-01-01 00:00");
        report.To = At("2021-01-01 00:00");
        for (const Kind kind : c.changes) report.ClockChanges.push_back({.What = kind});
        const std::string first =
            "Strivan report of data: 2020-01-01 00:00 to 2021-01-01 00:00, by month\n";
        EXPECT_EQ(ReportHeading("data", report, BucketSize::Month, c.zone), first + c.line);
        EXPECT_EQ(ReportHeading("data", report, BucketSize::Month), first);
    }
}

#ifndef _WIN32
TEST(ReportZone, TheSystemsZoneIsNamedAndOneThatTheSystemDoesNotKnowIsRefused) {
    TempTree tree;
    // As /etc/localtime links to the system's zone.
    tree.Link("localtime", "/usr/share/zoneinfo/Europe/Copenhagen");
    struct Case {
        std::string tz;
        const char* name;  // none: refused
    };
    const Case cases[] = {
        {"Europe/Copenhagen", "Europe/Copenhagen"},
        {":Europe/Oslo", "Europe/Oslo"},
        {":" + tree.Path("localtime"), "Europe/Copenhagen"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"<+03>-3", "<+03>-3"},
        {"UTC0", "UTC"},
        {"", "UTC"},
        // The C library would run in UTC for these without a word.
        {"Europe/Copenhagn", nullptr},
        {":Europe/Copenhagn", nullptr},
        {"garbage", nullptr},
        {":" + tree.Path("none"), nullptr},
    };
    {
        const Variable tz("TZ", std::nullopt);
        for (const Case& c : cases) {
            SCOPED_TRACE("TZ=" + c.tz);
            tz.Set(c.tz);
            EXPECT_EQ(static_cast<bool>(SystemTimeZone()), c.name != nullptr);
            if (c.name) {
                EXPECT_EQ(TimeZoneName(), c.name);
            }
        }
        // A zone named on the command line is named as given.
        EXPECT_EQ(TimeZoneName("Europe/Oslo"), "Europe/Oslo");
    }
    tzset();
}

TEST(ReportProgram, ATimeZoneThatTheSystemDoesNotKnowStopsTheReport) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    const auto run = [&tree](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"strivan-report", tree.Root()});
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
        const std::string out = testing::internal::GetCapturedStdout();
        return std::pair(status, testing::internal::GetCapturedStderr() + out);
    };
    {
        const Variable tz("TZ", "Europe/Copenhagn");
        const auto [status, said] = run({"--year", "2025"});
        EXPECT_EQ(status, UsageStatus);
        EXPECT_EQ(said.rfind("strivan-report: the environment variable TZ names no time zone that "
                             "the system knows: \"Europe/Copenhagn\"",
                             0),
                  0u)
            << said;
        tz.Set("Europe/Copenhagen");
        const auto [known, text] = run({"--year", "2025"});
        EXPECT_EQ(known, 0) << text;
        EXPECT_NE(text.find("\nTime zone Europe/Copenhagen (the system's): no change of summer or "
                            "winter time in the period\n"),
                  std::string::npos)
            << text;
    }
    tzset();
}
#endif

TEST(Report, APeriodOfOneSampleOrNoneTellsNoUsualStep) {
    FixedSettings settings(Today);
    TempTree tree;
    const Series series = Load(tree, {{"2020-05-01 10:00", "1.0"}});
    struct Case {
        const char* from;
        const char* to;
        Milliseconds gapLimit;
        const char* heading;
    };
    const Case cases[] = {
        {"2020-05-01 00:00", "2020-05-02 00:00", 0,
         "Data quality (too few samples to tell a usual step):"},
        {"2020-05-02 00:00", "2020-05-03 00:00", 0,
         "Data quality (too few samples to tell a usual step):"},
        {"2020-05-01 00:00", "2020-05-02 00:00", 15 * MillisecondsPerMinute,
         "Data quality (too few samples to tell a usual step, gaps longer than 15 min):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const Report report =
            MakeReport(series, At(c.from), At(c.to), BucketSize::Day, {.GapLimit = c.gapLimit});
        const std::string text = ReportText(report, series);
        EXPECT_NE(text.find(c.heading), std::string::npos) << text;
        EXPECT_EQ(text.find("0 min"), std::string::npos) << text;
    }
}

TEST(Report, APeriodAcrossYearsIsTheWindowsRuleOverThePeriod) {
    FixedSettings settings(Today);
    struct Case {
        const char* from;
        const char* to;
        bool acrossYears;
    };
    const Case cases[] = {
        {"2025-01-01 00:00", "2026-01-01 00:00", false},  // a year, as --year gives it
        {"2025-03-01 00:00", "2025-12-31 23:59", false},
        {"2025-12-31 00:00", "2026-01-01 00:01", true},
        {"2024-06-01 00:00", "2026-01-01 00:00", true},
    };
    TempTree tree;
    const Series series = Load(tree, {{"2024-12-31 23:00", "1.0"},
                                      {"2025-12-31 23:00", "1.0"},
                                      {"2026-01-01 01:00", "1.0"},
                                      {"2026-01-01 02:00", "0.0"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        EXPECT_EQ(SpansYears(At(c.from), At(c.to)), c.acrossYears);
        const Report report = MakeReport(series, At(c.from), At(c.to), BucketSize::Month,
                                         {.GapLimit = 2 * MillisecondsPerHour});
        const std::string text = ReportText(report, series);
        EXPECT_EQ(text.find("\nThe window's rule over the period: ") != std::string::npos,
                  c.acrossYears)
            << text;
        EXPECT_EQ(text.find("\nThe window's figure for the period: ") != std::string::npos,
                  !c.acrossYears)
            << text;
        // The list calls it so too.
        EXPECT_NE(
            text.find(c.acrossYears ? "the window's rule over the period counts nothing for it"
                                    : "the window's figure counts nothing for it"),
            std::string::npos)
            << text;
        if (c.acrossYears) {
            EXPECT_EQ(text.find("the window's figure"), std::string::npos) << text;
        }
    }
}

TEST(ReportProgram, SeveralPointsSideBySideWithTheirBalanceAndNightFlow) {
    FixedSettings settings(Today);
    // Two days of June 2025 at two points read side by side: the inflow every 5 minutes at
    // 2 L/s but 1 L/s from 02:00 to 03:00; the outflow every 10 minutes from 2 past at 0.5 L/s.
    // Both points' folders are named "site" under folders that tell them apart.
    TempTree tree;
    Lines inflow, outflow;
    for (Milliseconds time = At("2025-06-14 23:00"); time <= At("2025-06-17 01:00");
         time += 5 * MillisecondsPerMinute) {
        const Milliseconds minute = (time - DayStart(time)) / MillisecondsPerMinute;
        inflow.push_back(
            SampleLine(TrueYear::StampOf(time), minute >= 120 && minute < 180 ? "1.000" : "2.000"));
    }
    for (Milliseconds time = At("2025-06-14 23:02"); time <= At("2025-06-17 01:02");
         time += 10 * MillisecondsPerMinute)
        outflow.push_back(SampleLine(TrueYear::StampOf(time), "0.500"));
    tree.File("In/site/Data2025/RYX2506m.dat", FileText(inflow));
    tree.File("Out/site/Data2025/RYX2506m.dat", FileText(outflow));
    std::vector<std::string> arguments = {"strivan-report",
                                          tree.Path("In/site"),
                                          tree.Path("Out/site"),
                                          "--from",
                                          "2025-06-15",
                                          "--to",
                                          "2025-06-16",
                                          "--by",
                                          "day",
                                          "--balance",
                                          "In/site - Out/site",
                                          "--csv",
                                          "-"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
    const std::string csv = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << csv;
    // The CSV in the user's form: "," and "." here, or ";" and "," under a decimal comma.
    const bool decimalComma = csv.rfind("row;", 0) == 0;
    const auto inUsersForm = [decimalComma](std::string row) {
        for (char& c : row) {
            if (decimalComma && (c == ',' || c == '.')) c = c == ',' ? ';' : ',';
        }
        return row;
    };
    // A day in: 23 hours at 2 L/s and one at 1 L/s, 169.2 m3. Out, the window's selection starts
    // at 00:02: 0.5 L/s over 23 h 58 min, 43.1 m3; used, 126.1 m3 (169.2 - 43.14). The night's
    // least hour in starts at 02:00 (1 L/s), out at 00:02 (the earliest of equal hours); of the
    // balance at 02:00, 1 less the 0.5 held from 01:52.
    for (const char* row :
         {"bucket,2025-06-15 00:00,2025-06-16 00:00,288,169.2,169.2,100.0,0,0.0,169.2,In/site,"
          "1.000,2025-06-15 02:00\r\n",
          "bucket,2025-06-15 00:00,2025-06-16 00:00,144,43.1,43.1,99.9,2,0.0,43.1,Out/site,"
          "0.500,2025-06-15 00:02\r\n",
          "bucket,2025-06-15 00:00,2025-06-16 00:00,432,126.1,126.1,99.9,2,0.0,126.1,"
          "In/site - Out/site,0.500,2025-06-15 02:00\r\n",
          "total,2025-06-15 00:00,2025-06-17 00:00,865,252.3,252.3,99.7,8,0.0,252.3,"
          "In/site - Out/site,,\r\n"})
        EXPECT_NE(csv.find(inUsersForm(row)), std::string::npos) << row << "\n" << csv;

    // A name that is no point's is a usage error that lists the points.
    arguments[10] = "In/site - West";
    argv.clear();
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {}), UsageStatus);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "no point is named \"West\" (the points: In/site, Out/site)"),
              std::string::npos);
}

namespace {

// The code points of a UTF-8 text, each as its bytes: columns of the text table are counted in
// characters, so that a name with Danish letters keeps the table's alignment.
std::vector<std::string> CharactersOf(const std::string& text) {
    std::vector<std::string> characters;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !characters.empty())
            characters.back() += c;
        else
            characters.emplace_back(1, c);
    }
    return characters;
}

// The cells of a row of a text table whose columns are right-aligned under `heads` in the table's
// first line: each cell ends where its head ends and starts where the column before it ends (the
// first where its head starts), counted in characters.
std::vector<std::string> CellsUnder(const std::string& headLine,
                                    const std::vector<std::string>& heads, const std::string& row) {
    const std::vector<std::string> rowChars = CharactersOf(row);
    std::vector<std::string> cells;
    std::size_t searchFrom = 0;       // in bytes of the head line
    std::optional<std::size_t> from;  // in characters
    for (const std::string& head : heads) {
        const std::size_t at = headLine.find(head, searchFrom);
        if (at == std::string::npos) return {};
        searchFrom = at + head.size();
        if (!from) from = CharactersOf(headLine.substr(0, at)).size();
        const std::size_t end = CharactersOf(headLine.substr(0, searchFrom)).size();
        std::string cell;
        for (std::size_t k = *from; k < end && k < rowChars.size(); ++k) cell += rowChars[k];
        const auto first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first));
        from = end;
    }
    return cells;
}

}  // namespace

TEST(ReportProgram, PointsOfDifferentStepsWithGapsAMissingYearAndDanishNamesByHand) {
    FixedSettings settings(Today);
    // Three points over 30 December 2024 to 1 January 2025, by day, each flow held until the next
    // sample as the window integrates it:
    //  a/Nord  every 5 minutes from :00, 2 L/s but 1 L/s from 03:00 to 04:00 each night; on the
    //          31st its samples from 03:05 to 03:55 are missing (a gap inside the night that
    //          holds 1 L/s, so its volume is what flowed).
    //  b/Nord  every 10 minutes from :02, 0.5 L/s; its folder has Data2024 only, so it has no
    //          sample after 31 December 23:52.
    //  Søndre  every 15 minutes from :07, 0.2 L/s; none from 31 December 23:52 to 1 January
    //          06:07, so its night of the 1st is wholly missing.
    // The two Nord folders are told apart by their parents.
    TempTree tree;
    const auto write = [&tree](const std::string& folder, const char* first, const char* last,
                               int minutes, const std::function<const char*(Milliseconds)>& flow) {
        std::map<std::string, Lines> files;
        for (Milliseconds time = At(first); time <= At(last);
             time += minutes * MillisecondsPerMinute) {
            const char* const value = flow(time);
            if (!value) continue;  // no sample
            const std::string iso = IsoText(time);
            files[folder + "/Data" + iso.substr(0, 4) + "/RYX" + iso.substr(2, 2) +
                  iso.substr(5, 2) + "m.dat"]
                .push_back(SampleLine(LoggerStamp(iso), value));
        }
        for (const auto& [path, lines] : files) tree.File(path, FileText(lines));
    };
    const auto minuteOfDay = [](Milliseconds time) {
        return (time - DayStart(time)) / MillisecondsPerMinute;
    };
    write("a/Nord", "2024-12-29 22:00", "2025-01-02 01:00", 5, [&](Milliseconds time) {
        if (time > At("2024-12-31 03:00") && time < At("2024-12-31 04:00"))
            return static_cast<const char*>(nullptr);
        return minuteOfDay(time) >= 180 && minuteOfDay(time) < 240 ? "1.000" : "2.000";
    });
    write("b/Nord", "2024-12-29 22:02", "2024-12-31 23:52", 10,
          [](Milliseconds) { return "0.500"; });
    write("S\xC3\xB8ndre", "2024-12-29 22:07", "2025-01-02 00:52", 15, [](Milliseconds time) {
        return time > At("2024-12-31 23:52") && time < At("2025-01-01 06:07") ? nullptr : "0.200";
    });
    const std::string balance = "a/Nord - b/Nord - S\xC3\xB8ndre";
    std::vector<std::string> arguments = {"strivan-report",
                                          tree.Path("a/Nord"),
                                          tree.Path("b/Nord"),
                                          tree.Path("S\xC3\xB8ndre"),
                                          "--from",
                                          "2024-12-30",
                                          "--to",
                                          "2025-01-01",
                                          "--by",
                                          "day",
                                          "--balance",
                                          balance,
                                          "--csv",
                                          tree.Path("report.csv")};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
    const std::string text = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << text;
    const std::string csv = ContentOf(tree.Path("report.csv"));

    // Each point's day in litres, rounded to m3 with one decimal, and its night's least hour:
    //  a/Nord  a day: 23 h at 2 L/s and 1 h at 1 L/s = 169200 L. The night's least hour is
    //          03:00 at 1 L/s; on the 31st an hour that meets the gap (03:00 to 04:00) does not
    //          count, the least left is 2 L/s, the earliest at 00:00. The last day holds the
    //          sample of 2 January 00:00, the period's end: 288, 277 and 289 samples.
    //  b/Nord  30th: from its first sample 00:02, 0.5 * (86400 - 120) = 43140 L; 31st: up to its
    //          last, 23:52, 0.5 * (86400 - 480) = 42960 L; 1st: none. Its least hour starts at
    //          its first sample of the night, 00:02.
    //  Søndre  30th: from 00:07, 0.2 * (86400 - 420) = 17196 L; 31st: 0.2 * 86400 = 17280 L
    //          (the gap holds 0.2 L/s from 23:52 on); 1st: up to 23:52, 0.2 * (86400 - 480) =
    //          17184 L. Its least hour starts at 00:07; on the 1st no sample lies in the night.
    //  balance a/Nord - b/Nord - Søndre: 30th 169200 - 43140 - 17196 = 108864 L; 31st 169200 -
    //          42960 - 17280 = 108960 L; 1st 169200 - 0 - 17184 = 152016 L. Its hour counts where
    //          it counts for every point: 30th from 03:00, 1 - 0.5 - 0.2 = 0.3 L/s; 31st from
    //          00:00 (outside a/Nord's gap), 2 - 0.7 = 1.3 L/s; 1st none (b/Nord has no sample
    //          and Søndre's gap spans the night). Uncertain by what the points hold across their
    //          gaps: 31st a/Nord's hour at 1 L/s and Søndre's 8 minutes at 0.2 L/s, 3600 + 96 =
    //          3696 L; 1st Søndre's 6 h 7 min at 0.2 L/s, 4404 L.
    struct Row {
        const char* point;
        const char* start;  // "total" for the total row
        const char* samples;
        const char* volume;
        const char* night;  // "flow from" as the text shows it, "-" for none
        const char* uncertain = "";
    };
    const std::string a = "a/Nord", b = "b/Nord", s = "S\xC3\xB8ndre";
    const Row rows[] = {
        {"a/Nord", "2024-12-30", "288", "169.2", "1.000 03:00"},
        {"a/Nord", "2024-12-31", "277", "169.2", "2.000 00:00"},
        {"a/Nord", "2025-01-01", "289", "169.2", "1.000 03:00"},
        {"a/Nord", "total", "854", "507.6", ""},
        {"b/Nord", "2024-12-30", "144", "43.1", "0.500 00:02"},
        {"b/Nord", "2024-12-31", "144", "43.0", "0.500 00:02"},
        {"b/Nord", "2025-01-01", "0", "0.0", "-"},
        {"b/Nord", "total", "288", "86.1", ""},
        {"S\xC3\xB8ndre", "2024-12-30", "96", "17.2", "0.200 00:07"},
        {"S\xC3\xB8ndre", "2024-12-31", "96", "17.3", "0.200 00:07"},
        {"S\xC3\xB8ndre", "2025-01-01", "72", "17.2", "-"},
        {"S\xC3\xB8ndre", "total", "264", "51.7", ""},
        {balance.c_str(), "2024-12-30", "528", "108.9", "0.300 03:00"},
        {balance.c_str(), "2024-12-31", "517", "109.0", "1.300 00:00", "3.7"},
        {balance.c_str(), "2025-01-01", "361", "152.0", "-", "4.4"},
        {balance.c_str(), "total", "1406", "369.8", "", "8.1"},
    };

    // The CSV, in the user's form ("," or ";" between fields): the rows of each point and of the
    // balance, their names in UTF-8.
    ASSERT_FALSE(csv.empty());
    const char comma = csv.rfind("row;", 0) == 0 ? ';' : ',';
    const char decimal = comma == ';' ? ',' : '.';
    const auto inUsersForm = [decimal](std::string number) {
        std::replace(number.begin(), number.end(), '.', decimal);
        return number;
    };
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> csvRows;
    for (std::size_t at = csv.find("\r\n") + 2, end;
         (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::vector<std::string> fields(1);
        for (const char c : csv.substr(at, end - at)) {
            if (c == comma)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        ASSERT_EQ(fields.size(), 13u) << csv.substr(at, end - at);
        const std::string start = fields[0] == "total" ? "total" : fields[1].substr(0, 10);
        csvRows[{fields[10], start}] = fields;
    }
    EXPECT_EQ(csvRows.size(), std::size(rows)) << csv;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.point) + " " + row.start);
        const auto found = csvRows.find({row.point, row.start});
        ASSERT_NE(found, csvRows.end()) << csv;
        const std::vector<std::string>& fields = found->second;
        EXPECT_EQ(fields[3], row.samples);
        EXPECT_EQ(fields[4], inUsersForm(row.volume));
        const std::string night = row.night;
        const bool hasNight = night.size() > 1;
        EXPECT_EQ(fields[11], hasNight ? inUsersForm(night.substr(0, 5)) : "");
        EXPECT_EQ(fields[12], hasNight ? std::string(row.start) + " " + night.substr(6) : "");
    }

    // The text: the summary table, its columns under their heads in characters, then each
    // point's report under its name.
    const std::vector<std::string> heads = {
        a + " m3",        b + " m3",        s + " m3",        balance + " m3",       "uncertain m3",
        a + " night L/s", b + " night L/s", s + " night L/s", balance + " night L/s"};
    const std::string headLine = text.substr(0, text.find('\n'));
    std::map<std::string, std::vector<std::string>> textRows;  // by start
    for (std::size_t at = headLine.size() + 1, end;
         (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        EXPECT_EQ(CharactersOf(line).size(), CharactersOf(headLine).size()) << line;
        textRows[line.rfind("total", 0) == 0 ? "total" : line.substr(0, 10)] =
            CellsUnder(headLine, heads, line);
    }
    EXPECT_EQ(textRows.size(), 4u) << text;
    const std::map<std::string, std::size_t> column = {{a, 0}, {b, 1}, {s, 2}, {balance, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.point) + " " + row.start);
        const std::vector<std::string>& cells = textRows[row.start];
        ASSERT_EQ(cells.size(), heads.size()) << text;
        const std::size_t c = column.at(row.point);
        EXPECT_EQ(cells[c], row.volume);
        EXPECT_EQ(cells[c + 5], row.night);
        if (c == 3) {
            EXPECT_EQ(cells[4], row.uncertain);
        }
    }
    for (const std::string& name : {a, b, s}) {
        EXPECT_NE(
            text.find("\n== " + name + " ==\nStrivan report of " + tree.Path(name == s ? s : name) +
                      ": 2024-12-30 00:00 to "
                      "2025-01-02 00:00, by day\n"),
            std::string::npos)
            << name << "\n"
            << text;
    }
}

TEST(ReportProgram, OnePointsTextByDayShowsEachNightsFlowAndItsHour) {
    FixedSettings settings(Today);
    // One point every 10 minutes from 1 to 3 March 2025: 2 L/s, but 1 L/s from 02:40 to 03:40 on
    // the 1st and 0.5 L/s from 23:00 on the 1st to 00:00 on the 2nd; none from 2 March 00:10 to
    // 06:00, a gap that spans the night of the 2nd.
    TempTree tree;
    Lines lines;
    for (Milliseconds time = At("2025-02-28 23:00"); time <= At("2025-03-04 00:00");
         time += 10 * MillisecondsPerMinute) {
        if (time > At("2025-03-02 00:00") && time < At("2025-03-02 06:00")) continue;
        const bool low = time >= At("2025-03-01 02:40") && time < At("2025-03-01 03:40");
        const bool late = time >= At("2025-03-01 23:00") && time < At("2025-03-02 00:00");
        lines.push_back(SampleLine(LoggerStamp(IsoText(time)), low    ? "1.000"
                                                               : late ? "0.500"
                                                                      : "2.000"));
    }
    tree.File("Data2025/RYX2503m.dat", FileText({lines.begin() + 6, lines.end()}));
    tree.File("Data2025/RYX2502m.dat", FileText({lines.begin(), lines.begin() + 6}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> nights;  // per day as the column shows it; none: no column
        const char* without = "";         // the list of nights without a night flow
    };
    const Case cases[] = {
        // 00:00 to 06:00: the least hour from 02:40 at 1 L/s; on the 2nd every hour meets the
        // gap; on the 3rd 2 L/s from the night's first sample.
        {{"--by", "day"},
         {"1.000 02:40", "-", "2.000 00:00"},
         "\nNights without a night flow (\"-\"):\n  2025-03-02: every hour of the night meets a "
         "gap "
         "or lies outside the samples\n"},
        // 23:00 to 01:00, the night ending on each day: on the 1st from 00:00, as an hour before
        // the period's first sample does not count, 2 L/s; on the 2nd the hour from 23:00 on the
        // 1st at 0.5 L/s, which ends as the gap starts; on the 3rd from 23:00 on the 2nd, 2 L/s.
        {{"--by", "day", "--night", "23:00-01:00"}, {"2.000 00:00", "0.500 23:00", "2.000 23:00"}},
        {{"--by", "month"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> arguments = {"strivan-report", tree.Root(), "--from",
                                              "2025-03-01",     "--to",      "2025-03-03"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
        const std::string text = testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, 0) << text;
        // The table under the heading: its head, a row per bucket, the total.
        std::vector<std::string> table;
        for (std::size_t at = text.find("\n\n") + 2, end;
             (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1)
            table.push_back(text.substr(at, end - at));
        ASSERT_GE(table.size(), 2u) << text;
        // The list of nights without a night flow ends the text, where there is one.
        const std::string without = c.without;
        if (without.empty()) {
            EXPECT_EQ(text.find("Nights without a night flow"), std::string::npos) << text;
        } else {
            EXPECT_GE(text.size(), without.size());
            EXPECT_EQ(text.rfind(without), text.size() - without.size()) << text;
        }
        const std::vector<std::string> heads = {"samples", "volume m3", "held m3", "covered",
                                                "night L/s"};
        if (c.nights.empty()) {
            EXPECT_EQ(table[0].find("night L/s"), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(table.size(), c.nights.size() + 2) << text;
        for (std::size_t k = 0; k + 1 < table.size(); ++k) {
            SCOPED_TRACE(table[k + 1]);
            const std::vector<std::string> cells = CellsUnder(table[0], heads, table[k + 1]);
            ASSERT_EQ(cells.size(), heads.size()) << table[0];
            EXPECT_EQ(cells[4], k < c.nights.size() ? c.nights[k] : "");  // none in the total
        }
    }
}

TEST(ReportPoints, TheCsvNamesEachPointInUtf8) {
    // A folder's name is UTF-8 on Linux and in the system's code page (Windows-1252 on a Danish
    // PC) on Windows; the CSV is UTF-8 either way.
    FixedSettings settings(Today);
    TempTree tree;
    const Series series = Load(tree, {{"2025-03-01 00:00", "1.0"}, {"2025-03-01 01:00", "1.0"}});
    const Report report =
        MakeReport(series, At("2025-03-01 00:00"), At("2025-03-01 01:00"), BucketSize::Hour);
    const std::pair<const char*, const char*> cases[] = {
        {"S\xC3\xB8ndre", "S\xC3\xB8ndre"},
        {"S\xF8ndre", "S\xC3\xB8ndre"},
        {"Indl\xF8"
         "b - S\xF8ndre",
         "Indl\xC3\xB8"
         "b - S\xC3\xB8ndre"},
        {"Nord", "Nord"},
    };
    for (const auto& [name, utf8] : cases) {
        const std::string csv = ReportCsv({{&report, name, nullptr}}, '.');
        EXPECT_NE(csv.find(",3.6,3.6,100.0,0,0.0,3.6," + std::string(utf8) + ",,\r\n"),
                  std::string::npos)
            << csv;
    }
}
