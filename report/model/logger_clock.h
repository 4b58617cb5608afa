#pragma once
// The logger's clock as its data show it: the offset from UTC of each sample, the changes of the
// zone's offset that the clock made or did not make, and the real instants of its wall-clock
// times.

#include <vector>

#include "report.h"
#include "time_zone.h"

namespace strivan {

// The offsets from UTC of samples added one after another, kept as runs of the same offset: the
// offset changes twice a year, so a year's samples need a few runs rather than one entry each.
class SampleOffsets {
  public:
    void Add(int offset) {
        if (runs_.empty() || runs_.back().Offset != offset) AddRun(offset);
        ++added_;
    }
    // The offset of the sample added `index`th, counted from 0. Samples are mostly asked for
    // in order: the run of the one asked for before is tried first.
    int At(int index) const {
        const std::size_t next = known_ + 1;
        if (known_ < runs_.size() && index >= runs_[known_].First &&
            (next == runs_.size() || index < runs_[next].First))
            return runs_[known_].Offset;
        return Find(index);
    }

  private:
    struct Run {
        int First;
        int Offset;
    };
    int Find(int index) const;
    void AddRun(int offset);

    std::vector<Run> runs_;
    int added_ = 0;
    mutable std::size_t known_ = 0;  // the run last asked for
};

// The logger's clock over samples first to last of a series, as their data show it.
struct LoggerTime {
    SampleOffsets Offsets;  // of each sample, counted from first
    std::vector<ClockChange> Changes;
    bool RealInOrder = true;  // no sample's real time lies before the one's before it
    bool RealRises = true;    // each sample's real time lies after the one's before it
};
LoggerTime ReadLoggerClock(const Series& series, int first, int last, const TimeZone& zone,
                           Milliseconds gapLimit, ClockRule rule);

// The real times of the logger's wall-clock times: its first offset, changed at each change of
// the zone's offset that the clock made. A wall-clock time in a stretch that the clock skipped
// is the instant of the change; one in a stretch that it repeated is the first of its two.
class LoggerTimeline {
  public:
    LoggerTimeline(int firstOffset, const std::vector<ClockChange>& changes)
        : firstOffset_(firstOffset), changes_(changes) {}
    Milliseconds RealOf(Milliseconds wall) const;
    // The wall-clock time of a real time after the clock's last change.
    Milliseconds LastWallOf(Milliseconds real) const;

  private:
    int firstOffset_;
    const std::vector<ClockChange>& changes_;
};

}  // namespace strivan
