#pragma once
// Picking the sample lines of a period out of the loaded year. Both searches are linear scans that
// convert the time stamps they pass afresh on every call.

#include "datetime.h"
#include "string_list.h"

// The first line from the front whose time is at or after `startTime`; the last line when none
// before it qualifies (the last line is converted but never compared).
// Throws EStringListError for index 0 on an empty list, EConvertError for a bad time stamp.
int FindStartIndex(const TStringList& dataLines, TDateTime startTime);

// The last line from the back whose time is at or before `slutTime`; line 0 when none after it
// qualifies (line 0 is converted but never compared).
int FindSlutIndex(const TStringList& dataLines, TDateTime slutTime);

// Both searches, then `rangeLines` is cleared and receives lines s..e (none when e < s). A failing
// search leaves `rangeLines` as it was. `rangeLines` may be `dataLines` itself.
void SelectPeriod(const TStringList& dataLines, TDateTime startTime, TDateTime slutTime,
                  TStringList& rangeLines);
