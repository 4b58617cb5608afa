#pragma once
// The estimate of what flowed over a stretch of a point's real timeline that no valid sample
// measures (a gap, a stuck run, a spike, error codes): a short stretch by linear interpolation
// between the samples around it, a longer one from the point's own profile of the same hours on
// the days around it, and nothing beyond a week.

#include <functional>
#include <vector>

#include "real_time.h"
#include "report.h"
#include "series.h"

namespace strivan {

// The longest stretch interpolated linearly, and the longest estimated at all.
inline constexpr Milliseconds LinearAtMost = MillisecondsPerHour;
inline constexpr Milliseconds ProfileAtMost = 7 * MillisecondsPerDay;
// The days on either side of a stretch whose same hours make its profile; where the point's
// days show a weekly pattern, the same weekday of ProfileWeeks weeks on either side instead.
inline constexpr int ProfileDays = 7;
inline constexpr int ProfileWeeks = 4;
// The ratio of the spread between the weekdays' mean flows to that within them (an F statistic
// over the days around the stretch) above which the days show a weekly pattern.
inline constexpr double WeeklyPatternAbove = 4;

// A flow held over a piece of the real timeline [From, To) that lies within one civil hour.
struct FlowPiece {
    Milliseconds From = 0;
    Milliseconds To = 0;
    Extended Flow = 0;  // L/s
};

struct StretchEstimate {
    Estimate::Method Method = Estimate::Method::None;
    std::vector<FlowPiece> Pieces;  // none where the stretch is not estimated
    bool NoProfile = false;         // not estimated: no day around it holds one of its hours
};

// Estimates stretches of one point's series, whose samples stand on the real timeline by
// `offsets` and whose profile hours are those of the zone's calendar, so that summer time moves
// no hour of it. `valid` tells the samples whose flow is a measure.
class Estimator {
  public:
    Estimator(const Series& series, const SampleOffsets& offsets, const ZoneCalendar& calendar,
              std::function<bool(int)> valid)
        : series_(series), offsets_(offsets), calendar_(calendar), valid_(std::move(valid)) {}

    // The stretch between the valid samples a and b (a before b): the real times between them.
    StretchEstimate Estimate(int a, int b) const;

  private:
    Milliseconds Real(int i) const;
    Extended Flow(int i) const;
    StretchEstimate Linear(int a, int b) const;
    StretchEstimate FromProfile(int a, int b) const;

    const Series& series_;
    const SampleOffsets& offsets_;
    const ZoneCalendar& calendar_;
    std::function<bool(int)> valid_;
};

// The pieces of [from, to) of the real timeline cut at the zone's civil hours.
std::vector<FlowPiece> HourPieces(const ZoneCalendar& calendar, Milliseconds from, Milliseconds to);

}  // namespace strivan
