#pragma once
// The rows of a report: hours, days or months of a period, each with its samples, volumes,
// covered time and longest gap.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "calendar.h"
#include "number.h"

namespace strivan {

enum class BucketSize { Hour, Day, Month };
// "hour", "day" or "month".
const char* BucketSizeName(BucketSize size);

// The start of the hour, day or month that holds `time`, and the start of the next one.
Milliseconds BucketStart(Milliseconds time, BucketSize size);
Milliseconds NextBucket(Milliseconds start, BucketSize size);

// The rows of a report of [from, to] by `size`, counted without making them.
std::int64_t BucketCount(Milliseconds from, Milliseconds to, BucketSize size);
// The most rows a report holds: eleven years by hour.
constexpr std::int64_t MostBuckets = 100'000;

struct Bucket {
    Milliseconds Start = 0;
    Milliseconds End = 0;
    int Samples = 0;
    Extended Volume = 0;  // m3, as the window counts it
    // m3 over the real elapsed time: differs from Volume only where the bucket holds a change
    // of summer or winter time, which the window counts by the wall clock.
    Extended RealVolume = 0;
    // m3 of Volume that the flow of a sample held across a gap makes: a guess, not a measure.
    Extended HeldVolume = 0;
    // m3 without every cause in the data-quality list: each real instant counted once, from the
    // samples whose real times run forward, over the real elapsed time.
    Extended CorrectedVolume = 0;
    // m3 of CorrectedVolume that is estimated, for stretches that no valid sample measures; and
    // the real time of such stretches that it leaves out, not estimated.
    Extended EstimatedVolume = 0;
    Milliseconds NotEstimated = 0;
    // The real elapsed time of the bucket up to now, out of which Covered is covered: no time
    // for an hour that the logger's clock skipped, two hours for one that it repeated.
    Milliseconds Measured = 0;
    Milliseconds Covered = 0;
    Milliseconds LongestGap = 0;
};

// The buckets of [from, to] by `size`, the first and last cut to the period; one bucket [from,
// to] for a period of no length.
std::vector<Bucket> BucketsOf(Milliseconds from, Milliseconds to, BucketSize size);

// The bucket that holds a time, looked for from the one of the time before, since times mostly
// go forwards; times outside the buckets count to the first or the last. The buckets are given by
// their starts on some clock, then the end of the last.
class BucketCursor {
  public:
    std::size_t Of(const std::vector<Milliseconds>& starts, Milliseconds time) {
        if (time < starts[cursor_]) cursor_ = 0;
        while (cursor_ + 2 < starts.size() && starts[cursor_ + 1] <= time) ++cursor_;
        return cursor_;
    }

  private:
    std::size_t cursor_ = 0;
};

// The covered time of a bucket and its longest uncovered stretch, from covered pieces [start,
// end) of the real timeline and the samples' points that end a gap (pieces of no length). An
// uncovered stretch ends at a piece or a point, so two gaps with a sample between are two.
// Pieces that come in time order are summed as they come; where they may not (the clock went
// back) all are kept and merged at the end.
class Coverage {
  public:
    // The bucket's measured stretch of the real timeline, [start, end).
    Coverage(Milliseconds start, Milliseconds end, bool inOrder)
        : start_(start), end_(std::max(start, end)), reached_(start), inOrder_(inOrder) {}
    // The part of [start, end] inside the bucket is covered (a point where start == end).
    void Add(Milliseconds start, Milliseconds end) {
        start = std::max(start, start_);
        end = std::min(end, end_);
        if (end < start) return;
        if (!inOrder_) return Keep(start, end);
        if (!touched_) firstTouch_ = start - start_;
        touched_ = true;
        longestGap_ = std::max(longestGap_, start - reached_);
        covered_ += end - start;
        reached_ = end;
    }
    // Sets the bucket's measured and covered time and its longest gap.
    void Finish(Bucket& bucket);
    // The uncovered stretches at the bucket's start and end (the whole bucket when nothing
    // touches it), for gaps that run on across buckets. After Finish.
    Milliseconds Leading() const { return touched_ ? firstTouch_ : end_ - start_; }
    Milliseconds Trailing() const { return trailing_; }
    bool Touched() const { return touched_; }

  private:
    // Keeps a piece to be merged at the end; apart from Add, so that Add stays small enough to be
    // inlined where the walk calls it for each interval.
    void Keep(Milliseconds start, Milliseconds end);

    Milliseconds start_;
    Milliseconds end_;
    Milliseconds reached_;
    bool inOrder_;
    bool touched_ = false;
    Milliseconds covered_ = 0;
    Milliseconds longestGap_ = 0;
    Milliseconds firstTouch_ = 0;  // from the bucket's start
    Milliseconds trailing_ = 0;
    std::vector<std::pair<Milliseconds, Milliseconds>> pieces_;
};

// The total's covered time, samples and longest gap from its finished buckets and their
// coverage: the longest gap runs on across bucket ends (the end of one bucket, the buckets with
// nothing covered, the start of the next).
void SumCoverage(Bucket& total, const std::vector<Bucket>& buckets,
                 const std::vector<Coverage>& coverage);

}  // namespace strivan
