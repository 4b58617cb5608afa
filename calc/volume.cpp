#include "volume.h"

#include <cmath>

#include "errors.h"

namespace {

[[noreturn]] void ThrowOverflow() { throw EOverflow("Floating point overflow"); }

// Extended values are checked after each step instead of trapping: a product or sum that leaves
// the finite range is the overflow.
Extended Checked(Extended value) {
    if (!std::isfinite(value)) ThrowOverflow();
    return value;
}

}  // namespace

std::int64_t IntervalSeconds(TDateTime difference) {
    constexpr Extended MillisecondsPerDayExtended = MillisecondsPerDay;
    // The product carries 64 significant bits, so a difference that misses a whole second by a
    // fraction of a millisecond (as differences of stored date-time values do) rounds onto it.
    const Extended milliseconds = static_cast<Extended>(difference) * MillisecondsPerDayExtended;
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

void LitreSum::Add(Extended litres) { litres_ = Checked(litres_ + litres); }

// The seconds convert exactly: any int64 fits the 64-bit significand.
Extended HeldLitres(Extended flow, std::int64_t seconds) {
    return Checked(static_cast<Extended>(seconds) * flow);
}
