#include "report.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "datetime.h"
#include "errors.h"
#include "file_access.h"
#include "period.h"
#include "sample_line.h"
#include "string_list.h"
#include "volume.h"
#include "year_data.h"

namespace strivan {

namespace {

CalendarDate DateOf(Milliseconds time) { return DecodeDate(DayNumberOf(time)); }

Milliseconds DayStart(Milliseconds time) {
    return static_cast<Milliseconds>(DayNumberOf(time)) * MillisecondsPerDay;
}

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

// The time of a converted sample as the window's selection reads it: a read outside the samples
// fails as a read outside the window's list does.
auto SampleTimes(const LargeVector<Sample>& samples) {
    return [&samples](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= samples.size())
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        return samples[static_cast<std::size_t>(index)].DateTime;
    };
}

// The converted samples of a period as the window's interval walk reads them.
class PeriodSamples {
  public:
    static constexpr bool FlowsAreStored = true;
    explicit PeriodSamples(const LargeVector<Sample>& samples) : samples_(samples.data()) {}
    TDateTime TimeAt(int index) const { return samples_[index].DateTime; }
    Extended FlowAt(int index) const { return samples_[index].Flow; }

  private:
    const Sample* samples_;
};

// The most common positive step between neighbouring samples.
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

// The covered time of a bucket and its longest uncovered stretch, from covered pieces [start,
// end). Pieces that come in time order are summed as they come; once one comes out of order (the
// clock went back) all are kept and merged at the end.
class Coverage {
  public:
    Coverage(const Bucket& bucket, bool inOrder)
        : start_(bucket.Start), end_(bucket.End), reached_(bucket.Start), inOrder_(inOrder) {}
    // The part of [start, end) inside the bucket is covered.
    void Add(Milliseconds start, Milliseconds end) {
        start = std::max(start, start_);
        end = std::min(end, end_);
        if (end <= start) return;
        if (!inOrder_) {
            pieces_.push_back({start, end});
        } else {
            if (covered_ == 0) firstCovered_ = start - start_;
            longestGap_ = std::max(longestGap_, start - reached_);
            covered_ += end - start;
            reached_ = end;
        }
    }
    void Finish(Bucket& bucket) {
        std::sort(pieces_.begin(), pieces_.end());
        for (const auto& [start, end] : pieces_) {
            if (start > reached_) longestGap_ = std::max(longestGap_, start - reached_);
            if (end > reached_) {
                covered_ += end - std::max(start, reached_);
                reached_ = end;
            }
        }
        bucket.Covered = covered_;
        bucket.LongestGap = std::max(longestGap_, bucket.End - reached_);
        trailing_ = bucket.End - reached_;
    }
    // The uncovered stretches at the bucket's start and end (the whole bucket when none is
    // covered), for gaps that run on across buckets. After Finish.
    Milliseconds Leading() const {
        if (covered_ == 0) return end_ - start_;
        return inOrder_ ? firstCovered_ : pieces_.front().first - start_;
    }
    Milliseconds Trailing() const { return trailing_; }

  private:
    Milliseconds start_;
    Milliseconds end_;
    Milliseconds reached_;
    bool inOrder_;
    Milliseconds covered_ = 0;
    Milliseconds longestGap_ = 0;
    Milliseconds firstCovered_ = 0;  // from the bucket's start, in order
    Milliseconds trailing_ = 0;
    std::vector<std::pair<Milliseconds, Milliseconds>> pieces_;
};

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

// The offsets from UTC of samples added one after another, kept as runs of the same offset: the
// offset changes twice a year, so a year's samples need a few runs rather than one entry each.
class SampleOffsets {
  public:
    void Add(int offset) {
        if (runs_.empty() || runs_.back().Offset != offset) runs_.push_back({added_, offset});
        ++added_;
    }
    // The offset of the sample added `index`th, counted from 0.
    int At(int index) const {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                            [](int i, const Run& run) { return i < run.First; });
        return after == runs_.begin() ? 0 : std::prev(after)->Offset;
    }

  private:
    struct Run {
        int First;
        int Offset;
    };
    std::vector<Run> runs_;
    int added_ = 0;
};

// The litres of the period without every cause of the data-quality list: each interval between
// plausible samples over its real elapsed time, implausible samples left out. Each run of them
// is listed with what the window's figure holds for it beyond the stretch that replaces it. The
// sum and the effects may lie beyond the extended range (infinite or not a number).
// `offsets` holds each sample's offset from UTC from report.First on.
Extended CorrectedLitres(const Series& series, Report& report, const SampleOffsets& offsets) {
    const auto sample = [&series](int i) -> const Sample& {
        return series.Samples[static_cast<std::size_t>(i)];
    };
    const auto realTime = [&](int i) {
        return sample(i).Time - offsets.At(i - report.First) * MillisecondsPerSecond;
    };
    const PeriodSamples stored(series.Samples);
    // What the window counts from sample `from` to sample `to`.
    const auto windowLitres = [&stored](int from, int to) {
        IntervalWalk walk(stored, from);
        for (int i = from; i < to; ++i) walk.Step();
        return walk.Sum().Litres();
    };
    LitreSum corrected;
    int previous = -1;  // the last plausible sample
    int runStart = -1;  // the first of the implausible samples since
    bool runOutside = false;
    std::size_t monthOf = series.Files.size();  // the file whose month [monthStart, monthEnd) is
    Milliseconds monthStart = 0, monthEnd = 0;
    const auto listRun = [&](int runEnd, Extended windowHolds) {
        const Sample& first = sample(runStart);
        report.Implausibles.push_back({series.Files[static_cast<std::size_t>(first.File)],
                                       first.Line, runEnd - runStart, first.Time, runOutside,
                                       windowHolds / 1000});
    };
    for (int i = report.First; i <= report.Last; ++i) {
        // The month of the sample's file, found again only when the file changes; a file of no
        // known month (a series made by hand) holds any time.
        const auto file = static_cast<std::size_t>(sample(i).File);
        if (file != monthOf) {
            monthOf = file;
            monthStart = std::numeric_limits<Milliseconds>::min();
            monthEnd = std::numeric_limits<Milliseconds>::max();
            if (file < series.FileMonths.size()) {
                monthStart = TimeOf(series.FileMonths[file].Year, series.FileMonths[file].Month, 1);
                monthEnd = NextMonth(monthStart);
            }
        }
        const bool outside = sample(i).Time < monthStart || sample(i).Time >= monthEnd;
        const bool runsBack =
            previous >= 0 && realTime(i) < realTime(previous) - MillisecondsPerHour;
        if (outside || runsBack) {
            if (runStart < 0) runStart = i, runOutside = outside;
            continue;
        }
        if (previous >= 0) {
            const Milliseconds length = realTime(i) - realTime(previous);
            const Extended bridge = HeldLitres(
                sample(previous).Flow, (length < 0 ? -length : length) / MillisecondsPerSecond);
            corrected.Accumulate(bridge);
            if (runStart >= 0) listRun(i, windowLitres(previous, i) - bridge);
        } else if (runStart >= 0) {
            listRun(i, windowLitres(runStart, i));
        }
        runStart = -1;
        previous = i;
    }
    if (runStart >= 0)
        listRun(report.Last + 1, windowLitres(previous >= 0 ? previous : runStart, report.Last));
    return corrected.UncheckedLitres();
}

// The figures over the real elapsed time and without the implausible samples can lie beyond the
// extended range where the window's figure does not: a huge flow held over the real hour that the
// clocks repeat, or over the stretch that replaces a short detour of implausible samples. The
// report then gives the window's figure without them, rather than failing where the window
// does not.
void LeaveOutCorrectionsBeyondRange(Report& report) {
    bool finite = std::isfinite(report.Total.RealVolume) && std::isfinite(report.CorrectedVolume);
    for (const Bucket& bucket : report.Buckets) finite = finite && std::isfinite(bucket.RealVolume);
    for (const ClockJump& jump : report.Jumps) finite = finite && std::isfinite(jump.Effect);
    for (const Implausible& run : report.Implausibles) finite = finite && std::isfinite(run.Effect);
    if (finite) return;
    report.CorrectionsBeyondRange = true;
    report.Total.RealVolume = report.CorrectedVolume = report.Total.Volume;
    for (Bucket& bucket : report.Buckets) bucket.RealVolume = bucket.Volume;
    for (ClockJump& jump : report.Jumps) {
        if (jump.What != ClockJump::Kind::Backwards) jump.Effect = 0;
    }
    for (Implausible& run : report.Implausibles) run.Effect = 0;
}
}  // namespace

Milliseconds BucketStart(Milliseconds time, BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            return DayStart(time) +
                   (time - DayStart(time)) / MillisecondsPerHour * MillisecondsPerHour;
        case BucketSize::Day:
            return DayStart(time);
        case BucketSize::Month:
            return MonthStart(time);
    }
    return time;
}

Milliseconds NextBucket(Milliseconds start, BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            return start + MillisecondsPerHour;
        case BucketSize::Day:
            return start + MillisecondsPerDay;
        case BucketSize::Month:
            return NextMonth(start);
    }
    return start;
}

std::int64_t BucketCount(Milliseconds from, Milliseconds to, BucketSize size) {
    if (to <= from) return 1;
    if (size == BucketSize::Month) {
        const CalendarDate first = DateOf(from), last = DateOf(to);
        const std::int64_t months = (last.Year - first.Year) * 12 + last.Month - first.Month;
        return months + (to > MonthStart(to) ? 1 : 0);
    }
    const Milliseconds length = size == BucketSize::Hour ? MillisecondsPerHour : MillisecondsPerDay;
    const Milliseconds start = BucketStart(from, size);
    return (to - start + length - 1) / length;
}

std::vector<FlowColumn> FlowEnvelope(const Series& series, const Report& report, int columns) {
    std::vector<FlowColumn> envelope(static_cast<std::size_t>(std::max(columns, 1)));
    const auto count = static_cast<Milliseconds>(envelope.size());
    const Milliseconds length = std::max<Milliseconds>(report.To - report.From, 1);
    for (Milliseconds c = 0; c < count; ++c) {
        envelope[static_cast<std::size_t>(c)].Start = report.From + length * c / count;
        envelope[static_cast<std::size_t>(c)].End = report.From + length * (c + 1) / count;
    }
    const auto columnOf = [&](Milliseconds time) {
        return static_cast<std::size_t>(
            std::clamp<Milliseconds>((time - report.From) * count / length, 0, count - 1));
    };
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        // The flow is held from this sample to the next, whichever way the clock went.
        const Milliseconds until =
            i < report.Last ? series.Samples[static_cast<std::size_t>(i) + 1].Time : sample.Time;
        const Milliseconds begin = std::min(sample.Time, until), end = std::max(sample.Time, until);
        if (end < report.From || begin > report.To) continue;
        for (std::size_t c = columnOf(begin), last = columnOf(end); c <= last; ++c) {
            FlowColumn& column = envelope[c];
            if (!column.Held) {
                column.Least = column.Most = sample.Flow;
                column.Held = true;
            } else {
                column.Least = std::min<Extended>(column.Least, sample.Flow);
                column.Most = std::max<Extended>(column.Most, sample.Flow);
            }
        }
    }
    return envelope;
}

std::vector<std::pair<Milliseconds, std::string>> TimeTicks(Milliseconds from, Milliseconds to) {
    constexpr Milliseconds MostTicks = 16;
    const Milliseconds span = to - from;
    static constexpr Milliseconds HourSteps[] = {1, 2, 3, 6, 12};
    static constexpr Milliseconds DaySteps[] = {1, 2, 7, 14};
    static constexpr Milliseconds MonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 600, 1200};
    BucketSize unit = BucketSize::Hour;
    Milliseconds units = span / MillisecondsPerHour;
    std::span<const Milliseconds> steps = HourSteps;
    if (span > 62 * MillisecondsPerDay) {
        unit = BucketSize::Month;
        units = span / (30 * MillisecondsPerDay);
        steps = MonthSteps;
    } else if (span > 2 * MillisecondsPerDay) {
        unit = BucketSize::Day;
        units = span / MillisecondsPerDay;
        steps = DaySteps;
    }
    Milliseconds step = steps.back();
    for (const Milliseconds candidate : steps) {
        if (units / candidate < MostTicks) {
            step = candidate;
            break;
        }
    }
    std::vector<std::pair<Milliseconds, std::string>> ticks;
    Milliseconds tick = BucketStart(from, unit);
    if (tick < from) tick = NextBucket(tick, unit);
    // Every step-th hour of the day, day of the month or month of the year, counted from its
    // start, so that ticks fall on round times.
    const auto onStep = [&](Milliseconds at) {
        const CalendarDate date = DateOf(at);
        switch (unit) {
            case BucketSize::Hour:
                return (at - DayStart(at)) / MillisecondsPerHour % step == 0;
            case BucketSize::Day:
                return (date.Day - 1) % step == 0;
            case BucketSize::Month:
                return step <= 12 ? (date.Month - 1) % step == 0
                                  : date.Month == 1 && date.Year % (step / 12) == 0;
        }
        return false;
    };
    for (; tick <= to; tick = NextBucket(tick, unit)) {
        if (!onStep(tick)) continue;
        const std::string iso = IsoText(tick);  // "yyyy-mm-dd hh:mm"
        const bool dayStart = tick == DayStart(tick);
        ticks.push_back({tick, unit == BucketSize::Month             ? iso.substr(0, 7)
                               : unit == BucketSize::Day || dayStart ? iso.substr(5, 5)
                                                                     : iso.substr(11, 5)});
    }
    return ticks;
}

std::string IsoText(Milliseconds time) {
    const CalendarDate date = DateOf(time);
    const Milliseconds ofDay = time - DayStart(time);
    return std::to_string(date.Year) + "-" + TwoDigits(date.Month) + "-" + TwoDigits(date.Day) +
           " " + TwoDigits(static_cast<int>(ofDay / MillisecondsPerHour)) + ":" +
           TwoDigits(static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute));
}

Milliseconds TimeOf(int year, int month, int day, int hour, int minute) {
    int dayNumber = 0;
    if (!TryEncodeDate(year, month, day, dayNumber) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        throw std::invalid_argument("no such date");
    return dayNumber * MillisecondsPerDay + hour * MillisecondsPerHour +
           minute * MillisecondsPerMinute;
}

int YearOf(Milliseconds time) { return DateOf(time).Year; }

const char* BucketSizeName(BucketSize size) {
    switch (size) {
        case BucketSize::Hour:
            return "hour";
        case BucketSize::Day:
            return "day";
        case BucketSize::Month:
            return "month";
    }
    return "";
}

Milliseconds MonthStart(Milliseconds time) {
    const CalendarDate date = DateOf(time);
    return TimeOf(date.Year, date.Month, 1);
}

Milliseconds NextMonth(Milliseconds monthStart) {
    const CalendarDate date = DateOf(monthStart);
    return date.Month == 12 ? TimeOf(date.Year + 1, 1, 1) : TimeOf(date.Year, date.Month + 1, 1);
}

Series LoadSeries(const std::string& baseDir, int firstYear, int lastYear, int thisYear,
                  int thisMonth, const std::function<void(const std::string&)>& reading,
                  std::string_view filePrefix) {
    Series series;
    // The files in the order the window loads them, with the month each holds.
    struct MonthFile {
        std::string Path;
        int Year = 0;
        int Month = 0;
    };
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

    // Room for every sample the files can hold (a line that converts has 30 bytes at least), so
    // that the samples are never moved; room that no sample takes is never touched.
    std::uint64_t bytes = 0;
    for (const MonthFile& file : toRead) bytes += FileSizeHint(file.Path);
    series.Samples.reserve(static_cast<std::size_t>(bytes / 30 + 1));

    // Each file is read into one list, converted and let go before the next is read into the
    // same memory: the lines are those that the window's list of the whole year holds for it.
    TStringList lines;
    for (const MonthFile& file : toRead) {
        if (reading) reading(file.Path);
        try {
            lines.ClearKeepingMemory();
            lines.AddFromFile(file.Path);
        } catch (const Exception& error) {
            series.Notes.push_back(error.Message());
            if (series.FirstError.empty()) series.FirstError = error.Message();
            continue;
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
    return series;
}

PeriodIndexes SelectSamples(const Series& series, Milliseconds from, Milliseconds to) {
    return SelectPeriod(static_cast<int>(series.Samples.size()), SampleTimes(series.Samples),
                        DateTimeOf(from), DateTimeOf(to));
}

Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  Milliseconds gapLimit, const TimeZone& zone) {
    Report report;
    report.From = from;
    report.To = to;
    for (Milliseconds start = BucketStart(from, size); start < to; start = NextBucket(start, size))
        report.Buckets.push_back({std::max(start, from), std::min(NextBucket(start, size), to)});
    if (report.Buckets.empty()) report.Buckets.push_back({from, to});
    report.Total.Start = from;
    report.Total.End = to;
    std::vector<Bucket>& buckets = report.Buckets;

    const LargeVector<Sample>& samples = series.Samples;
    const auto [first, last] = SelectSamples(series, from, to);
    report.First = first;
    report.Last = last;
    const auto sampleAt = [&samples](int index) -> const Sample& {
        return samples[static_cast<std::size_t>(index)];
    };
    const bool inOrder =
        first > last ||
        std::is_sorted(samples.begin() + first, samples.begin() + last + 1,
                       [](const Sample& a, const Sample& b) { return a.Time < b.Time; });
    std::vector<Coverage> coverage;
    coverage.reserve(buckets.size());
    for (const Bucket& bucket : buckets) coverage.emplace_back(bucket, inOrder);
    std::vector<LitreSum> litres(buckets.size());
    // What the real elapsed time changes in each bucket and in the total: nothing but across a
    // change of the zone's offset, so only those intervals are summed again.
    std::vector<LitreSum> realChange(buckets.size());
    LitreSum realTotalChange;

    // A sample's offset from UTC in the logger's zone; in the hour that is repeated when the
    // clocks go back, the first offset unless that puts the sample before the one before it.
    // Offsets change on whole hours at most: the zone is asked once an hour of samples.
    Milliseconds knownHour = std::numeric_limits<Milliseconds>::min();
    std::vector<int> knownOffsets;
    const auto offsetOf = [&](Milliseconds wall, Milliseconds previousReal, int previous) {
        if (!zone) return 0;
        const Milliseconds hour =
            wall - ((wall % MillisecondsPerHour) + MillisecondsPerHour) % MillisecondsPerHour;
        if (hour != knownHour) {
            knownOffsets = zone(hour);
            knownHour = hour;
        }
        const std::vector<int>& offsets = knownOffsets;
        if (offsets.empty()) return previous;  // a wall time the zone skips: no change here
        if (offsets.size() > 1 && wall - offsets[0] * MillisecondsPerSecond < previousReal)
            return offsets[1];
        return offsets[0];
    };

    if (first <= last) {
        report.Step =
            CommonStep(samples, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
        report.GapLimit = gapLimit > 0 ? gapLimit : 3 * report.Step;
        // The bucket holding `time`, looked for from the one of the last time, since times mostly
        // go forwards; times outside the period count to the first or last bucket.
        std::size_t cursor = 0;
        const auto bucketOf = [&buckets, &cursor](Milliseconds time) {
            if (time < buckets[cursor].Start) cursor = 0;
            while (cursor + 1 < buckets.size() && buckets[cursor + 1].Start <= time) ++cursor;
            return cursor;
        };
        // Samples count in the bucket that holds them; the window's selection may reach one
        // outside the period (when none lies inside), which counts in no bucket.
        const auto count = [&](const Sample& sample, std::size_t bucket) {
            if (sample.Time >= from && sample.Time <= to) ++buckets[bucket].Samples;
        };
        std::size_t endBucket = bucketOf(sampleAt(first).Time);
        count(sampleAt(first), endBucket);
        int offset = offsetOf(sampleAt(first).Time, std::numeric_limits<Milliseconds>::min(), 0);
        Milliseconds real = sampleAt(first).Time - offset * MillisecondsPerSecond;
        SampleOffsets offsets;  // of each sample from `first`
        offsets.Add(offset);
        const PeriodSamples walked(samples);
        IntervalWalk walk(walked, first);
        for (int i = first + 1; i <= last; ++i) {
            const HeldInterval interval = walk.Step();
            const Sample& a = sampleAt(i - 1);
            const Sample& b = sampleAt(i);
            const std::size_t startBucket = std::exchange(endBucket, bucketOf(b.Time));
            count(b, endBucket);
            const Milliseconds length = b.Time - a.Time;
            const std::int64_t seconds = interval.Seconds;
            // The real elapsed time differs from the wall clock's only across a change of the
            // zone's offset; there the real volume goes where the interval starts.
            const int offsetA = std::exchange(offset, offsetOf(b.Time, real, offset));
            const Milliseconds realA = std::exchange(real, b.Time - offset * MillisecondsPerSecond);
            const Milliseconds realLength = real - realA;
            const bool zoneChange = offset != offsetA;
            offsets.Add(offset);
            const std::string& file = series.Files[static_cast<std::size_t>(b.File)];
            if (zoneChange) {
                const Extended realOfInterval = HeldLitres(
                    a.Flow, (realLength < 0 ? -realLength : realLength) / MillisecondsPerSecond);
                realChange[startBucket].Accumulate(realOfInterval);
                realTotalChange.Accumulate(realOfInterval - interval.Litres);
                report.Jumps.push_back(
                    {file, b.Line, a.Time, b.Time,
                     offset > offsetA ? ClockJump::Kind::SummerTime : ClockJump::Kind::WinterTime,
                     (interval.Litres - realOfInterval) / 1000});
            } else {
                if (length < 0) {
                    report.Jumps.push_back({file, b.Line, a.Time, b.Time,
                                            ClockJump::Kind::Backwards, interval.Litres / 1000});
                }
            }
            // Where the real time runs to on the wall clock: b, unless the clock jumped.
            const Milliseconds coveredEnd = a.Time + realLength;
            const bool gap = realLength > report.GapLimit;
            if (length <= 0) {  // time went back or stood: its volume counts where it started
                litres[startBucket].Accumulate(interval.Litres);
                if (zoneChange) realChange[startBucket].Accumulate(-interval.Litres);
                if (zoneChange && !gap) coverage[startBucket].Add(a.Time, coveredEnd);
                continue;
            }
            if (gap) report.Gaps.push_back({a.Time, b.Time, interval.Litres / 1000});
            if (startBucket == endBucket) {  // the usual case: no bucket boundary inside
                litres[startBucket].Accumulate(interval.Litres);
                if (zoneChange) realChange[startBucket].Accumulate(-interval.Litres);
                if (!gap) coverage[startBucket].Add(a.Time, coveredEnd);
                continue;
            }
            // Split at bucket boundaries: each piece gets the whole seconds it adds to the
            // running count, so the pieces sum to the interval's seconds.
            std::int64_t secondsGiven = 0;
            for (std::size_t k = startBucket; k < buckets.size(); ++k) {
                const Bucket& bucket = buckets[k];
                const bool lastPiece = k + 1 == buckets.size() || b.Time <= bucket.End;
                const Milliseconds pieceEnd = lastPiece ? b.Time : bucket.End;
                const std::int64_t upTo =
                    lastPiece ? seconds
                              : std::min(seconds, (pieceEnd - a.Time) / MillisecondsPerSecond);
                const Extended piece = HeldLitres(a.Flow, upTo - secondsGiven);
                litres[k].Accumulate(piece);
                if (zoneChange) realChange[k].Accumulate(-piece);
                secondsGiven = upTo;
                if (!gap) coverage[k].Add(a.Time, std::min(pieceEnd, coveredEnd));
                if (lastPiece) break;
            }
        }
        report.Total.Volume = walk.Sum().CubicMetres();
        report.Total.RealVolume = (walk.Sum().Litres() + realTotalChange.UncheckedLitres()) / 1000;
        report.CorrectedVolume = CorrectedLitres(series, report, offsets) / 1000;
    }
    // The total's longest gap runs on across bucket ends: the end of one bucket, the buckets
    // with nothing covered, the start of the next.
    Milliseconds runningGap = 0;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        buckets[k].Volume = litres[k].CubicMetres();
        buckets[k].RealVolume = (litres[k].Litres() + realChange[k].UncheckedLitres()) / 1000;
        coverage[k].Finish(buckets[k]);
        report.Total.Samples += buckets[k].Samples;
        report.Total.Covered += buckets[k].Covered;
        report.Total.LongestGap = std::max(report.Total.LongestGap, buckets[k].LongestGap);
        if (buckets[k].Covered == 0) {
            runningGap += buckets[k].End - buckets[k].Start;
        } else {
            report.Total.LongestGap =
                std::max(report.Total.LongestGap, runningGap + coverage[k].Leading());
            runningGap = coverage[k].Trailing();
        }
    }
    report.Total.LongestGap = std::max(report.Total.LongestGap, runningGap);
    LeaveOutCorrectionsBeyondRange(report);
    return report;
}

}  // namespace strivan
