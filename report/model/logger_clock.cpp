#include "logger_clock.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace strivan {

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

// The zone's standard and summer offsets about a wall-clock time: the least and the greatest of
// its offsets then and half a year before and after (one offset twice for a zone without summer
// time).
std::pair<int, int> StandardAndSummerOffsets(const TimeZone& zone, Milliseconds wall) {
    std::vector<int> offsets;
    for (const Milliseconds at :
         {wall - 182 * MillisecondsPerDay, wall, wall + 182 * MillisecondsPerDay}) {
        for (const int offset : zone(at)) offsets.push_back(offset);
    }
    if (offsets.empty()) return {0, 0};
    const auto [least, most] = std::minmax_element(offsets.begin(), offsets.end());
    return {*least, *most};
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
        if (wall < knownHour_ || wall - knownHour_ >= MillisecondsPerHour) {
            knownHour_ =
                wall - ((wall % MillisecondsPerHour) + MillisecondsPerHour) % MillisecondsPerHour;
            knownOffsets_ = zone_(knownHour_);
        }
        if (knownOffsets_.empty()) return previous;
        if (knownOffsets_.size() > 1 &&
            wall - knownOffsets_[0] * MillisecondsPerSecond < previousReal)
            return knownOffsets_[1];
        return knownOffsets_[0];
    }

  private:
    const TimeZone& zone_;
    // The wall-clock hour whose offsets are known; none yet (an hour no sample can be in).
    Milliseconds knownHour_ = std::numeric_limits<Milliseconds>::max() - MillisecondsPerHour;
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
                std::optional<StatedClock> stated, std::vector<ClockChange>& changes)
        : zone_(zone),
          offsets_(zone),
          gapLimit_(gapLimit),
          rule_(rule),
          stated_(stated),
          changes_(changes) {}

    // The offset of the first sample, at wall-clock time `wall`.
    int First(Milliseconds wall) {
        zoneOffset_ = offset_ = offsets_.Of(wall, std::numeric_limits<Milliseconds>::min(), 0);
        zoneReal_ = wall - zoneOffset_ * MillisecondsPerSecond;
        if (zone_ && stated_ == StatedClock::Utc) offset_ = 0;
        if (zone_ && stated_ == StatedClock::StandardTime)
            offset_ = StandardAndSummerOffsets(zone_, wall).first;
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

    // How far the offsets of the samples before the latest one moved, once: a clock is taken to
    // agree with the zone until the first change that its data decide, which may say that it
    // kept standard time all along.
    int TakeShift() { return std::exchange(shift_, 0); }
    // Whether the clock is stated or a change was decided from the data.
    bool Told() const { return stated_ || anchored_; }

  private:
    void Decide(Milliseconds previousWall, Milliseconds wall, int before);
    std::optional<ClockChange::Kind> Told(Milliseconds previousWall, Milliseconds wall, int before);

    const TimeZone& zone_;
    ZoneOffsets offsets_;  // as a clock that follows the zone would have them
    Milliseconds gapLimit_;
    ClockRule rule_;
    std::optional<StatedClock> stated_;
    std::vector<ClockChange>& changes_;
    int zoneOffset_ = 0;
    Milliseconds zoneReal_ = 0;
    int offset_ = 0;         // the logger's
    bool anchored_ = false;  // a change has been decided from the data
    int shift_ = 0;
};

void LoggerClock::Decide(Milliseconds previousWall, Milliseconds wall, int before) {
    ClockChange::Kind what = ClockChange::Kind::NotFollowed;
    if (stated_) {
        if (*stated_ == StatedClock::Follows) what = ClockChange::Kind::Followed;
    } else {
        const std::optional<ClockChange::Kind> told = Told(previousWall, wall, before);
        if (!told) return;
        what = *told;
    }
    changes_.push_back({.From = previousWall,
                        .To = wall,
                        .At = ChangeInstant(zone_, previousWall, wall, before, zoneOffset_),
                        .OffsetBefore = before,
                        .OffsetAfter = zoneOffset_,
                        .What = what});
    if (what == ClockChange::Kind::Followed) offset_ += zoneOffset_ - before;
}

// What the data tell of a change of the zone's offset from `before` between two samples, the
// rule deciding where they cannot tell; none where the step is a fault of the clock.
std::optional<ClockChange::Kind> LoggerClock::Told(Milliseconds previousWall, Milliseconds wall,
                                                   int before) {
    const Milliseconds change = (zoneOffset_ - before) * MillisecondsPerSecond;
    const Milliseconds step = wall - previousWall;
    if (step > LongestStepAcrossAChange || (step < 0 && -step > -change)) return std::nullopt;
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
    if (!anchored_ && what != ClockChange::Kind::CannotTell) {
        anchored_ = true;
        // A clock that does not make the first change its data show kept standard time before
        // it too, though it started in summer time; a clock that makes it followed the zone.
        if (what == ClockChange::Kind::NotFollowed) {
            shift_ = std::min(before, zoneOffset_) - offset_;
            offset_ += shift_;
        }
    }
    if (what == ClockChange::Kind::CannotTell && rule_ != ClockRule::FromData)
        what = rule_ == ClockRule::Follows ? ClockChange::Kind::Followed
                                           : ClockChange::Kind::NotFollowed;
    return what;
}

}  // namespace

LoggerTime ReadLoggerClock(const Series& series, int first, int last, const TimeZone& zone,
                           Milliseconds gapLimit, ClockRule rule,
                           std::optional<StatedClock> stated) {
    LoggerTime time;
    if (first > last) return time;
    LoggerClock clock(zone, gapLimit, rule, stated, time.Changes);
    const auto wallAt = [&series](int i) {
        return series.Samples[static_cast<std::size_t>(i)].Time;
    };
    int offset = clock.First(wallAt(first));
    time.Offsets.Add(offset);
    Milliseconds real = wallAt(first) - offset * MillisecondsPerSecond;
    for (int i = first + 1; i <= last; ++i) {
        const std::size_t changes = time.Changes.size();
        offset = clock.Next(wallAt(i - 1), wallAt(i));
        if (time.Changes.size() > changes) time.Changes.back().Index = i;
        if (const int shift = clock.TakeShift(); shift != 0) {
            time.Offsets.Shift(shift);
            real -= shift * MillisecondsPerSecond;
        }
        time.Offsets.Add(offset);
        const Milliseconds previousReal =
            std::exchange(real, wallAt(i) - offset * MillisecondsPerSecond);
        if (real <= previousReal) time.RealRises = false;
        if (real < previousReal) time.RealInOrder = false;
    }
    const auto [standard, summer] =
        zone ? StandardAndSummerOffsets(zone, wallAt(first)) : std::pair(0, 0);
    time.Told = clock.Told() || standard == summer;
    return time;
}

Milliseconds LoggerTimeline::WallOf(Milliseconds real) const {
    int offset = firstOffset_;
    for (const ClockChange& change : changes_) {
        if (change.At > real) break;
        if (change.What == ClockChange::Kind::Followed)
            offset += change.OffsetAfter - change.OffsetBefore;
    }
    return real + offset * MillisecondsPerSecond;
}

}  // namespace strivan
