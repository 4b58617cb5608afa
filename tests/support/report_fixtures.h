#pragma once
// The report tests' shared fixtures: samples written into month files as the logger writes them
// and loaded, the window's figure for a period, loggers' clocks and Central European time in
// 2020, buckets found by their start, a true year of flows, and an environment variable set for
// a test.

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calc_volume.h"
#include "local_clock.h"
#include "period.h"
#include "recorded_results.h"
#include "report.h"
#include "sample_line.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "volume_text.h"
#include "year_data.h"

// As in the tests that include it: the fixtures are written in the project's own names.
using namespace strivan;

namespace {

const LocalDate Today{2026, 12, 15};

// A time of the tests, "yyyy-mm-dd hh:mm" or "yyyy-mm-dd" (midnight), on the date-time scale.
inline Milliseconds At(const std::string& iso) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    const int fields =
        std::sscanf(iso.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute);
    if (fields != 3 && fields != 5) throw std::invalid_argument("not a test's time: " + iso);
    return TimeOf(year, month, day, hour, minute);
}

// The samples as (time "yyyy-mm-dd hh:mm", flow) in one month file each.
struct Point {
    std::string time;
    const char* flow;
};

// A time "yyyy-mm-dd hh:mm" as the logger stamps it, "dd-mm-yy hh:mm".
inline std::string LoggerStamp(const std::string& iso) {
    return iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(2, 2) + " " +
           iso.substr(11, 5);
}

// Writes `points` into the month files they belong to, in the given order, and loads them.
inline Series Load(const TempTree& tree, const std::vector<Point>& points) {
    std::map<std::string, Lines> files;
    for (const Point& p : points) {
        const std::string& iso = p.time;
        files["Data" + iso.substr(0, 4) + "/RYX" + iso.substr(2, 2) + iso.substr(5, 2) + "m.dat"]
            .push_back(SampleLine(LoggerStamp(iso), p.flow));
    }
    for (const auto& [path, lines] : files) tree.File(path, FileText(lines));
    return LoadSeries(tree.Root(), 2010, 2025, Today.Year, Today.Month);
}

// The window's figure as it shows it: the year folder loaded, the period [from, to] selected and
// calculated; without a period, the whole year as the window proposes it.
inline std::string WindowFigure(const TempTree& tree, const std::string& yearFolder,
                                std::optional<std::pair<const char*, const char*>> period = {}) {
    TStringList dataLines, rangeLines;
    LoadYearFiles(yearFolder, {tree.Root(), "RYX", 2026, 12}, dataLines);
    const TDateTime start =
        period ? DateTimeOf(At(period->first)) : ParseDateTime(SampleTimeText(dataLines[0]));
    const TDateTime end = period ? DateTimeOf(At(period->second))
                                 : ParseDateTime(SampleTimeText(dataLines[dataLines.Count() - 1]));
    SelectPeriod(dataLines, start, end, rangeLines);
    RecordedResults window;
    CalcVolume(rangeLines, window);
    return window.VolumeText();
}

inline std::vector<std::string> VolumesOf(const Report& report) {
    std::vector<std::string> volumes;
    for (const Bucket& bucket : report.Buckets) volumes.push_back(FormatVolume(bucket.Volume));
    return volumes;
}

}  // namespace

// The rules of Central European time in 2020: summer time from 29 March 02:00 (the clock jumps
// to 03:00) to 25 October 03:00 (the clock goes back to 02:00).
inline std::vector<int> CentralEuropean2020(Milliseconds wall) {
    const Milliseconds springForward = At("2020-03-29 02:00"), fallBack = At("2020-10-25 02:00");
    if (wall < springForward) return {3600};
    if (wall < springForward + MillisecondsPerHour) return {};
    if (wall < fallBack) return {7200};
    if (wall < fallBack + MillisecondsPerHour) return {7200, 3600};
    return {3600};
}

namespace {

// A logger's clock as the hours east of UTC that it shows at a real instant (UTC, on the
// timeline).
using LoggerClockAt = int (*)(Milliseconds utc);
// Central European time in 2020: summer time from 29 March 01:00 to 25 October 01:00 UTC.
inline int FollowsTheZone(Milliseconds utc) {
    return utc >= At("2020-03-29 01:00") && utc < At("2020-10-25 01:00") ? 2 : 1;
}
inline int KeepsStandardTime(Milliseconds) { return 1; }
inline int KeepsUtc(Milliseconds) { return 0; }

// A sample of 1 L/s every ten minutes from the real instant `from` to `to`, stamped by the
// logger's clock, but none in [gapFrom, gapTo).
inline std::vector<Point> LoggedAt(LoggerClockAt clock, const char* from, const char* to,
                                   const char* gapFrom = nullptr, const char* gapTo = nullptr) {
    std::vector<Point> points;
    for (Milliseconds utc = At(from); utc <= At(to); utc += 10 * MillisecondsPerMinute) {
        if (gapFrom && utc >= At(gapFrom) && utc < At(gapTo)) continue;
        points.push_back({IsoText(utc + clock(utc) * MillisecondsPerHour), "1.0"});
    }
    return points;
}

// The bucket of a report that starts at `start`.
inline const Bucket& BucketAt(const Report& report, const char* start) {
    for (const Bucket& bucket : report.Buckets) {
        if (bucket.Start == At(start)) return bucket;
    }
    throw std::runtime_error(std::string("no bucket at ") + start);
}

// Every sample's time from the real instant `from` to `to`, every ten minutes, at 1 L/s.
inline std::vector<Point> EveryTenMinutes(const char* from, const char* to) {
    return LoggedAt(KeepsUtc, from, to);
}

// A logger's 2026 up to 15 December made from a known true flow: a sample every 15 minutes, the
// flow the same within each hour (2 to 22 L/s), so that a sample left out of an hour changes no
// volume. Its files as the logger writes them, which a fault then changes.
class TrueYear {
  public:
    static constexpr Milliseconds Step = 15 * MillisecondsPerMinute;

    TrueYear() {
        const Milliseconds end = TimeOf(2026, 12, 15);
        for (Milliseconds time = TimeOf(2026, 1, 1); time < end; time += Step) {
            const int flow = FlowAt(time);
            Month(time).push_back(SampleLine(StampOf(time), std::to_string(flow) + ".000"));
        }
    }

    static int FlowAt(Milliseconds time) {
        return 2 + static_cast<int>((time - TimeOf(2026, 1, 1)) / MillisecondsPerHour * 7 % 21);
    }
    static std::string StampOf(Milliseconds time) { return LoggerStamp(IsoText(time)); }
    // m3 that flowed from `from` to `to`, on 15-minute bounds.
    static std::string VolumeOf(const char* from, const char* to) {
        Extended litres = 0;
        for (Milliseconds time = At(from); time < At(to); time += Step)
            litres += static_cast<Extended>(FlowAt(time)) * 900;
        return FormatVolume(litres / 1000);
    }

    // The lines of the file that holds `time` by the logger's rules: a month file, or the
    // running file for December.
    Lines& Month(Milliseconds time) { return files_[FileOf(CalendarTimeOf(time).Date.Month)]; }
    Lines& File(int month) { return files_[FileOf(month)]; }
    // The line index of `time` in its file.
    std::size_t LineOf(const char* time) {
        const Lines& lines = Month(At(time));
        const std::string stamp = StampOf(At(time));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(stamp) != std::string::npos) return i;
        }
        throw std::runtime_error(std::string("no line for ") + time);
    }
    // The lines of `month` from `first` on, `count` of them (all where none is given), stamped
    // from 1 January 2000 00:00 on, as a clock reset by a failed battery writes them.
    void ResetClock(int month, std::size_t first,
                    std::size_t count = std::numeric_limits<std::size_t>::max()) {
        Lines& lines = File(month);
        for (std::size_t k = 0; k < count && first + k < lines.size(); ++k) {
            const std::string stamp =
                StampOf(TimeOf(2000, 1, 1) + static_cast<Milliseconds>(k) * Step);
            lines[first + k].replace(9, stamp.size(), stamp);
        }
    }
    void Restamp(const char* time, const std::string& stamp) {
        std::string& line = Month(At(time))[LineOf(time)];
        line.replace(line.find(StampOf(At(time))), stamp.size(), stamp);
    }

    Series Write(const TempTree& tree) const {
        for (const auto& [path, lines] : files_) tree.File(path, FileText(lines));
        return LoadSeries(tree.Root(), 2026, 2026, 2026, 12);
    }

  private:
    static std::string FileOf(int month) {
        return month == 12 ? "Data2026/RYX26000.dat"
                           : "Data2026/RYX26" + std::string(month < 10 ? "0" : "") +
                                 std::to_string(month) + "m.dat";
    }
    std::map<std::string, Lines> files_;
};

}  // namespace

#ifndef _WIN32
namespace {

// An environment variable set, or unset, for a test and put back as it was when the test ends.
class Variable {
  public:
    Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* earlier = std::getenv(name)) saved_ = earlier;
        Set(value);
    }
    ~Variable() { Set(saved_); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    void Set(const std::optional<std::string>& value) const {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace
#endif
