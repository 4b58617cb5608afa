#pragma once
// The report's model: the samples of a period read from the year folders, integrated per hour,
// day or month as the window integrates a period, with the data's coverage, gaps and clock jumps.
//
// Times are whole milliseconds of the date-time scale's timeline (day 0 = 1899-12-30 00:00), read
// from the logger's wall clock: no time zone, so summer time shows as the logger wrote it. The
// period's samples are chosen, and their intervals counted and summed, by the window's own rules.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calendar.h"
#include "large_memory.h"
#include "number.h"
#include "period.h"
#include "time_zone.h"
#include "year_data.h"

namespace strivan {

// "yyyy-mm-dd hh:mm".
std::string IsoText(Milliseconds time);
// The start of the calendar day, month or year of `time`, and the start of the next one.
Milliseconds MonthStart(Milliseconds time);
Milliseconds NextMonth(Milliseconds monthStart);
// Milliseconds of a calendar date and time; throws std::invalid_argument for an impossible date.
Milliseconds TimeOf(int year, int month, int day, int hour = 0, int minute = 0);
int YearOf(Milliseconds time);

// An extended value kept in the 10 bytes that hold it, without the 6 bytes of padding that its
// type adds: the samples are the report's largest memory, and a sample so fits in 32 bytes.
class StoredExtended {
  public:
    StoredExtended(Extended value = 0) { std::memcpy(bytes_, &value, sizeof bytes_); }
    operator Extended() const {
        Extended value = 0;
        std::memcpy(&value, bytes_, sizeof bytes_);
        return value;
    }

  private:
    unsigned char bytes_[10];  // an x87 extended value's significand and sign with exponent
};

struct Sample {
    // The most files that a series holds, as many as a sample's file index can name.
    static constexpr std::size_t MostFiles = 65'535;

    TDateTime DateTime = 0;   // as the window converts the time stamp
    Milliseconds Time = 0;    // the same on the timeline
    StoredExtended Flow = 0;  // litres per second
    std::uint16_t File = 0;   // index into Series::Files
    int Line = 0;             // 1-based line number in that file
};
static_assert(sizeof(Sample) == 32);

struct SkippedLine {
    std::string File;
    int Line = 0;
    int FileIndex = 0;  // into Series::Files
    std::string Text;
    std::string Reason;  // the conversion's own message
};

// The samples of several year folders, in the order the window loads them.
struct Series {
    std::vector<std::string> Files;
    std::vector<CalendarDate> FileMonths;  // the month each file holds (its Day unused)
    LargeVector<Sample> Samples;
    std::vector<SkippedLine> Skipped;
    // Missing running-month files, files that could not be read, files cut short by a byte 0.
    std::vector<std::string> Notes;
    std::string FirstError;  // the first file error, for the case that nothing was read
};

// Reads the year folders firstYear..lastYear under `baseDir` by the window's file rules (months
// 1 to 12, or for `thisYear` the closed months and the running-month file). Lines whose fields do
// not convert are skipped and listed; a file that cannot be read is a note. `reading` hears of
// each file before it is read.
Series LoadSeries(const std::string& baseDir, int firstYear, int lastYear, int thisYear,
                  int thisMonth, const std::function<void(const std::string&)>& reading = {},
                  std::string_view filePrefix = LoggerFilePrefix);

enum class BucketSize { Hour, Day, Month };
// "hour", "day" or "month".
const char* BucketSizeName(BucketSize size);

// The rows of a report of [from, to] by `size`, counted without making them.
std::int64_t BucketCount(Milliseconds from, Milliseconds to, BucketSize size);
// The most rows a report holds: eleven years by hour.
constexpr std::int64_t MostBuckets = 100'000;

struct Bucket {
    Milliseconds Start = 0;
    Milliseconds End = 0;
    int Samples = 0;
    Extended Volume = 0;  // m3, as the window counts it
    // m3 over the real elapsed time: differs from Volume only where the bucket holds a change
    // of summer or winter time, which the window counts by the wall clock.
    Extended RealVolume = 0;
    Milliseconds Covered = 0;
    Milliseconds LongestGap = 0;
};

struct Gap {
    Milliseconds Start = 0;
    Milliseconds End = 0;
    Extended Volume = 0;  // what the held flow puts into it, m3
};

// A step of the logger's clock between two samples: a change of the time zone's offset (summer
// time begins or ends), or a step back that is none.
struct ClockJump {
    enum class Kind { SummerTime, WinterTime, Backwards };
    std::string File;
    int Line = 0;
    Milliseconds From = 0;  // wall-clock times of the two samples
    Milliseconds To = 0;
    Kind What = Kind::Backwards;
    // m3: for a change of summer or winter time, what the window's figure holds beyond the
    // volume over the real elapsed time (negative when it holds less); for a step back, what the
    // interval adds to the total.
    Extended Effect = 0;
};

// Samples whose time cannot belong where they stand: outside their file's month, or more than a
// clock change behind the sample before. A run of them is one finding.
struct Implausible {
    std::string File;
    int Line = 0;               // of the first sample of the run
    int Samples = 0;            // in the run
    Milliseconds Time = 0;      // of the first
    bool OutsideMonth = false;  // else it runs back
    // m3 that the window's figure holds for the run beyond what the corrected figure holds
    // for the stretch between the plausible samples around it.
    Extended Effect = 0;
};

struct Report {
    Milliseconds From = 0;
    Milliseconds To = 0;
    int First = 0;  // the samples of the period, First to Last; none when Last < First
    int Last = -1;
    Milliseconds Step = 0;      // the most common step between samples
    Milliseconds GapLimit = 0;  // intervals longer than this are gaps
    std::vector<Bucket> Buckets;
    Bucket Total;
    std::vector<Gap> Gaps;
    std::vector<ClockJump> Jumps;
    std::vector<Implausible> Implausibles;
    // m3 without every cause in the data-quality list: over the real elapsed time, and without
    // the implausible samples.
    Extended CorrectedVolume = 0;
    // The figures over the real elapsed time or without the implausible samples, or the effects
    // of the causes, lie beyond the extended range where the window's figure does not: they are
    // left out, given as the window's (RealVolume, CorrectedVolume) and as 0 (the effects of
    // changes of summer and winter time and of implausible samples).
    bool CorrectionsBeyondRange = false;
};

// The start of the hour, day or month that holds `time`, and the start of the next one.
Milliseconds BucketStart(Milliseconds time, BucketSize size);
Milliseconds NextBucket(Milliseconds start, BucketSize size);

// The flow of the period as `columns` columns of equal time can show it: the least and the most
// flow held within each column, so that a drawing of a long period keeps every peak.
struct FlowColumn {
    Milliseconds Start = 0;
    Milliseconds End = 0;
    Extended Least = 0;  // litres per second
    Extended Most = 0;
    bool Held = false;  // false: no sample's flow reaches into the column
};
std::vector<FlowColumn> FlowEnvelope(const Series& series, const Report& report, int columns);

// Ticks for a time axis from `from` to `to`: at month, day or hour starts, every one or every
// few (counted from the start of the year, month or day) so that at most 16 show, each with its
// label ("2025-03", "03-05", "12:00", and the date at midnight).
std::vector<std::pair<Milliseconds, std::string>> TimeTicks(Milliseconds from, Milliseconds to);

// The indexes of the samples of [from, to] by the window's selection: the first and last, or a
// first after the last where there are none. Throws as the selection does.
PeriodIndexes SelectSamples(const Series& series, Milliseconds from, Milliseconds to);

// The report of the period [from, to]. The samples used are those the window selects for the
// same period: from the first at or after `from` to the last at or before `to`, in load order;
// each interval counts flow times whole seconds, and one that crosses a bucket boundary is split
// there. `gapLimit` 0 means three times the most common step.
// Throws EStringListError "List index out of bounds (0)" when the series holds no sample, and
// EOverflow "Floating point overflow" where the window's figure, or a row's, lies beyond the
// extended range; figures over the real elapsed time or without implausible samples that lie
// beyond it are left out instead (CorrectionsBeyondRange).
//
// The logger's clock runs in `zone`: an interval across a change of its offset is a change of
// summer or winter time, whose real elapsed time differs from the wall clock's; without a zone
// the wall clock is taken as real. A step forward of an hour anywhere else is no clock change:
// it is a gap when it is longer than the gap limit.
Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  Milliseconds gapLimit = 0, const TimeZone& zone = {});

}  // namespace strivan
