#pragma once
// Integrating flow over time across consecutive samples: each sample's flow is held until the next
// one, for the whole seconds between their times. The window's calculation and the report's
// buckets both walk their samples with IntervalWalk, so they count seconds and overflow alike.

#include <cstdint>

#include "datetime.h"
#include "number.h"

// Whole seconds elapsed over a difference of two date-time values, whole days included: the
// difference times 86,400,000 (64-bit significand) rounded to whole milliseconds (ties to even),
// made positive, divided by 1000 dropping the rest. 25 hours give 90,000, 10 minutes backwards 600.
// Throws EOverflow "Floating point overflow" when the milliseconds do not fit 64 bits (never for
// two date-time values of the years 1 to 9999) or the difference is not a number.
std::int64_t IntervalSeconds(TDateTime difference);

// A sum of litres in the extended format. A step that leaves the finite range throws EOverflow
// "Floating point overflow": no sum is ever infinite or not a number.
class LitreSum {
  public:
    void Add(Extended litres);
    Extended Litres() const { return litres_; }
    // The sum divided by 1000 (exactly representable, held as a 32-bit float constant).
    Extended CubicMetres() const { return litres_ / 1000.0f; }

  private:
    Extended litres_ = 0;
};

// `seconds` times `flow`; throws EOverflow beyond the extended range.
Extended HeldLitres(Extended flow, std::int64_t seconds);

// One interval of the walk: from the sample before `Index` to sample `Index`.
struct HeldInterval {
    int Index = 0;
    Extended Flow = 0;         // the earlier sample's flow, litres per second
    std::int64_t Seconds = 0;  // IntervalSeconds of the later time minus the earlier
    Extended Litres = 0;       // Flow * Seconds
};

// Walks consecutive samples of a sequence and sums their litres. `Samples` gives
// `TDateTime TimeAt(int)` and `Extended FlowAt(int)`; either may throw, which ends the walk. The
// first sample is read (flow, then time) when the walk is made; each Step then reads the next
// sample's time, adds the interval to the sum, and reads that sample's flow (the last one's too,
// although it never enters the sum).
template <typename Samples>
class IntervalWalk {
  public:
    IntervalWalk(const Samples& samples, int first)
        : samples_(samples),
          index_(first),
          flow_(samples.FlowAt(first)),
          time_(samples.TimeAt(first)) {}

    HeldInterval Step() {
        const int index = ++index_;
        const TDateTime time = samples_.TimeAt(index);
        // Samples at a steady step give the same few differences over and over.
        const TDateTime difference = Difference(time, time_);
        if (difference != lastDifference_) {
            lastDifference_ = difference;
            lastSeconds_ = IntervalSeconds(difference);
        }
        const HeldInterval interval{index, flow_, lastSeconds_, HeldLitres(flow_, lastSeconds_)};
        sum_.Add(interval.Litres);
        flow_ = samples_.FlowAt(index);
        time_ = time;
        return interval;
    }

    const LitreSum& Sum() const { return sum_; }

  private:
    // a - b as the extended format computes it and a double then holds it. Where the two lie
    // within a factor of two of each other the difference is exact, so a double subtraction gives
    // the same without leaving the SSE registers.
    static TDateTime Difference(TDateTime a, TDateTime b) {
        if ((b > 0 && a >= b / 2 && a <= b * 2) || (b < 0 && a <= b / 2 && a >= b * 2))
            return a - b;
        return static_cast<TDateTime>(static_cast<Extended>(a) - b);
    }

    const Samples& samples_;
    int index_;
    Extended flow_;
    TDateTime time_;
    TDateTime lastDifference_ = 0;
    std::int64_t lastSeconds_ = 0;
    LitreSum sum_;
};
