#include "series.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "characters.h"
#include "datetime.h"
#include "errors.h"
#include "file_access.h"
#include "sample_line.h"
#include "string_list.h"
#include "volume.h"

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

// Windows finds a file whose name differs from the one asked for only in the case of its letters,
// and names it as asked; the file layer elsewhere finds it the same way (FoundPath), by its own
// name. Either way the window reads such a file, and it is no unread file.
#ifdef _WIN32
constexpr bool NamesIgnoreCase = true;
#else
constexpr bool NamesIgnoreCase = false;
#endif

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return AsciiLowerCase(c) >= 'a' && AsciiLowerCase(c) <= 'z'; }

// A file name of the logger's shape, letters in any case: a prefix of letters, the two-digit
// year, then the two-digit month and "m" (a month file) or "000" (the running-month file), and
// ".dat".
struct LoggerName {
    std::string_view Prefix;
    std::string_view Year;
    int Month = 0;  // 0 for the running-month file
    bool Running = false;
};
std::optional<LoggerName> LoggerNameOf(std::string_view name) {
    if (!EndsWithIgnoringCase(name, ".dat")) return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - 4);
    std::size_t letters = 0;
    while (letters < stem.size() && IsLetter(stem[letters])) ++letters;
    const std::string_view rest = stem.substr(letters);
    if (letters == 0 || rest.size() != 5 || !IsDigit(rest[0]) || !IsDigit(rest[1]))
        return std::nullopt;
    LoggerName found{.Prefix = stem.substr(0, letters), .Year = rest.substr(0, 2)};
    if (rest.substr(2) == "000") {
        found.Running = true;
    } else if (IsDigit(rest[2]) && IsDigit(rest[3]) && AsciiLowerCase(rest[4]) == 'm') {
        found.Month = (rest[2] - '0') * 10 + (rest[3] - '0');
    } else {
        return std::nullopt;
    }
    return found;
}

// The regular files of a folder (links followed), by name; none where it cannot be listed. A
// name that the system's code page cannot write (on Windows) is no logger's and is passed over.
std::vector<std::string> FileNamesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code notAFile;
        if (!entry->is_regular_file(notAFile)) continue;
        try {
            names.push_back(entry->path().filename().string());
        } catch (const std::exception&) {
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The files of a year folder that look like the logger's but that the window's rules do not read
// (`read` holds those they do), each with why.
void FindUnreadFiles(Series& series, const YearFiles& files, std::string_view yearText,
                     int thisYear, int thisMonth, const std::vector<std::string>& read,
                     std::string_view filePrefix) {
    const int year = YearNumberOf(yearText);
    const std::string folder = FoundPath(files.Folder);
    for (const std::string& name : FileNamesIn(folder)) {
        const std::optional<LoggerName> logger = LoggerNameOf(name);
        if (!logger) continue;
        const std::string path = folder + name;
        const auto isPath = [&path](const std::string& other) {
            return NamesIgnoreCase ? SameIgnoringCase(other, path) : other == path;
        };
        if (std::any_of(read.begin(), read.end(), isPath)) continue;
        UnreadFile file;
        file.File = path;
        if (!SameIgnoringCase(logger->Prefix, filePrefix)) {
            file.Reason = UnreadFile::Why::OtherPrefix;
        } else if (logger->Year != Characters(yearText, 3, 2)) {
            file.Reason = UnreadFile::Why::OtherYear;
        } else if (!logger->Running && (logger->Month < 1 || logger->Month > 12)) {
            file.Reason = UnreadFile::Why::NoSuchMonth;
        } else if (logger->Running && year != thisYear) {
            file.Reason = UnreadFile::Why::PastRunningFile;
        } else if (!logger->Running && year == thisYear && logger->Month >= thisMonth) {
            file.Reason = UnreadFile::Why::MonthNotClosed;
        } else {
            // The rules read a file of this name but for the case of its letters.
            const std::string& asRead =
                logger->Running ? files.RunningFile
                                : files.MonthFiles[static_cast<std::size_t>(logger->Month) - 1];
            file.ReadName = FoundPath(asRead).substr(folder.size());
            file.Reason = UnreadFile::Why::OtherCase;
        }
        series.Unread.push_back(std::move(file));
    }
}

// The samples of a flow file as the window's interval walk reads them.
struct FileSamples {
    static constexpr bool FlowsAreStored = true;
    const std::vector<std::pair<TDateTime, Extended>>& Samples;
    TDateTime TimeAt(int index) const { return Samples[static_cast<std::size_t>(index)].first; }
    Extended FlowAt(int index) const { return Samples[static_cast<std::size_t>(index)].second; }
};

// What an unread file holds: its stretch of time and its volume, each line converted as the
// report converts its samples.
void ReadUnreadFile(UnreadFile& file, TStringList& lines) {
    try {
        lines.ClearKeepingMemory();
        lines.AddFromFile(file.File);
    } catch (const Exception& error) {
        file.Error = error.Message();
        return;
    }
    std::vector<std::pair<TDateTime, Extended>> samples;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines[i];
        try {
            const TDateTime time = ParseDateTime(SampleTimeText(line));
            if (!file.First) file.First = MillisecondsOf(time);
            file.Last = MillisecondsOf(time);
            samples.emplace_back(time, ParseNumber(SampleFlowText(line)));
        } catch (const Exception&) {
        }
    }
    file.Samples = static_cast<int>(samples.size());
    if (samples.empty()) return;
    const FileSamples stored{samples};
    IntervalWalk walk(stored, 0);
    for (std::size_t i = 1; i < samples.size(); ++i) walk.Step();
    file.Volume = walk.Sum().UncheckedLitres() / 1000;
}

// The files of the year folders in the order the window loads them, at most as many as a series
// holds; missing running-month files and files left out are noted in `series`, and the files
// that look like the logger's but are not read are listed in it.
std::vector<MonthFile> FilesToRead(Series& series, const std::string& baseDir, int firstYear,
                                   int lastYear, int thisYear, int thisMonth,
                                   std::string_view filePrefix) {
    std::vector<MonthFile> toRead;
    for (int year = firstYear; year <= std::min(lastYear, thisYear); ++year) {
        const YearFiles files = YearFilesOf(baseDir, std::to_string(year), std::string(filePrefix),
                                            year == thisYear, thisMonth);
        if (!DirectoryExists(files.Folder)) continue;
        const std::size_t firstOfYear = toRead.size();
        for (std::size_t month = 0; month < files.MonthFiles.size(); ++month) {
            const std::string& path = files.MonthFiles[month];
            if (FileExists(path))
                toRead.push_back({FoundPath(path), year, static_cast<int>(month) + 1});
        }
        if (!files.RunningFile.empty()) {
            if (FileExists(files.RunningFile))
                toRead.push_back({FoundPath(files.RunningFile), year, thisMonth});
            else
                series.Notes.push_back("No running-month file " + files.RunningFile);
        }
        std::vector<std::string> read;
        for (std::size_t i = firstOfYear; i < toRead.size(); ++i) read.push_back(toRead[i].Path);
        FindUnreadFiles(series, files, std::to_string(year), thisYear, thisMonth, read, filePrefix);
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

// The first line of `lines` that converts, as a sample of `path`.
std::optional<NextSample> FirstSampleIn(const TStringList& lines, const std::string& path) {
    for (int i = 0; i < lines.Count(); ++i) {
        try {
            const std::string_view line = lines[i];
            const TDateTime time = ParseDateTime(SampleTimeText(line));
            return NextSample{path, i + 1, MillisecondsOf(time), ParseNumber(SampleFlowText(line))};
        } catch (const Exception&) {
        }
    }
    return std::nullopt;
}

// The complete lines at the start of a file, up to a byte 0 as the window's list reads them:
// a sample is mostly on the first line, and a month file is large.
std::string StartOfFile(const std::string& path, bool& whole) {
    constexpr std::size_t Piece = 16 * 1024;
    ReadOnlyFile file(path);
    std::string text(Piece, '\0');
    text.resize(file.Read(text.data(), text.size()));
    whole = text.size() < Piece;
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) {
        text.resize(zero);
        whole = true;
    }
    if (!whole) text.resize(std::min(text.size(), text.find_last_of("\r\n")));
    return text;
}

// The first sample of a year's folder, read as the window reads its files, file by file until one
// holds a sample: each from its start, and whole where no line there converts.
std::optional<NextSample> FirstSampleOfYear(const std::string& baseDir, int year, int thisYear,
                                            int thisMonth, std::string_view filePrefix,
                                            TStringList& lines) {
    Series files;
    for (const MonthFile& file :
         FilesToRead(files, baseDir, year, year, thisYear, thisMonth, filePrefix)) {
        try {
            bool whole = false;
            lines.ClearKeepingMemory();
            lines.SetText(StartOfFile(file.Path, whole));
            if (auto found = FirstSampleIn(lines, file.Path)) return found;
            if (whole) continue;
            lines.ClearKeepingMemory();
            lines.AddFromFile(file.Path);
            if (auto found = FirstSampleIn(lines, file.Path)) return found;
        } catch (const Exception&) {
        }
    }
    return std::nullopt;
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
    for (UnreadFile& file : series.Unread) {
        if (reading) reading(file.File);
        ReadUnreadFile(file, lines);
    }
    if (lastYear < thisYear)
        series.Next =
            FirstSampleOfYear(baseDir, lastYear + 1, thisYear, thisMonth, filePrefix, lines);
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
