#pragma once
// Where a wall-clock time stands on the real timeline: the zone's calendar, whose civil days and
// hours cut the report's rows and nights, and a logger's offset from UTC sample by sample.
//
// Real times are milliseconds of the date-time scale read as UTC: a wall-clock time less its
// offset from UTC.

#include <vector>

#include "calendar.h"
#include "time_zone.h"

namespace strivan {

// The zone's offsets from UTC over a stretch of years, worked out once: civil times and real
// instants convert without asking the system again. Without a zone, civil time is real time.
class ZoneCalendar {
  public:
    ZoneCalendar() = default;
    // The zone's changes of offset from the civil time `from` to `to` (a day more either side).
    // Outside that stretch the offsets at its ends hold.
    ZoneCalendar(const TimeZone& zone, Milliseconds from, Milliseconds to);

    // The real instant of a civil time: one that the zone skips is the instant of the change;
    // one that it repeats, the first of its two.
    Milliseconds RealOf(Milliseconds civil) const;
    // The civil time of a real instant.
    Milliseconds CivilOf(Milliseconds real) const {
        return real + OffsetAt(real) * MillisecondsPerSecond;
    }
    // The zone's offset at a real instant, in seconds east of UTC.
    int OffsetAt(Milliseconds real) const;

    // A change of the zone's offset, at an instant of the real timeline.
    struct Change {
        Milliseconds At = 0;
        int Before = 0;
        int After = 0;
    };
    const std::vector<Change>& Changes() const { return changes_; }

  private:
    int firstOffset_ = 0;
    std::vector<Change> changes_;
    std::vector<int> offsets_;  // every offset that the stretch has, each once
};

// The offsets from UTC of samples added one after another, kept as runs of the same offset: the
// offset changes twice a year, so a year's samples need a few runs rather than one entry each.
class SampleOffsets {
  public:
    void Add(int offset) {
        if (runs_.empty() || runs_.back().Offset != offset) AddRun(offset);
        ++added_;
    }
    // Moves the offsets of every sample added so far by `seconds`.
    void Shift(int seconds);
    // The offset of the sample added `index`th, counted from 0. Samples are mostly asked for
    // in order: the run of the one asked for before is tried first.
    int At(int index) const {
        const std::size_t next = known_ + 1;
        if (known_ < runs_.size() && index >= runs_[known_].First &&
            (next == runs_.size() || index < runs_[next].First))
            return runs_[known_].Offset;
        return Find(index);
    }
    // The real time of the sample added `index`th, at wall-clock time `wall`.
    Milliseconds RealOf(int index, Milliseconds wall) const {
        return wall - At(index) * MillisecondsPerSecond;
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

}  // namespace strivan
