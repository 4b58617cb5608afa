// The data-quality list and the total's paragraphs: stretches without samples named, negative
// flows and flows far beyond the rest in runs, and periods too short to tell a usual step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "findings.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

// One day with a gap in the middle and a stretch without samples at each end is reported by day
// and by hour, and the day after it as a period with no samples. Held flow may appear in the
// middle gap only.
TEST(Report, EveryStretchWithoutSamplesIsNamedAndHeldFlowShownApart) {
    FixedSettings settings(Today);
    TempTree tree;
    // Samples from 06:00 to 10:00 and from 13:00 to 18:00 at 1 L/s: the window holds 10:00's
    // flow across the three hours between, and counts nothing before 06:00 or after 18:00.
    std::vector<Point> points = EveryTenMinutes("2020-06-15 06:00", "2020-06-15 10:00");
    // The loop keeps the temporary vector alive until it ends, so the references into it stay
    // valid while its points are copied.
    for (Point& point : EveryTenMinutes("2020-06-15 13:00", "2020-06-15 18:00"))
        points.push_back(point);
    const Series series = Load(tree, points);
    const Milliseconds from = At("2020-06-15 00:00"), to = At("2020-06-16 00:00");

    const Report byDay = MakeReport(series, from, to, BucketSize::Day);
    // This guards the indexing below, and fixes that the two ends are listed along with the gap
    // between samples, in order of time.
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
    // The flow counts from 06:00 to 18:00, gap included: 12 hours at 3.6 m3 an hour make 43.2. The
    // three hours of the gap are 10.8 of that.
    EXPECT_EQ(FormatVolume(byDay.Total.Volume), "43.2");
    EXPECT_EQ(FormatVolume(byDay.Total.HeldVolume), "10.8");
    EXPECT_EQ(FormatVolume(byDay.Buckets[0].HeldVolume), "10.8");
    const std::string text = ReportText(byDay, series);
    for (const char* line :
         {"no sample from 2020-06-15 00:00 to 2020-06-15 06:00 (6 h): the operator's figure counts "
          "nothing for it",
          "gap 2020-06-15 10:00 to 2020-06-15 13:00 (3 h): the held flow puts 10.8 m3 into it",
          "no sample from 2020-06-15 18:00 to 2020-06-16 00:00, the period's end (6 h)",
          "Of it, flow held across gaps (no sample measured it): 10.8 m3"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The days around the gap hold none of its hours: the corrected figure leaves it out.
    EXPECT_NE(ReportCsv(byDay, '.')
                  .find("total,2020-06-15 00:00,2020-06-16 00:00,56,43.200,43.200,"
                        "37.5,360,10.800,32.400,,,,0.000,180\r\n"),
              std::string::npos)
        << ReportCsv(byDay, '.');

    // By hour, the held flow lies in the hours of the gap; the stretches at the ends hold none.
    const Report byHour = MakeReport(series, from, to, BucketSize::Hour);
    // The gap fills the hours of 10:00, 11:00 and 12:00 at 3.6 m3 each, which add up to the day's
    // 10.8. The hour of 13:00 opens with a sample and holds none.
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
    // One entry that spans the whole period, not one for each end: otherwise the same day without
    // samples would be listed twice.
    ASSERT_EQ(empty.Gaps.size(), 1u);
    EXPECT_EQ(empty.Gaps[0].Start, At("2020-06-16 00:00"));
    EXPECT_EQ(empty.Gaps[0].End, At("2020-06-17 00:00"));
    EXPECT_NE(ReportText(empty, series).find("no sample from 2020-06-16 00:00 to 2020-06-17 00:00"),
              std::string::npos)
        << ReportText(empty, series);
}

// Each case writes one day with a few odd flows and compares the runs found with those expected,
// by kind, first line, number of samples and effect. The last cases hold high flows that must not
// be listed as far flows.
TEST(Report, NegativeFlowsAndFlowsFarBeyondTheRestAreListedInRuns) {
    FixedSettings settings(Today);
    // A day of samples every ten minutes at `flow` L/s, with `odd` written at the times given.
    const auto day = [](const char* flow, std::vector<std::pair<const char*, const char*>> odd) {
        std::vector<Point> points = EveryTenMinutes("2020-05-01 00:00", "2020-05-01 23:50");
        for (Point& point : points) {
            point.flow = flow;
            for (const auto& [time, value] : odd) {
                // Set after the usual flow, which would otherwise overwrite it. A time that
                // matches no sample, such as 12:05, changes nothing and raises no error.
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
    // Each sample's flow is held for 600 seconds, and 1000 L make 1 m3: the run of three gives
    // (-0.5 - 1.0 - 0.5) * 600 / 1000 = -1.2 m3. A single far flow is expected as a Spike, two in
    // a row as one FarFlow run.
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
         {{Kind::Spike, 37, 1, 999999.0L * 600 / 1000}, {Kind::Spike, 109, 1, 1E308L * 0.6L}}},
        {"a run of two far flows",
         day("10.0", {{"2020-05-01 06:00", "999999"}, {"2020-05-01 06:10", "999999"}}),
         {},
         {{Kind::FarFlow, 37, 2, 999999.0L * 1200 / 1000}}},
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
            // Spikes are gathered only where the case expects runs. The cases that expect none
            // therefore check for negative and far flows alone, and a spike listed there does not
            // fail them.
            if (finding.What == Kind::NegativeFlow || finding.What == Kind::FarFlow ||
                (finding.What == Kind::Spike && !c.runs.empty()))
                runs.push_back(finding);
        }
        // Both lists are indexed together below, so their sizes have to agree first.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& [kind, line, samples, m3] = c.runs[i];
            EXPECT_EQ(runs[i].What, kind);
            EXPECT_EQ(runs[i].Line, line);
            // More counts the samples after the run's first one, so a run of a single sample has
            // 0.
            EXPECT_EQ(runs[i].More + 1, samples);
            // What the held flow puts into the window's figure over the ten minutes after each.
            ASSERT_TRUE(runs[i].Effect);
            // The tolerance is relative because the effects range from about 1 m3 to 6E307 m3,
            // where no fixed one would do. It leaves room for rounding when a run is summed in
            // another order than in the expected value.
            EXPECT_LE(std::fabs(*runs[i].Effect - m3), std::fabs(m3) * 1E-15L);
        }
        // A flow named as an error code moves from the findings to the implausible samples. Each
        // code given occurs in one sample of its day, so the two counts match, and both are 0
        // where no code is given.
        EXPECT_EQ(report.Implausibles.size(), c.errorCodes.size());
    }
}

// More runs than the list takes are written, to check that the first ones are listed singly and
// the others folded into one last entry with its own count, span and text.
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
    // One more than the limit, for the entry that sums up the rest. Stopping here on a wrong size
    // also keeps back() from being called on an empty list.
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(MostFlowRunsListed) + 1);
    const Finding& rest = runs.back();
    EXPECT_EQ(rest.Runs, 72 - MostFlowRunsListed);
    EXPECT_EQ(rest.More + 1, 72 - MostFlowRunsListed);
    // Run n has index 2n - 1. With 20 runs listed singly, the rest begins with run 21, index 41,
    // which is 410 minutes after midnight. This time and the 52 in the text below are written out,
    // so they have to change along with MostFlowRunsListed.
    EXPECT_EQ(rest.From, At("2020-05-01 06:50"));
    EXPECT_EQ(rest.To, At("2020-05-01 23:50"));
    const std::string text = ReportText(report, series);
    EXPECT_NE(text.find("1 sample at " + series.Files[0] +
                        " line 2 stamped 2020-05-01 00:10: negative flow -0.001 L/s; both figures "
                        "count it, the operator's figure holds 0.0 m3 for it (--error-code -0.001 "
                        "takes such a flow as missing)"),
              std::string::npos)
        << text;
    // The 52 samples hold 52 * -0.001 * 600 / 1000 = -0.0312 m3, which rounds to zero and must be
    // printed as 0.0, without a minus sign.
    EXPECT_NE(text.find("52 more runs of negative flows, 52 samples stamped 2020-05-01 06:50 to "
                        "2020-05-01 23:50: negative flow -0.001 L/s; both figures count them, the "
                        "operator's figure holds 0.0 m3 for them\n"),
              std::string::npos)
        << text;
}

// A step takes two samples. The single one at 10:00 lies inside the first and third periods and
// before the second, and in each case the heading must say that no usual step can be told.
TEST(Report, APeriodOfOneSampleOrNoneTellsNoUsualStep) {
    FixedSettings settings(Today);
    TempTree tree;
    const Series series = Load(tree, {{"2020-05-01 10:00", "1.0"}});
    struct Case {
        const char* from;
        const char* to;
        // With 0 the heading names no limit; with 15 minutes it must name it, even though the
        // usual step is unknown.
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
        // A step that could not be told must not be printed as 0 min. The search also matches any
        // number ending in 0, so a limit of 10 or 30 minutes would fail here, while 15 does not.
        EXPECT_EQ(text.find("0 min"), std::string::npos) << text;
    }
}
