#include "volume.h"

#include <cmath>

#include "errors.h"
#include "sample_line.h"
#include "time_stamp_reader.h"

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
    constexpr Extended MillisecondsPerDay = 86'400'000.0L;
    // The product carries 64 significant bits, so a difference that misses a whole second by a
    // fraction of a millisecond (as differences of stored date-time values do) rounds onto it.
    const Extended milliseconds = static_cast<Extended>(difference) * MillisecondsPerDay;
    // Differences of valid date-time values stay far below 2^63 milliseconds; beyond 2^63 - 1, or
    // for not a number, there is no count to give.
    constexpr Extended Largest = 9'223'372'036'854'775'807.0L;  // 2^63 - 1, exact
    if (!(std::fabs(milliseconds) <= Largest)) ThrowOverflow();
    // To nearest with ties to even (the process's rounding mode); the whole number of milliseconds
    // converts exactly, by way of a double while it has at most 53 bits.
    const Extended rounded = std::rint(milliseconds);
    constexpr Extended DoubleExact = 9'007'199'254'740'992.0L;  // 2^53
    std::int64_t count = std::fabs(rounded) < DoubleExact
                             ? static_cast<std::int64_t>(static_cast<double>(rounded))
                             : static_cast<std::int64_t>(rounded);
    if (count < 0) count = -count;
    // Whole elapsed seconds, days included; the remaining milliseconds are dropped.
    return count / 1000;
}

void CalcVolume(const TStringList& lines, ResultView& view) {
    Extended sum = 0;
    const int n = lines.Count();

    // Line 0 is read three times, flow first; an empty list fails here for index 0 with nothing
    // written yet.
    Extended previousFlow = ParseNumber(SampleFlowText(lines[0]));
    TDateTime previousTime = ParseDateTime(SampleTimeText(lines[0]));
    std::string label = "Strivan fra : ";
    label += SampleTimeText(lines[0]);
    view.SetLabel1Text(label);

    TimeStampReader readTime;
    std::string_view lastTimeText;  // points into `lines`, which nothing changes meanwhile
    for (int i = 1; i < n; ++i) {
        const std::string_view line = lines[i];
        lastTimeText = SampleTimeText(line);
        const TDateTime currentTime = readTime(lastTimeText);
        const std::int64_t interval = IntervalSeconds(currentTime - previousTime);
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
    view.SetLabel1Text(label);

    const Extended cubicMetres = sum / 1000.0f;
    view.SetEdit1Text(VolumeText(cubicMetres));
}
