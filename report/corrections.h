#pragma once
// What the report corrects in the window's figure: the real elapsed time across changes of
// summer and winter time, and implausible samples left out; and what it does when a corrected
// figure lies beyond the range of numbers.

#include <limits>
#include <vector>

#include "report.h"
#include "time_zone.h"
#include "volume.h"

namespace strivan {

// The litres of a flow held over a real elapsed time, whichever way the wall clock went.
inline Extended RealLitres(Extended flow, Milliseconds realLength) {
    return HeldLitres(flow, (realLength < 0 ? -realLength : realLength) / MillisecondsPerSecond);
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

// The offsets from UTC of samples added one after another, kept as runs of the same offset: the
// offset changes twice a year, so a year's samples need a few runs rather than one entry each.
class SampleOffsets {
  public:
    void Add(int offset) {
        if (runs_.empty() || runs_.back().Offset != offset) runs_.push_back({added_, offset});
        ++added_;
    }
    // The offset of the sample added `index`th, counted from 0.
    int At(int index) const;

  private:
    struct Run {
        int First;
        int Offset;
    };
    std::vector<Run> runs_;
    int added_ = 0;
};

// The litres of the report's period without every cause of the data-quality list: each interval
// between plausible samples over its real elapsed time, implausible samples left out. Each run
// of them is added to report.Implausibles with what the window's figure holds for it beyond the
// stretch that replaces it. The sum and the effects may lie beyond the extended range (infinite
// or not a number). `offsets` holds each sample's offset from UTC from report.First on.
Extended CorrectedLitres(const Series& series, Report& report, const SampleOffsets& offsets);

// The figures over the real elapsed time and without the implausible samples can lie beyond the
// extended range where the window's figure does not: a huge flow held over the real hour that
// the clocks repeat, or over the stretch that replaces a short detour of implausible samples.
// Where any does, the report gives the window's figures in their place and the effects of the
// corrections as 0, and says so (CorrectionsBeyondRange), rather than failing where the window
// does not.
void LeaveOutCorrectionsBeyondRange(Report& report);

}  // namespace strivan
