// strivan-report: volumes per hour, day or month from the logger's year folders, with the data's
// coverage, gaps and clock jumps; as a table, as CSV and as a chart.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "conversion_settings.h"
#include "errors.h"
#include "file_access.h"
#include "local_clock.h"
#include "options.h"
#include "output_file.h"
#include "regional_settings.h"
#include "report.h"
#include "report_text.h"
#include "terminal.h"
#include "time_zone.h"
#include "year_data.h"
#ifdef STRIVAN_REPORT_CHART
#include "chart.h"
#endif

using namespace strivan;

namespace {

// For mistakes that the command line can mend, so the usage text follows the complaint;
// DataFailure leaves it out.
int UsageFailure(const std::string& complaint) {
    std::cerr << "strivan-report: " << complaint << "\n\n" << ReportUsage;
    return UsageStatus;
}

int DataFailure(const std::string& message) {
    std::cerr << "strivan-report: " << message << "\n";
    return NoDataStatus;
}

// A new BucketSize needs its word here as well as in BucketSizeName.
const char* SizeName(BucketSize size) {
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

// Progress on a terminal once reading has taken more than a second.
class Progress {
  public:
    void operator()(const std::string& path) {
        // The steady clock keeps a change of the system's time from upsetting the one-second wait.
        if (!terminal_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
        // The carriage return goes back to the line's start and the escape sequence clears the
        // rest, so a short path leaves nothing of a longer one before it. Standard error keeps
        // this out of a CSV on standard output.
        std::fprintf(stderr, "\rreading %s\033[K", path.c_str());
        shown_ = true;
    }
    ~Progress() {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }

  private:
    bool terminal_ = StandardErrorIsTerminal();
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    ReportOptions options;
    try {
        options = ParseReportOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return UsageFailure(error.what());
    }
    if (options.Help) {
        std::cout << ReportUsage;
        return 0;
    }
#ifndef STRIVAN_REPORT_CHART
    if (options.Chart) return UsageFailure("this build draws no charts (--chart)");
#endif

    // The logger's time stamps are read in the logger's order whatever the user's settings say,
    // with the window's conversion rules; the user's settings shape only the CSV.
    const char decimalSeparator = ReadRegionalSettings().DecimalSeparator;
    FormatSettings() = LoggerConversionSettings(options.Order);
    SavedSeparators saved;
    ApplySeparators(saved);
    // Taken once, so that the choice of year, the test for a future period and the loading agree
    // on the date even if midnight passes during the run.
    const LocalDate today = LocalToday();
    // A zone the system does not know is a wrong command line, told before anything is read.
    const TimeZone zone = SystemTimeZone(options.TimeZoneName);
    if (!zone) return UsageFailure("unknown time zone " + options.TimeZoneName);

    if (!DirectoryExists(options.Folder)) {
        return DataFailure(FileExists(options.Folder)
                               ? options.Folder + " is a file, not a data folder"
                               : "there is no folder " + options.Folder);
    }
    int firstYear = 0, lastYear = 0;
    Milliseconds from = 0, to = 0;
    // To is read without a test of its own, so the option parser must set it whenever it sets
    // From.
    if (options.From) {
        from = *options.From;
        to = *options.To;
        firstYear = YearOf(from);
        // The end's own year is loaded too, even where the period ends on that year's first
        // midnight.
        lastYear = YearOf(to);
    } else {
        // With neither a period nor a year given, the last folder that FindYearFolders lists is
        // reported.
        if (!options.Year) {
            const std::vector<std::string> years =
                FindYearFolders(options.Folder, static_cast<std::uint16_t>(today.Year));
            if (years.empty()) {
                return DataFailure("no year folder " + YearFolderName("<year>") +
                                   " with data files in " + options.Folder);
            }
            options.Year = YearNumberOf(YearTextOf(years.back()));
        }
        firstYear = lastYear = *options.Year;
        // The period ends at the next year's first midnight: 2023 runs from 1 January 2023 to 1
        // January 2024.
        from = TimeOf(*options.Year, 1, 1);
        to = TimeOf(*options.Year + 1, 1, 1);
    }
    // Compares years only; a period that starts later in the current year passes here.
    if (firstYear > today.Year)
        return DataFailure("no data yet: " + IsoText(from) + " lies after today");
    // Counted by arithmetic before any file is loaded or any row made. Eleven years by hour are
    // about 96,400 rows and pass; twelve are about 105,200 and do not.
    if (const std::int64_t buckets = BucketCount(from, to, options.By); buckets > MostBuckets) {
        return UsageFailure("the period holds " + std::to_string(buckets) + " " +
                            SizeName(options.By) + "s; a report holds at most " +
                            std::to_string(MostBuckets) + " rows: choose a larger --by");
    }

    Series series;
    {
        // The inner block destroys this as soon as loading ends, so its destructor wipes the
        // progress line before a failure or the report is printed.
        Progress progress;
        // The callback holds a reference, since a copy of Progress would set its own shown_ and
        // the original would not know that it has a line to clear.
        series = LoadSeries(options.Folder, firstYear, lastYear, today.Year, today.Month,
                            [&progress](const std::string& path) { progress(path); });
    }
    // The most telling cause comes first: a read error, then no files at all, then files without
    // samples. Where some samples were read, FirstError does not stop the report here.
    if (series.Samples.empty()) {
        if (!series.FirstError.empty()) return DataFailure(series.FirstError);
        return DataFailure(series.Files.empty() ? "no data files for " + IsoText(from) + " to " +
                                                      IsoText(to) + " in " + options.Folder
                                                : "the data files for the period hold no sample");
    }
    // Nothing is written over the data: every output is checked before anything is written.
    for (const std::optional<std::string>& output : {options.Csv, options.Chart}) {
        // A dash stands for standard output, which has no path to check.
        if (!output || *output == "-") continue;
        // An empty answer means that the path may be written; otherwise the text completes the
        // complaint below.
        const std::string refused = RefusedOutput(*output, options.Folder, series.Files);
        if (!refused.empty()) return UsageFailure("will not write " + refused);
    }

    Report report;
    try {
        report = MakeReport(series, from, to, options.By, options.MaxGap, zone);
    } catch (const Exception& error) {
        return DataFailure(error.Message());
    }

    // With the CSV on standard output, standard output holds the CSV alone.
    const bool csvToStandardOutput = options.Csv && *options.Csv == "-";
    if (!csvToStandardOutput) {
        std::cout << "Strivan report of " << options.Folder << ": " << IsoText(from) << " to "
                  << IsoText(to) << ", by " << SizeName(options.By) << "\n\n"
                  << ReportText(report, series);
    }
    try {
        if (options.Csv) {
            const std::string csv = ReportCsv(report, decimalSeparator);
            if (csvToStandardOutput)
                std::cout << csv;
            else
                WriteOutputFile(*options.Csv, csv);
        }
#ifdef STRIVAN_REPORT_CHART
        if (options.Chart) DrawChart(series, report, *options.Chart);
#endif
    } catch (const OutputError& error) {
        std::cerr << "strivan-report: " << error.what() << "\n";
        // Nothing is undone here: a CSV written before the chart fails stays in place, and the
        // message and status report the failure.
        return OutputFailureStatus;
    }
    // Buffered text may fail only when it is really written, as on a full disk, so the flush must
    // come before the stream's state decides the exit status.
    std::cout.flush();
    return std::cout ? 0 : OutputFailureStatus;
}
