#include "report.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "corrections.h"
#include "volume.h"

namespace strivan {

namespace {

// One bucket's litres while the period is walked: the window's, what the real elapsed time
// changes of them (which differs from nothing only across a change of the zone's offset), and
// those of the flow held across gaps.
struct BucketLitres {
    LitreSum Window;
    LitreSum RealChange;
    LitreSum Held;

    // Litres that the window counts in the bucket; across a change of the zone's offset the
    // real volume is summed apart, so the window's litres come off the real change.
    void Add(Extended litres, bool zoneChange, bool gap) {
        Window.Accumulate(litres);
        if (zoneChange) RealChange.Accumulate(-litres);
        if (gap) Held.Accumulate(litres);
    }
};

// A sample's times: as the logger's clock shows it and on the real timeline.
struct SampleTime {
    Milliseconds Wall = 0;
    Milliseconds Real = 0;
};

// The walk of the period's samples, interval by interval, into the report's buckets, gaps and
// clock jumps, its figures and corrections.
class PeriodWalk {
  public:
    PeriodWalk(const Series& series, Report& report, const ReportTerms& terms)
        : series_(series), report_(report), buckets_(report.Buckets), terms_(terms) {
        litres_.resize(report.Buckets.size());
    }

    // Reads the logger's clock, measures the buckets in real time and walks the samples.
    void Run();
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
        Milliseconds RealA = 0;
        Milliseconds RealB = 0;
        bool ZoneChange = false;  // across a change of the zone's offset that the clock made
        Milliseconds RealLength() const { return RealB - RealA; }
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
    void Measure(const LoggerTimeline& timeline, bool inOrder);
    void WalkSamples(const SampleOffsets& offsets);
    void NoteClockJump(const Interval& interval, bool summerTime);
    bool IsGap(int i, Milliseconds length) const;
    void Account(const Interval& interval);
    void Cover(const Interval& interval);
    void SplitAcrossBuckets(const Interval& interval, bool gap);
    void NameEmptyEdges();

    const Series& series_;
    Report& report_;
    BucketCursor buckets_;
    const ReportTerms& terms_;
    std::vector<Coverage> coverage_;
    std::vector<BucketLitres> litres_;
    LitreSum realTotalChange_;  // what the real elapsed time changes in the total
    LitreSum heldTotal_;
    std::vector<Milliseconds> realStarts_;  // of the buckets on the real timeline, then the end
    Milliseconds periodStart_ = 0;          // the period's measured stretch of the real timeline
    Milliseconds measuredEnd_ = 0;
    SampleTime earliest_;  // the samples' earliest and latest real times
    SampleTime latest_;
};

void PeriodWalk::Run() {
    const int first = report_.First, last = report_.Last;
    const bool any = first <= last;
    if (any) {
        report_.Step = CommonStep(series_.Samples, static_cast<std::size_t>(first),
                                  static_cast<std::size_t>(last));
    }
    report_.GapLimit = terms_.GapLimit > 0 ? terms_.GapLimit : 3 * report_.Step;
    report_.GapLimitNamed = terms_.GapLimit > 0;
    // The whole series tells the logger's clock: the changes it made before the period set the
    // offset the period starts with.
    LoggerTime clock = ReadLoggerClock(series_, 0, static_cast<int>(series_.Samples.size()) - 1,
                                       terms_.Zone, report_.GapLimit, terms_.Rule);
    for (const ClockChange& change : clock.Changes) {
        if (change.Index > first && change.Index <= last) report_.ClockChanges.push_back(change);
    }
    int firstOffset = 0;
    if (any) {
        firstOffset = clock.Offsets.At(first);
    } else if (terms_.Zone) {
        const std::vector<int> offsets = terms_.Zone(report_.From);
        firstOffset = offsets.empty() ? 0 : offsets.front();
    }
    Measure(LoggerTimeline(firstOffset, report_.ClockChanges), clock.RealInOrder);
    if (any) WalkSamples(clock.Offsets);
    NameEmptyEdges();
    if (!any) return;
    AddCorrectedFigure(series_, report_, clock.Offsets,
                       SamplesOutOfOrder(series_, clock.Offsets, terms_.ErrorCodes), realStarts_,
                       terms_.ErrorCodes);
}

// Each bucket's stretch of the real timeline, up to now.
void PeriodWalk::Measure(const LoggerTimeline& timeline, bool inOrder) {
    periodStart_ = timeline.RealOf(report_.From);
    measuredEnd_ = std::max(periodStart_, timeline.RealOf(report_.To));
    if (terms_.Now && *terms_.Now < measuredEnd_) {
        measuredEnd_ = std::max(periodStart_, *terms_.Now);
        report_.Now = timeline.LastWallOf(*terms_.Now);
    }
    realStarts_.reserve(report_.Buckets.size() + 1);
    for (const Bucket& bucket : report_.Buckets)
        realStarts_.push_back(timeline.RealOf(bucket.Start));
    realStarts_.push_back(timeline.RealOf(report_.To));
    coverage_.reserve(report_.Buckets.size());
    for (std::size_t k = 0; k < report_.Buckets.size(); ++k) {
        coverage_.emplace_back(std::min(realStarts_[k], measuredEnd_),
                               std::min(realStarts_[k + 1], measuredEnd_), inOrder);
    }
}

void PeriodWalk::WalkSamples(const SampleOffsets& offsets) {
    const int first = report_.First, last = report_.Last;
    std::size_t endBucket = buckets_.Of(SampleAt(first).Time);
    Count(SampleAt(first), endBucket);
    int offset = offsets.At(first);
    Milliseconds real = SampleAt(first).Time - offset * MillisecondsPerSecond;
    earliest_ = latest_ = {SampleAt(first).Time, real};
    const StoredSamples stored(series_.Samples);
    IntervalWalk walk(stored, first);
    for (int i = first + 1; i <= last; ++i) {
        const HeldInterval held = walk.Step();
        const Sample& a = SampleAt(i - 1);
        const Sample& b = SampleAt(i);
        const std::size_t startBucket = std::exchange(endBucket, buckets_.Of(b.Time));
        Count(b, endBucket);
        const int offsetA = std::exchange(offset, offsets.At(i));
        const Milliseconds realA = std::exchange(real, b.Time - offset * MillisecondsPerSecond);
        if (real < earliest_.Real) earliest_ = {b.Time, real};
        if (real > latest_.Real) latest_ = {b.Time, real};
        const Interval interval{a, b, held, startBucket, endBucket, realA, real, offset != offsetA};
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
    report_.Total.HeldVolume = heldTotal_.UncheckedLitres() / 1000;
}

// A change of summer or winter time: the real volume of the interval goes where it starts.
void PeriodWalk::NoteClockJump(const Interval& interval, bool summerTime) {
    const Extended real = RealLitres(interval.A.Flow, interval.RealLength());
    litres_[interval.StartBucket].RealChange.Accumulate(real);
    realTotalChange_.Accumulate(real - interval.Held.Litres);
    report_.Jumps.push_back({series_.Files[interval.B.File], interval.B.Line, interval.A.Time,
                             interval.B.Time,
                             summerTime ? ClockJump::Kind::SummerTime : ClockJump::Kind::WinterTime,
                             (interval.Held.Litres - real) / 1000});
}

// Whether the interval that ends at sample `i`, `length` long in real time, is a gap: longer
// than the limit the command line names, else than three times the step around it (the upper
// median of the two intervals before it and the two after it), so that a change of the logging
// step is no gap.
bool PeriodWalk::IsGap(int i, Milliseconds length) const {
    if (terms_.GapLimit > 0) return length > terms_.GapLimit;
    const auto lengthTo = [this](int j) {
        return j > report_.First && j <= report_.Last ? SampleAt(j).Time - SampleAt(j - 1).Time
                                                      : Milliseconds{0};
    };
    // The usual case, told from the neighbours alone: the upper median of four lengths is at
    // least the lesser of any two of them.
    const Milliseconds before = lengthTo(i - 1), after = lengthTo(i + 1);
    if (before > 0 && after > 0 && length <= 3 * std::min(before, after)) return false;
    std::array<Milliseconds, 4> around{};  // in order, as they are found
    std::size_t count = 0;
    for (const int j : {i - 2, i - 1, i + 1, i + 2}) {
        const Milliseconds step = lengthTo(j);
        if (step <= 0) continue;
        std::size_t at = count++;
        for (; at > 0 && around[at - 1] > step; --at) around[at] = around[at - 1];
        around[at] = step;
    }
    if (count == 0) return length > report_.GapLimit;
    return length > 3 * around[count / 2];
}

// The interval's litres and covered time in its buckets, and a gap where it is one: its ends are
// points of the coverage, so that the uncovered stretch is the gap's own.
void PeriodWalk::Account(const Interval& interval) {
    const bool gap = IsGap(interval.Held.Index, interval.RealLength());
    if (gap) {
        report_.Gaps.push_back(
            {interval.A.Time, interval.B.Time, interval.RealLength(), interval.Held.Litres / 1000});
        heldTotal_.Accumulate(interval.Held.Litres);
        coverage_[interval.StartBucket].Add(interval.RealA, interval.RealA);
        coverage_[interval.EndBucket].Add(interval.RealB, interval.RealB);
    } else if (interval.RealLength() > 0) {
        Cover(interval);
    }
    // Where time went back or stood, or no bucket boundary lies inside (the usual case), the
    // volume counts where the interval starts.
    if (interval.B.Time <= interval.A.Time || interval.StartBucket == interval.EndBucket) {
        litres_[interval.StartBucket].Add(interval.Held.Litres, interval.ZoneChange, gap);
        return;
    }
    SplitAcrossBuckets(interval, gap);
}

// The interval's stretch of the real timeline is covered in every bucket it touches.
void PeriodWalk::Cover(const Interval& interval) {
    const auto [low, high] = std::minmax(interval.StartBucket, interval.EndBucket);
    for (std::size_t k = low; k <= high; ++k) coverage_[k].Add(interval.RealA, interval.RealB);
}

// Splits an interval at bucket boundaries: each piece gets the whole seconds it adds to the
// running count, so the pieces sum to the interval's seconds.
void PeriodWalk::SplitAcrossBuckets(const Interval& interval, bool gap) {
    const std::vector<Bucket>& buckets = report_.Buckets;
    const Milliseconds aTime = interval.A.Time, bTime = interval.B.Time;
    const std::int64_t seconds = interval.Held.Seconds;
    std::int64_t secondsGiven = 0;
    for (std::size_t k = interval.StartBucket; k < buckets.size(); ++k) {
        const bool lastPiece = k + 1 == buckets.size() || bTime <= buckets[k].End;
        const Milliseconds pieceEnd = lastPiece ? bTime : buckets[k].End;
        const std::int64_t upTo =
            lastPiece ? seconds : std::min(seconds, (pieceEnd - aTime) / MillisecondsPerSecond);
        litres_[k].Add(HeldLitres(interval.A.Flow, upTo - secondsGiven), interval.ZoneChange, gap);
        secondsGiven = upTo;
        if (lastPiece) break;
    }
}

// The stretches before the first sample and after the last (up to now), where the window's
// figure counts nothing; the whole period where it holds no sample.
void PeriodWalk::NameEmptyEdges() {
    const Milliseconds end = report_.Now.value_or(report_.To);
    if (report_.First > report_.Last) {
        if (measuredEnd_ > periodStart_ && measuredEnd_ - periodStart_ > report_.GapLimit) {
            report_.Gaps.push_back(
                {report_.From, end, measuredEnd_ - periodStart_, 0, Gap::Kind::BeforeFirst});
        }
        return;
    }
    // The window's selection reaches a sample outside the period where none lies inside: the
    // stretches are cut to the period.
    const bool firstAfter = earliest_.Real >= measuredEnd_;
    const Milliseconds before = std::min(earliest_.Real, measuredEnd_) - periodStart_;
    if (before > report_.GapLimit) {
        report_.Gaps.insert(report_.Gaps.begin(), {report_.From, firstAfter ? end : earliest_.Wall,
                                                   before, 0, Gap::Kind::BeforeFirst});
    }
    const bool lastBefore = latest_.Real <= periodStart_;
    const Milliseconds after = measuredEnd_ - std::max(latest_.Real, periodStart_);
    if (after > report_.GapLimit) {
        report_.Gaps.push_back(
            {lastBefore ? report_.From : latest_.Wall, end, after, 0, Gap::Kind::AfterLast});
    }
}

void PeriodWalk::Finish() {
    std::vector<Bucket>& buckets = report_.Buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        buckets[k].Volume = litres_[k].Window.CubicMetres();
        buckets[k].RealVolume =
            (litres_[k].Window.Litres() + litres_[k].RealChange.UncheckedLitres()) / 1000;
        buckets[k].HeldVolume = litres_[k].Held.UncheckedLitres() / 1000;
        coverage_[k].Finish(buckets[k]);
    }
    SumCoverage(report_.Total, buckets, coverage_);
}

}  // namespace

Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  const ReportTerms& terms) {
    Report report;
    report.From = from;
    report.To = to;
    report.Buckets = BucketsOf(from, to, size);
    report.Total.Start = from;
    report.Total.End = to;
    const PeriodIndexes period = SelectSamples(series, from, to);
    report.First = period.First;
    report.Last = period.Last;
    PeriodWalk walk(series, report, terms);
    walk.Run();
    walk.Finish();
    LeaveOutCorrectionsBeyondRange(report);
    return report;
}

}  // namespace strivan
