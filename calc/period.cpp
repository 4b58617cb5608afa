#include "period.h"

#include "line_samples.h"

namespace strivan {

namespace {

// The time stamps of the lines, converted at every read.
auto LineTimes(const TStringList& lines) {
    return [&lines](int index) { return LineTime(lines[index]); };
}

}  // namespace

int FindStartIndex(const TStringList& dataLines, TDateTime startTime) {
    return FindStartIndex(dataLines.Count(), LineTimes(dataLines), startTime);
}

int FindSlutIndex(const TStringList& dataLines, TDateTime slutTime) {
    return FindSlutIndex(dataLines.Count(), LineTimes(dataLines), slutTime);
}

PeriodIndexes SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime) {
    return SelectPeriod(dataLines.Count(), LineTimes(dataLines), startTime, slutTime);
}

void SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime,
                  TStringList& rangeLines) {
    const auto [s, e] = SelectPeriod(dataLines, startTime, slutTime);

    rangeLines.Clear();
    if (s == 0 && e == dataLines.Count() - 1) {
        rangeLines.AddStrings(
            dataLines);  // the whole year, as a fresh load proposes: one bulk copy
        return;
    }
    for (int i = s; i <= e; ++i) rangeLines.Add(dataLines[i]);
}

}  // namespace strivan
