#include "period.h"

#include "sample_line.h"
#include "time_stamp_reader.h"

int FindStartIndex(const TStringList& dataLines, TDateTime startTime) {
    TimeStampReader readTime;
    const int last = dataLines.Count() - 1;
    for (int i = 0;; ++i) {
        // The line is read and converted before any test, so an empty list fails for index 0 and
        // the last line's time stamp must convert although it is never compared.
        const TDateTime time = readTime(SampleTimeText(dataLines[i]));
        if (i == last) return i;
        if (!(time < startTime)) return i;
    }
}

int FindSlutIndex(const TStringList& dataLines, TDateTime slutTime) {
    TimeStampReader readTime;
    for (int i = dataLines.Count() - 1;; --i) {
        const TDateTime time = readTime(SampleTimeText(dataLines[i]));
        if (i == 0) return 0;
        if (!(slutTime < time)) return i;
    }
}

void SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime,
                  TStringList& rangeLines) {
    const int s = FindStartIndex(dataLines, startTime);
    const int e = FindSlutIndex(dataLines, slutTime);

    if (s == 0 && e == dataLines.Count() - 1) {
        // The whole list, as the period of a freshly loaded year gives it: one bulk copy.
        if (&dataLines == &rangeLines) return;
        rangeLines.Clear();
        rangeLines.AddStrings(dataLines);
        return;
    }
    // Selecting part of a list into itself works on a copy, since clearing would lose the source.
    TStringList copy;
    const TStringList* source = &dataLines;
    if (&dataLines == &rangeLines) {
        copy = dataLines;
        source = &copy;
    }
    rangeLines.Clear();
    for (int i = s; i <= e; ++i) rangeLines.Add((*source)[i]);
}
