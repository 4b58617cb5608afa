// A month file of millions of lines, loaded and calculated as the window does it: for measuring
// time and peak memory by hand, and for a smaller run in the tests.
//
//   large_month write FOLDER LINES   writes FOLDER/Data2025/RYX2501m.dat: LINES samples, one a
//                                    minute from 01-01-16 00:00 on, each 1.000 litres per second
//   large_month run FOLDER LINES     loads Data2025 from FOLDER, selects the whole period,
//                                    calculates; prints the phases' times, the memory the lists
//                                    hold and the result; exit code 0 when the result is the
//                                    volume of LINES - 1 minutes at 1 l/s
//
// Measure the run with /usr/bin/time -v for the peak memory of the process.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "calc_volume.h"
#include "danish_settings.h"
#include "datetime.h"
#include "period.h"
#include "recorded_results.h"
#include "sample_line.h"
#include "string_list.h"
#include "volume.h"
#include "volume_text.h"
#include "year_data.h"

using namespace strivan;

namespace {

constexpr int DaysIn[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int Write(const std::string& folder, long lines) {
    const std::string yearFolder = folder + "/Data2025";
    std::filesystem::create_directories(yearFolder);
    std::ofstream file(yearFolder + "/RYX2501m.dat", std::ios::binary | std::ios::trunc);
    std::string block;
    int year = 2016, month = 1, day = 1, minute = 0;
    char line[64];
    for (long i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "01 %05ld %02d-%02d-%02d %02d:%02d  1.000 L/s\r\n",
                      i % 100000, day, month, year % 100, minute / 60, minute % 60);
        block += line;
        if (block.size() > (1 << 20)) {
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
        if (++minute == 1440) {
            minute = 0;
            const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
            if (++day > DaysIn[month] + (month == 2 && leap ? 1 : 0)) {
                day = 1;
                if (++month > 12) month = 1, ++year;
            }
        }
    }
    file.write(block.data(), static_cast<std::streamsize>(block.size()));
    return file ? 0 : 2;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Run(const std::string& folder, long lines) {
    const FixedSettings settings;  // as while the window exists, with the Danish date order
    TStringList dataLines, rangeLines;
    RecordedResults view;

    auto start = std::chrono::steady_clock::now();
    LoadYearFiles("Data2025", {folder, "RYX", 2026, 1}, dataLines);
    const TDateTime startTime = ParseDateTime(SampleTimeText(dataLines[0]));
    const TDateTime slutTime = ParseDateTime(SampleTimeText(dataLines[dataLines.Count() - 1]));
    const double load = Since(start);

    start = std::chrono::steady_clock::now();
    SelectPeriod(dataLines, startTime, slutTime, rangeLines);
    CalcVolume(rangeLines, view);
    const double calculate = Since(start);

    std::printf("lines %d, list memory %.1f MB (year) + %.1f MB (period)\n", dataLines.Count(),
                dataLines.BytesHeld() / 1e6, rangeLines.BytesHeld() / 1e6);
    std::printf("load %.3f s, calculate %.3f s\n", load, calculate);
    std::printf("Label1 '%s'\nEdit1  '%s'\n", view.PeriodText().c_str(), view.VolumeText().c_str());

    // (lines - 1) minutes at 1 l/s, in cubic metres: 60 (lines - 1) / 1000.
    const std::string expected = VolumeText(static_cast<Extended>(lines - 1) * 60 / 1000);
    if (dataLines.Count() != lines || view.VolumeText() != expected) {
        std::printf("expected %ld lines and '%s'\n", lines, expected.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: large_month write|run FOLDER LINES\n");
        return 2;
    }
    const std::string_view command = argv[1];
    const long lines = std::atol(argv[3]);
    if (lines < 1) return 2;
    if (command == "write") return Write(argv[2], lines);
    if (command == "run") return Run(argv[2], lines);
    return 2;
}
