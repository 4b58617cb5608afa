#pragma once
// Integrating flow over time across consecutive samples: each sample's flow is held until the next
// one, for the whole seconds between their times. The window's calculation and the report's
// buckets both walk their samples with IntervalWalk, so they count seconds and overflow alike.

#include <cmath>
#include <cstdint>

#include "datetime.h"
#include "number.h"

namespace strivan {

// Throws EOverflow "Floating point overflow".
[[noreturn]] void ThrowOverflow();

// Whole seconds elapsed over a difference of two date-time values, whole days included: the
// difference times 86,400,000 (64-bit significand) rounded to whole milliseconds (ties to even),
// made positive, divided by 1000 dropping the rest. 25 hours give 90,000, 10 minutes backwards 600.
// Throws EOverflow "Floating point overflow" when the milliseconds do not fit 64 bits (never for
// two date-time values of the years 1 to 9999) or the difference is not a number. Inline: the
// walk calls it for nearly every interval.
inline std::int64_t IntervalSeconds(TDateTime difference) {
    // The product carries 64 significant bits, so a difference that misses a whole second by a
    // fraction of a millisecond (as differences of stored date-time values do) rounds onto it.
    const Extended milliseconds =
        static_cast<Extended>(difference) * static_cast<Extended>(MillisecondsPerDay);
    constexpr Extended DoubleExact = 9'007'199'254'740'992.0L;  // 2^53
    if (!(std::fabs(milliseconds) < DoubleExact)) {
        // Differences of valid date-time values stay far below 2^53 milliseconds; beyond 2^63 - 1,
        // or for not a number, there is no count to give.
        constexpr Extended Largest = 9'223'372'036'854'775'807.0L;  // 2^63 - 1, exact
        if (!(std::fabs(milliseconds) <= Largest)) ThrowOverflow();
        return static_cast<std::int64_t>(std::fabs(std::rint(milliseconds))) / 1000;
    }
    // Near 1.5 * 2^63 the extended format holds whole numbers only, so adding and taking away that
    // much rounds to the nearest whole number, ties to even, as rint does but far faster. The
    // whole number then passes through a double exactly, and converts fast from there.
    constexpr Extended RoundingShift = 13'835'058'055'282'163'712.0L;  // 1.5 * 2^63
    const Extended rounded = (milliseconds + RoundingShift) - RoundingShift;
    const auto count = static_cast<std::int64_t>(static_cast<double>(std::fabs(rounded)));
    // Whole elapsed seconds, days included, whichever way the difference points; the remaining
    // milliseconds are dropped.
    return count / 1000;
}

// Extended values are checked after each step instead of trapping: a product or sum that leaves
// the finite range is the overflow.
inline Extended Checked(Extended value) {
    if (!std::isfinite(value)) ThrowOverflow();
    return value;
}

// A sum of litres in the extended format. A sum that leaves the finite range throws EOverflow
// "Floating point overflow", at once (Add) or when it is read (Accumulate): once infinite or not a
// number it stays so, so the later check sees every overflow, but only the first tells the moment.
class LitreSum {
  public:
    void Add(Extended litres) { litres_ = Checked(litres_ + litres); }
    void Accumulate(Extended litres) { litres_ += litres; }
    Extended Litres() const { return Checked(litres_); }
    // The sum as it stands: infinite or not a number once it has left the finite range.
    Extended UncheckedLitres() const { return litres_; }
    // The sum divided by 1000 (exactly representable, held as a 32-bit float constant).
    Extended CubicMetres() const { return Checked(litres_) / 1000.0f; }

  private:
    Extended litres_ = 0;
};

// `seconds` times `flow`. The seconds convert exactly: any int64 fits the 64-bit significand. A
// product beyond the extended range is infinite, which the sum it goes into then reports.
inline Extended HeldLitres(Extended flow, std::int64_t seconds) {
    return static_cast<Extended>(seconds) * flow;
}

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
        const std::int64_t seconds = SecondsOf(Difference(time, time_));
        const Extended flow = FlowsAreStored ? samples_.FlowAt(index - 1) : flow_;
        const HeldInterval interval{index, flow, seconds, HeldLitres(flow, seconds)};
        // Flows are finite, so a product beyond the range makes the sum infinite or not a
        // number: the one check of the sum reports both. Flows from text are checked at this
        // step, before the next conversion can fail; stored flows when the sum is read.
        if constexpr (FlowsAreStored)
            sum_.Accumulate(interval.Litres);
        else
            sum_.Add(interval.Litres);
        if constexpr (!FlowsAreStored) flow_ = samples_.FlowAt(index);
        time_ = time;
        return interval;
    }

    const LitreSum& Sum() const { return sum_; }

  private:
    // Flows converted from text are kept from one step to the next, so that each is converted
    // once; flows already converted and stored (`Samples::FlowsAreStored`) are read again where
    // they lie, which is faster than carrying an extended value from step to step.
    static constexpr bool FlowsAreStored = requires { requires Samples::FlowsAreStored; };

    // IntervalSeconds of a difference. Samples at a steady step give the same two differences
    // over and over (the rounding of the stored times alternates between them), so the last
    // two are remembered.
    std::int64_t SecondsOf(TDateTime difference) {
        if (difference == recent_[0].Difference) return recent_[0].Seconds;
        if (difference == recent_[1].Difference) return recent_[1].Seconds;
        recent_[1] = recent_[0];
        recent_[0] = {difference, IntervalSeconds(difference)};
        return recent_[0].Seconds;
    }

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
    struct KnownInterval {
        TDateTime Difference = 0;
        std::int64_t Seconds = 0;
    };
    KnownInterval recent_[2];
    LitreSum sum_;
};

}  // namespace strivan
