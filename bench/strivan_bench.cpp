// Loading and calculating a year of one-minute samples, measured in one run on one data tree:
//
//   ReadFiles            the 12 month files read into strings, nothing else: the floor for a load
//   LoadYear             LoadYearFiles of the same year into DataLines
//   CalculateYear        the calculate command over the whole year: SelectPeriod, then CalcVolume
//   CalculateLastDay     the same from 31 December 00:00 to the last sample (mostly search)
//   ReportYearByDay      the report of the whole year by day: LoadSeries and MakeReport; its
//                        target is at most LoadYear + CalculateYear twice over
//   ReportTableByDay     MakeReport alone, on the year's samples already read
//
// The tree (Data2025, 12 month files, 525,600 lines, about 19 MB) is written into a temporary
// folder before the first benchmark and removed afterwards; the files are then in the page cache.
// LoadYear also reports the memory that DataLines holds against the file bytes + 16 per line.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "calc_volume.h"
#include "conversion_settings.h"
#include "datetime.h"
#include "demo_data.h"
#include "errors.h"
#include "file_access.h"
#include "local_clock.h"
#include "period.h"
#include "recorded_results.h"
#include "report.h"
#include "sample_line.h"
#include "string_list.h"
#include "volume.h"
#include "year_data.h"

using namespace strivan;

namespace {

constexpr int Year = 2025;
const char* const YearEntry = "Data2025";

struct BenchTree {
    std::string Root;
    std::vector<std::string> MonthFiles;
    DemoDataSummary Written;
};

BenchTree& Tree() {
    static BenchTree tree;
    return tree;
}

YearLoadSettings LoadSettings() {
    // Today in the next year, so the 12 month files are loaded and no running-month file.
    return {Tree().Root, "RYX", Year + 1, 1};
}

void PrepareTree() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "strivan-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    BenchTree& tree = Tree();
    tree.Root = pattern;

    DemoDataOptions options;
    options.OutputFolder = tree.Root;
    options.FirstYear = options.LastYear = Year;
    options.Today = {Year + 1, 1, 1};
    tree.Written = WriteDemoData(options);
    for (int month = 1; month <= 12; ++month) {
        const char suffix[] = {static_cast<char>('0' + month / 10),
                               static_cast<char>('0' + month % 10), 'm', '\0'};
        tree.MonthFiles.push_back(tree.Root + "/" + YearEntry + "/RYX25" + suffix + ".dat");
    }
}

// The program's separators with Danish regional settings, and a fixed today.
void FixSettings() {
    FormatSettings() = ConversionSettings{'.', '-', ':', "dd-MM-yyyy", "AM", "PM"};
    SetLocalClock([] { return LocalDate{Year + 1, 1, 15}; });
}

// The whole contents of the file at `path`, opened as the program opens its data files and read
// to its end.
std::string ReadWholeFile(const std::string& path) {
    ReadOnlyFile file(path);
    std::string contents(static_cast<std::size_t>(file.SizeWhenOpened()), '\0');
    std::size_t got = 0;
    while (got < contents.size()) {
        const std::size_t n = file.Read(contents.data() + got, contents.size() - got);
        if (n == 0) break;  // the file has become shorter
        got += n;
    }
    contents.resize(got);
    if (got == file.SizeWhenOpened()) {
        // One more read tells the end from a file that has grown since it was opened.
        char more[4096];
        while (const std::size_t n = file.Read(more, sizeof more)) contents.append(more, n);
    }
    return contents;
}

void ReadFiles(benchmark::State& state) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::string> contents;
        contents.reserve(Tree().MonthFiles.size());
        for (const std::string& path : Tree().MonthFiles) contents.push_back(ReadWholeFile(path));
        bytes = 0;
        for (const std::string& text : contents) bytes += text.size();
        benchmark::DoNotOptimize(contents.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void LoadYear(benchmark::State& state) {
    TStringList dataLines;
    const YearLoadSettings settings = LoadSettings();
    for (auto _ : state) {
        LoadYearFiles(YearEntry, settings, dataLines);
        benchmark::DoNotOptimize(dataLines.Count());
    }
    const double lines = dataLines.Count();
    const double fileBytes = static_cast<double>(Tree().Written.Bytes);
    const double held = static_cast<double>(dataLines.BytesHeld());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
    state.counters["lines"] = lines;
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["bound_MB"] = (fileBytes + 16 * lines) / 1e6;
    state.counters["held_per_line"] = (held - fileBytes) / lines;  // bytes beyond the file's
}

void Calculate(benchmark::State& state, const char* startText) {
    FixSettings();
    TStringList dataLines;
    LoadYearFiles(YearEntry, LoadSettings(), dataLines);
    const TDateTime startTime =
        startText ? ParseDateTime(startText) : ParseDateTime(SampleTimeText(dataLines[0]));
    const TDateTime slutTime = ParseDateTime(SampleTimeText(dataLines[dataLines.Count() - 1]));
    TStringList rangeLines;
    RecordedResults view;
    for (auto _ : state) {
        SelectPeriod(dataLines, startTime, slutTime, rangeLines);
        CalcVolume(rangeLines, view);
        benchmark::DoNotOptimize(view.VolumeTexts.back().data());
    }
    state.counters["lines"] = rangeLines.Count();
    state.SetLabel(view.PeriodText() + view.VolumeText());
}

void CalculateYear(benchmark::State& state) { Calculate(state, nullptr); }
void CalculateLastDay(benchmark::State& state) { Calculate(state, "31-12-25 00:00"); }

void ReportYearByDay(benchmark::State& state) {
    FixSettings();
    std::string total;
    for (auto _ : state) {
        const Series series = LoadSeries(Tree().Root, Year, Year, Year + 1, 1);
        const Report report =
            MakeReport(series, TimeOf(Year, 1, 1), TimeOf(Year + 1, 1, 1), BucketSize::Day);
        benchmark::DoNotOptimize(report.Buckets.data());
        total = std::to_string(static_cast<double>(report.Total.Volume));
    }
    state.SetLabel("total " + total + " m3");
}

void ReportTableByDay(benchmark::State& state) {
    FixSettings();
    const Series series = LoadSeries(Tree().Root, Year, Year, Year + 1, 1);
    for (auto _ : state) {
        const Report report =
            MakeReport(series, TimeOf(Year, 1, 1), TimeOf(Year + 1, 1, 1), BucketSize::Day);
        benchmark::DoNotOptimize(report.Buckets.data());
    }
}

BENCHMARK(ReadFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadYear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CalculateYear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CalculateLastDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReportYearByDay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReportTableByDay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, so that no benchmark pays again, in every iteration,
    // for the kernel to map fresh pages: in a virtual machine each page fault costs about 10 µs,
    // which for 19 MB would outweigh the work measured. The program pays that once per year size.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FixSettings();
    try {
        PrepareTree();
    } catch (const std::exception& error) {
        std::cerr << "strivan_bench: cannot prepare the data tree: " << error.what() << "\n";
        return 1;
    }
    // STRIVAN_BENCH_KEEP_TREE=1 leaves the tree in place and prints its folder, so that other
    // programs can be timed on the very same files.
    const char* keep = std::getenv("STRIVAN_BENCH_KEEP_TREE");
    const bool keepTree = keep && std::string(keep) == "1";
    if (keepTree) std::cerr << "strivan_bench: data tree " << Tree().Root << "\n";
    int status = 0;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const Exception& error) {
        std::cerr << "strivan_bench: " << error.Message() << "\n";
        status = 1;
    }
    benchmark::Shutdown();
    if (!keepTree) std::filesystem::remove_all(Tree().Root);
    return status;
}
