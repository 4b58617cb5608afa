#include "report.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "corrections.h"
#include "logger_clock.h"
#include "validation.h"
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

// One report's rows while the period is walked: its buckets, their coverage and litres, and
// their starts on the real timeline and on the logger's clock (then the period's end).
struct Rows {
    explicit Rows(Report& report) : Out(report), Litres(report.Buckets.size()) {}

    std::size_t BucketOf(Milliseconds wall) { return Cursor.Of(WallStarts, wall); }

    Report& Out;
    BucketCursor Cursor;
    std::vector<Coverage> Covered;
    std::vector<BucketLitres> Litres;
    std::vector<Milliseconds> RealStarts;
    std::vector<Milliseconds> WallStarts;
    std::size_t EndBucket = 0;  // of the walk's latest sample
};

// The walk of the period's samples, interval by interval, into the reports' buckets, gaps and
// clock jumps, their figures and corrections. The reports differ in their buckets alone: the
// logger's clock is read once, and each interval is measured once for all of them. What does
// not depend on the buckets is found in the first report and copied to the others.
class PeriodWalk {
  public:
    PeriodWalk(const Series& series, std::vector<Report>& reports, const ReportTerms& terms)
        : series_(series), report_(reports.front()), terms_(terms) {
        rows_.reserve(reports.size());
        for (Report& report : reports) rows_.emplace_back(report);
    }

    // Reads the logger's clock, measures the buckets in real time and walks the samples.
    void Run();
    // The buckets' volumes and coverage, and the totals; what the reports share, copied.
    void Finish();

  private:
    // An interval between two neighbouring samples and where it lies.
    struct Interval {
        const Sample& A;
        const Sample& B;
        HeldInterval Held;
        Milliseconds RealA = 0;
        Milliseconds RealB = 0;
        bool ZoneChange = false;  // across a change of the zone's offset that the clock made
        bool SummerTime = false;  // that change is one to summer time
        Milliseconds RealLength() const { return RealB - RealA; }
    };

    const Sample& SampleAt(int index) const {
        return series_.Samples[static_cast<std::size_t>(index)];
    }
    // Samples count in the bucket that holds them; the window's selection may reach one outside
    // the period (when none lies inside), which counts in no bucket.
    void Count(Rows& rows, const Sample& sample) {
        if (sample.Time >= stamps_.From && sample.Time <= stamps_.To)
            ++rows.Out.Buckets[rows.EndBucket].Samples;
    }
    Milliseconds CivilOf(Milliseconds real) const { return report_.Calendar.CivilOf(real); }
    void Select(Milliseconds from, Milliseconds to);
    LoggerTime ReadClock();
    Milliseconds LoggerWallOf(const LoggerTimeline& timeline, Milliseconds civil) const;
    void MeasurePeriod(const LoggerTimeline& timeline, bool inOrder);
    void Measure(Rows& rows, const LoggerTimeline& timeline, bool inOrder);
    void WalkSamples(const SampleOffsets& offsets);
    bool NoteInterval(const Interval& interval);
    void AddToRows(const Interval& interval, Rows& rows, bool gap);
    void NoteClockJump(const Interval& interval, std::size_t startBucket, Rows& rows);
    void NoteClockJump(const Interval& interval, bool summerTime);
    bool IsGap(int i, Milliseconds length) const;
    void Account(const Interval& interval, std::size_t startBucket, Rows& rows, bool gap);
    void SplitAcrossBuckets(const Interval& interval, std::size_t startBucket, Rows& rows,
                            bool gap);
    void HoldAcrossStart(const SampleOffsets& offsets);
    void HoldToEnd(const SampleOffsets& offsets);
    void AddEdge(HeldEdge edge);
    void NameEmptyEdges();
    void Correct(const LoggerTime& clock);
    void FindOutOfOrder(const LoggerTime& clock);
    // Whether the corrected figure takes sample `i` (or one after the series) in.
    bool TakenIn(std::size_t i) const {
        return !std::binary_search(outOfOrder_.begin(), outOfOrder_.end(), static_cast<int>(i));
    }
    void ShareWith(Report& report) const;
    void FinishRows(Rows& rows) const;

    const Series& series_;
    Report& report_;  // the first: what the reports share goes here
    const ReportTerms& terms_;
    std::vector<Rows> rows_;
    LitreSum realTotalChange_;  // what the real elapsed time changes in the total
    LitreSum heldTotal_;
    Milliseconds periodStart_ = 0;  // the period's measured stretch of the real timeline
    Milliseconds measuredEnd_ = 0;
    std::vector<int> outOfOrder_;  // the samples that the corrected figure leaves out
    std::vector<int> gapEnds_;     // the samples that end a gap, ascending
    Stamps stamps_;                // of the logger's clock, that select the samples
    bool selected_ = false;
    Milliseconds earliest_ = 0;  // the samples' earliest and latest real times
    Milliseconds latest_ = 0;
};

// Selects the samples of the period by the stamps of the logger's clock (first those of the
// zone's calendar, which give the step that the clock is read with), reads the clock, and walks
// the samples into every report's rows.
void PeriodWalk::Run() {
    Select(report_.From, report_.To);
    const LoggerTime clock = ReadClock();
    const LoggerTimeline timeline(clock.Offsets.At(0), clock.Changes);
    Select(LoggerWallOf(timeline, report_.From), LoggerWallOf(timeline, report_.To));
    for (const ClockChange& change : clock.Changes) {
        if (change.Index > report_.First && change.Index <= report_.Last)
            report_.ClockChanges.push_back(change);
    }
    report_.Offsets = clock.Offsets;
    report_.ClockUntold = !clock.Told;
    const bool any = report_.First <= report_.Last;
    MeasurePeriod(timeline, clock.RealInOrder);
    if (any) {
        FindOutOfOrder(clock);
        HoldAcrossStart(clock.Offsets);
        WalkSamples(clock.Offsets);
        HoldToEnd(clock.Offsets);
    }
    NameEmptyEdges();
    if (any) {
        report_.Validated = std::make_shared<const Validation>(Validate(report_, series_));
        Correct(clock);
    }
}

// The samples that the window selects for the stamps `from` to `to`, their step and the gap
// limit.
void PeriodWalk::Select(Milliseconds from, Milliseconds to) {
    const PeriodIndexes period = SelectSamples(series_, from, to);
    // The step of the same samples is known.
    const bool known = selected_ && period.First == report_.First && period.Last == report_.Last;
    selected_ = true;
    stamps_ = {from, to};
    for (Rows& rows : rows_) {
        rows.Out.LoggerStamps.reset();
        if (from != report_.From || to != report_.To) rows.Out.LoggerStamps = Stamps{from, to};
        rows.Out.First = period.First;
        rows.Out.Last = period.Last;
    }
    if (period.First <= period.Last && !known) {
        report_.Step = CommonStep(series_.Samples, static_cast<std::size_t>(period.First),
                                  static_cast<std::size_t>(period.Last));
    }
    report_.GapLimit = terms_.GapLimit > 0 ? terms_.GapLimit : 3 * report_.Step;
    report_.GapLimitNamed = terms_.GapLimit > 0;
}

// The logger's clock, told by the whole series: the changes it made before the period set the
// offset the period starts with.
LoggerTime PeriodWalk::ReadClock() {
    return ReadLoggerClock(series_, 0, static_cast<int>(series_.Samples.size()) - 1, terms_.Zone,
                           report_.GapLimit, terms_.Rule, terms_.Clock);
}

// The stamp of the logger's clock at a civil time: the same stamp where the clock agrees with
// the zone there (also in the hour that the zone skips, which a clock that follows it skips too).
Milliseconds PeriodWalk::LoggerWallOf(const LoggerTimeline& timeline, Milliseconds civil) const {
    const Milliseconds real = report_.Calendar.RealOf(civil);
    const Milliseconds wall = timeline.WallOf(real);
    return wall - real == report_.Calendar.OffsetAt(real) * MillisecondsPerSecond ? civil : wall;
}

// The period's stretch of the real timeline, up to now, and each report's buckets in it.
void PeriodWalk::MeasurePeriod(const LoggerTimeline& timeline, bool inOrder) {
    periodStart_ = report_.Calendar.RealOf(report_.From);
    measuredEnd_ = std::max(periodStart_, report_.Calendar.RealOf(report_.To));
    if (terms_.Now && *terms_.Now < measuredEnd_) {
        measuredEnd_ = std::max(periodStart_, *terms_.Now);
        report_.Now = CivilOf(*terms_.Now);
    }
    for (Rows& rows : rows_) Measure(rows, timeline, inOrder);
}

// The corrected figure of every report.
void PeriodWalk::Correct(const LoggerTime& clock) {
    std::vector<CorrectedRows> corrected;
    for (Rows& rows : rows_) corrected.push_back({&rows.Out, &rows.RealStarts});
    AddCorrectedFigure(series_, corrected, clock.Offsets, outOfOrder_, terms_.ErrorCodes, gapEnds_);
}

// The samples that the corrected figure leaves out: where every real time rises and no flow is
// an error code (the usual case), none.
void PeriodWalk::FindOutOfOrder(const LoggerTime& clock) {
    if (clock.RealRises && terms_.ErrorCodes.empty()) return;
    outOfOrder_ = SamplesOutOfOrder(series_, clock.Offsets, terms_.ErrorCodes);
}

// Each bucket's stretch of the real timeline, up to now, and its stamps on the logger's clock,
// which never go back (a clock that differs from the zone may repeat an hour inside a bucket).
void PeriodWalk::Measure(Rows& rows, const LoggerTimeline& timeline, bool inOrder) {
    const std::vector<Bucket>& buckets = rows.Out.Buckets;
    rows.RealStarts.reserve(buckets.size() + 1);
    rows.WallStarts.reserve(buckets.size() + 1);
    const auto add = [&](Milliseconds civil) {
        rows.RealStarts.push_back(report_.Calendar.RealOf(civil));
        const Milliseconds wall = LoggerWallOf(timeline, civil);
        rows.WallStarts.push_back(rows.WallStarts.empty() ? wall
                                                          : std::max(wall, rows.WallStarts.back()));
    };
    for (const Bucket& bucket : buckets) add(bucket.Start);
    add(report_.To);
    rows.Covered.reserve(buckets.size());
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        rows.Covered.emplace_back(std::min(rows.RealStarts[k], measuredEnd_),
                                  std::min(rows.RealStarts[k + 1], measuredEnd_), inOrder);
    }
}

void PeriodWalk::WalkSamples(const SampleOffsets& offsets) {
    const int first = report_.First, last = report_.Last;
    for (Rows& rows : rows_) {
        rows.EndBucket = rows.BucketOf(SampleAt(first).Time);
        Count(rows, SampleAt(first));
    }
    int offset = offsets.At(first);
    Milliseconds real = SampleAt(first).Time - offset * MillisecondsPerSecond;
    earliest_ = latest_ = real;
    const StoredSamples stored(series_.Samples);
    IntervalWalk walk(stored, first);
    // The flows' range, from each interval's flow (that of the sample before it) and the last's.
    Extended least = SampleAt(last).Flow, greatest = least;
    for (int i = first + 1; i <= last; ++i) {
        const HeldInterval held = walk.Step();
        least = std::min(least, held.Flow);
        greatest = std::max(greatest, held.Flow);
        const Sample& b = SampleAt(i);
        const int offsetA = std::exchange(offset, offsets.At(i));
        const Milliseconds realA = std::exchange(real, b.Time - offset * MillisecondsPerSecond);
        earliest_ = std::min(earliest_, real);
        latest_ = std::max(latest_, real);
        const Interval interval{SampleAt(i - 1), b, held, realA, real, offset != offsetA,
                                offset > offsetA};
        const bool gap = NoteInterval(interval);
        for (Rows& rows : rows_) AddToRows(interval, rows, gap);
    }
    report_.LeastFlow = least;
    report_.GreatestFlow = greatest;
    const LitreSum& windowTotal = walk.Sum();
    report_.Total.Volume = windowTotal.CubicMetres();
    report_.Total.RealVolume = (windowTotal.Litres() + realTotalChange_.UncheckedLitres()) / 1000;
    report_.Total.HeldVolume = heldTotal_.UncheckedLitres() / 1000;
}

// What the interval shows of the whole period: a change of the zone's offset, a step back of
// the clock, a gap (whether it is one is returned).
bool PeriodWalk::NoteInterval(const Interval& interval) {
    const Sample& a = interval.A;
    const Sample& b = interval.B;
    if (interval.ZoneChange) {
        NoteClockJump(interval, interval.SummerTime);
    } else if (b.Time < a.Time) {
        report_.Jumps.push_back({series_.Files[b.File], b.Line, a.Time, b.Time,
                                 ClockJump::Kind::Backwards, interval.Held.Litres / 1000});
    }
    const bool gap = IsGap(interval.Held.Index, interval.RealLength());
    if (gap) {
        report_.Gaps.push_back({CivilOf(interval.RealA), CivilOf(interval.RealB),
                                interval.RealLength(), interval.RealA,
                                interval.Held.Litres / 1000});
        heldTotal_.Accumulate(interval.Held.Litres);
        gapEnds_.push_back(interval.Held.Index);
    }
    return gap;
}

// The interval in one report's rows: its end sample counted, its litres and coverage.
void PeriodWalk::AddToRows(const Interval& interval, Rows& rows, bool gap) {
    const std::size_t startBucket = std::exchange(rows.EndBucket, rows.BucketOf(interval.B.Time));
    Count(rows, interval.B);
    if (interval.ZoneChange) NoteClockJump(interval, startBucket, rows);
    Account(interval, startBucket, rows, gap);
}

// A change of summer or winter time: the real volume of the interval goes where it starts.
void PeriodWalk::NoteClockJump(const Interval& interval, bool summerTime) {
    const Extended real = RealLitres(interval.A.Flow, interval.RealLength());
    realTotalChange_.Accumulate(real - interval.Held.Litres);
    report_.Jumps.push_back({series_.Files[interval.B.File], interval.B.Line, interval.A.Time,
                             interval.B.Time,
                             summerTime ? ClockJump::Kind::SummerTime : ClockJump::Kind::WinterTime,
                             (interval.Held.Litres - real) / 1000});
}

// The same change in a report's rows: the real volume goes to the bucket where it starts.
void PeriodWalk::NoteClockJump(const Interval& interval, std::size_t startBucket, Rows& rows) {
    rows.Litres[startBucket].RealChange.Accumulate(
        RealLitres(interval.A.Flow, interval.RealLength()));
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

// The interval's litres and covered time in a report's buckets, from the bucket of its start: a
// gap's ends are points of the coverage, so that the uncovered stretch is the gap's own.
void PeriodWalk::Account(const Interval& interval, std::size_t startBucket, Rows& rows, bool gap) {
    const std::size_t endBucket = rows.EndBucket;
    if (gap) {
        rows.Covered[startBucket].Add(interval.RealA, interval.RealA);
        rows.Covered[endBucket].Add(interval.RealB, interval.RealB);
    } else if (interval.RealLength() > 0) {
        // The interval's stretch of the real timeline is covered in every bucket it touches.
        const auto [low, high] = std::minmax(startBucket, endBucket);
        for (std::size_t k = low; k <= high; ++k)
            rows.Covered[k].Add(interval.RealA, interval.RealB);
    }
    // Where time went back or stood, or no bucket boundary lies inside (the usual case), the
    // volume counts where the interval starts.
    if (interval.B.Time <= interval.A.Time || startBucket == endBucket) {
        rows.Litres[startBucket].Add(interval.Held.Litres, interval.ZoneChange, gap);
        return;
    }
    SplitAcrossBuckets(interval, startBucket, rows, gap);
}

// Splits an interval at bucket boundaries: each piece gets the whole seconds it adds to the
// running count, so the pieces sum to the interval's seconds.
void PeriodWalk::SplitAcrossBuckets(const Interval& interval, std::size_t startBucket, Rows& rows,
                                    bool gap) {
    const std::size_t buckets = rows.Out.Buckets.size();
    const Milliseconds aTime = interval.A.Time, bTime = interval.B.Time;
    const std::int64_t seconds = interval.Held.Seconds;
    std::int64_t secondsGiven = 0;
    for (std::size_t k = startBucket; k < buckets; ++k) {
        const Milliseconds end = rows.WallStarts[k + 1];
        const bool lastPiece = k + 1 == buckets || bTime <= end;
        const Milliseconds pieceEnd = lastPiece ? bTime : end;
        const std::int64_t upTo =
            lastPiece ? seconds : std::min(seconds, (pieceEnd - aTime) / MillisecondsPerSecond);
        rows.Litres[k].Add(HeldLitres(interval.A.Flow, upTo - secondsGiven), interval.ZoneChange,
                           gap);
        secondsGiven = upTo;
        if (lastPiece) break;
    }
}

// The stretch from the period's start to its first sample, where the sample before it holds its
// flow across the start and that interval is no gap.
void PeriodWalk::HoldAcrossStart(const SampleOffsets& offsets) {
    const int first = report_.First;
    if (first == 0 || !TakenIn(first - 1) || !TakenIn(first)) return;
    const Sample& before = SampleAt(first - 1);
    const Milliseconds realBefore = offsets.RealOf(first - 1, before.Time);
    const Milliseconds realFirst = offsets.RealOf(first, SampleAt(first).Time);
    if (realBefore < periodStart_ && periodStart_ < realFirst && realFirst <= measuredEnd_ &&
        !IsGap(first, realFirst - realBefore)) {
        AddEdge({.AtStart = true,
                 .RealFrom = periodStart_,
                 .RealTo = realFirst,
                 .Flow = before.Flow,
                 .File = series_.Files[before.File],
                 .Line = before.Line});
    }
}

// The stretch from the period's last sample to its end (up to now), where a sample after it is
// known, in the series or in the next year's folder, and the interval to it is no gap.
void PeriodWalk::HoldToEnd(const SampleOffsets& offsets) {
    const int last = report_.Last;
    const auto next = static_cast<std::size_t>(last) + 1;
    if (!TakenIn(last) || !TakenIn(next)) return;
    const Sample& sample = SampleAt(last);
    const Milliseconds realLast = offsets.RealOf(last, sample.Time);
    std::optional<Milliseconds> realNext;
    std::string file;
    int line = 0;
    if (next < series_.Samples.size()) {
        const Sample& after = series_.Samples[next];
        realNext = offsets.RealOf(last + 1, after.Time);
        file = series_.Files[after.File];
        line = after.Line;
    } else if (series_.Next) {
        realNext = offsets.RealOf(last, series_.Next->Time);
        file = series_.Next->File;
        line = series_.Next->Line;
    }
    if (realNext && periodStart_ <= realLast && realLast < measuredEnd_ && realLast < *realNext &&
        !IsGap(last + 1, *realNext - realLast)) {
        AddEdge({.RealFrom = realLast,
                 .RealTo = std::min(*realNext, measuredEnd_),
                 .Flow = sample.Flow,
                 .File = file,
                 .Line = line});
    }
}

// A stretch at an end of the period that the corrected figure holds: covered in every report's
// rows that it touches.
void PeriodWalk::AddEdge(HeldEdge edge) {
    edge.From = CivilOf(edge.RealFrom);
    edge.To = CivilOf(edge.RealTo);
    edge.Effect = RealLitres(edge.Flow, edge.RealTo - edge.RealFrom) / 1000;
    for (Rows& rows : rows_) {
        for (std::size_t k = 0; k < rows.Covered.size(); ++k) {
            if (rows.RealStarts[k] < edge.RealTo && edge.RealFrom < rows.RealStarts[k + 1])
                rows.Covered[k].Add(edge.RealFrom, edge.RealTo);
        }
    }
    report_.Edges.push_back(std::move(edge));
}

// The stretches before the first sample and after the last (up to now), where the window's
// figure counts nothing; the whole period where it holds no sample. Where no sample is known
// before the period, or after it (and the period ends before now), the stretch is named however
// short it is: no figure counts it.
void PeriodWalk::NameEmptyEdges() {
    const Milliseconds end = report_.Now.value_or(report_.To);
    if (report_.First > report_.Last) {
        if (measuredEnd_ > periodStart_ && measuredEnd_ - periodStart_ > report_.GapLimit) {
            report_.Gaps.push_back({report_.From, end, measuredEnd_ - periodStart_, periodStart_, 0,
                                    Gap::Kind::BeforeFirst});
        }
        return;
    }
    // The window's selection reaches a sample outside the period where none lies inside: the
    // stretches are cut to the period.
    const auto held = [this](bool atStart) {
        return std::any_of(report_.Edges.begin(), report_.Edges.end(),
                           [atStart](const HeldEdge& edge) { return edge.AtStart == atStart; });
    };
    const bool noneBefore = report_.First == 0;
    const bool noneAfter = static_cast<std::size_t>(report_.Last) + 1 == series_.Samples.size() &&
                           !series_.Next && !report_.Now;
    const Milliseconds firstSample = std::min(earliest_, measuredEnd_);
    const Milliseconds before = firstSample - periodStart_;
    if (!held(true) && (before > report_.GapLimit || (noneBefore && before > 0))) {
        report_.Gaps.insert(report_.Gaps.begin(),
                            {report_.From, earliest_ >= measuredEnd_ ? end : CivilOf(earliest_),
                             before, periodStart_, 0, Gap::Kind::BeforeFirst});
    }
    const Milliseconds lastSample = std::max(latest_, periodStart_);
    const Milliseconds after = measuredEnd_ - lastSample;
    if (!held(false) && (after > report_.GapLimit || (noneAfter && after > 0))) {
        report_.Gaps.push_back({latest_ <= periodStart_ ? report_.From : CivilOf(latest_), end,
                                after, lastSample, 0, Gap::Kind::AfterLast});
    }
}

void PeriodWalk::Finish() {
    for (Rows& rows : rows_) {
        if (&rows.Out != &report_) ShareWith(rows.Out);
        FinishRows(rows);
    }
}

// What does not depend on the buckets, as the first report found it.
void PeriodWalk::ShareWith(Report& report) const {
    report.Now = report_.Now;
    report.Offsets = report_.Offsets;
    report.ClockUntold = report_.ClockUntold;
    report.Step = report_.Step;
    report.LeastFlow = report_.LeastFlow;
    report.GreatestFlow = report_.GreatestFlow;
    report.GapLimit = report_.GapLimit;
    report.GapLimitNamed = report_.GapLimitNamed;
    report.Total.Volume = report_.Total.Volume;
    report.Total.RealVolume = report_.Total.RealVolume;
    report.Total.HeldVolume = report_.Total.HeldVolume;
    report.Total.CorrectedVolume = report_.Total.CorrectedVolume;
    report.Total.EstimatedVolume = report_.Total.EstimatedVolume;
    report.Total.NotEstimated = report_.Total.NotEstimated;
    report.Gaps = report_.Gaps;
    report.Jumps = report_.Jumps;
    report.ClockChanges = report_.ClockChanges;
    report.Implausibles = report_.Implausibles;
    report.Edges = report_.Edges;
    report.Estimates = report_.Estimates;
    report.Validated = report_.Validated;
}

// A report's buckets' volumes and coverage, and its total's coverage.
void PeriodWalk::FinishRows(Rows& rows) const {
    std::vector<Bucket>& buckets = rows.Out.Buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        const BucketLitres& litres = rows.Litres[k];
        buckets[k].Volume = litres.Window.CubicMetres();
        buckets[k].RealVolume =
            (litres.Window.Litres() + litres.RealChange.UncheckedLitres()) / 1000;
        buckets[k].HeldVolume = litres.Held.UncheckedLitres() / 1000;
        rows.Covered[k].Finish(buckets[k]);
    }
    SumCoverage(rows.Out.Total, buckets, rows.Covered);
}

// The zone's calendar over the period and the years of the series' files.
ZoneCalendar CalendarOf(const Series& series, Milliseconds from, Milliseconds to,
                        const TimeZone& zone) {
    Milliseconds first = std::min(from, to), last = std::max(from, to);
    for (const CalendarDate& month : series.FileMonths) {
        const Milliseconds start = TimeOf(month.Year, month.Month, 1);
        first = std::min(first, start);
        last = std::max(last, NextMonth(start));
    }
    return ZoneCalendar(zone, first, last);
}

}  // namespace

Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  const ReportTerms& terms) {
    return std::move(MakeReports(series, from, to, {size}, terms).front());
}

std::vector<Report> MakeReports(const Series& series, Milliseconds from, Milliseconds to,
                                const std::vector<BucketSize>& sizes, const ReportTerms& terms) {
    if (sizes.empty()) return {};
    if (series.Samples.empty()) SelectSamples(series, from, to);  // throws as the window does
    const ZoneCalendar calendar = CalendarOf(series, from, to, terms.Zone);
    std::vector<Report> reports(sizes.size());
    for (std::size_t r = 0; r < sizes.size(); ++r) {
        Report& report = reports[r];
        report.From = from;
        report.To = to;
        report.Calendar = calendar;
        report.Buckets = BucketsOf(from, to, sizes[r]);
        report.Total.Start = from;
        report.Total.End = to;
    }
    PeriodWalk walk(series, reports, terms);
    walk.Run();
    walk.Finish();
    for (Report& report : reports) LeaveOutCorrectionsBeyondRange(report);
    return reports;
}

}  // namespace strivan
