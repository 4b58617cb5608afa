#include "corrections.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace strivan {

void SampleOffsets::AddRun(int offset) { runs_.push_back({added_, offset}); }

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
    changes_.push_back({.From = previousWall,
                        .To = wall,
                        .At = ChangeInstant(zone_, previousWall, wall, before, zoneOffset_),
                        .OffsetBefore = before,
                        .OffsetAfter = zoneOffset_,
                        .What = what});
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
        const std::size_t changes = time.Changes.size();
        offset = clock.Next(wallAt(i - 1), wallAt(i));
        if (time.Changes.size() > changes) time.Changes.back().Index = i;
        time.Offsets.Add(offset);
        const Milliseconds previousReal =
            std::exchange(real, wallAt(i) - offset * MillisecondsPerSecond);
        if (real <= previousReal) time.RealRises = false;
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

}  // namespace

std::vector<int> SamplesOutOfOrder(const Series& series, const SampleOffsets& offsets,
                                   const std::vector<Extended>& errorCodes) {
    const int count = static_cast<int>(series.Samples.size());
    const auto real = [&](int i) {
        return series.Samples[static_cast<std::size_t>(i)].Time -
               offsets.At(i) * MillisecondsPerSecond;
    };
    const auto takesPart = [&](int i) {
        return errorCodes.empty() ||
               !IsErrorCode(series.Samples[static_cast<std::size_t>(i)].Flow, errorCodes);
    };
    // The usual case: time runs forward already.
    bool forward = true;
    for (int i = 0, previous = -1; i < count && forward; ++i) {
        if (!takesPart(i)) continue;
        forward = previous < 0 || real(i) > real(previous);
        previous = i;
    }
    std::vector<int> outOfOrder;
    if (forward) {
        for (int i = 0; i < count; ++i) {
            if (!takesPart(i)) outOfOrder.push_back(i);
        }
        return outOfOrder;
    }
    // The longest run whose real times rise, found with a Fenwick tree over the samples' ranks
    // in time. Among runs of one length, the one with most samples inside their file's month,
    // then the one that spans the least time: a stray stamp at either end of the series is left
    // out rather than the sample it ties with.
    std::vector<Milliseconds> times;
    times.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (takesPart(i)) times.push_back(real(i));
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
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
    std::vector<Best> tree(times.size() + 1);  // prefix maxima over ranks 1..n
    std::vector<int> before(static_cast<std::size_t>(count), -1);
    Best best;
    Milliseconds bestEnd = 0;
    for (int i = 0; i < count; ++i) {
        if (!takesPart(i)) continue;
        const Milliseconds time = real(i);
        const std::size_t rank =
            static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), time) -
                                     times.begin()) +
            1;
        Best previous;
        for (std::size_t k = rank - 1; k > 0; k -= k & (~k + 1))
            previous = std::max(previous, tree[k]);
        before[static_cast<std::size_t>(i)] = previous.Last;
        const Best here{previous.Length + 1, previous.InMonth + (InOwnMonth(series, i) ? 1 : 0),
                        previous.Last < 0 ? time : previous.Start, i};
        for (std::size_t k = rank; k < tree.size(); k += k & (~k + 1))
            tree[k] = std::max(tree[k], here);
        const auto score = [](const Best& run, Milliseconds end) {
            return std::tuple(run.Length, run.InMonth, run.Start - end);
        };
        if (best.Last < 0 || score(best, bestEnd) < score(here, time)) {
            best = here;
            bestEnd = time;
        }
    }
    std::vector<bool> kept(static_cast<std::size_t>(count), false);
    for (int i = best.Last; i >= 0; i = before[static_cast<std::size_t>(i)])
        kept[static_cast<std::size_t>(i)] = true;
    for (int i = 0; i < count; ++i) {
        if (!kept[static_cast<std::size_t>(i)]) outOfOrder.push_back(i);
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
                  const std::vector<Extended>& errorCodes)
        : series_(series),
          report_(*reports.front().Out),
          realStarts_(*reports.front().RealStarts),
          offsets_(offsets),
          outOfOrder_(outOfOrder),
          errorCodes_(errorCodes),
          stored_(series.Samples) {
        for (const CorrectedRows& rows : reports)
            rows_.push_back(
                {rows.Out, rows.RealStarts, std::vector<LitreSum>(rows.Out->Buckets.size()), 0});
    }

    void Run();

  private:
    struct NotCountedRun {
        int First = 0;
        int Last = 0;
        Implausible::Kind What = Implausible::Kind::GoesBack;
        Milliseconds Earliest = 0;
        Milliseconds Latest = 0;
    };
    // A report's litres per bucket.
    struct Rows {
        Report* Out;
        const std::vector<Milliseconds>* RealStarts;
        std::vector<LitreSum> Litres;
        std::size_t Bucket;  // of the last counted sample
    };

    const Sample& SampleAt(int i) const { return series_.Samples[static_cast<std::size_t>(i)]; }
    Milliseconds Real(int i) const {
        return SampleAt(i).Time - offsets_.At(i) * MillisecondsPerSecond;
    }
    bool OutOfOrder(int i) const {
        return std::binary_search(outOfOrder_.begin(), outOfOrder_.end(), i);
    }
    // Why sample `i` is not counted, or nothing where it is.
    std::optional<Implausible::Kind> NotCounted(int i, Milliseconds real,
                                                int plausibleBefore) const;
    void Count(Rows& rows, Extended flow, Milliseconds start, Milliseconds end);
    void Note(int i, Implausible::Kind what);
    void CloseRuns(int counted);

    const Series& series_;
    Report& report_;                               // the first, which takes the total and the runs
    const std::vector<Milliseconds>& realStarts_;  // its buckets', whose ends all share
    const SampleOffsets& offsets_;
    const std::vector<int>& outOfOrder_;
    const std::vector<Extended>& errorCodes_;
    StoredSamples stored_;
    std::vector<Rows> rows_;
    LitreSum total_;
    int counted_ = -1;                 // the last counted sample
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
void CorrectedWalk::Count(Rows& rows, Extended flow, Milliseconds start, Milliseconds end) {
    const std::vector<Milliseconds>& realStarts = *rows.RealStarts;
    std::vector<LitreSum>& litres = rows.Litres;
    const std::int64_t seconds = (end - start) / MillisecondsPerSecond;
    std::int64_t given = 0;
    for (std::size_t& k = rows.Bucket; k < litres.size(); ++k) {
        const bool lastPiece = k + 1 == litres.size() || end <= realStarts[k + 1];
        const std::int64_t upTo =
            lastPiece ? seconds
                      : std::min(seconds, (realStarts[k + 1] - start) / MillisecondsPerSecond);
        litres[k].Accumulate(HeldLitres(flow, upTo - given));
        given = upTo;
        if (lastPiece) break;
    }
}

// Samples not counted for one cause make one run; samples out of order make one run, named by
// its first (lines repeated at a month's start go back, then repeat the last time).
void CorrectedWalk::Note(int i, Implausible::Kind what) {
    const auto cause = [](Implausible::Kind kind) {
        return kind == Implausible::Kind::Repeats || kind == Implausible::Kind::RunsAhead
                   ? Implausible::Kind::GoesBack
                   : kind;
    };
    const Milliseconds time = SampleAt(i).Time;
    if (open_.empty() || cause(open_.back().What) != cause(what) || open_.back().Last != i - 1) {
        open_.push_back({i, i, what, time, time});
        return;
    }
    NotCountedRun& run = open_.back();
    run.Last = i;
    run.Earliest = std::min(run.Earliest, time);
    run.Latest = std::max(run.Latest, time);
}

// Lists the runs since the last counted sample, now that `counted` (or, at -1, the end of the
// selection) follows them: each holds the window's litres of the intervals that reach its
// samples; the first gives back the stretch that the corrected figure counts across them.
void CorrectedWalk::CloseRuns(int counted) {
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
        if (r == 0 && counted_ >= 0 && counted >= 0)
            litres -= RealLitres(SampleAt(counted_).Flow, Real(counted) - Real(counted_));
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
    Milliseconds countedReal = 0;
    for (int i = report_.First; i <= report_.Last; ++i) {
        const Milliseconds real = Real(i);
        const std::optional<Implausible::Kind> notCounted = NotCounted(i, real, plausible);
        if (!OutOfOrder(i)) plausible = i;
        if (notCounted) {
            Note(i, *notCounted);
            continue;
        }
        if (counted_ >= 0) {
            const Extended flow = SampleAt(counted_).Flow;
            total_.Accumulate(HeldLitres(flow, (real - countedReal) / MillisecondsPerSecond));
            for (Rows& rows : rows_) Count(rows, flow, countedReal, real);
        }
        if (!open_.empty()) CloseRuns(i);
        if (counted_ < 0) {
            for (Rows& rows : rows_) {
                const std::vector<Milliseconds>& realStarts = *rows.RealStarts;
                while (rows.Bucket + 1 < rows.Litres.size() && real >= realStarts[rows.Bucket + 1])
                    ++rows.Bucket;
            }
        }
        counted_ = i;
        countedReal = real;
    }
    if (!open_.empty()) CloseRuns(-1);
    for (Rows& rows : rows_) {
        for (std::size_t k = 0; k < rows.Litres.size(); ++k)
            rows.Out->Buckets[k].CorrectedVolume = rows.Litres[k].UncheckedLitres() / 1000;
    }
    report_.Total.CorrectedVolume = total_.UncheckedLitres() / 1000;
}

}  // namespace

void AddCorrectedFigure(const Series& series, const std::vector<CorrectedRows>& reports,
                        const SampleOffsets& offsets, const std::vector<int>& outOfOrder,
                        const std::vector<Extended>& errorCodes) {
    if (reports.empty() || reports.front().Out->First > reports.front().Out->Last) return;
    CorrectedWalk(series, reports, offsets, outOfOrder, errorCodes).Run();
}

void LeaveOutCorrectionsBeyondRange(Report& report) {
    const auto finiteRow = [](const Bucket& bucket) {
        return std::isfinite(bucket.RealVolume) && std::isfinite(bucket.HeldVolume) &&
               std::isfinite(bucket.CorrectedVolume);
    };
    bool finite = finiteRow(report.Total);
    for (const Bucket& bucket : report.Buckets) finite = finite && finiteRow(bucket);
    for (const ClockJump& jump : report.Jumps) finite = finite && std::isfinite(jump.Effect);
    for (const Implausible& run : report.Implausibles) finite = finite && std::isfinite(run.Effect);
    if (finite) return;
    report.CorrectionsBeyondRange = true;
    const auto leaveOut = [](Bucket& bucket) {
        bucket.RealVolume = bucket.CorrectedVolume = bucket.Volume;
        bucket.HeldVolume = 0;
    };
    leaveOut(report.Total);
    for (Bucket& bucket : report.Buckets) leaveOut(bucket);
    for (ClockJump& jump : report.Jumps) {
        if (jump.What != ClockJump::Kind::Backwards) jump.Effect = 0;
    }
    for (Implausible& run : report.Implausibles) run.Effect = 0;
}
}  // namespace strivan
