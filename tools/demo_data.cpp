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

std::string TwoDigits(int value) {
    char digits[2];
    PutTwoDigits(digits, value % 100);
    return std::string(digits, 2);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void CheckOptions(const DemoDataOptions& options) {
    const DemoDate& today = options.Today;
    if (today.Year < 1 || today.Year > 9999 || today.Month < 1 || today.Month > 12 ||
        today.Day < 1 || today.Day > DaysInMonth(today.Year, today.Month))
        throw std::invalid_argument("today is not a valid date");
    if (options.FirstYear < 1 || options.FirstYear > options.LastYear ||
        options.LastYear > today.Year)
        throw std::invalid_argument("the years must run from 1 up to today's year");
    if (options.StepSeconds < 60 || options.StepSeconds > 86400 || options.StepSeconds % 60 != 0)
        throw std::invalid_argument("the step must be a multiple of 60 seconds, at most a day");
    if (!(options.BaseFlow >= 0) || !(options.Amplitude >= 0) ||
        !(options.BaseFlow * 1.15 + options.Amplitude < 99.9))
        throw std::invalid_argument("base flow and amplitude must be 0 or more and stay below 99");
}

}  // namespace

std::string DemoFileText(const DemoDataOptions& options, int year, int month, int lastDay) {
    const FlowPattern pattern(options);
    const int step = options.StepSeconds / 60;
    const int firstDayOfYear = DayOfYearBefore(year, month);
    const int startMinute = firstDayOfYear * MinutesPerDay;
    const int endMinute = startMinute + lastDay * MinutesPerDay;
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
        const int milli = pattern.Milli(year, firstDayOfYear + day, minuteOfDay);
        if (milli >= 10000) {
            p = PutTwoDigits(p, milli / 1000);
        } else {
            *p++ = ' ';
            *p++ = static_cast<char>('0' + milli / 1000);
        }
        *p++ = '.';
        *p++ = static_cast<char>('0' + milli / 100 % 10);
        p = PutTwoDigits(p, milli % 100);
        for (const char c : std::string_view(" L/s")) *p++ = c;
        for (const char c : lineEnd) *p++ = c;
    }
    return text;
}

DemoDataSummary WriteDemoData(const DemoDataOptions& options) {
    CheckOptions(options);
    DemoDataSummary summary;
    const auto write = [&](const std::filesystem::path& path, const std::string& text) {
        WriteFile(path, text);
        ++summary.Files;
        summary.Bytes += text.size();
        for (const char c : text) summary.Lines += c == '\n';
    };
    for (int year = options.FirstYear; year <= options.LastYear; ++year) {
        const bool currentYear = year == options.Today.Year;
        const YearFiles files = YearFilesOf(options.OutputFolder, std::to_string(year),
                                            options.FilePrefix, currentYear, options.Today.Month);
        std::error_code error;
        std::filesystem::create_directories(files.Folder, error);
        if (error) throw std::runtime_error("cannot create " + files.Folder);
        for (std::size_t month = 1; month <= files.MonthFiles.size(); ++month) {
            const int m = static_cast<int>(month);
            write(files.MonthFiles[month - 1],
                  DemoFileText(options, year, m, DaysInMonth(year, m)));
        }
        if (currentYear)
            write(files.RunningFile,
                  DemoFileText(options, year, options.Today.Month, options.Today.Day));
    }
    return summary;
}

}  // namespace strivan
