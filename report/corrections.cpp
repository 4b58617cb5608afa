#include "corrections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace strivan {

int SampleOffsets::At(int index) const {
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](int i, const Run& run) { return i < run.First; });
    return after == runs_.begin() ? 0 : std::prev(after)->Offset;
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

}  // namespace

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
    changes_.push_back({previousWall, wall, before, zoneOffset_, what});
    if (what == ClockChange::Kind::Followed) offset_ += zoneOffset_ - before;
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
    bool finite = std::isfinite(report.Total.RealVolume) && std::isfinite(report.CorrectedVolume);
    for (const Bucket& bucket : report.Buckets) finite = finite && std::isfinite(bucket.RealVolume);
    for (const ClockJump& jump : report.Jumps) finite = finite && std::isfinite(jump.Effect);
    for (const Implausible& run : report.Implausibles) finite = finite && std::isfinite(run.Effect);
    if (finite) return;
    report.CorrectionsBeyondRange = true;
    report.Total.RealVolume = report.CorrectedVolume = report.Total.Volume;
    for (Bucket& bucket : report.Buckets) bucket.RealVolume = bucket.Volume;
    for (ClockJump& jump : report.Jumps) {
        if (jump.What != ClockJump::Kind::Backwards) jump.Effect = 0;
    }
    for (Implausible& run : report.Implausibles) run.Effect = 0;
}
}  // namespace strivan
