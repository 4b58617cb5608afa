#include "volume.h"

#include <cmath>

#include "errors.h"
#include "sample_line.h"
#include "volume_text.h"

namespace {

[[noreturn]] void ThrowOverflow() { throw EOverflow("Floating point overflow"); }

// Extended values are checked after each step instead of trapping: a product or sum that leaves
// the finite range is the overflow.
Extended Checked(Extended value) {
    if (!std::isfinite(value)) ThrowOverflow();
    return value;
}

// The body of IntervalSeconds, inline for the loop of CalcVolume.
[[gnu::always_inline]] inline std::int64_t ElapsedSeconds(TDateTime difference) {
    constexpr Extended MillisecondsPerDay = 86'400'000.0L;
    // The product carries 64 significant bits, so a difference that misses a whole second by a
    // fraction of a millisecond (as differences of stored date-time values do) rounds onto it.
    const Extended milliseconds = static_cast<Extended>(difference) * MillisecondsPerDay;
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

// a - b as the extended format computes it and a double parameter then holds it. Where the two
// lie within a factor of two of each other the difference is exact, so a double subtraction gives
// the same without leaving the SSE registers.
inline TDateTime Difference(TDateTime a, TDateTime b) {
    if ((b > 0 && a >= b / 2 && a <= b * 2) || (b < 0 && a <= b / 2 && a >= b * 2)) return a - b;
    return static_cast<TDateTime>(static_cast<Extended>(a) - b);
}

}  // namespace

std::int64_t IntervalSeconds(TDateTime difference) { return ElapsedSeconds(difference); }

void CalcVolume(const TStringList& lines, ResultTexts& results) {
    Extended sum = 0;
    const int n = lines.Count();

    // Line 0 is read three times, flow first; an empty list fails here for index 0 with nothing
    // written yet.
    Extended previousFlow = ParseNumber(SampleFlowText(lines[0]));
    TDateTime previousTime = ParseDateTime(SampleTimeText(lines[0]));
    std::string label = "Strivan fra : ";
    label += SampleTimeText(lines[0]);
    results.SetPeriodText(label);

    std::string_view lastTimeText;  // points into `lines`, which nothing changes meanwhile
    TDateTime lastDifference = 0;
    std::int64_t lastInterval = 0;
    for (int i = 1; i < n; ++i) {
        const std::string_view line = lines[i];
        lastTimeText = SampleTimeText(line);
        const TDateTime currentTime = ParseDateTime(lastTimeText);
        // Samples at a steady step give the same few differences over and over.
        const TDateTime difference = Difference(currentTime, previousTime);
        if (difference != lastDifference) {
            lastDifference = difference;
            lastInterval = ElapsedSeconds(difference);
        }
        const std::int64_t interval = lastInterval;
        // The seconds convert exactly: any int64 fits the 64-bit significand.
        const Extended litres = Checked(static_cast<Extended>(interval) * previousFlow);
        sum = Checked(sum + litres);
        // The last line's flow is converted too, although it never enters the sum.
        previousFlow = ParseNumber(SampleFlowText(line));
        previousTime = currentTime;
    }

    label += " til ";
    label += lastTimeText;
    label += " = ";
    results.SetPeriodText(label);

    const Extended cubicMetres = sum / 1000.0f;
    results.SetVolumeText(VolumeText(cubicMetres));
}
