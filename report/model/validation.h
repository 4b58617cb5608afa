#pragma once
// The validation of a point's samples in the period, as meter-data systems check a series: a run
// of one unchanging flow far longer than the point's flow stays still otherwise (a stuck sensor),
// a single sample far from its neighbours and from the flow around it (a spike), and stamps
// later than now. Each is named with its effect on the operator's figure; the data stay as read.

#include <vector>

#include "findings.h"
#include "report.h"
#include "series.h"

namespace strivan {

// A run is stuck when it lasts StuckFactor times the longest that the flow stays still on a
// usual day of the series (the median day's longest run), and StuckAtLeast at least. A flow of
// 0 L/s is never stuck: a closed valve or a dry main holds it.
inline constexpr int StuckFactor = 4;
inline constexpr Milliseconds StuckAtLeast = 2 * MillisecondsPerHour;
// A sample is a spike when it lies SpikeFactor times the local scale from the median flow of the
// SpikeSide samples on each side, while its two neighbours lie within half that. The local scale
// is the median step between those samples, and SpikeShare of the local and of the period's
// median flow at least: a rise over several samples (a storm, a flushing) is no spike.
inline constexpr int SpikeFactor = 10;
inline constexpr int SpikeSide = 6;
inline constexpr Extended SpikeShare = 0.05L;

struct Validation {
    std::vector<Finding> Findings;  // stuck runs, spikes, and the samples stamped after now
    std::vector<int> Spikes;        // the spikes' sample indexes, ascending
    // The samples that the corrected figure leaves out and estimates: those of the stuck runs,
    // the spikes and the samples after now, ascending.
    std::vector<int> LeftOut;
};

// The validation of the report's samples First to Last, against the whole series read: the
// report's period, offsets and now are known. The findings' effects are on the operator's
// figure; none where it lies beyond the range of numbers.
Validation Validate(const Report& report, const Series& series);

}  // namespace strivan
