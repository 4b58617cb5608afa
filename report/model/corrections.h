#pragma once
// What the report corrects in the window's figure: the real elapsed time across changes of
// summer and winter time, and implausible samples left out; and what it does when a corrected
// figure lies beyond the range of numbers.

#include <vector>

#include "logger_clock.h"
#include "report.h"
#include "volume.h"

namespace strivan {

// The litres of a flow held over a real elapsed time, whichever way the wall clock went.
inline Extended RealLitres(Extended flow, Milliseconds realLength) {
    return HeldLitres(flow, (realLength < 0 ? -realLength : realLength) / MillisecondsPerSecond);
}

// The samples, in file order, left out so that the real times of the rest run strictly forward:
// the fewest (the complement of a longest increasing run), in index order. Samples whose flow is
// one of `errorCodes` take no part and are left out too.
std::vector<int> SamplesOutOfOrder(const Series& series, const SampleOffsets& offsets,
                                   const std::vector<Extended>& errorCodes);

// A report whose corrected figure is made, with its buckets' starts on the real timeline (one
// more than the buckets: the last is the end).
struct CorrectedRows {
    Report* Out = nullptr;
    const std::vector<Milliseconds>* RealStarts = nullptr;
};

// The corrected figure of the reports' period, per bucket of each report and in total
// (CorrectedVolume): the samples that are not out of order and whose real times lie in [start,
// end], among the window's selection First to Last; each interval between two of them over its
// real elapsed time, split at the buckets' real starts. The reports are of one period and
// selection, in buckets of their own. Each run of samples that the window's figure holds and
// this one does not is added to the first report's Implausibles with what the window's figure
// holds for it beyond the stretch that this one counts across it; the total goes to the first
// report too. The sums and effects may lie beyond the extended range.
//
// A stretch between two counted samples that no valid sample measures (a gap, which ends at one
// of `gapEnds`; samples whose flow is an error code or that the report's validation leaves out)
// is estimated (estimation.h), listed in the first report's Estimates, and its part of each
// bucket kept apart (EstimatedVolume); one not estimated is left out (NotEstimated).
void AddCorrectedFigure(const Series& series, const std::vector<CorrectedRows>& reports,
                        const SampleOffsets& offsets, const std::vector<int>& outOfOrder,
                        const std::vector<Extended>& errorCodes, const std::vector<int>& gapEnds);

// The figures over the real elapsed time and without the implausible samples can lie beyond the
// extended range where the window's figure does not: a huge flow held over the real hour that
// the clocks repeat, or over the stretch that replaces a short detour of implausible samples.
// Where any does, the report gives the window's figures in their place and the effects of the
// corrections as 0, and says so (CorrectionsBeyondRange), rather than failing where the window
// does not.
void LeaveOutCorrectionsBeyondRange(Report& report);

}  // namespace strivan
