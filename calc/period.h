#pragma once
// Picking the samples of a period out of a sequence. Both searches are linear scans in list order
// that read each time they pass, through an accessor `timeAt(i)`: the window converts text lines
// afresh on every call, the report reads samples converted once. An accessor may throw; its error
// ends the search.

#include "datetime.h"
#include "string_list.h"

namespace strivan {

// The samples first..last of a period; none when Last < First.
struct PeriodIndexes {
    int First = 0;
    int Last = -1;
};

// The first sample from the front whose time is at or after `startTime`; the last one when none
// before it qualifies (its time is read but never compared). With no samples, sample 0 is read.
template <typename TimeAt>
int FindStartIndex(int count, const TimeAt& timeAt, TDateTime startTime) {
    const int last = count - 1;
    for (int i = 0;; ++i) {
        // The time is read before any test, so an empty sequence fails for index 0 and the last
        // sample's time must be readable although it is never compared.
        const TDateTime time = timeAt(i);
        if (i == last) return i;
        if (!(time < startTime)) return i;
    }
}

// The last sample from the back whose time is at or before `slutTime`; sample 0 when none after it
// qualifies (its time is read but never compared).
template <typename TimeAt>
int FindSlutIndex(int count, const TimeAt& timeAt, TDateTime slutTime) {
    for (int i = count - 1;; --i) {
        const TDateTime time = timeAt(i);
        if (i == 0) return 0;
        if (!(slutTime < time)) return i;
    }
}

// Both searches: the start first, then the end.
template <typename TimeAt>
PeriodIndexes SelectPeriod(int count, const TimeAt& timeAt, TDateTime startTime,
                           TDateTime slutTime) {
    const int first = FindStartIndex(count, timeAt, startTime);
    return {first, FindSlutIndex(count, timeAt, slutTime)};
}

// Over the lines of a string list.
int FindStartIndex(const TStringList& dataLines, TDateTime startTime);
int FindSlutIndex(const TStringList& dataLines, TDateTime slutTime);

// Both searches over the lines of a string list.
PeriodIndexes SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime);

// Both searches, then `rangeLines` is cleared and receives lines s..e (none when e < s). A failing
// search leaves `rangeLines` as it was. `rangeLines` may be `dataLines` itself.
void SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime,
                  TStringList& rangeLines);

}  // namespace strivan
