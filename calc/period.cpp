#include "period.h"

#include "datetime.h"
#include "sample_line.h"

int FindStartIndex(const TStringList& dataLines, TDateTime startTime) {
    const int last = dataLines.Count() - 1;
    for (int i = 0;; ++i) {
        // The line is read and converted before any test, so an empty list fails for index 0 and
        // the last line's time stamp must convert although it is never compared.
        const TDateTime time = ParseDateTime(SampleTimeText(dataLines[i]));
        if (i == last) return i;
        if (!(time < startTime)) return i;
    }
}

int FindSlutIndex(const TStringList& dataLines, TDateTime slutTime) {
    for (int i = dataLines.Count() - 1;; --i) {
        const TDateTime time = ParseDateTime(SampleTimeText(dataLines[i]));
        if (i == 0) return 0;
        if (!(slutTime < time)) return i;
    }
}

void SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime,
                  TStringList& rangeLines) {
    const int s = FindStartIndex(dataLines, startTime);
    const int e = FindSlutIndex(dataLines, slutTime);

    rangeLines.Clear();
    if (s == 0 && e == dataLines.Count() - 1) {
        rangeLines.AddStrings(
            dataLines);  // the whole year, as a fresh load proposes: one bulk copy
        return;
    }
    for (int i = s; i <= e; ++i) rangeLines.Add(dataLines[i]);
}
