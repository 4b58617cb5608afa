#include "corrections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace strivan {

int SampleOffsets::Find(int index) const {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](int i, const Run& run) { return i < run.First; });
    if (after == runs_.begin()) return 0;
    known_ = static_cast<std::size_t>(std::prev(after) - runs_.begin());
    return std::prev(after)->Offset;
}

namespace {

// The longest step between two samples across which a change of the zone's offset is a question
// of the logger's clock; a longer one is a fault of the clock (a reset), listed as such.
constexpr Milliseconds LongestStepAcrossAChange = 366 * MillisecondsPerDay;

// The last whole hour of wall-clock time from `from` to `to` that the zone skips, or none.
std::optional<Milliseconds> SkippedHour(const TimeZone& zone, Milliseconds from, Milliseconds to) {
    const Milliseconds last =
        to - ((to % MillisecondsPerHour) + MillisecondsPerHour) % MillisecondsPerHour;
    for (Milliseconds hour = last; hour >= from - MillisecondsPerHour;
         hour -= MillisecondsPerHour) {
        if (zone(hour).empty()) return hour;
    }
    return std::nullopt;
}

// The instant, on the real timeline, at which the zone's offset changes from `before` to `after`
// between two wall-clock times: found from the hour that the zone skips or repeats there.
Milliseconds ChangeInstant(const TimeZone& zone, Milliseconds a, Milliseconds b, int before,
                           int after) {
    const Milliseconds low = std::min(a, b) - MillisecondsPerHour;
    Milliseconds hour = std::max(a, b) + MillisecondsPerHour;
    hour -= ((hour % MillisecondsPerHour) + MillisecondsPerHour) % MillisecondsPerHour;
    for (; hour >= low; hour -= MillisecondsPerHour) {
        const std::vector<int> offsets = zone(hour);
        if (offsets.empty()) return hour - before * MillisecondsPerSecond;
        if (offsets.size() > 1) return hour - after * MillisecondsPerSecond;
    }
    return std::max(a, b) - after * MillisecondsPerSecond;
}

// The offsets from UTC of samples in the logger's zone, read one after another. Offsets change
// on whole hours at most: the zone is asked once an hour of samples.
class ZoneOffsets {
  public:
    explicit ZoneOffsets(const TimeZone& zone) : zone_(zone) {}

    // The offset, in seconds east, of a sample at wall-clock time `wall` that follows a sample at
    // real time `previousReal` with the offset `previous`: in the hour that is repeated when the
    // clocks go back, the first offset unless that puts the sample before the one before it; in
    // the hour that the zone skips, `previous` (no change there). 0 without a zone.
    int Of(Milliseconds wall, Milliseconds previousReal, int previous) {
        if (!zone_) return 0;
        const Milliseconds hour =
            wall - ((wall % MillisecondsPerHour) + MillisecondsPerHour) % MillisecondsPerHour;
        if (hour != knownHour_) {
            knownOffsets_ = zone_(hour);
            knownHour_ = hour;
        }
        if (knownOffsets_.empty()) return previous;
        if (knownOffsets_.size() > 1 &&
            wall - knownOffsets_[0] * MillisecondsPerSecond < previousReal)
            return knownOffsets_[1];
        return knownOffsets_[0];
    }

  private:
    const TimeZone& zone_;
    Milliseconds knownHour_ = std::numeric_limits<Milliseconds>::min();
    std::vector<int> knownOffsets_;
};

// The logger's offsets from UTC, read one sample after another: the zone's offsets as far as the
// logger's clock made the zone's changes, which its data tell. At a change of the zone's offset
// between two samples:
//   - forward (summer time begins): a step forward across the stretch that the zone skips, with
//     no sample inside it, is a change the clock made; a sample inside it says that it did not;
//   - back (winter time begins): a step back of at most the change is one the clock made; time
//     running on across the change says that it did not;
//   - where the step across the change is longer than the gap limit, the data cannot tell, and
//     the rule decides (by default: the clock keeps its offset, so nothing is corrected).
// A clock that does not make a change keeps the offset it had. Each change is added to
// `changes` with what was decided.
class LoggerClock {
  public:
    LoggerClock(const TimeZone& zone, Milliseconds gapLimit, ClockRule rule,
                std::vector<ClockChange>& changes)
        : zone_(zone), offsets_(zone), gapLimit_(gapLimit), rule_(rule), changes_(changes) {}

    // The offset of the first sample, at wall-clock time `wall`.
    int First(Milliseconds wall) {
        zoneOffset_ = offset_ = offsets_.Of(wall, std::numeric_limits<Milliseconds>::min(), 0);
        zoneReal_ = wall - zoneOffset_ * MillisecondsPerSecond;
        return offset_;
    }
    // The offset of a sample at `wall` after one at `previousWall`.
    int Next(Milliseconds previousWall, Milliseconds wall) {
        const int before = zoneOffset_;
        zoneOffset_ = offsets_.Of(wall, zoneReal_, zoneOffset_);
        zoneReal_ = wall - zoneOffset_ * MillisecondsPerSecond;
        if (zoneOffset_ != before) Decide(previousWall, wall, before);
        return offset_;
    }

  private:
    void Decide(Milliseconds previousWall, Milliseconds wall, int before);

    const TimeZone& zone_;
    ZoneOffsets offsets_;  // as a clock that follows the zone would have them
    Milliseconds gapLimit_;
    ClockRule rule_;
    std::vector<ClockChange>& changes_;
    int zoneOffset_ = 0;
    Milliseconds zoneReal_ = 0;
    int offset_ = 0;  // the logger's
};

void LoggerClock::Decide(Milliseconds previousWall, Milliseconds wall, int before) {
    const Milliseconds change = (zoneOffset_ - before) * MillisecondsPerSecond;
    const Milliseconds step = wall - previousWall;
    if (step > LongestStepAcrossAChange || (step < 0 && -step > -change)) return;
    ClockChange::Kind what = ClockChange::Kind::NotFollowed;
    if (change > 0) {
        // The stretch the zone skips lies between the two samples, or a sample lies inside it.
        const std::optional<Milliseconds> skipped = SkippedHour(zone_, previousWall, wall);
        if (skipped && previousWall < *skipped && wall >= *skipped + change) {
            what = wall - previousWall - change <= gapLimit_ ? ClockChange::Kind::Followed
                                                             : ClockChange::Kind::CannotTell;
        }
    } else if (wall < previousWall) {
        if (previousWall - wall <= -change) what = ClockChange::Kind::Followed;
    } else if (wall - previousWall > gapLimit_) {
        what = ClockChange::Kind::CannotTell;
    }
    if (what == ClockChange::Kind::CannotTell && rule_ != ClockRule::FromData)
        what = rule_ == ClockRule::Follows ? ClockChange::Kind::Followed
                                           : ClockChange::Kind::NotFollowed;
    changes_.push_back({previousWall, wall,
                        ChangeInstant(zone_, previousWall, wall, before, zoneOffset_), before,
                        zoneOffset_, what});
    if (what == ClockChange::Kind::Followed) offset_ += zoneOffset_ - before;
}

}  // namespace

LoggerTime ReadLoggerClock(const Series& series, int first, int last, const TimeZone& zone,
                           Milliseconds gapLimit, ClockRule rule) {
    LoggerTime time;
    if (first > last) return time;
    LoggerClock clock(zone, gapLimit, rule, time.Changes);
    const auto wallAt = [&series](int i) {
        return series.Samples[static_cast<std::size_t>(i)].Time;
    };
    int offset = clock.First(wallAt(first));
    time.Offsets.Add(offset);
    Milliseconds real = wallAt(first) - offset * MillisecondsPerSecond;
    for (int i = first + 1; i <= last; ++i) {
        offset = clock.Next(wallAt(i - 1), wallAt(i));
        time.Offsets.Add(offset);
        const Milliseconds previousReal =
            std::exchange(real, wallAt(i) - offset * MillisecondsPerSecond);
        if (real < previousReal) time.RealInOrder = false;
    }
    return time;
}

Milliseconds LoggerTimeline::RealOf(Milliseconds wall) const {
    int offset = firstOffset_;
    Milliseconds earliest = std::numeric_limits<Milliseconds>::min();
    for (const ClockChange& change : changes_) {
        if (change.What != ClockChange::Kind::Followed) continue;
        if (wall < change.At + offset * MillisecondsPerSecond) break;
        offset += change.OffsetAfter - change.OffsetBefore;
        earliest = change.At;
    }
    return std::max(earliest, wall - offset * MillisecondsPerSecond);
}

Milliseconds LoggerTimeline::LastWallOf(Milliseconds real) const {
    int offset = firstOffset_;
    for (const ClockChange& change : changes_) {
        if (change.What == ClockChange::Kind::Followed)
            offset += change.OffsetAfter - change.OffsetBefore;
    }
    return real + offset * MillisecondsPerSecond;
}

Extended CorrectedLitres(const Series& series, Report& report, const SampleOffsets& offsets) {
    const auto sample = [&series](int i) -> const Sample& {
        return series.Samples[static_cast<std::size_t>(i)];
    };
    const auto realTime = [&](int i) {
        return sample(i).Time - offsets.At(i - report.First) * MillisecondsPerSecond;
    };
    const StoredSamples stored(series.Samples);
    // What the window counts from sample `from` to sample `to`.
    const auto windowLitres = [&stored](int from, int to) {
        IntervalWalk walk(stored, from);
        for (int i = from; i < to; ++i) walk.Step();
        return walk.Sum().Litres();
    };
    LitreSum corrected;
    int previous = -1;  // the last plausible sample
    int runStart = -1;  // the first of the implausible samples since
    bool runOutside = false;
    std::size_t monthOf = series.Files.size();  // the file whose month [monthStart, monthEnd) is
    Milliseconds monthStart = 0, monthEnd = 0;
    const auto listRun = [&](int runEnd, Extended windowHolds) {
        const Sample& first = sample(runStart);
        report.Implausibles.push_back({series.Files[static_cast<std::size_t>(first.File)],
                                       first.Line, runEnd - runStart, first.Time, runOutside,
                                       windowHolds / 1000});
    };
    for (int i = report.First; i <= report.Last; ++i) {
        // The month of the sample's file, found again only when the file changes; a file of no
        // known month (a series made by hand) holds any time.
        const auto file = static_cast<std::size_t>(sample(i).File);
        if (file != monthOf) {
            monthOf = file;
            monthStart = std::numeric_limits<Milliseconds>::min();
            monthEnd = std::numeric_limits<Milliseconds>::max();
            if (file < series.FileMonths.size()) {
                monthStart = TimeOf(series.FileMonths[file].Year, series.FileMonths[file].Month, 1);
                monthEnd = NextMonth(monthStart);
            }
        }
        const bool outside = sample(i).Time < monthStart || sample(i).Time >= monthEnd;
        const bool runsBack =
            previous >= 0 && realTime(i) < realTime(previous) - MillisecondsPerHour;
        if (outside || runsBack) {
            if (runStart < 0) runStart = i, runOutside = outside;
            continue;
        }
        if (previous >= 0) {
            const Milliseconds length = realTime(i) - realTime(previous);
            const Extended bridge = RealLitres(sample(previous).Flow, length);
            corrected.Accumulate(bridge);
            if (runStart >= 0) listRun(i, windowLitres(previous, i) - bridge);
        } else if (runStart >= 0) {
            listRun(i, windowLitres(runStart, i));
        }
        runStart = -1;
        previous = i;
    }
    if (runStart >= 0)
        listRun(report.Last + 1, windowLitres(previous >= 0 ? previous : runStart, report.Last));
    return corrected.UncheckedLitres();
}

void LeaveOutCorrectionsBeyondRange(Report& report) {
    bool finite = std::isfinite(report.Total.RealVolume) &&
                  std::isfinite(report.Total.HeldVolume) && std::isfinite(report.CorrectedVolume);
    for (const Bucket& bucket : report.Buckets)
        finite = finite && std::isfinite(bucket.RealVolume) && std::isfinite(bucket.HeldVolume);
    for (const ClockJump& jump : report.Jumps) finite = finite && std::isfinite(jump.Effect);
    for (const Implausible& run : report.Implausibles) finite = finite && std::isfinite(run.Effect);
    if (finite) return;
    report.CorrectionsBeyondRange = true;
    report.Total.RealVolume = report.CorrectedVolume = report.Total.Volume;
    report.Total.HeldVolume = 0;
    for (Bucket& bucket : report.Buckets) {
        bucket.RealVolume = bucket.Volume;
        bucket.HeldVolume = 0;
    }
    for (ClockJump& jump : report.Jumps) {
        if (jump.What != ClockJump::Kind::Backwards) jump.Effect = 0;
    }
    for (Implausible& run : report.Implausibles) run.Effect = 0;
}
}  // namespace strivan
