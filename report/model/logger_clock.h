#pragma once
// The logger's clock as its data show it: the offset from UTC of each sample, the changes of the
// zone's offset that the clock made or did not make, and the real instants of its wall-clock
// times.

#include <optional>
#include <vector>

#include "real_time.h"
#include "report.h"
#include "time_zone.h"

namespace strivan {

// The logger's clock over samples first to last of a series, as their data show it.
struct LoggerTime {
    SampleOffsets Offsets;  // of each sample, counted from first
    std::vector<ClockChange> Changes;
    bool RealInOrder = true;  // no sample's real time lies before the one's before it
    bool RealRises = true;    // each sample's real time lies after the one's before it
    // The clock is stated, or its data decide a change of the zone's offset, or the zone has one
    // offset all year: otherwise it is read as following the zone, which nothing tells.
    bool Told = true;
};
// A clock stated for the point makes every change (Follows) or none; otherwise its data tell,
// and the rule decides where they cannot.
LoggerTime ReadLoggerClock(const Series& series, int first, int last, const TimeZone& zone,
                           Milliseconds gapLimit, ClockRule rule,
                           std::optional<StatedClock> stated = std::nullopt);

// The logger's clock over the real timeline: its first offset, changed at each change of the
// zone's offset that the clock made.
class LoggerTimeline {
  public:
    LoggerTimeline(int firstOffset, const std::vector<ClockChange>& changes)
        : firstOffset_(firstOffset), changes_(changes) {}
    // The wall-clock time of a real time.
    Milliseconds WallOf(Milliseconds real) const;

  private:
    int firstOffset_;
    const std::vector<ClockChange>& changes_;
};

}  // namespace strivan
