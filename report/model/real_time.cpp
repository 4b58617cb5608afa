#include "real_time.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace strivan {

namespace {

// The zone's offset at a wall-clock time that it neither skips nor repeats (noon, say), or the
// one before where it does.
int OneOffset(const TimeZone& zone, Milliseconds wall, int before) {
    const std::vector<int> offsets = zone(wall);
    return offsets.empty() ? before : offsets.back();
}

// The instant at which the zone's offset changes from `before` to `after` within the day of wall
// time before `noon`: the hour that it skips or repeats there, else the first hour of the new
// offset.
Milliseconds ChangeBefore(const TimeZone& zone, Milliseconds noon, int before, int after) {
    for (Milliseconds hour = noon - MillisecondsPerDay + MillisecondsPerHour; hour <= noon;
         hour += MillisecondsPerHour) {
        const std::vector<int> offsets = zone(hour);
        if (offsets.empty()) return hour - before * MillisecondsPerSecond;
        if (offsets.size() > 1 || offsets.front() == after)
            return hour - after * MillisecondsPerSecond;
    }
    return noon - after * MillisecondsPerSecond;
}

}  // namespace

ZoneCalendar::ZoneCalendar(const TimeZone& zone, Milliseconds from, Milliseconds to) {
    if (!zone) return;
    const Milliseconds firstNoon = DayStart(from) - MillisecondsPerDay / 2;
    firstOffset_ = OneOffset(zone, firstNoon, 0);
    int offset = firstOffset_;
    for (Milliseconds noon = firstNoon + MillisecondsPerDay; noon <= to + MillisecondsPerDay;
         noon += MillisecondsPerDay) {
        const int next = OneOffset(zone, noon, offset);
        if (next == offset) continue;
        changes_.push_back({ChangeBefore(zone, noon, offset, next), offset, next});
        offset = next;
    }
    offsets_.push_back(firstOffset_);
    for (const Change& change : changes_) offsets_.push_back(change.After);
    std::sort(offsets_.begin(), offsets_.end());
    offsets_.erase(std::unique(offsets_.begin(), offsets_.end()), offsets_.end());
}

int ZoneCalendar::OffsetAt(Milliseconds real) const {
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), real,
                                        [](Milliseconds at, const Change& c) { return at < c.At; });
    return after == changes_.begin() ? firstOffset_ : std::prev(after)->After;
}

Milliseconds ZoneCalendar::RealOf(Milliseconds civil) const {
    // The earliest instant whose offset makes it this civil time.
    Milliseconds found = std::numeric_limits<Milliseconds>::max();
    for (const int offset : offsets_) {
        const Milliseconds real = civil - offset * MillisecondsPerSecond;
        if (OffsetAt(real) == offset) found = std::min(found, real);
    }
    if (found != std::numeric_limits<Milliseconds>::max()) return found;
    // A civil time that the zone skips.
    for (const Change& change : changes_) {
        if (civil >= change.At + change.Before * MillisecondsPerSecond &&
            civil < change.At + change.After * MillisecondsPerSecond)
            return change.At;
    }
    return civil - OffsetAt(civil) * MillisecondsPerSecond;
}

void SampleOffsets::AddRun(int offset) { runs_.push_back({added_, offset}); }

void SampleOffsets::Shift(int seconds) {
    for (Run& run : runs_) run.Offset += seconds;
}

int SampleOffsets::Find(int index) const {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](int i, const Run& run) { return i < run.First; });
    if (after == runs_.begin()) return 0;
    known_ = static_cast<std::size_t>(std::prev(after) - runs_.begin());
    return std::prev(after)->Offset;
}

}  // namespace strivan
