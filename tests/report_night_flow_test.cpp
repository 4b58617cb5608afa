// The night flow: the least hour of the night, by point and by balance, and the night's hours as
// an option gives them.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "night_flow.h"
#include "report.h"
#include "report_fixtures.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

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
