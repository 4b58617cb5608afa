#pragma once
// The samples of a report as read from the year folders: each line converted as the window
// converts it, the lines that do not convert, and notes on the files.
//
// Times are whole milliseconds of the date-time scale's timeline (day 0 = 1899-12-30 00:00), read
// from the logger's wall clock: no time zone, so summer time shows as the logger wrote it.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "large_memory.h"
#include "number.h"
#include "period.h"
#include "year_data.h"

namespace strivan {

// Milliseconds of the date-time scale as milliseconds since 1970: a chart's time axis, on the
// page and in the picture, shows the logger's wall clock as UTC, so that no time zone moves it.
constexpr Milliseconds UnixEpochOnScale = 25'569 * MillisecondsPerDay;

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
    // Whether the two hold the same bits: the same value, told without converting either (0 and
    // -0 differ).
    bool SameBits(const StoredExtended& other) const {
        return std::memcmp(bytes_, other.bytes_, sizeof bytes_) == 0;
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

// A file in a year folder of the period that looks like one of the logger's but that the
// window's rules for that folder do not read, with what it holds: neither figure includes it.
struct UnreadFile {
    enum class Why {
        OtherPrefix,      // the letters before the year are not the logger's prefix
        OtherYear,        // its two-digit year is not its folder's
        NoSuchMonth,      // a month number outside 1 to 12
        PastRunningFile,  // a running-month file of a past year, left unrenamed
        MonthNotClosed,   // this year's month file of the current month or a later one
        OtherCase,        // the name that is read, with letters in another case
    };
    std::string File;
    Why Reason = Why::OtherCase;
    std::string ReadName;  // for OtherCase: the name that the rules read, which this one is not
    std::string Error;     // why the file could not be read, if it could not
    int Samples = 0;       // the lines whose time stamp and flow convert
    // The first and the last time stamp that converts, in the file's order; none when none does.
    std::optional<Milliseconds> First;
    std::optional<Milliseconds> Last;
    Extended Volume = 0;  // m3 of its samples integrated as the window integrates a period
};

// The first sample of the year after a series' last year, which the window, loading one year,
// does not read: the sample that ends the interval from the series' last one.
struct NextSample {
    std::string File;
    int Line = 0;
    Milliseconds Time = 0;
    Extended Flow = 0;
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
    // The files of the year folders that look like the logger's and are not read, by name.
    std::vector<UnreadFile> Unread;
    std::optional<NextSample> Next;  // none where the next year's folder holds no sample
};

// Reads the year folders firstYear..lastYear under `baseDir` by the window's file rules (months
// 1 to 12, or for `thisYear` the closed months and the running-month file). Lines whose fields do
// not convert are skipped and listed; a file that cannot be read is a note. Each file of those
// folders that looks like the logger's (letters, a two-digit year, a two-digit month and "m" or
// "000", ".dat"; letters in any case) but is not read by those rules is read on its own into
// Series::Unread. The first sample of the next year's folder, up to `thisYear`, is Series::Next.
// `reading` hears of each file before it is read.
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
