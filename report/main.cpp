// strivan-report: volumes per hour, day or month from the logger's year folders, with the data's
// coverage, gaps and clock jumps; as a table, as CSV and as a chart.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "conversion_settings.h"
#include "error_box.h"
#include "errors.h"
#include "local_clock.h"
#include "options.h"
#include "regional_settings.h"
#include "report.h"
#include "report_text.h"
#include "terminal.h"
#include "year_data.h"
#ifdef STRIVAN_REPORT_CHART
#include "chart.h"
#endif

using namespace strivan;

namespace {

int UsageFailure(const std::string& complaint) {
    std::cerr << "strivan-report: " << complaint << "\n\n" << ReportUsage;
    return 2;
}

int DataFailure(const std::string& message) {
    std::cerr << "strivan-report: " << message << "\n";
    return 1;
}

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
        if (!terminal_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1))
            return;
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

    // The conversions of the window: the user's date order, the program's separators.
    FormatSettings() = ReadRegionalSettings();
    const char decimalSeparator = FormatSettings().DecimalSeparator;
    SavedSeparators saved;
    ApplySeparators(saved);
    const LocalDate today = LocalToday();

    int firstYear = 0, lastYear = 0;
    Milliseconds from = 0, to = 0;
    Series series;
    Report report;
    try {
        if (options.From) {
            from = *options.From;
            to = *options.To;
            firstYear = YearOf(from);
            lastYear = YearOf(to);
        } else {
            if (!options.Year) {
                // The newest year folder, read back as the window reads its year list's entry;
                // without one, the window's error for an empty year list.
                const std::vector<std::string> years =
                    FindYearFolders(options.Folder, static_cast<std::uint16_t>(today.Year));
                options.Year = YearNumberOf(YearTextOf(years.empty() ? "" : years.back()));
            }
            firstYear = lastYear = *options.Year;
            from = TimeOf(*options.Year, 1, 1);
            to = TimeOf(*options.Year + 1, 1, 1);
        }
        {
            Progress progress;
            series = LoadSeries(options.Folder, firstYear, lastYear, today.Year, today.Month,
                                [&progress](const std::string& path) { progress(path); });
        }
        if (series.Samples.empty() && !series.FirstError.empty())
            return DataFailure(ErrorBoxText(series.FirstError).Text);
        report = MakeReport(series, from, to, options.By, options.MaxGap);
    } catch (const Exception& error) {
        // The window's words for the same failure.
        return DataFailure(ErrorBoxText(error.Message()).Text);
    }

    std::cout << "Strivan report of " << options.Folder << ": " << IsoText(from) << " to "
              << IsoText(to) << ", by " << SizeName(options.By) << "\n\n"
              << ReportText(report, series);
    if (options.Csv) {
        const std::string csv = ReportCsv(report, decimalSeparator);
        if (*options.Csv == "-") {
            std::cout << "\n" << csv;
        } else {
            std::ofstream file(*options.Csv, std::ios::binary | std::ios::trunc);
            file << csv;
            if (!file.flush()) return DataFailure("Cannot write file " + *options.Csv);
        }
    }
#ifdef STRIVAN_REPORT_CHART
    if (options.Chart) {
        try {
            DrawChart(series, report, *options.Chart);
        } catch (const std::exception& error) {
            return DataFailure(error.what());
        }
    }
#endif
    return 0;
}
