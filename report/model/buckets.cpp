/*
 * Cuts a period into hours, days or months and measures how much of each the data covers.
 * BucketStart and NextBucket set the grid on which BucketsOf makes the rows; BucketCount must
 * agree with it, or a limit on rows would be tested against a wrong number. Finish has to run for
 * each bucket before SumCoverage, which reads the fields and the trailing gap that it sets.
 */
#include "buckets.h"

#include <algorithm>

namespace strivan {

const char* BucketSizeName(BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            return "hour";
        case BucketSize::Day:
            return "day";
        case BucketSize::Month:
            return "month";
    }
    return "";
}

Milliseconds BucketStart(Milliseconds time, BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            // Integer division drops the part of an hour: 14:35 is 52,500,000 ms into the day,
            // which gives 14 whole hours and so 14:00.
            return DayStart(time) +
                   (time - DayStart(time)) / MillisecondsPerHour * MillisecondsPerHour;
        case BucketSize::Day:
            return DayStart(time);
        case BucketSize::Month:
            return MonthStart(time);
    }
    return time;
}

Milliseconds NextBucket(Milliseconds start, BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            return start + MillisecondsPerHour;
        case BucketSize::Day:
            return start + MillisecondsPerDay;
        case BucketSize::Month:
            return NextMonth(start);
    }
    return start;
}

std::int64_t BucketCount(Milliseconds from, Milliseconds to, BucketSize size) {
    // Matches the single row that BucketsOf makes for an empty period.
    if (to <= from) return 1;
    if (size == BucketSize::Month) {
        const CalendarDate first = DateOf(from), last = DateOf(to);
        const std::int64_t months = (last.Year - first.Year) * 12 + last.Month - first.Month;
        // A month only begun counts as a row: 15 January to 10 March gives 2 + 1 = 3, but up to 1
        // March at midnight just 2.
        return months + (to > MonthStart(to) ? 1 : 0);
    }
    const Milliseconds length = size == BucketSize::Hour ? MillisecondsPerHour : MillisecondsPerDay;
    const Milliseconds start = BucketStart(from, size);
    // Rounds up: 10:30 to 12:10 by hour is 130 minutes from 10:00, so 3 rows.
    return (to - start + length - 1) / length;
}

std::vector<Bucket> BucketsOf(Milliseconds from, Milliseconds to, BucketSize size) {
    std::vector<Bucket> buckets;
    for (Milliseconds start = BucketStart(from, size); start < to; start = NextBucket(start, size))
        buckets.push_back({std::max(start, from), std::min(NextBucket(start, size), to)});
    if (buckets.empty()) buckets.push_back({from, to});
    return buckets;
}

void Coverage::Keep(Milliseconds start, Milliseconds end) { pieces_.push_back({start, end}); }

void Coverage::Finish(Bucket& bucket) {
    // Pieces are kept only when they may come out of order; otherwise the list is empty and Add
    // has already done the sums.
    std::sort(pieces_.begin(), pieces_.end());
    if (!pieces_.empty()) {
        touched_ = true;
        firstTouch_ = pieces_.front().first - start_;
    }
    for (const auto& [start, end] : pieces_) {
        if (start > reached_) longestGap_ = std::max(longestGap_, start - reached_);
        if (end >= reached_) {
            // Counts only what lies beyond the time reached: after [0, 10), the piece [5, 20) adds
            // 10, not 15.
            covered_ += end - std::max(start, reached_);
            reached_ = end;
        }
    }
    bucket.Measured = end_ - start_;
    bucket.Covered = covered_;
    bucket.LongestGap = std::max(longestGap_, end_ - reached_);
    trailing_ = end_ - reached_;
}

void SumCoverage(Bucket& total, const std::vector<Bucket>& buckets,
                 const std::vector<Coverage>& coverage) {
    Milliseconds runningGap = 0;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        total.Samples += buckets[k].Samples;
        total.Measured += buckets[k].Measured;
        total.Covered += buckets[k].Covered;
        total.LongestGap = std::max(total.LongestGap, buckets[k].LongestGap);
        if (!coverage[k].Touched()) {
            runningGap += buckets[k].Measured;
        } else {
            // A gap of 20 minutes at one bucket's end, an untouched hour and 15 minutes at the
            // next one's start make one gap of 95 minutes.
            total.LongestGap = std::max(total.LongestGap, runningGap + coverage[k].Leading());
            runningGap = coverage[k].Trailing();
        }
    }
    // The gap still open after the last bucket has no later piece to close it.
    total.LongestGap = std::max(total.LongestGap, runningGap);
}

}  // namespace strivan
