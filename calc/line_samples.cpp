/*
 * Converts one field per call, time or flow; conversion errors reach the caller.
 */
#include "line_samples.h"

#include "sample_line.h"

TDateTime LineSamples::TimeAt(int index) const {
    return ParseDateTime(SampleTimeText((*lines_)[index]));
}

Extended LineSamples::FlowAt(int index) const {
    return ParseNumber(SampleFlowText((*lines_)[index]));
}
