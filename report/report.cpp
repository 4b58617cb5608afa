#include "report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

#include "datetime.h"
#include "errors.h"
#include "file_access.h"
#include "sample_line.h"
#include "string_list.h"
#include "volume.h"

namespace {

using namespace std::chrono;

constexpr sys_days Epoch = sys_days(year(1899) / December / 30);

year_month_day DateOf(Milliseconds time) {
    const auto day =
        static_cast<int>(time >= 0 ? time / MillisecondsPerDay
                                   : (time - MillisecondsPerDay + 1) / MillisecondsPerDay);
    return year_month_day(Epoch + days(day));
}

Milliseconds DayStart(Milliseconds time) {
    return static_cast<Milliseconds>((sys_days(DateOf(time)) - Epoch).count()) * MillisecondsPerDay;
}

Milliseconds MillisecondsOf(TDateTime value) {
    return std::llround(static_cast<Extended>(value) * MillisecondsPerDay);
}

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

std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

Extended CubicMetres(Extended flow, std::int64_t seconds) { return flow * seconds / 1000; }

// The window's selection: the first sample at or after `from` (else the last), the last at or
// before `to` (else the first).
std::pair<std::size_t, std::size_t> Selected(const std::vector<Sample>& samples, Milliseconds from,
                                             Milliseconds to) {
    std::size_t first = samples.size() - 1;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        if (samples[i].Time >= from) {
            first = i;
            break;
        }
    }
    std::size_t last = 0;
    for (std::size_t i = samples.size() - 1; i > 0; --i) {
        if (samples[i].Time <= to) {
            last = i;
            break;
        }
    }
    return {first, last};
}

// The most common positive step between neighbouring samples.
Milliseconds CommonStep(const std::vector<Sample>& samples, std::size_t first, std::size_t last) {
    std::map<Milliseconds, int> counts;
    for (std::size_t i = first; i < last; ++i) {
        const Milliseconds step = samples[i + 1].Time - samples[i].Time;
        if (step > 0) ++counts[step];
    }
    Milliseconds common = 0;
    int most = 0;
    for (const auto& [step, count] : counts) {
        if (count > most) common = step, most = count;
    }
    return common;
}

// Covered length and the longest stretch left uncovered in [start, end), from covered pieces.
void Coverage(std::vector<std::pair<Milliseconds, Milliseconds>> pieces, Bucket& bucket) {
    std::sort(pieces.begin(), pieces.end());
    Milliseconds reached = bucket.Start;
    for (const auto& [start, end] : pieces) {
        if (start > reached) bucket.LongestGap = std::max(bucket.LongestGap, start - reached);
        if (end > reached) {
            bucket.Covered += end - std::max(start, reached);
            reached = end;
        }
    }
    bucket.LongestGap = std::max(bucket.LongestGap, bucket.End - reached);
}

}  // namespace

std::string IsoText(Milliseconds time) {
    const year_month_day date = DateOf(time);
    const Milliseconds ofDay = time - DayStart(time);
    return std::to_string(static_cast<int>(date.year())) + "-" +
           TwoDigits(static_cast<int>(static_cast<unsigned>(date.month()))) + "-" +
           TwoDigits(static_cast<int>(static_cast<unsigned>(date.day()))) + " " +
           TwoDigits(static_cast<int>(ofDay / MillisecondsPerHour)) + ":" +
           TwoDigits(static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute));
}

Milliseconds TimeOf(int y, int m, int d, int hour, int minute) {
    const year_month_day date(year(y), month(static_cast<unsigned>(m)),
                              day(static_cast<unsigned>(d)));
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw std::invalid_argument("no such date");
    return static_cast<Milliseconds>((sys_days(date) - Epoch).count()) * MillisecondsPerDay +
           hour * MillisecondsPerHour + minute * MillisecondsPerMinute;
}

int YearOf(Milliseconds time) { return static_cast<int>(DateOf(time).year()); }

Milliseconds MonthStart(Milliseconds time) {
    const year_month_day date = DateOf(time);
    return TimeOf(static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())), 1);
}

Milliseconds NextMonth(Milliseconds monthStart) {
    const year_month_day next = DateOf(monthStart) + months(1);
    return TimeOf(static_cast<int>(next.year()),
                  static_cast<int>(static_cast<unsigned>(next.month())), 1);
}

Series LoadSeries(const std::string& baseDir, int firstYear, int lastYear, int thisYear,
                  int thisMonth, const std::function<void(const std::string&)>& reading,
                  const std::string& filePrefix) {
    Series series;
    const auto read = [&series, &reading](const std::string& path) {
        if (reading) reading(path);
        TStringList lines;
        try {
            lines.LoadFromFile(path);
        } catch (const Exception& error) {
            series.Notes.push_back(error.Message());
            if (series.FirstError.empty()) series.FirstError = error.Message();
            return;
        }
        const int file = static_cast<int>(series.Files.size());
        series.Files.push_back(path);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines[i];
            try {
                const TDateTime time = ParseDateTime(SampleTimeText(line));
                const Extended flow = ParseNumber(SampleFlowText(line));
                series.Samples.push_back({MillisecondsOf(time), flow, file, i + 1});
            } catch (const Exception& error) {
                series.Skipped.push_back({path, i + 1, std::string(line), error.Message()});
            }
        }
    };
    for (int year = firstYear; year <= std::min(lastYear, thisYear); ++year) {
        const std::string folder = baseDir + PathDelimiter + "Data" + std::to_string(year);
        if (!DirectoryExists(folder)) continue;
        const std::string stem = folder + PathDelimiter + filePrefix + TwoDigits(year % 100);
        const int closedMonths = year == thisYear ? thisMonth - 1 : 12;
        for (int month = 1; month <= closedMonths; ++month) {
            const std::string path = stem + TwoDigits(month) + "m.dat";
            if (FileExists(path)) read(path);
        }
        if (year == thisYear) {
            const std::string running = stem + "000.dat";
            if (FileExists(running))
                read(running);
            else
                series.Notes.push_back("No running-month file " + running);
        }
    }
    return series;
}

Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  Milliseconds gapLimit) {
    Report report;
    report.From = from;
    report.To = to;
    for (Milliseconds start = BucketStart(from, size); start < to; start = NextBucket(start, size))
        report.Buckets.push_back({std::max(start, from), std::min(NextBucket(start, size), to)});
    if (report.Buckets.empty()) report.Buckets.push_back({from, to});
    report.Total.Start = from;
    report.Total.End = to;

    const std::vector<Sample>& samples = series.Samples;
    std::vector<std::vector<std::pair<Milliseconds, Milliseconds>>> covered(report.Buckets.size());
    if (!samples.empty()) {
        const auto [first, last] = Selected(samples, from, to);
        report.Step = CommonStep(samples, first, last);
        report.GapLimit = gapLimit > 0 ? gapLimit : 3 * report.Step;
        // The bucket holding `time`; times outside the period count to the first or last.
        const auto bucketOf = [&report](Milliseconds time) {
            const auto after = std::upper_bound(
                report.Buckets.begin(), report.Buckets.end(), time,
                [](Milliseconds t, const Bucket& bucket) { return t < bucket.Start; });
            return static_cast<std::size_t>(
                std::max<std::ptrdiff_t>(0, (after - report.Buckets.begin()) - 1));
        };
        Extended total = 0;  // litres, summed as the window sums them
        for (std::size_t i = first; i <= last && last >= first; ++i) {
            ++report.Buckets[bucketOf(samples[i].Time)].Samples;
            ++report.Total.Samples;
            if (i == last) break;
            const Sample& a = samples[i];
            const Sample& b = samples[i + 1];
            const std::int64_t seconds = IntervalSeconds(static_cast<TDateTime>(
                static_cast<Extended>(b.Time - a.Time) / MillisecondsPerDay));
            total += a.Flow * seconds;
            const Milliseconds length = b.Time - a.Time;
            const bool jumpForward = report.Step > 0 && length == report.Step + MillisecondsPerHour;
            if (length < 0 || jumpForward) {
                report.Jumps.push_back({series.Files[static_cast<std::size_t>(b.File)], b.Line,
                                        a.Time, b.Time, length < 0,
                                        CubicMetres(a.Flow, length < 0 ? seconds : 3600)});
            }
            if (length <= 0) {  // time went back or stood: its volume counts where it started
                report.Buckets[bucketOf(a.Time)].Volume += CubicMetres(a.Flow, seconds);
                continue;
            }
            // The hour that summer time skips is no gap: the logger missed no sample.
            const bool gap = length > report.GapLimit && !jumpForward;
            if (gap) report.Gaps.push_back({a.Time, b.Time, CubicMetres(a.Flow, seconds)});
            // Split at bucket boundaries: each piece gets the whole seconds it adds to the
            // running count, so the pieces sum to the interval's seconds.
            std::int64_t secondsGiven = 0;
            for (std::size_t k = bucketOf(a.Time); k < report.Buckets.size(); ++k) {
                Bucket& bucket = report.Buckets[k];
                const Milliseconds pieceEnd =
                    k + 1 == report.Buckets.size() ? b.Time : std::min(b.Time, bucket.End);
                const Milliseconds pieceStart = std::max(a.Time, bucket.Start);
                const std::int64_t upTo =
                    pieceEnd == b.Time
                        ? seconds
                        : std::min<std::int64_t>(seconds, (pieceEnd - a.Time) / 1000);
                bucket.Volume += CubicMetres(a.Flow, upTo - secondsGiven);
                secondsGiven = upTo;
                const Milliseconds coveredEnd = std::min(pieceEnd, bucket.End);
                if (!gap && coveredEnd > pieceStart) covered[k].push_back({pieceStart, coveredEnd});
                if (pieceEnd == b.Time) break;
            }
        }
        report.Total.Volume = total / 1000;
    }
    for (std::size_t k = 0; k < report.Buckets.size(); ++k) {
        Coverage(covered[k], report.Buckets[k]);
        report.Total.Covered += report.Buckets[k].Covered;
        report.Total.LongestGap = std::max(report.Total.LongestGap, report.Buckets[k].LongestGap);
    }
    return report;
}
