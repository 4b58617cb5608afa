#include "corrections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "estimation.h"
#include "validation.h"

namespace strivan {

namespace {

bool IsErrorCode(Extended flow, const std::vector<Extended>& errorCodes) {
    return std::find(errorCodes.begin(), errorCodes.end(), flow) != errorCodes.end();
}

// Whether a sample's time lies in the month of its file; a file of no known month (a series made
// by hand) holds any time.
bool InOwnMonth(const Series& series, int i) {
    const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
    if (sample.File >= series.FileMonths.size()) return true;
    const CalendarDate month = series.FileMonths[sample.File];
    const Milliseconds start = TimeOf(month.Year, month.Month, 1);
    return sample.Time >= start && sample.Time < NextMonth(start);
}

// The samples' real times, and whether each takes part in their order: one whose flow is an
// error code does not.
struct RealTimes {
    const Series& Data;
    const SampleOffsets& Offsets;
    const std::vector<Extended>& ErrorCodes;

    int Count() const { return static_cast<int>(Data.Samples.size()); }
    Milliseconds Real(int i) const {
        return Data.Samples[static_cast<std::size_t>(i)].Time -
               Offsets.At(i) * MillisecondsPerSecond;
    }
    bool TakesPart(int i) const {
        return ErrorCodes.empty() ||
               !IsErrorCode(Data.Samples[static_cast<std::size_t>(i)].Flow, ErrorCodes);
    }
};

// Whether the real times of the samples that take part run strictly forward (the usual case).
bool RunForward(const RealTimes& samples) {
    for (int i = 0, previous = -1; i < samples.Count(); ++i) {
        if (!samples.TakesPart(i)) continue;
        if (previous >= 0 && samples.Real(i) <= samples.Real(previous)) return false;
        previous = i;
    }
    return true;
}

// The distinct real times of the samples that take part, in order: the ranks of the run's search.
std::vector<Milliseconds> RankedTimes(const RealTimes& samples) {
    std::vector<Milliseconds> times;
    times.reserve(static_cast<std::size_t>(samples.Count()));
    for (int i = 0; i < samples.Count(); ++i) {
        if (samples.TakesPart(i)) times.push_back(samples.Real(i));
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// The samples of the longest run whose real times rise, marked true, found with a Fenwick tree
// over the samples' ranks in time. Among runs of one length, the one with most samples inside
// their file's month, then the one that spans the least time: a stray stamp at either end of the
// series is left out rather than the sample it ties with.
std::vector<bool> LongestRisingRun(const RealTimes& samples) {
    const std::vector<Milliseconds> times = RankedTimes(samples);
    struct Best {
        int Length = 0;
        int InMonth = 0;
        Milliseconds Start = 0;  // the real time the run starts at: the later, the shorter
        int Last = -1;
        bool operator<(const Best& other) const {
            return std::tie(Length, InMonth, Start) <
                   std::tie(other.Length, other.InMonth, other.Start);
        }
    };
    const auto score = [](const Best& run, Milliseconds end) {
        return std::tuple(run.Length, run.InMonth, run.Start - end);
    };
    std::vector<Best> tree(times.size() + 1);  // prefix maxima over ranks 1..n
    std::vector<int> before(static_cast<std::size_t>(samples.Count()), -1);
    Best best;
    Milliseconds bestEnd = 0;
    for (int i = 0; i < samples.Count(); ++i) {
        if (!samples.TakesPart(i)) continue;
        const Milliseconds time = samples.Real(i);
        const auto rank = static_cast<std::size_t>(
            std::lower_bound(times.begin(), times.end(), time) - times.begin() + 1);
        Best previous;
        for (std::size_t k = rank - 1; k > 0; k -= k & (~k + 1))
            previous = std::max(previous, tree[k]);
        before[static_cast<std::size_t>(i)] = previous.Last;
        const Best here{previous.Length + 1,
                        previous.InMonth + (InOwnMonth(samples.Data, i) ? 1 : 0),
                        previous.Last < 0 ? time : previous.Start, i};
        for (std::size_t k = rank; k < tree.size(); k += k & (~k + 1))
            tree[k] = std::max(tree[k], here);
        if (best.Last < 0 || score(best, bestEnd) < score(here, time)) {
            best = here;
            bestEnd = time;
        }
    }
    std::vector<bool> kept(static_cast<std::size_t>(samples.Count()), false);
    for (int i = best.Last; i >= 0; i = before[static_cast<std::size_t>(i)])
        kept[static_cast<std::size_t>(i)] = true;
    return kept;
}

}  // namespace

std::vector<int> SamplesOutOfOrder(const Series& series, const SampleOffsets& offsets,
                                   const std::vector<Extended>& errorCodes) {
    const RealTimes samples{series, offsets, errorCodes};
    const bool forward = RunForward(samples);
    const std::vector<bool> kept = forward ? std::vector<bool>() : LongestRisingRun(samples);
    std::vector<int> outOfOrder;
    for (int i = 0; i < samples.Count(); ++i) {
        const bool left = forward ? !samples.TakesPart(i) : !kept[static_cast<std::size_t>(i)];
        if (left) outOfOrder.push_back(i);
    }
    return outOfOrder;
}

namespace {

// The walk of the window's selection for the corrected figure: which samples it counts, its
// litres per bucket of each report, and the runs of samples that it does not count.
class CorrectedWalk {
  public:
    CorrectedWalk(const Series& series, const std::vector<CorrectedRows>& reports,
                  const SampleOffsets& offsets, const std::vector<int>& outOfOrder,
                  const std::vector<Extended>& errorCodes, const std::vector<int>& gapEnds)
        : series_(series),
          report_(*reports.front().Out),
          realStarts_(*reports.front().RealStarts),
          offsets_(offsets),
          outOfOrder_(outOfOrder),
          errorCodes_(errorCodes),
          gapEnds_(gapEnds),
          stored_(series.Samples),
          estimator_(series, offsets, report_.Calendar, [this](int i) { return Measures(i); }) {
        if (report_.Validated) leftOut_ = report_.Validated->LeftOut;
        for (const CorrectedRows& rows : reports) {
            const std::size_t buckets = rows.Out->Buckets.size();
            rows_.push_back({rows.Out, rows.RealStarts, std::vector<LitreSum>(buckets),
                             std::vector<LitreSum>(buckets), std::vector<Milliseconds>(buckets),
                             0});
        }
    }

    void Run();

  private:
    struct NotCountedRun {
        int First = 0;
        int Last = 0;
        Implausible::Kind What = Implausible::Kind::GoesBack;
        Milliseconds Earliest = 0;
        Milliseconds Latest = 0;
        // Listed among the implausible samples; else left out by the validation, which names
        // them, and what the operator's figure holds for them goes to the estimate in their place.
        bool Listed = true;
    };
    // A report's litres per bucket, of them those estimated, and the time left out.
    struct Rows {
        Report* Out;
        const std::vector<Milliseconds>* RealStarts;
        std::vector<LitreSum> Litres;
        std::vector<LitreSum> Estimated;
        std::vector<Milliseconds> NotEstimated;
        std::size_t Bucket;  // of the last counted sample
    };

    const Sample& SampleAt(int i) const { return series_.Samples[static_cast<std::size_t>(i)]; }
    Milliseconds Real(int i) const {
        return SampleAt(i).Time - offsets_.At(i) * MillisecondsPerSecond;
    }
    bool OutOfOrder(int i) const {
        return std::binary_search(outOfOrder_.begin(), outOfOrder_.end(), i);
    }
    bool LeftOutByValidation(int i) const {
        return std::binary_search(leftOut_.begin(), leftOut_.end(), i);
    }
    // Whether sample `i`'s flow is a measure that an estimate can go by.
    bool Measures(int i) const {
        return !(!errorCodes_.empty() && IsErrorCode(SampleAt(i).Flow, errorCodes_)) &&
               !OutOfOrder(i) && !LeftOutByValidation(i);
    }
    bool GapUpTo(int i);
    // Why sample `i` is not counted, or nothing where it is.
    std::optional<Implausible::Kind> NotCounted(int i, Milliseconds real,
                                                int plausibleBefore) const;
    void Count(Rows& rows, Extended flow, Milliseconds start, Milliseconds end,
               bool estimated = false);
    void LeaveOut(Rows& rows, Milliseconds start, Milliseconds end);
    Extended CountStretch(int i, Milliseconds real);
    Extended EstimateStretch(int i, Milliseconds real);
    void LeaveOutStretch(Milliseconds from, Milliseconds to, bool noProfile = false,
                         Extended held = 0);
    void CountUpTo(int i, Milliseconds real);
    void CountHeld(const HeldEdge& edge);
    void Note(int i, Implausible::Kind what, bool listed = true);
    void CloseRuns(int counted, Extended stretchLitres);
    void PutVolumes();

    const Series& series_;
    Report& report_;                               // the first, which takes the total and the runs
    const std::vector<Milliseconds>& realStarts_;  // its buckets', whose ends all share
    const SampleOffsets& offsets_;
    const std::vector<int>& outOfOrder_;
    const std::vector<Extended>& errorCodes_;
    const std::vector<int>& gapEnds_;  // the samples that end a gap, ascending
    std::size_t nextGapEnd_ = 0;
    std::vector<int> leftOut_;  // by the validation, ascending
    StoredSamples stored_;
    Estimator estimator_;
    std::vector<Rows> rows_;
    LitreSum total_;
    LitreSum estimatedTotal_;
    Milliseconds notEstimatedTotal_ = 0;
    bool unmeasured_ = false;  // a sample since the last counted one is no measure
    Extended leftOutLitres_ =
        0;              // what the operator's figure holds for those the validation left out
    int counted_ = -1;  // the last counted sample
    Milliseconds countedReal_ = 0;
    std::vector<NotCountedRun> open_;  // the runs since it
};

std::optional<Implausible::Kind> CorrectedWalk::NotCounted(int i, Milliseconds real,
                                                           int plausibleBefore) const {
    if (!errorCodes_.empty() && IsErrorCode(SampleAt(i).Flow, errorCodes_))
        return Implausible::Kind::ErrorCode;
    if (OutOfOrder(i)) {
        if (plausibleBefore < 0 || real > Real(plausibleBefore))
            return Implausible::Kind::RunsAhead;
        return real == Real(plausibleBefore) ? Implausible::Kind::Repeats
                                             : Implausible::Kind::GoesBack;
    }
    if (real < realStarts_.front() || real > realStarts_.back())
        return Implausible::Kind::OutsidePeriod;
    return std::nullopt;
}

// The litres of `flow` from real time `start` to `end` in a report's buckets, each bucket given
// the whole seconds it adds to the running count.
void CorrectedWalk::Count(Rows& rows, Extended flow, Milliseconds start, Milliseconds end,
                          bool estimated) {
    const std::vector<Milliseconds>& realStarts = *rows.RealStarts;
    std::vector<LitreSum>& litres = rows.Litres;
    const std::int64_t seconds = (end - start) / MillisecondsPerSecond;
    std::int64_t given = 0;
    for (std::size_t& k = rows.Bucket; k < litres.size(); ++k) {
        const bool lastPiece = k + 1 == litres.size() || end <= realStarts[k + 1];
        const std::int64_t upTo =
            lastPiece ? seconds
                      : std::min(seconds, (realStarts[k + 1] - start) / MillisecondsPerSecond);
        const Extended piece = HeldLitres(flow, upTo - given);
        litres[k].Accumulate(piece);
        if (estimated) rows.Estimated[k].Accumulate(piece);
        given = upTo;
        if (lastPiece) break;
    }
}

// A stretch from real time `start` to `end` that the corrected figure leaves out, in a report's
// buckets.
void CorrectedWalk::LeaveOut(Rows& rows, Milliseconds start, Milliseconds end) {
    const std::vector<Milliseconds>& realStarts = *rows.RealStarts;
    const std::size_t buckets = rows.Litres.size();
    for (std::size_t& k = rows.Bucket; k < buckets; ++k) {
        const bool lastPiece = k + 1 == buckets || end <= realStarts[k + 1];
        const Milliseconds pieceEnd = lastPiece ? end : realStarts[k + 1];
        rows.NotEstimated[k] +=
            std::max<Milliseconds>(0, pieceEnd - std::max(start, realStarts[k]));
        if (lastPiece) break;
    }
}

// Samples not counted for one cause make one run; samples out of order make one run, named by
// its first (lines repeated at a month's start go back, then repeat the last time).
void CorrectedWalk::Note(int i, Implausible::Kind what, bool listed) {
    const auto cause = [](Implausible::Kind kind) {
        return kind == Implausible::Kind::Repeats || kind == Implausible::Kind::RunsAhead
                   ? Implausible::Kind::GoesBack
                   : kind;
    };
    const Milliseconds time = SampleAt(i).Time;
    if (open_.empty() || cause(open_.back().What) != cause(what) || open_.back().Listed != listed ||
        open_.back().Last != i - 1) {
        open_.push_back({i, i, what, time, time, listed});
        return;
    }
    NotCountedRun& run = open_.back();
    run.Last = i;
    run.Earliest = std::min(run.Earliest, time);
    run.Latest = std::max(run.Latest, time);
}

// Lists the runs since the last counted sample, now that `counted` (or, at -1, the end of the
// selection) follows them: each holds the window's litres of the intervals that reach its
// samples; the first gives back `stretchLitres`, what the flow of the counted sample before them
// held across to `counted` counts (an estimate of the stretch is listed with its own).
void CorrectedWalk::CloseRuns(int counted, Extended stretchLitres) {
    const auto windowLitres = [this](int from, int to) {
        IntervalWalk walk(stored_, from);
        for (int i = from; i < to; ++i) walk.Step();
        return walk.Sum().UncheckedLitres();
    };
    for (std::size_t r = 0; r < open_.size(); ++r) {
        const NotCountedRun& run = open_[r];
        const int from = std::max(report_.First, run.First - 1);
        const bool countedAfter = counted >= 0 && r + 1 == open_.size();
        const int to = countedAfter ? counted : run.Last;
        Extended litres = windowLitres(from, to);
        if (r == 0 && counted_ >= 0 && counted >= 0) litres -= stretchLitres;
        if (!run.Listed) {
            leftOutLitres_ += litres;
            continue;
        }
        const Sample& first = SampleAt(run.First);
        report_.Implausibles.push_back({series_.Files[first.File], first.Line,
                                        run.Last - run.First + 1, run.Earliest, run.Latest,
                                        run.What, litres / 1000});
    }
    open_.clear();
}

void CorrectedWalk::Run() {
    int plausible = -1;  // the last sample before that is not out of order
    for (int i = report_.First - 1; i >= 0 && plausible < 0; --i) {
        if (!OutOfOrder(i)) plausible = i;
    }
    for (int i = report_.First; i <= report_.Last; ++i) {
        const Milliseconds real = Real(i);
        const std::optional<Implausible::Kind> notCounted = NotCounted(i, real, plausible);
        if (!OutOfOrder(i)) plausible = i;
        if (notCounted) {
            unmeasured_ = unmeasured_ || *notCounted == Implausible::Kind::ErrorCode;
            Note(i, *notCounted);
        } else if (LeftOutByValidation(i)) {
            unmeasured_ = true;
            Note(i, Implausible::Kind::OutsidePeriod, false);
        } else {
            CountUpTo(i, real);
        }
    }
    if (!open_.empty()) CloseRuns(-1, 0);
    // Samples after the last counted one that measure nothing: no sample after them to estimate
    // by, up to now.
    if (unmeasured_ && counted_ >= 0) {
        Milliseconds end = std::min(Real(report_.Last), realStarts_.back());
        if (report_.Now) end = std::min(end, report_.Calendar.RealOf(*report_.Now));
        LeaveOutStretch(countedReal_, end, false, std::exchange(leftOutLitres_, 0));
    }
    // The last sample's flow held to the period's end, where the window's selection ends on a
    // counted sample.
    for (const HeldEdge& edge : report_.Edges) {
        if (!edge.AtStart && counted_ == report_.Last) CountHeld(edge);
    }
    PutVolumes();
}

// Counts the stretch from the last counted sample up to sample `i`, at real time `real`, and
// lists the runs not counted between them.
void CorrectedWalk::CountUpTo(int i, Milliseconds real) {
    const std::size_t estimates = report_.Estimates.size();
    const Extended stretch = counted_ >= 0 ? CountStretch(i, real) : 0;
    if (!open_.empty()) CloseRuns(i, stretch);
    // The estimate stands in place of what the operator's figure holds for the samples that
    // the validation left out, too.
    const Extended leftOut = std::exchange(leftOutLitres_, 0);
    if (report_.Estimates.size() > estimates) report_.Estimates.back().Held += leftOut / 1000;
    if (counted_ < 0) {
        // Samples before the first counted one that measure nothing.
        if (unmeasured_)
            LeaveOutStretch(std::max(Real(report_.First), realStarts_.front()), real, false,
                            leftOut);
        // The flow held from before the period's start to its first sample, where that is
        // counted.
        for (const HeldEdge& edge : report_.Edges) {
            if (edge.AtStart && i == report_.First) CountHeld(edge);
        }
        // The first counted sample: each report's rows start at its bucket.
        for (Rows& rows : rows_) {
            const std::vector<Milliseconds>& realStarts = *rows.RealStarts;
            while (rows.Bucket + 1 < rows.Litres.size() && real >= realStarts[rows.Bucket + 1])
                ++rows.Bucket;
        }
    }
    counted_ = i;
    countedReal_ = real;
    unmeasured_ = false;
}

// Whether a gap ends after the last counted sample, up to sample `i`.
bool CorrectedWalk::GapUpTo(int i) {
    while (nextGapEnd_ < gapEnds_.size() && gapEnds_[nextGapEnd_] <= counted_) ++nextGapEnd_;
    return nextGapEnd_ < gapEnds_.size() && gapEnds_[nextGapEnd_] <= i;
}

// The litres from the last counted sample up to sample `i`: its flow held, where the samples
// measure the stretch; else the stretch's estimate. Returns them.
Extended CorrectedWalk::CountStretch(int i, Milliseconds real) {
    if (unmeasured_ || GapUpTo(i)) return EstimateStretch(i, real);
    const Extended flow = SampleAt(counted_).Flow;
    const Extended litres = HeldLitres(flow, (real - countedReal_) / MillisecondsPerSecond);
    total_.Accumulate(litres);
    for (Rows& rows : rows_) Count(rows, flow, countedReal_, real);
    return litres;
}

// The estimate of the stretch from the last counted sample up to sample `i`, counted and
// listed; a stretch not estimated is left out of every report's rows. Returns what the flow of
// that sample, held across the stretch, would count: the runs not counted in it are named with
// what the operator's figure holds beyond that.
Extended CorrectedWalk::EstimateStretch(int i, Milliseconds real) {
    const StretchEstimate estimate = estimator_.Estimate(counted_, i);
    const Extended held = RealLitres(SampleAt(counted_).Flow, real - countedReal_);
    LitreSum litres;
    for (const FlowPiece& piece : estimate.Pieces) {
        litres.Accumulate(HeldLitres(piece.Flow, (piece.To - piece.From) / MillisecondsPerSecond));
        for (Rows& rows : rows_) Count(rows, piece.Flow, piece.From, piece.To, true);
    }
    if (estimate.Pieces.empty()) {
        LeaveOutStretch(countedReal_, real, estimate.NoProfile, held);
        return held;
    }
    total_.Accumulate(litres.UncheckedLitres());
    estimatedTotal_.Accumulate(litres.UncheckedLitres());
    report_.Estimates.push_back({.From = report_.Calendar.CivilOf(countedReal_),
                                 .To = report_.Calendar.CivilOf(real),
                                 .Length = real - countedReal_,
                                 .RealFrom = countedReal_,
                                 .How = estimate.Method,
                                 .NoProfile = estimate.NoProfile,
                                 .Volume = litres.UncheckedLitres() / 1000,
                                 .Held = held / 1000});
    return held;
}

// A stretch of the real timeline that the corrected figure leaves out, not estimated.
void CorrectedWalk::LeaveOutStretch(Milliseconds from, Milliseconds to, bool noProfile,
                                    Extended held) {
    // Samples out of order may leave no stretch, yet what the operator's figure holds for them.
    if (to <= from && held == 0) return;
    to = std::max(from, to);
    for (Rows& rows : rows_) LeaveOut(rows, from, to);
    notEstimatedTotal_ += to - from;
    report_.Estimates.push_back({.From = report_.Calendar.CivilOf(from),
                                 .To = report_.Calendar.CivilOf(to),
                                 .Length = to - from,
                                 .RealFrom = from,
                                 .How = Estimate::Method::None,
                                 .NoProfile = noProfile,
                                 .Held = held / 1000});
}

// The flow held across a stretch at an end of the period.
void CorrectedWalk::CountHeld(const HeldEdge& edge) {
    total_.Accumulate(HeldLitres(edge.Flow, (edge.RealTo - edge.RealFrom) / MillisecondsPerSecond));
    for (Rows& rows : rows_) Count(rows, edge.Flow, edge.RealFrom, edge.RealTo);
}

// The corrected volumes of every report's buckets, and the total in the first.
void CorrectedWalk::PutVolumes() {
    for (Rows& rows : rows_) {
        for (std::size_t k = 0; k < rows.Litres.size(); ++k) {
            Bucket& bucket = rows.Out->Buckets[k];
            bucket.CorrectedVolume = rows.Litres[k].UncheckedLitres() / 1000;
            bucket.EstimatedVolume = rows.Estimated[k].UncheckedLitres() / 1000;
            bucket.NotEstimated = rows.NotEstimated[k];
        }
    }
    report_.Total.CorrectedVolume = total_.UncheckedLitres() / 1000;
    report_.Total.EstimatedVolume = estimatedTotal_.UncheckedLitres() / 1000;
    report_.Total.NotEstimated = notEstimatedTotal_;
}

}  // namespace

void AddCorrectedFigure(const Series& series, const std::vector<CorrectedRows>& reports,
                        const SampleOffsets& offsets, const std::vector<int>& outOfOrder,
                        const std::vector<Extended>& errorCodes, const std::vector<int>& gapEnds) {
    if (reports.empty() || reports.front().Out->First > reports.front().Out->Last) return;
    CorrectedWalk(series, reports, offsets, outOfOrder, errorCodes, gapEnds).Run();
}

void LeaveOutCorrectionsBeyondRange(Report& report) {
    const auto finiteRow = [](const Bucket& bucket) {
        return std::isfinite(bucket.RealVolume) && std::isfinite(bucket.HeldVolume) &&
               std::isfinite(bucket.CorrectedVolume) && std::isfinite(bucket.EstimatedVolume);
    };
    bool finite = finiteRow(report.Total);
    for (const Bucket& bucket : report.Buckets) finite = finite && finiteRow(bucket);
    for (const ClockJump& jump : report.Jumps) finite = finite && std::isfinite(jump.Effect);
    for (const Implausible& run : report.Implausibles) finite = finite && std::isfinite(run.Effect);
    for (const HeldEdge& edge : report.Edges) finite = finite && std::isfinite(edge.Effect);
    for (const Estimate& estimate : report.Estimates)
        finite = finite && std::isfinite(estimate.Volume) && std::isfinite(estimate.Held);
    if (finite) return;
    report.CorrectionsBeyondRange = true;
    const auto leaveOut = [](Bucket& bucket) {
        bucket.RealVolume = bucket.CorrectedVolume = bucket.Volume;
        bucket.HeldVolume = bucket.EstimatedVolume = 0;
        bucket.NotEstimated = 0;
    };
    leaveOut(report.Total);
    for (Bucket& bucket : report.Buckets) leaveOut(bucket);
    for (ClockJump& jump : report.Jumps) {
        if (jump.What != ClockJump::Kind::Backwards) jump.Effect = 0;
    }
    for (Implausible& run : report.Implausibles) run.Effect = 0;
    for (HeldEdge& edge : report.Edges) edge.Effect = 0;
    for (Estimate& estimate : report.Estimates) estimate.Volume = estimate.Held = 0;
}
}  // namespace strivan
