// Leak alarms from night flows: simulated Gaussian nights with a weekly pattern, leak-free and
// with leaks of known size from a known night, and a hand-made series of a hydrant's night, a
// leak, nights without a night flow and a repair.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "leak_alarm.h"

using namespace strivan;

namespace {

using Nights = std::vector<std::optional<Extended>>;

constexpr Extended Base = 1.0L;     // L/s
constexpr Extended Spread = 0.02L;  // L/s, the nights' Gaussian spread

// `count` nights around Base, each weekend half a spread higher; from `leakFrom` on, `leak`
// more.
Nights Simulated(std::mt19937& random, int count, int leakFrom = -1, Extended leak = 0) {
    std::normal_distribution<double> spread(0.0, static_cast<double>(Spread));
    Nights nights;
    for (int n = 0; n < count; ++n) {
        const bool weekend = n % 7 >= 5;
        nights.push_back(Base + (weekend ? Spread / 2 : 0) + spread(random) +
                         (leakFrom >= 0 && n >= leakFrom ? leak : 0));
    }
    return nights;
}

}  // namespace

TEST(LeakAlarm, AtMostOneFalseAlarmInAHundredPointYears) {
    std::mt19937 random(20261218);
    std::size_t alarms = 0;
    for (int pointYear = 0; pointYear < 100; ++pointYear)
        alarms += WatchForLeaks(Simulated(random, 182 + 365)).Alarms.size();
    EXPECT_LE(alarms, 1u);
}

TEST(LeakAlarm, ALeakIsFoundDatedToItsFirstNightAndSized) {
    struct Case {
        Extended spreads;  // the leak's size
        int byNight;       // found by this night of it (1: its first)
    };
    for (const Case c : {Case{10, 2}, Case{5, 4}}) {
        SCOPED_TRACE(static_cast<double>(c.spreads));
        std::mt19937 random(36);
        const int leakFrom = 250, trials = 200;
        int found = 0;
        for (int trial = 0; trial < trials; ++trial) {
            const LeakWatch watch =
                WatchForLeaks(Simulated(random, 300, leakFrom, c.spreads * Spread));
            if (watch.Alarms.size() != 1) continue;
            const LeakAlarm& alarm = watch.Alarms.front();
            if (alarm.FirstNight != leakFrom || alarm.RaisedNight > leakFrom + c.byNight - 1)
                continue;
            ++found;
            EXPECT_FALSE(alarm.EndNight);
            // Sized within one and a half spreads: the baseline is the median of two weeks.
            EXPECT_NEAR(static_cast<double>(alarm.Rise), static_cast<double>(c.spreads * Spread),
                        1.5 * static_cast<double>(Spread));
        }
        // At least 19 times in 20.
        EXPECT_GE(found * 20, trials * 19) << found << " of " << trials;
    }
}

TEST(LeakAlarm, OneNightIsNoAlarmARepairEndsOneAndMissingNightsNeitherRaiseNorEnd) {
    Nights nights;
    for (int n = 0; n < 120; ++n)  // a small steady wobble around 1 L/s
        nights.push_back(Base + Spread * ((n * 7) % 5 - 2) / 2);
    nights[60] = *nights[60] + 0.5L;  // a hydrant's night
    for (int n = 80; n < 100; ++n) nights[static_cast<std::size_t>(n)] = *nights[n] + 0.3L;
    nights[85] = std::nullopt;   // a gap in the leak's nights
    nights[100] = std::nullopt;  // and in the first night after the repair
    const LeakWatch watch = WatchForLeaks(nights);
    ASSERT_EQ(watch.Alarms.size(), 1u);
    const LeakAlarm& alarm = watch.Alarms.front();
    EXPECT_EQ(alarm.FirstNight, 80);
    EXPECT_EQ(alarm.RaisedNight, 81);
    ASSERT_TRUE(alarm.EndNight);
    EXPECT_EQ(*alarm.EndNight, 101);
    EXPECT_NEAR(static_cast<double>(alarm.Rise), 0.3, 0.02);
    // Before the nights tell a spread, no rise can raise an alarm; after, the least rise is the
    // rule's.
    EXPECT_FALSE(watch.LeastRise[10]);
    ASSERT_TRUE(watch.LeastRise[70]);
    EXPECT_GE(*watch.LeastRise[70], LeakTerms{}.Floor);
}
