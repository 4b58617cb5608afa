#pragma once
// The samples of a report as read from the year folders: each line converted as the window
// converts it, the lines that do not convert, and notes on the files.
//
// Times are whole milliseconds of the date-time scale's timeline (day 0 = 1899-12-30 00:00), read
// from the logger's wall clock: no time zone, so summer time shows as the logger wrote it.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "large_memory.h"
#include "number.h"
#include "period.h"
#include "year_data.h"

namespace strivan {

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

// The indexes of the samples of [from, to] by the window's selection: the first and last, or a
// first after the last where there are none. Throws as the selection does: EStringListError
// "List index out of bounds (0)" when the series holds no sample.
PeriodIndexes SelectSamples(const Series& series, Milliseconds from, Milliseconds to);

// The converted samples as the window's interval walk reads them.
class StoredSamples {
  public:
    static constexpr bool FlowsAreStored = true;
    explicit StoredSamples(const LargeVector<Sample>& samples) : samples_(samples.data()) {}
    TDateTime TimeAt(int index) const { return samples_[index].DateTime; }
    Extended FlowAt(int index) const { return samples_[index].Flow; }

  private:
    const Sample* samples_;
};

// The most common positive step between neighbouring samples first..last.
Milliseconds CommonStep(const LargeVector<Sample>& samples, std::size_t first, std::size_t last);

}  // namespace strivan
