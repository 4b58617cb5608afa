#pragma once
// Leak alarms from a point's or a balance's night flows, as leakage practice raises them: each
// night's flow against a baseline of the nights before it, in units of the night-to-night
// spread; a new leak is two nights in a row well above it, dated to the first, sized by the
// median rise since, and held with its baseline fixed until the night flow is back within the
// band for two nights (a repair). A night's rise alone (a hydrant's use, a filling) is none.

#include <optional>
#include <vector>

#include "calendar.h"
#include "night_flow.h"
#include "number.h"

namespace strivan {

struct LeakTerms {
    Extended Floor = 0.05L;      // L/s: the least rise that raises an alarm
    int BaselineNights = 14;     // the median of this many measured nights before each
    int SpreadNights = 182;      // the spread over at most this many nights (26 weeks) ...
    int LeastSpreadNights = 28;  // ... and at least this many, else no alarm can be raised
    int QuietAfterAlarm = 14;    // nights after an alarm ends left out of the spread
    Extended Raise = 2.5L;       // spreads above the baseline on each of the two nights
    Extended RaiseMean = 3.5L;   // spreads above it on the two nights' mean
    Extended Back = 3.5L;        // within this many spreads of it: back in the band
};

// The days before a period whose nights the watch reads: the spread's and the baseline's.
inline constexpr int LeakHistoryDays = LeakTerms{}.SpreadNights + LeakTerms{}.BaselineNights;

// 1.4826 times the median absolute deviation estimates a Gaussian spread.
inline constexpr Extended SpreadOfDeviation = 1.4826L;

struct LeakAlarm {
    int FirstNight = 0;   // the night it is dated to: the first of the two that raise it
    int RaisedNight = 0;  // the second
    // The first of the two nights back within the band: the repair; none while it stands.
    std::optional<int> EndNight;
    Extended Baseline = 0;  // L/s, fixed from its first night
    Extended Spread = 0;    // L/s, the spread then
    Extended Rise = 0;  // L/s: the median of the nights' rises over the baseline since the first
};

// What a series of nights shows: its alarms, and the least rise each night can raise one by
// (none where the nights before it are too few to tell).
struct LeakWatch {
    std::vector<LeakAlarm> Alarms;
    std::vector<std::optional<Extended>> LeastRise;
};

// The night flows of days in order as the watch reads them: none where a night has no measured
// night flow, or its hour meets an estimate.
std::vector<std::optional<Extended>> MeasuredNights(const std::vector<NightFlow>& nights);

// The m3 a day of a rise of `litresPerSecond` held all day.
inline Extended CubicMetresADay(Extended litresPerSecond) { return litresPerSecond * 86.4L; }

// The alarms of the nights in order, one a calendar day; none where a night has no measured
// night flow (a gap, an estimate), which neither raises nor ends an alarm.
LeakWatch WatchForLeaks(const std::vector<std::optional<Extended>>& nights,
                        const LeakTerms& terms = {});

}  // namespace strivan
