#include "series.h"

#include <algorithm>
#include <map>
#include <optional>

#include "datetime.h"
#include "errors.h"
#include "file_access.h"
#include "sample_line.h"
#include "string_list.h"

namespace strivan {

namespace {

// Where the first byte 0 of a file stands: the line it is on (CR LF, LF and CR each end a line)
// and the bytes from it to the end of the file.
struct ByteZero {
    int Line = 1;
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
};
std::optional<ByteZero> FindByteZero(const std::string& path) {
    ReadOnlyFile file(path);
    std::vector<char> piece(64 * 1024);
    ByteZero found;
    char previous = '\0';
    std::optional<std::uint64_t> at;
    for (std::size_t n; (n = file.Read(piece.data(), piece.size())) > 0;) {
        for (std::size_t i = 0; i < n && !at; ++i) {
            const char c = piece[i];
            if (c == '\0') {
                at = found.Offset + i;
            } else if (c == '\r' || (c == '\n' && previous != '\r')) {
                ++found.Line;
            }
            previous = c;
        }
        if (!at) found.Offset += n;
        found.Size += n;
    }
    if (!at) return std::nullopt;
    found.Offset = *at;
    return found;
}

// A file to read, with the month it holds.
struct MonthFile {
    std::string Path;
    int Year = 0;
    int Month = 0;
};

// The files of the year folders in the order the window loads them, at most as many as a series
// holds; missing running-month files and files left out are noted in `series`.
std::vector<MonthFile> FilesToRead(Series& series, const std::string& baseDir, int firstYear,
                                   int lastYear, int thisYear, int thisMonth,
                                   std::string_view filePrefix) {
    std::vector<MonthFile> toRead;
    for (int year = firstYear; year <= std::min(lastYear, thisYear); ++year) {
        const YearFiles files = YearFilesOf(baseDir, std::to_string(year), std::string(filePrefix),
                                            year == thisYear, thisMonth);
        if (!DirectoryExists(files.Folder)) continue;
        for (std::size_t month = 0; month < files.MonthFiles.size(); ++month) {
            const std::string& path = files.MonthFiles[month];
            if (FileExists(path)) toRead.push_back({path, year, static_cast<int>(month) + 1});
        }
        if (files.RunningFile.empty()) continue;
        if (FileExists(files.RunningFile))
            toRead.push_back({files.RunningFile, year, thisMonth});
        else
            series.Notes.push_back("No running-month file " + files.RunningFile);
    }
    if (toRead.size() > Sample::MostFiles) {
        series.Notes.push_back(std::to_string(toRead.size() - Sample::MostFiles) + " files from " +
                               toRead[Sample::MostFiles].Path +
                               " on are not read: a report reads at most " +
                               std::to_string(Sample::MostFiles) + " files");
        toRead.resize(Sample::MostFiles);
    }
    return toRead;
}

// Reads `file` into `lines` and its samples into `series`: the lines are those that the window's
// list of the whole year holds for it. A file that cannot be read is a note.
void ReadFile(Series& series, TStringList& lines, const MonthFile& file) {
    try {
        lines.ClearKeepingMemory();
        lines.AddFromFile(file.Path);
    } catch (const Exception& error) {
        series.Notes.push_back(error.Message());
        if (series.FirstError.empty()) series.FirstError = error.Message();
        return;
    }
    // The window's list ends a file's text at a byte 0; the report says so.
    if (lines.TextSize() < FileSizeHint(file.Path)) {
        if (const std::optional<ByteZero> zero = FindByteZero(file.Path)) {
            series.Notes.push_back("a byte 0 on line " + std::to_string(zero->Line) + " of " +
                                   file.Path + " ends its text there, as in the window: " +
                                   std::to_string(zero->Size - zero->Offset) + " of its " +
                                   std::to_string(zero->Size) + " bytes are not read");
        }
    }
    const auto fileIndex = static_cast<std::uint16_t>(series.Files.size());
    series.Files.push_back(file.Path);
    series.FileMonths.push_back({file.Year, file.Month, 1});
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines[i];
        try {
            const TDateTime time = ParseDateTime(SampleTimeText(line));
            const Extended flow = ParseNumber(SampleFlowText(line));
            series.Samples.push_back({time, MillisecondsOf(time), flow, fileIndex, i + 1});
        } catch (const Exception& error) {
            series.Skipped.push_back(
                {file.Path, i + 1, fileIndex, std::string(line), error.Message()});
        }
    }
}

}  // namespace

Series LoadSeries(const std::string& baseDir, int firstYear, int lastYear, int thisYear,
                  int thisMonth, const std::function<void(const std::string&)>& reading,
                  std::string_view filePrefix) {
    Series series;
    const std::vector<MonthFile> toRead =
        FilesToRead(series, baseDir, firstYear, lastYear, thisYear, thisMonth, filePrefix);
    // Room for every sample the files can hold (a line that converts has 30 bytes at least), so
    // that the samples are never moved; room that no sample takes is never touched.
    std::uint64_t bytes = 0;
    for (const MonthFile& file : toRead) bytes += FileSizeHint(file.Path);
    series.Samples.reserve(static_cast<std::size_t>(bytes / 30 + 1));
    // Each file is read into one list, converted and let go before the next is read into the
    // same memory.
    TStringList lines;
    for (const MonthFile& file : toRead) {
        if (reading) reading(file.Path);
        ReadFile(series, lines, file);
    }
    return series;
}

PeriodIndexes SelectSamples(const Series& series, Milliseconds from, Milliseconds to) {
    // A read outside the samples fails as a read outside the window's list does.
    const LargeVector<Sample>& samples = series.Samples;
    const auto timeAt = [&samples](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= samples.size())
            throw ListIndexOutOfBounds(index);
        return samples[static_cast<std::size_t>(index)].DateTime;
    };
    return SelectPeriod(static_cast<int>(samples.size()), timeAt, DateTimeOf(from), DateTimeOf(to));
}

Milliseconds CommonStep(const LargeVector<Sample>& samples, std::size_t first, std::size_t last) {
    // Steps come in long runs of the same length: the map is touched once per run.
    std::map<Milliseconds, int> counts;
    Milliseconds runStep = 0;
    int runLength = 0;
    for (std::size_t i = first; i < last; ++i) {
        const Milliseconds step = samples[i + 1].Time - samples[i].Time;
        if (step != runStep) {
            if (runStep > 0) counts[runStep] += runLength;
            runStep = step;
            runLength = 0;
        }
        ++runLength;
    }
    if (runStep > 0) counts[runStep] += runLength;
    Milliseconds common = 0;
    int most = 0;
    for (const auto& [step, count] : counts) {
        if (count > most) common = step, most = count;
    }
    return common;
}

}  // namespace strivan
