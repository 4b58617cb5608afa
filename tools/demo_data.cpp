#include "demo_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "calendar.h"
#include "year_data.h"

namespace strivan {

namespace {

constexpr int MinutesPerDay = 24 * 60;

int DayOfYearBefore(int year, int month) {
    int days = 0;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days;
}

// A fixed scramble of 64 bits (splitmix64), so the same options always give the same files.
std::uint64_t Scramble(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The flow in thousandths of a litre per second: the day's mean (the base flow times a factor
// of 0.85 to 1.15 that differs from day to day), the daily cycle, and a little noise; kept
// within what six characters with three decimals can show.
class FlowPattern {
  public:
    explicit FlowPattern(const DemoDataOptions& options) : options_(options) {
        cycle_.resize(MinutesPerDay);
        for (int minute = 0; minute < MinutesPerDay; ++minute)
            cycle_[minute] =
                -options.Amplitude * std::cos(2 * std::numbers::pi * minute / MinutesPerDay);
    }

    int Milli(int year, int dayOfYear, int minuteOfDay) const {
        const std::uint64_t day = static_cast<std::uint64_t>(year) * 400 + dayOfYear;
        const double dayFactor = 0.85 + 0.3 * static_cast<double>(Scramble(day) % 1001) / 1000;
        const double noise =
            static_cast<double>(Scramble(day * MinutesPerDay + minuteOfDay) % 101) / 1000 - 0.05;
        const double flow = options_.BaseFlow * dayFactor + cycle_[minuteOfDay] + noise;
        const long long milli = std::llround(flow * 1000);
        return static_cast<int>(std::clamp(milli, 0LL, 99999LL));
    }

  private:
    const DemoDataOptions& options_;
    std::vector<double> cycle_;
};

char* PutTwoDigits(char* p, int value) {
    p[0] = static_cast<char>('0' + value / 10);
    p[1] = static_cast<char>('0' + value % 10);
    return p + 2;
}

// The first 24 characters of a line: "01 00042 dd-mm-yy hh:mm ", the channel, the sequence number
// (1 to 99999) and the time stamp, `yy` the two digits of the year.
char* PutLineStart(char* p, int sequence, int day, int month, const std::string& yy,
                   int minuteOfDay) {
    p[0] = '0';
    p[1] = '1';
    p[2] = ' ';
    p = PutTwoDigits(p + 3, sequence / 1000);
    p = PutTwoDigits(p, sequence / 10 % 100);
    *p++ = static_cast<char>('0' + sequence % 10);
    *p++ = ' ';
    p = PutTwoDigits(p, day);
    *p++ = '-';
    p = PutTwoDigits(p, month);
    *p++ = '-';
    p[0] = yy[0];
    p[1] = yy[1];
    p += 2;
    *p++ = ' ';
    p = PutTwoDigits(p, minuteOfDay / 60);
    *p++ = ':';
    p = PutTwoDigits(p, minuteOfDay % 60);
    *p++ = ' ';
    return p;
}

// The flow in thousandths (0 to 99999) right-aligned in six characters with three decimals.
char* PutFlow(char* p, int milli) {
    if (milli >= 10000) {
        p = PutTwoDigits(p, milli / 1000);
    } else {
        *p++ = ' ';
        *p++ = static_cast<char>('0' + milli / 1000);
    }
    *p++ = '.';
    *p++ = static_cast<char>('0' + milli / 100 % 10);
    return PutTwoDigits(p, milli % 100);
}

// The unit and the line end.
char* PutLineEnd(char* p, std::string_view lineEnd) {
    for (const char c : std::string_view(" L/s")) *p++ = c;
    for (const char c : lineEnd) *p++ = c;
    return p;
}

std::string TwoDigits(int value) {
    char digits[2];
    PutTwoDigits(digits, value % 100);
    return std::string(digits, 2);
}

// A path as UTF-8 text, for messages: the same on every platform, whatever its letters.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + PathText(path));
}

void CheckDates(const DemoDate& today, int firstYear, int lastYear) {
    if (today.Year < 1 || today.Year > 9999 || today.Month < 1 || today.Month > 12 ||
        today.Day < 1 || today.Day > DaysInMonth(today.Year, today.Month))
        throw std::invalid_argument("today is not a valid date");
    if (firstYear < 1 || firstYear > lastYear || lastYear > today.Year)
        throw std::invalid_argument("the years must run from 1 up to today's year");
}

void CheckOptions(const DemoDataOptions& options) {
    CheckDates(options.Today, options.FirstYear, options.LastYear);
    if (options.StepSeconds < 60 || options.StepSeconds > 86400 || options.StepSeconds % 60 != 0)
        throw std::invalid_argument("the step must be a multiple of 60 seconds, at most a day");
    if (!(options.BaseFlow >= 0) || !(options.Amplitude >= 0) ||
        !(options.BaseFlow * 1.15 + options.Amplitude < 99.9))
        throw std::invalid_argument("base flow and amplitude must be 0 or more and stay below 99");
}

// Writes one logger's tree under `base`: the year folders firstYear to lastYear, each with the
// files of its closed months and, in today's year, the running-month file, named as the window
// looks for them; `fileText(year, month, lastDay, lastDayMinutes)` gives a file's text: the
// running-month file ends `todaysMinutes` into today.
template <typename FileText>
void WriteTree(const std::filesystem::path& base, int firstYear, int lastYear,
               const DemoDate& today, int todaysMinutes, const std::string& filePrefix,
               const FileText& fileText, DemoDataSummary& summary) {
    const auto write = [&](const std::filesystem::path& path, const std::string& text) {
        WriteFile(path, text);
        ++summary.Files;
        summary.Bytes += text.size();
        summary.Lines += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
    };
    for (int year = firstYear; year <= lastYear; ++year) {
        const std::string yearText = std::to_string(year);
        const bool currentYear = year == today.Year;
        const YearFiles files = YearFilesOf(".", yearText, filePrefix, currentYear, today.Month);
        const std::filesystem::path folder = base / YearFolderName(yearText);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) throw std::runtime_error("cannot create " + PathText(folder));
        const auto fileName = [](const std::string& path) {
            return std::filesystem::path(path).filename();
        };
        for (std::size_t month = 1; month <= files.MonthFiles.size(); ++month) {
            const int m = static_cast<int>(month);
            write(folder / fileName(files.MonthFiles[month - 1]),
                  fileText(year, m, DaysInMonth(year, m), MinutesPerDay));
        }
        if (currentYear)
            write(folder / fileName(files.RunningFile),
                  fileText(year, today.Month, today.Day, todaysMinutes));
    }
}

// The district. Real time counts minutes of standard time (UTC+01:00) from midnight of day 0 of
// the date-time scale (1899-12-30, a Saturday); days before it count negative.
using RealMinute = long long;

constexpr long long FloorDiv(long long a, long long b) { return a / b - (a % b != 0 && a < 0); }

RealMinute DayStartOf(int year, int month, int day) {
    int dayNumber = 0;
    TryEncodeDate(year, month, day, dayNumber);
    return static_cast<RealMinute>(dayNumber) * MinutesPerDay;
}

// The day number of the last Sunday of `month`.
long long LastSunday(int year, int month) {
    const long long last = DayStartOf(year, month, DaysInMonth(year, month)) / MinutesPerDay;
    const long long weekday = last - FloorDiv(last - 1, 7) * 7 - 1;  // 0 for a Sunday
    return last - weekday;
}

// Central European summer time of one year in real time: from 01:00 UTC (02:00 standard time)
// on the last Sunday of March up to 01:00 UTC on the last Sunday of October.
struct SummerTime {
    RealMinute Start = 0;
    RealMinute End = 0;
    explicit SummerTime(int year)
        : Start(LastSunday(year, 3) * MinutesPerDay + 120),
          End(LastSunday(year, 10) * MinutesPerDay + 120) {}
    bool Holds(RealMinute t) const { return t >= Start && t < End; }
};

enum class LoggerClock { StandardTime, SummerTime };
enum class LoggerFlow { Inflow, Nord, Soendre };

struct DistrictLogger {
    std::u8string_view Folder;
    int StepMinutes;  // divides a day, so the grid falls on every midnight of standard time
    LoggerClock Clock;
    LoggerFlow Flow;
};

constexpr DistrictLogger DistrictLoggers[] = {
    {u8"Indl\u00f8b", 1, LoggerClock::StandardTime, LoggerFlow::Inflow},
    {u8"Nord", 5, LoggerClock::SummerTime, LoggerFlow::Nord},
    {u8"S\u00f8ndre", 10, LoggerClock::StandardTime, LoggerFlow::Soendre},
};

// The faults of real data, in the month before today's month (local stamps).
constexpr int GapDay = 12;
constexpr int GapFirstMinute = 9 * 60;  // no lines stamped 09:00 up to 11:59
constexpr int GapEndMinute = 12 * 60;
constexpr int GarbledDay = 20;
constexpr int GarbledMinute = 14 * 60 + 30;

// A daily shape from 0 at 03:30, the quiet of the night, up to about 0.76, with a late-morning
// and an evening peak; smooth all round the clock.
double DemandShape(RealMinute t) {
    const double angle =
        2 * std::numbers::pi * static_cast<double>(t % MinutesPerDay - 210) / MinutesPerDay;
    return 0.3 * (1 - std::cos(angle)) + 0.2 * (1 - std::cos(2 * angle));
}

// A level of 0.9 to 1.1 for each day, the same for the same seed and day, held at the day's noon
// and blended smoothly into the next day's, so the level has no step at midnight.
double DayLevel(std::uint64_t seed, RealMinute t) {
    const auto level = [seed](long long day) {
        const std::uint64_t key = seed * 0x100000001B3ull + static_cast<std::uint64_t>(day);
        return 0.9 + 0.2 * static_cast<double>(Scramble(key) % 1001) / 1000;
    };
    const RealMinute fromNoon = t - MinutesPerDay / 2;
    const long long day = FloorDiv(fromNoon, MinutesPerDay);
    const double fraction = static_cast<double>(fromNoon - day * MinutesPerDay) / MinutesPerDay;
    const double weight = (1 - std::cos(std::numbers::pi * fraction)) / 2;
    return level(day) * (1 - weight) + level(day + 1) * weight;
}

// The district's flows in litres per second at a minute of real time.
class DistrictFlows {
  public:
    DistrictFlows(RealMinute leakStart, double leakFlow)
        : leakStart_(leakStart), leakFlow_(leakFlow) {}

    double Nord(RealMinute t) const { return DayLevel(1, t) * (0.7 + 1.3 * DemandShape(t)); }
    double Soendre(RealMinute t) const { return DayLevel(2, t) * (0.45 + 0.9 * DemandShape(t)); }
    // What the district uses, and a steady loss of 0.12 L/s, and the leak once it has started.
    double UseAndLoss(RealMinute t) const {
        return 0.12 + DayLevel(3, t) * 0.5 * DemandShape(t) + (t >= leakStart_ ? leakFlow_ : 0);
    }
    double Inflow(RealMinute t) const { return Nord(t) + Soendre(t) + UseAndLoss(t); }

    // A logger's reading in thousandths: the flow and its own noise of at most 0.02 L/s.
    int Milli(LoggerFlow flow, RealMinute t) const {
        const double value = flow == LoggerFlow::Inflow ? Inflow(t)
                             : flow == LoggerFlow::Nord ? Nord(t)
                                                        : Soendre(t);
        const std::uint64_t key = static_cast<std::uint64_t>(t) * 3 + static_cast<int>(flow);
        const long long noise = static_cast<long long>(Scramble(key) % 41) - 20;
        return static_cast<int>(std::clamp(std::llround(value * 1000) + noise, 0LL, 99999LL));
    }

  private:
    RealMinute leakStart_;
    double leakFlow_;
};

struct DistrictMonth {
    int Year = 0;
    int Month = 0;
};

// The text of one district logger's file of `month` of `year`, days 1 to `lastDay` (its first
// `lastDayMinutes`) by the logger's own clock, with the faults where `faultMonth` is this month.
std::string DistrictFileText(const DistrictLogger& logger, const DistrictFlows& flows, bool crLf,
                             int year, int month, int lastDay, int lastDayMinutes,
                             const DistrictMonth& faultMonth) {
    const SummerTime summer(year);
    const bool followsSummerTime = logger.Clock == LoggerClock::SummerTime;
    // The logger's clock is ahead of real time by this many minutes at `t`. No change of the
    // clock lies near the start or end of a month, so the file's bounds convert as one.
    const auto ahead = [&](RealMinute t) { return followsSummerTime && summer.Holds(t) ? 60 : 0; };
    const RealMinute localStart = DayStartOf(year, month, 1);
    const RealMinute localEnd = DayStartOf(year, month, lastDay) + lastDayMinutes;
    const RealMinute start = localStart - ahead(localStart);
    const RealMinute end = localEnd - ahead(localEnd);
    const int step = logger.StepMinutes;
    const bool faults = faultMonth.Year == year && faultMonth.Month == month;

    const std::string lineEnd = crLf ? "\r\n" : "\n";
    const std::string yy = TwoDigits(year);
    std::string text;
    text.reserve(static_cast<std::size_t>((end - start) / step + 1) * (34 + lineEnd.size()));
    char line[40];
    int sequence = 0;
    for (RealMinute t = FloorDiv(start + step - 1, step) * step; t < end; t += step) {
        const RealMinute local = t + ahead(t);
        const int day = static_cast<int>((local - localStart) / MinutesPerDay) + 1;
        const int minuteOfDay = static_cast<int>((local - localStart) % MinutesPerDay);
        if (faults && logger.Flow == LoggerFlow::Nord && day == GapDay &&
            minuteOfDay >= GapFirstMinute && minuteOfDay < GapEndMinute)
            continue;
        sequence = sequence % 99999 + 1;
        char* p = PutLineStart(line, sequence, day, month, yy, minuteOfDay);
        char* flow = p;
        p = PutFlow(p, flows.Milli(logger.Flow, t));
        if (faults && logger.Flow == LoggerFlow::Soendre && day == GarbledDay &&
            minuteOfDay == GarbledMinute)
            flow[4] = 'x';  // " 1.234" becomes " 1.2x4"
        p = PutLineEnd(p, lineEnd);
        text.append(line, p);
    }
    return text;
}

}  // namespace

std::string DemoFileText(const DemoDataOptions& options, int year, int month, int lastDay,
                         int lastDayMinutes) {
    const FlowPattern pattern(options);
    const int step = options.StepSeconds / 60;
    const int firstDayOfYear = DayOfYearBefore(year, month);
    const int startMinute = firstDayOfYear * MinutesPerDay;
    const int endMinute = startMinute + (lastDay - 1) * MinutesPerDay + lastDayMinutes;
    const int firstSample = (startMinute + step - 1) / step * step;

    const std::string lineEnd = options.CrLf ? "\r\n" : "\n";
    const std::string yy = TwoDigits(year);
    const std::size_t lineLength = 34 + lineEnd.size();
    const int lines = firstSample < endMinute ? (endMinute - firstSample + step - 1) / step : 0;

    std::string text(static_cast<std::size_t>(lines) * lineLength, ' ');
    char* p = text.data();
    int sequence = 0;
    for (int minute = firstSample; minute < endMinute; minute += step) {
        const int inMonth = minute - startMinute;
        const int day = inMonth / MinutesPerDay + 1;
        const int minuteOfDay = inMonth % MinutesPerDay;
        sequence = sequence % 99999 + 1;
        // "01 00042 dd-mm-yy hh:mm ff.fff L/s"
        p = PutLineStart(p, sequence, day, month, yy, minuteOfDay);
        p = PutFlow(p, pattern.Milli(year, firstDayOfYear + day, minuteOfDay));
        p = PutLineEnd(p, lineEnd);
    }
    return text;
}

DemoDataSummary WriteDemoData(const DemoDataOptions& options) {
    CheckOptions(options);
    DemoDataSummary summary;
    WriteTree(
        std::filesystem::path(options.OutputFolder), options.FirstYear, options.LastYear,
        options.Today, options.TodaysMinutes, options.FilePrefix,
        [&](int year, int month, int lastDay, int lastDayMinutes) {
            return DemoFileText(options, year, month, lastDay, lastDayMinutes);
        },
        summary);
    return summary;
}

DemoDataSummary WriteDemoDistrict(const DemoDistrictOptions& options) {
    CheckDates(options.Today, options.FirstYear, options.LastYear);
    if (!(options.LeakFlow >= 0 && options.LeakFlow <= 10))
        throw std::invalid_argument("the leak must be 0 to 10 litres per second");
    if (options.LeakDaysBeforeToday < 0)
        throw std::invalid_argument("the leak cannot start after today");

    const DemoDate& today = options.Today;
    const RealMinute leakStart =
        DayStartOf(today.Year, today.Month, today.Day) -
        static_cast<RealMinute>(options.LeakDaysBeforeToday) * MinutesPerDay + 2 * 60 + 40;
    const DistrictFlows flows(leakStart, options.LeakFlow);
    const DistrictMonth faultMonth = today.Month > 1 ? DistrictMonth{today.Year, today.Month - 1}
                                                     : DistrictMonth{today.Year - 1, 12};
    DemoDataSummary summary;
    for (const DistrictLogger& logger : DistrictLoggers)
        WriteTree(
            std::filesystem::path(options.OutputFolder) / std::filesystem::path(logger.Folder),
            options.FirstYear, options.LastYear, today, options.TodaysMinutes, options.FilePrefix,
            [&](int year, int month, int lastDay, int lastDayMinutes) {
                return DistrictFileText(logger, flows, options.CrLf, year, month, lastDay,
                                        lastDayMinutes, faultMonth);
            },
            summary);
    return summary;
}

}  // namespace strivan
