#include "report.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "corrections.h"
#include "volume.h"

namespace strivan {

namespace {

// One bucket's litres while the period is walked: the window's, and what the real elapsed time
// changes of them, which differs from nothing only across a change of the zone's offset.
struct BucketLitres {
    LitreSum Window;
    LitreSum RealChange;

    // Litres that the window counts in the bucket; across a change of the zone's offset the
    // real volume is summed apart, so the window's litres come off the real change.
    void Add(Extended litres, bool zoneChange) {
        Window.Accumulate(litres);
        if (zoneChange) RealChange.Accumulate(-litres);
    }
};

// The walk of the period's samples, interval by interval, into the report's buckets, gaps and
// clock jumps, its figures and corrections.
class PeriodWalk {
  public:
    PeriodWalk(const Series& series, Report& report, const TimeZone& zone, ClockRule rule)
        : series_(series), report_(report), buckets_(report.Buckets), zone_(zone), rule_(rule) {
        const auto begin = series.Samples.begin();
        const bool inOrder =
            report.First > report.Last ||
            std::is_sorted(begin + report.First, begin + report.Last + 1,
                           [](const Sample& a, const Sample& b) { return a.Time < b.Time; });
        coverage_.reserve(report.Buckets.size());
        for (const Bucket& bucket : report.Buckets) coverage_.emplace_back(bucket, inOrder);
        litres_.resize(report.Buckets.size());
    }

    // Walks the samples First to Last, which are at least one.
    void Run(Milliseconds gapLimit);
    // The buckets' volumes and coverage, and the total's.
    void Finish();

  private:
    // An interval between two neighbouring samples and where it lies.
    struct Interval {
        const Sample& A;
        const Sample& B;
        HeldInterval Held;
        std::size_t StartBucket = 0;  // of A
        std::size_t EndBucket = 0;    // of B
        Milliseconds RealLength = 0;  // over the real elapsed time
        bool ZoneChange = false;      // across a change of the zone's offset
    };

    const Sample& SampleAt(int index) const {
        return series_.Samples[static_cast<std::size_t>(index)];
    }
    // Samples count in the bucket that holds them; the window's selection may reach one outside
    // the period (when none lies inside), which counts in no bucket.
    void Count(const Sample& sample, std::size_t bucket) {
        if (sample.Time >= report_.From && sample.Time <= report_.To)
            ++report_.Buckets[bucket].Samples;
    }
    void NoteClockJump(const Interval& interval, bool summerTime);
    void Account(const Interval& interval);
    void SplitAcrossBuckets(const Interval& interval, bool gap, Milliseconds coveredEnd);

    const Series& series_;
    Report& report_;
    BucketCursor buckets_;
    const TimeZone& zone_;
    ClockRule rule_;
    std::vector<Coverage> coverage_;
    std::vector<BucketLitres> litres_;
    LitreSum realTotalChange_;  // what the real elapsed time changes in the total
};

void PeriodWalk::Run(Milliseconds gapLimit) {
    const int first = report_.First, last = report_.Last;
    report_.Step = CommonStep(series_.Samples, static_cast<std::size_t>(first),
                              static_cast<std::size_t>(last));
    report_.GapLimit = gapLimit > 0 ? gapLimit : 3 * report_.Step;
    std::size_t endBucket = buckets_.Of(SampleAt(first).Time);
    Count(SampleAt(first), endBucket);
    LoggerClock clock(zone_, report_.GapLimit, rule_, report_.ClockChanges);
    int offset = clock.First(SampleAt(first).Time);
    Milliseconds real = SampleAt(first).Time - offset * MillisecondsPerSecond;
    SampleOffsets offsets;  // of each sample from `first`
    offsets.Add(offset);
    const StoredSamples stored(series_.Samples);
    IntervalWalk walk(stored, first);
    for (int i = first + 1; i <= last; ++i) {
        const HeldInterval held = walk.Step();
        const Sample& a = SampleAt(i - 1);
        const Sample& b = SampleAt(i);
        const std::size_t startBucket = std::exchange(endBucket, buckets_.Of(b.Time));
        Count(b, endBucket);
        // The real elapsed time differs from the wall clock's only across a change of the zone's
        // offset that the logger's clock made.
        const int offsetA = std::exchange(offset, clock.Next(a.Time, b.Time));
        const Milliseconds realA = std::exchange(real, b.Time - offset * MillisecondsPerSecond);
        offsets.Add(offset);
        const Interval interval{
            a, b, held, startBucket, endBucket, real - realA, offset != offsetA};
        if (interval.ZoneChange) {
            NoteClockJump(interval, offset > offsetA);
        } else if (b.Time < a.Time) {
            report_.Jumps.push_back({series_.Files[b.File], b.Line, a.Time, b.Time,
                                     ClockJump::Kind::Backwards, held.Litres / 1000});
        }
        Account(interval);
    }
    const LitreSum& windowTotal = walk.Sum();
    report_.Total.Volume = windowTotal.CubicMetres();
    report_.Total.RealVolume = (windowTotal.Litres() + realTotalChange_.UncheckedLitres()) / 1000;
    report_.CorrectedVolume = CorrectedLitres(series_, report_, offsets) / 1000;
}

// A change of summer or winter time: the real volume of the interval goes where it starts.
void PeriodWalk::NoteClockJump(const Interval& interval, bool summerTime) {
    const Extended real = RealLitres(interval.A.Flow, interval.RealLength);
    litres_[interval.StartBucket].RealChange.Accumulate(real);
    realTotalChange_.Accumulate(real - interval.Held.Litres);
    report_.Jumps.push_back({series_.Files[interval.B.File], interval.B.Line, interval.A.Time,
                             interval.B.Time,
                             summerTime ? ClockJump::Kind::SummerTime : ClockJump::Kind::WinterTime,
                             (interval.Held.Litres - real) / 1000});
}

// The interval's litres and covered time in its buckets, and a gap where it is one.
void PeriodWalk::Account(const Interval& interval) {
    const Sample& a = interval.A;
    const Milliseconds length = interval.B.Time - a.Time;
    // Where the real time runs to on the wall clock: b, unless the clock jumped.
    const Milliseconds coveredEnd = a.Time + interval.RealLength;
    const bool gap = interval.RealLength > report_.GapLimit;
    const std::size_t start = interval.StartBucket;
    if (length <= 0) {  // time went back or stood: its volume counts where it started
        litres_[start].Add(interval.Held.Litres, interval.ZoneChange);
        if (interval.ZoneChange && !gap) coverage_[start].Add(a.Time, coveredEnd);
        return;
    }
    if (gap) report_.Gaps.push_back({a.Time, interval.B.Time, interval.Held.Litres / 1000});
    if (start == interval.EndBucket) {  // the usual case: no bucket boundary inside
        litres_[start].Add(interval.Held.Litres, interval.ZoneChange);
        if (!gap) coverage_[start].Add(a.Time, coveredEnd);
        return;
    }
    SplitAcrossBuckets(interval, gap, coveredEnd);
}

// Splits an interval at bucket boundaries: each piece gets the whole seconds it adds to the
// running count, so the pieces sum to the interval's seconds.
void PeriodWalk::SplitAcrossBuckets(const Interval& interval, bool gap, Milliseconds coveredEnd) {
    const std::vector<Bucket>& buckets = report_.Buckets;
    const Milliseconds aTime = interval.A.Time, bTime = interval.B.Time;
    const std::int64_t seconds = interval.Held.Seconds;
    std::int64_t secondsGiven = 0;
    for (std::size_t k = interval.StartBucket; k < buckets.size(); ++k) {
        const bool lastPiece = k + 1 == buckets.size() || bTime <= buckets[k].End;
        const Milliseconds pieceEnd = lastPiece ? bTime : buckets[k].End;
        const std::int64_t upTo =
            lastPiece ? seconds : std::min(seconds, (pieceEnd - aTime) / MillisecondsPerSecond);
        litres_[k].Add(HeldLitres(interval.A.Flow, upTo - secondsGiven), interval.ZoneChange);
        secondsGiven = upTo;
        if (!gap) coverage_[k].Add(aTime, std::min(pieceEnd, coveredEnd));
        if (lastPiece) break;
    }
}

void PeriodWalk::Finish() {
    std::vector<Bucket>& buckets = report_.Buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        buckets[k].Volume = litres_[k].Window.CubicMetres();
        buckets[k].RealVolume =
            (litres_[k].Window.Litres() + litres_[k].RealChange.UncheckedLitres()) / 1000;
        coverage_[k].Finish(buckets[k]);
    }
    SumCoverage(report_.Total, buckets, coverage_);
}

}  // namespace

Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  Milliseconds gapLimit, const TimeZone& zone, ClockRule rule) {
    Report report;
    report.From = from;
    report.To = to;
    report.Buckets = BucketsOf(from, to, size);
    report.Total.Start = from;
    report.Total.End = to;
    const PeriodIndexes period = SelectSamples(series, from, to);
    report.First = period.First;
    report.Last = period.Last;
    PeriodWalk walk(series, report, zone, rule);
    if (report.First <= report.Last) walk.Run(gapLimit);
    walk.Finish();
    LeaveOutCorrectionsBeyondRange(report);
    return report;
}

}  // namespace strivan
