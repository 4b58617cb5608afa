// Buckets and coverage: intervals split at bucket ends, gaps, coverage in real time, periods that
// reach past now or across years, rows counted before they are made, several sizes in one walk,
// and the total against the window's figure.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "calc_volume.h"
#include "demo_data.h"
#include "errors.h"
#include "findings.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

// A sample's flow is held until the next sample, and each bucket gets the part of that interval
// which lies inside it. In the first case 2.0 L/s runs from 10:30 to 11:30: 1800 seconds on each
// side of 11:00, 3600 litres or 3.6 cubic metres in each hour. The second sample has flow 0.0 and
// only ends the interval.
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
    // Volumes are listed for every bucket of the period, also the empty ones. In the last case 0.5
    // L/s from 09:00 to 12:00 gives 1.8 in three hours, with 0.0 in the hours before and after.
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
        // A new tree for each case, because several cases have samples on the same day and would
        // otherwise be loaded together.
        TempTree tree;
        const Report report = MakeReport(Load(tree, c.points), At(c.from), At(c.to), c.size);
        EXPECT_EQ(VolumesOf(report), c.volumes);
        EXPECT_EQ(FormatVolume(report.Total.Volume), c.total);
        // Splitting an interval must not count its samples again: there are two, however many
        // buckets the interval crosses.
        EXPECT_EQ(report.Total.Samples, 2);
    }
}

// The volume and the coverage part ways at a gap: the flow before it is still held and counted
// across it, but its time is not covered. Gaps are listed whole, while each bucket sees only the
// part inside its own ends.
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
    // The step comes from the samples, most of which are ten minutes apart; the limit that follows
    // from it here is three steps. The intervals of 40 and 60 minutes exceed it.
    EXPECT_EQ(report.Step, 10 * MillisecondsPerMinute);
    EXPECT_EQ(report.GapLimit, 30 * MillisecondsPerMinute);
    ASSERT_EQ(report.Gaps.size(), 2u);
    EXPECT_EQ(report.Gaps[0].Start, At("2020-05-01 10:10"));
    EXPECT_EQ(report.Gaps[0].End, At("2020-05-01 10:50"));
    // 40 minutes at 1 L/s is 2400 litres, so a gap's volume is the flow held across it.
    EXPECT_EQ(FormatVolume(report.Gaps[0].Volume), "2.4");
    EXPECT_EQ(report.Gaps[1].Start, At("2020-05-01 11:30"));
    EXPECT_EQ(FormatVolume(report.Gaps[1].Volume), "3.6");
    // The held flow still counts: one hour of 1 L/s in every bucket.
    EXPECT_EQ(VolumesOf(report), (std::vector<std::string>{"3.6", "3.6", "3.6"}));
    ASSERT_EQ(report.Buckets.size(), 3u);
    // 10:00 to 10:10 and 10:50 to 11:00 are covered, the 40 minutes between them are not.
    EXPECT_EQ(report.Buckets[0].Covered, 20 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[0].LongestGap, 40 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[1].Covered, 30 * MillisecondsPerMinute);
    // The gap from 11:30 to 12:30 is cut at 12:00, which leaves 30 minutes in this hour and 30 in
    // the next. Whether it is a gap is decided by its whole hour: the 30 minutes alone would not
    // exceed the limit.
    EXPECT_EQ(report.Buckets[1].LongestGap, 30 * MillisecondsPerMinute);
    EXPECT_EQ(report.Buckets[2].Covered, 30 * MillisecondsPerMinute);
    // The samples are those of 12:30, 12:40, 12:50 and 13:00. The period's end is otherwise
    // exclusive, so without this rule the last sample would belong to no row.
    EXPECT_EQ(report.Buckets[2].Samples, 4);  // the sample at the period's end counts in the last
    // A limit of its own: the 40-minute hole is no gap any more.
    EXPECT_EQ(MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 13:00"), BucketSize::Hour,
                         {.GapLimit = 45 * MillisecondsPerMinute})
                  .Gaps.size(),
              1u);
}

// The window's calculation is the reference: WindowFigure and the report read the same files, and
// the two results must agree as the window prints them. A change to how the report integrates has
// to keep this equality, also for samples that go back in time.
TEST(Report, TheTotalIsWhatTheWindowShowsForThePeriod) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; all they
        // need is the tree to write into.
        void (*build)(const TempTree&);
    };
    const Case cases[] = {
        {"demo data of a year",
         [](const TempTree& t) {
             // Samples five minutes apart through 2025 give the walk a whole year with many bucket
             // ends to cross.
             DemoDataOptions options;
             options.OutputFolder = t.Root();
             options.FirstYear = options.LastYear = 2025;
             options.Today = {2026, 12, 15};
             options.StepSeconds = 300;
             WriteDemoData(options);
         }},
        {"a tree with gaps, a clock jump and uneven flows",
         [](const TempTree& t) {
             // The sample of 3 March 11:00 stands after that of 12:00, so one interval runs
             // backwards. The files leave days without samples, and the interval from 31 March
             // 23:59 to 1 April 00:00 joins the two months.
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
        // The bucket size decides only where the intervals are cut, so the total has to be the
        // same text for all three.
        for (BucketSize size : {BucketSize::Hour, BucketSize::Day, BucketSize::Month}) {
            const Report report =
                MakeReport(series, At("2025-01-01 00:00"), At("2026-01-01 00:00"), size);
            EXPECT_EQ(VolumeText(report.Total.Volume), window);
            // The rows must add up to the total as well. The sum is compared as formatted text,
            // since adding many split parts may round differently in the last bits.
            Extended buckets = 0;
            for (const Bucket& bucket : report.Buckets) buckets += bucket.Volume;
            EXPECT_EQ(VolumeText(buckets), window);
        }
    }
}

// A report must not give a figure where the window would raise an error, so the same exception
// types and messages are expected from MakeReport.
TEST(Report, FailsWhereTheWindowFails) {
    FixedSettings settings(Today);
    // Loading stands outside the check and must succeed: 9E4931 can still be read as an 80-bit
    // extended, whose range ends near 1.19E4932. Held for the 600 seconds to the next sample it
    // would be 5.4E4934 litres.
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

// The total is not put together from the rows' largest values: a gap longer than a bucket is cut
// in every row, and only the total can show its full length.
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
    // The gap runs from 1 May 00:20 to 29 May 00:10, which is 28 days less 10 minutes. A day row
    // can show at most 24 hours of it.
    EXPECT_EQ(month.Total.LongestGap, 28 * MillisecondsPerDay - 10 * MillisecondsPerMinute);
    EXPECT_EQ(month.Total.Samples, 5);
    // A period after the last sample: the window's selection reaches the last sample, which
    // lies outside the period and counts in no row.
    const Report june =
        MakeReport(series, At("2020-06-01 00:00"), At("2020-06-02 00:00"), BucketSize::Day);
    // A sample that is selected but lies before the period must not be counted, nor may its flow
    // add to the volume.
    EXPECT_EQ(june.Total.Samples, 0);
    EXPECT_EQ(FormatVolume(june.Total.Volume), "0.0");
}

// BucketCount works from the period and the size alone, so a caller can learn the number of rows
// before any memory is taken for them. The number must equal what MakeReport then makes.
TEST(Report, RowsAreCountedBeforeTheyAreMade) {
    struct Case {
        const char* from;
        const char* to;
        BucketSize size;
        std::int64_t rows;
    };
    // A bucket that the period only touches counts whole: 10:30 to 12:00 has the hours from 10:00
    // and 11:00, and 15 January to 10 March has three months. An end exactly on a bucket's edge
    // opens no further one, so January up to 1 February is one month. The last case is 3,652,058
    // days of 24 hours.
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
        // Cases above the limit are only counted; making their rows would take tens of millions of
        // buckets.
        if (c.rows > MostBuckets) continue;
        Series one;
        one.Files = {"one file"};
        // One sample at the period's start is enough for a report, and the series is built by hand
        // so that no files are needed. The rows without samples must still be there.
        one.Samples = {{DateTimeOf(At(c.from)), At(c.from), 1, 0, 1}};
        EXPECT_EQ(MakeReport(one, At(c.from), At(c.to), c.size).Buckets.size(),
                  static_cast<std::size_t>(c.rows));
    }
}

// One walk over the samples fills the rows of several sizes. State shared between the sizes, such
// as a gap still open or the last clock change, could leak from one into another, so every report
// is compared with the one made alone.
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
    // The reports come back in the order of this list, and together[r] is compared with a report
    // of sizes[r].
    const std::vector<BucketSize> sizes{BucketSize::Month, BucketSize::Day, BucketSize::Hour};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        // The period begins three hours before the first sample and ends two days after it, while
        // the samples last about ten hours. Both edges therefore have time without data, and Now
        // at the period's end cuts nothing off.
        const Milliseconds from = series.Samples.front().Time - 3 * MillisecondsPerHour;
        const Milliseconds to = series.Samples.front().Time + 2 * MillisecondsPerDay;
        const ReportTerms terms{.Zone = CentralEuropean2020, .Rule = c.rule, .Now = to};
        const std::vector<Report> together = MakeReports(series, from, to, sizes, terms);
        // This has to stop the test when it fails, because the loop below indexes both lists by
        // the same r.
        ASSERT_EQ(together.size(), sizes.size());
        for (std::size_t r = 0; r < sizes.size(); ++r) {
            SCOPED_TRACE(BucketSizeName(sizes[r]));
            const Report alone = MakeReport(series, from, to, sizes[r], terms);
            // The text covers what a reader sees, but rounded; the fields below are compared for
            // exact equality, without a tolerance. Both ways must therefore do the same arithmetic
            // in the same order.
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

// Rows are named by civil time but measured in real time. A day across the spring change has 23
// hours to cover and one across the autumn change 25. A logger that wrote all the time must come
// out fully covered, whichever way its clock runs.
TEST(Report, CoverageAndGapsAreMeasuredInRealTime) {
    FixedSettings settings(Today);
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* day;  // the civil day reported, and its hour from 02:00
        const char* hour;
        int realHours;    // of the day
        int hourMinutes;  // of its hour from 02:00
        RowTime hourTime;
    };
    // The samples run over the civil day in UTC: 28 March 23:00 is midnight in winter time, and 29
    // March 22:00 the next midnight in summer time, 23 hours later.
    const Case cases[] = {
        // The spring day has 23 real hours, its hour from 02:00 none; the autumn day 25, its
        // hour from 02:00 two: whether the logger's clock follows the zone or not.
        {"spring, follows", LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 22:00"),
         "2020-03-29 00:00", "2020-03-29 02:00", 23, 0, RowTime::Skipped},
        {"autumn, follows", LoggedAt(FollowsTheZone, "2020-10-24 22:00", "2020-10-25 23:00"),
         "2020-10-25 00:00", "2020-10-25 02:00", 25, 120, RowTime::Measured},
        {"spring, standard time",
         LoggedAt(KeepsStandardTime, "2020-03-28 23:00", "2020-03-29 22:00"), "2020-03-29 00:00",
         "2020-03-29 02:00", 23, 0, RowTime::Skipped},
        {"autumn, standard time",
         LoggedAt(KeepsStandardTime, "2020-10-24 22:00", "2020-10-25 23:00"), "2020-10-25 00:00",
         "2020-10-25 02:00", 25, 120, RowTime::Measured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const Series series = Load(tree, c.points);
        const ReportTerms terms{.Zone = CentralEuropean2020};
        // This adds 24 hours on the civil scale, which gives the next midnight also on days of 23
        // or 25 real hours.
        const Milliseconds dayEnd = At(c.day) + MillisecondsPerDay;
        const Report byDay = MakeReport(series, At(c.day), dayEnd, BucketSize::Day, terms);
        EXPECT_EQ(byDay.Total.Measured, c.realHours * MillisecondsPerHour);
        // Equal to the measured time, not to 24 hours: an hour that the zone skips is not missing
        // data, and an hour that comes twice has to be covered twice.
        EXPECT_EQ(byDay.Total.Covered, byDay.Total.Measured);
        EXPECT_EQ(byDay.Total.LongestGap, 0);
        EXPECT_TRUE(byDay.Gaps.empty());

        const Report byHour = MakeReport(series, At(c.day), dayEnd, BucketSize::Hour, terms);
        const Bucket& hour = BucketAt(byHour, c.hour);
        // In spring this row stays in the report with nothing to measure; in autumn it holds both
        // passes of the hour, 120 minutes.
        EXPECT_EQ(hour.Measured, c.hourMinutes * MillisecondsPerMinute);
        EXPECT_EQ(hour.Covered, hour.Measured);
        EXPECT_EQ(hour.LongestGap, 0);
        EXPECT_EQ(RowTimeOf(byHour, hour), c.hourTime);
        // The hours must add up to the same real time as the single day row.
        EXPECT_EQ(byHour.Total.Measured, byDay.Total.Measured);
        EXPECT_TRUE(byHour.Gaps.empty());
        // The remark belongs to the skipped hour alone and must not appear in the autumn reports.
        EXPECT_EQ(ReportText(byHour, series).find("no such hour") != std::string::npos,
                  c.hourTime == RowTime::Skipped);
    }
}

// Time after now is neither measured nor missing. The period is a day of 24 hours, but with now at
// 12:00 only 12 hours are measured, and a logger that stopped earlier lacks coverage only from its
// last sample up to now.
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
         "no sample since 2020-06-15 08:00, up to now (4 h): the operator's figure counts nothing "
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
        // With a zone, now is given in UTC and reported on the logger's clock, so that it can be
        // set beside the sample times: 10:00 becomes 12:00.
        EXPECT_EQ(*report.Now, At(c.nowShown));
        // The same in all cases, also for the silent logger: its four hours from 08:00 to 12:00
        // count as measured but not as covered.
        EXPECT_EQ(report.Total.Measured, 12 * MillisecondsPerHour);
        EXPECT_EQ(report.Total.Covered, c.covered);
        // The figures integrate between samples, as ever.
        EXPECT_EQ(FormatVolume(report.Total.Volume),
                  FormatVolume(3.6 * static_cast<Extended>(c.covered) / MillisecondsPerHour));
        // Only the kinds are compared. The silent logger has one gap, which no later sample
        // closes; the others must have none, although the period goes on after their last sample.
        std::vector<Gap::Kind> gaps;
        for (const Gap& gap : report.Gaps) gaps.push_back(gap.Where);
        EXPECT_EQ(gaps, c.gaps);
        // The hour that ends at now is measured, also when the logger was silent in it; the hour
        // that begins at now has not happened yet.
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
    // The samples end where the period does, at 08:00, four hours before now. The report's Now
    // stays unset, and no gap up to now may be made of the time outside the period.
    const Series series = Load(tree, EveryTenMinutes("2020-06-15 00:00", "2020-06-15 08:00"));
    const Report past = MakeReport(series, At("2020-06-15 00:00"), At("2020-06-15 08:00"),
                                   BucketSize::Day, {.Now = At("2020-06-15 12:00")});
    EXPECT_FALSE(past.Now);
    EXPECT_EQ(past.Total.Measured, 8 * MillisecondsPerHour);
}

// Whether an interval is a gap cannot rest on one step for the whole series, and neighbouring gaps
// must not be merged when a sample lies between them.
TEST(Report, AChangeOfLoggingStepIsNoGapAndEachGapIsItsOwn) {
    FixedSettings settings(Today);
    // One-minute samples to 10:00, then a sample every 15 minutes: no gap anywhere.
    std::vector<Point> points;
    // This gives 121 samples a minute apart, against 56 at 15 minutes below. A limit of a few
    // times the most common step would make a gap of every later interval.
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
    // With the new step accepted, the slower part counts as covered in full, right from the first
    // interval of 15 minutes.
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
    // The single sample at 10:20 ends the first gap and starts the second. Both lie in the same
    // day row, whose longest gap is the larger of the two and not their sum.
    ASSERT_EQ(twoGaps.Gaps.size(), 2u);
    EXPECT_EQ(twoGaps.Total.LongestGap, 2 * MillisecondsPerHour);
    EXPECT_EQ(twoGaps.Buckets[0].LongestGap, 2 * MillisecondsPerHour);
}

// The window calculates one year at a time, so its figure has a counterpart only for a period
// within one year. For a longer period the report names the rule instead of the figure, in the
// closing line and in the data-quality list alike.
TEST(Report, APeriodAcrossYearsIsTheWindowsRuleOverThePeriod) {
    FixedSettings settings(Today);
    struct Case {
        const char* from;
        const char* to;
        bool acrossYears;
    };
    // The end is exclusive: 1 January 00:00 still belongs to the year before, while one minute
    // later the period reaches into the new year.
    const Case cases[] = {
        {"2025-01-01 00:00", "2026-01-01 00:00", false},  // a year, as --year gives it
        {"2025-03-01 00:00", "2025-12-31 23:59", false},
        {"2025-12-31 00:00", "2026-01-01 00:01", true},
        {"2024-06-01 00:00", "2026-01-01 00:00", true},
    };
    TempTree tree;
    // Two samples a year apart leave a gap far beyond the two-hour limit in every period of the
    // table, so the data-quality list always has an entry whose wording can be checked.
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
        // Exactly one of the two closing lines must appear; the same flag is expected here and its
        // opposite in the next check.
        EXPECT_EQ(text.find("\nThe operator's rule over the period: ") != std::string::npos,
                  c.acrossYears)
            << text;
        EXPECT_EQ(text.find("\nThe operator's figure for the period: ") != std::string::npos,
                  !c.acrossYears)
            << text;
        // The list calls it so too.
        EXPECT_NE(
            text.find(c.acrossYears ? "the operator's rule over the period counts nothing for it"
                                    : "the operator's figure counts nothing for it"),
            std::string::npos)
            << text;
        if (c.acrossYears) {
            // The search is for the lower-case words anywhere in the text, so one entry that still
            // spoke of a figure would fail a period across years.
            EXPECT_EQ(text.find("the operator's figure"), std::string::npos) << text;
        }
    }
}
