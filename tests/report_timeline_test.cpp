// Points whose loggers keep different clocks, on one real timeline: their rows, nights and
// balance cut by the zone's calendar, worked by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "district.h"
#include "night_flow.h"
#include "report.h"
#include "report_fixtures.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

namespace {

// Samples every ten minutes over the real stretches `spans` (UTC), stamped by the logger's
// clock, with the flow that `flowAt` gives at each real instant.
std::vector<Point> Logged(LoggerClockAt clock,
                          const std::vector<std::pair<const char*, const char*>>& spans,
                          const char* (*flowAt)(Milliseconds utc)) {
    std::vector<Point> points;
    for (const auto& [from, to] : spans) {
        for (Milliseconds utc = At(from); utc <= At(to); utc += 10 * MillisecondsPerMinute)
            points.push_back({IsoText(utc + clock(utc) * MillisecondsPerHour), flowAt(utc)});
    }
    return points;
}

bool Within(Milliseconds utc, const char* from, const char* to) {
    return utc >= At(from) && utc < At(to);
}

// 20 L/s pass through A and then B from 00:10 to 00:50 of 2 July (summer time).
bool Transfer(Milliseconds utc) { return Within(utc, "2020-07-01 22:10", "2020-07-01 22:50"); }

// A dip of A's flow by 0.5 L/s for one real hour of each night: 03:00 to 04:00 of an ordinary
// night; on the spring night from 01:30 across the skipped hour; on the autumn night in the
// second pass of the repeated hour, from 02:30.
bool Dip(Milliseconds utc) {
    return Within(utc, "2020-01-15 02:00", "2020-01-15 03:00") ||
           Within(utc, "2020-03-29 00:30", "2020-03-29 01:30") ||
           Within(utc, "2020-07-02 01:00", "2020-07-02 02:00") ||
           Within(utc, "2020-10-25 01:30", "2020-10-25 02:30");
}

// A: 3 L/s; B and C: 1 L/s. The balance A - B - C is 1 L/s but for the dips.
const char* FlowOfA(Milliseconds utc) { return Transfer(utc) ? "23.0" : Dip(utc) ? "2.5" : "3.0"; }
const char* FlowOfB(Milliseconds utc) { return Transfer(utc) ? "21.0" : "1.0"; }
const char* FlowOfC(Milliseconds) { return "1.0"; }

// Real stretches around the days reported: a winter day, the spring day, a July day, the
// autumn day.
const std::vector<std::pair<const char*, const char*>> Days = {
    {"2020-01-14 20:00", "2020-01-16 02:00"},
    {"2020-03-28 20:00", "2020-03-30 02:00"},
    {"2020-07-01 20:00", "2020-07-03 02:00"},
    {"2020-10-24 20:00", "2020-10-26 02:00"},
};

std::string Figure(Extended volume) { return FormatVolume(volume); }

}  // namespace

TEST(ReportTimeline, PointsOfDifferentClocksMeetOnTheZonesCalendar) {
    FixedSettings settings(Today);
    TempTree treeA, treeB, treeC;
    const Series a = Load(treeA, Logged(FollowsTheZone, Days, FlowOfA));
    const Series b = Load(treeB, Logged(KeepsStandardTime, Days, FlowOfB));
    const Series c = Load(treeC, Logged(KeepsUtc, Days, FlowOfC));
    const ReportTerms zone{.Zone = CentralEuropean2020};
    ReportTerms utc = zone;
    utc.Clock = StatedClock::Utc;
    const Night night;

    struct Case {
        const char* day;  // civil
        int realHours;
        const char* a;  // m3 of each point and of the balance, worked by hand
        const char* b;
        const char* balance;
        const char* nightFrom;  // the balance's least real hour: civil start, and in UTC
        const char* nightFromUtc;
    };
    const Case cases[] = {
        {"2020-01-15 00:00", 24, "257.4", "86.4", "84.6", "2020-01-15 03:00", "2020-01-15 02:00"},
        {"2020-03-29 00:00", 23, "246.6", "82.8", "81.0", "2020-03-29 01:30", "2020-03-29 00:30"},
        {"2020-07-02 00:00", 24, "305.4", "134.4", "84.6", "2020-07-02 03:00", "2020-07-02 01:00"},
        {"2020-10-25 00:00", 25, "268.2", "90.0", "88.2", "2020-10-25 02:30", "2020-10-25 01:30"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.day);
        const Milliseconds from = At(k.day), to = from + MillisecondsPerDay;
        std::vector<PointReport> points(3);
        points[0].Rows = MakeReport(a, from, to, BucketSize::Day, zone);
        points[1].Rows = MakeReport(b, from, to, BucketSize::Day, zone);
        points[2].Rows = MakeReport(c, from, to, BucketSize::Day, utc);
        points[0].NightSamples.emplace(a, points[0].Rows, night);
        points[1].NightSamples.emplace(b, points[1].Rows, night);
        points[2].NightSamples.emplace(c, points[2].Rows, night);
        const std::vector<BalanceTerm> terms{{0, 1}, {1, -1}, {2, -1}};
        const BalanceReport balance = BalanceOf(points, terms, "A - B - C");

        for (const PointReport& point : points) {
            EXPECT_EQ(point.Rows.Total.Measured, k.realHours * MillisecondsPerHour);
            EXPECT_EQ(point.Rows.Total.Covered, point.Rows.Total.Measured);
        }
        EXPECT_EQ(Figure(points[0].Rows.Total.CorrectedVolume), k.a);
        EXPECT_EQ(Figure(points[1].Rows.Total.CorrectedVolume), k.b);
        EXPECT_EQ(Figure(points[2].Rows.Total.CorrectedVolume),
                  Figure(Extended{3.6L} * k.realHours));
        EXPECT_EQ(Figure(balance.Rows.Total.CorrectedVolume), k.balance);
        EXPECT_EQ(Figure(balance.Rows.Total.RealVolume), k.balance);
        // A clock that keeps its time has no change to count: the window's figure, for the
        // stamps of the day on that clock, is the real one.
        EXPECT_EQ(Figure(points[1].Rows.Total.Volume), k.b);

        const std::vector<NightFlow> nights =
            BalanceNightFlows(points, terms, balance.Rows.Buckets);
        ASSERT_EQ(nights.size(), 1u);
        ASSERT_EQ(nights[0].What, NightFlow::Kind::Found);
        char flow[32];
        std::snprintf(flow, sizeof flow, "%.3Lf", nights[0].Flow);
        EXPECT_STREQ(flow, "0.500");
        EXPECT_EQ(nights[0].From, At(k.nightFrom));
        EXPECT_EQ(nights[0].RealFrom, At(k.nightFromUtc));
    }
}

TEST(ReportTimeline, TheHoursOfTheChangeDaysAreRealHours) {
    FixedSettings settings(Today);
    TempTree tree;
    const Series b = Load(tree, Logged(KeepsStandardTime, Days, FlowOfB));
    const ReportTerms zone{.Zone = CentralEuropean2020};
    // The spring day by hour: 02:00 has no real time, every other hour one; the autumn day's
    // 02:00 has two.
    const Report spring =
        MakeReport(b, At("2020-03-29 00:00"), At("2020-03-30 00:00"), BucketSize::Hour, zone);
    const Report autumn =
        MakeReport(b, At("2020-10-25 00:00"), At("2020-10-26 00:00"), BucketSize::Hour, zone);
    for (const Bucket& hour : spring.Buckets) {
        const bool skipped = hour.Start == At("2020-03-29 02:00");
        EXPECT_EQ(hour.Measured, skipped ? 0 : MillisecondsPerHour) << IsoText(hour.Start);
        EXPECT_EQ(Figure(hour.RealVolume), skipped ? "0.0" : "3.6") << IsoText(hour.Start);
        if (skipped) {
            EXPECT_EQ(hour.Samples, 0);
        }
    }
    EXPECT_EQ(spring.Total.Samples, 23 * 6 + 1);  // and the one at the day's end
    const Bucket& repeated = BucketAt(autumn, "2020-10-25 02:00");
    EXPECT_EQ(repeated.Measured, 2 * MillisecondsPerHour);
    EXPECT_EQ(Figure(repeated.RealVolume), "7.2");
    EXPECT_EQ(repeated.Samples, 12);
}

TEST(ReportTimeline, AClockIsReadFromTheChangesNearestInItsData) {
    FixedSettings settings(Today);
    // A logger on standard time whose data hold July and October only: October shows that its
    // clock did not go back, so its July is read at UTC+01:00 too, and the transfer at 00:10 of
    // 2 July (23:10 on its clock) falls on 2 July.
    TempTree tree;
    const Series b = Load(tree, Logged(KeepsStandardTime, {Days[2], Days[3]}, FlowOfB));
    const ReportTerms zone{.Zone = CentralEuropean2020};
    const Report july =
        MakeReport(b, At("2020-07-01 00:00"), At("2020-07-03 00:00"), BucketSize::Day, zone);
    ASSERT_EQ(july.Buckets.size(), 2u);
    EXPECT_EQ(Figure(july.Buckets[1].CorrectedVolume), "134.4");
    // The window's figure of the day is that of its stamps on the logger's clock: 1 July 23:00
    // to 2 July 23:00.
    EXPECT_EQ(LoggerStampsOf(july).From, At("2020-06-30 23:00"));
    EXPECT_EQ(LoggerStampsOf(july).To, At("2020-07-02 23:00"));
    EXPECT_EQ(Figure(july.Buckets[1].Volume), "134.4");
    // Stated to keep UTC, the same stamps stand an hour later.
    ReportTerms utc = zone;
    utc.Clock = StatedClock::Utc;
    const Report stated =
        MakeReport(b, At("2020-07-01 00:00"), At("2020-07-03 00:00"), BucketSize::Day, utc);
    EXPECT_EQ(LoggerStampsOf(stated).From, At("2020-06-30 22:00"));
    EXPECT_FALSE(july.ClockUntold);
    EXPECT_FALSE(stated.ClockUntold);
    // With July alone, nothing tells: it is read as following the zone, and said so.
    TempTree julyOnly;
    const Series alone = Load(julyOnly, Logged(KeepsStandardTime, {Days[2]}, FlowOfB));
    const Report untold =
        MakeReport(alone, At("2020-07-02 00:00"), At("2020-07-03 00:00"), BucketSize::Day, zone);
    EXPECT_TRUE(untold.ClockUntold);
    EXPECT_FALSE(untold.LoggerStamps);
    // A zone without summer time tells every clock.
    const Report utcZone =
        MakeReport(alone, At("2020-07-02 00:00"), At("2020-07-03 00:00"), BucketSize::Day,
                   {.Zone = [](Milliseconds) { return std::vector<int>{0}; }});
    EXPECT_FALSE(utcZone.ClockUntold);
}
