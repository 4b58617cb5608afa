// The logger's clock and the time zone: summer and winter time at their real instants, the
// logger's clock told by its data, a zone without summer time, and the system's zone named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "calc_volume.h"
#include "findings.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "temp_tree.h"
#include "test_support.h"
#include "time_zone.h"
#include "volume_text.h"

using namespace strivan;

namespace {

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

int FollowsOnlyInSpring(Milliseconds utc) { return utc >= At("2020-03-29 01:00") ? 2 : 1; }

}  // namespace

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

TEST(Report, TheLoggersClockIsToldByItsData) {
    FixedSettings settings(Today);
    using Kind = Finding::Kind;
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* from;  // the period by the zone's calendar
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
        // 00:00 to 06:00 of the spring day: 5 real hours. A clock that follows stamps them 00:00
        // to 06:00, which the window counts as 6 hours; one on standard time stamps them 00:00
        // to 05:00. A clock on UTC is read as one on standard time: its data cannot tell them
        // apart.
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
         "18.0",
         "18.0",
         {},
         {Kind::ClockKept}},
        {"spring, UTC",
         LoggedAt(KeepsUtc, "2020-03-29 00:00", "2020-03-29 06:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "18.0",
         "18.0",
         {},
         {Kind::ClockKept}},
        // From 00:50 straight to 04:00: 130 real minutes if it followed, 190 if not. Not told,
        // nothing is corrected: the clock is read as keeping its time, whose stamps of the period
        // end at 05:00.
        {"spring, a gap over the change",
         LoggedAt(FollowsTheZone, "2020-03-28 23:00", "2020-03-29 04:00", "2020-03-29 00:00",
                  "2020-03-29 02:00"),
         "2020-03-29 00:00",
         "2020-03-29 06:00",
         data,
         "18.0",
         "18.0",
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
        // A gap over the change is measured by no sample, and the days around it hold no
        // profile to go by: the corrected figure leaves it out.
        Extended leftOut = 0;
        for (const Estimate& estimate : report.Estimates) {
            EXPECT_EQ(estimate.How, Estimate::Method::None);
            leftOut += estimate.Held;
        }
        EXPECT_EQ(FormatVolume(report.Total.CorrectedVolume),
                  FormatVolume(report.Total.RealVolume - leftOut));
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
#endif
