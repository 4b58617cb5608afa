#include "report_period.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "file_access.h"
#include "year_data.h"

namespace strivan {

void StopWith(int status, const std::string& message, const std::string& danish) {
    throw ReportStop{status, message, danish};
}

namespace {

// Stops where the folder holds no data: no such folder, a file, no year folder with data files.
[[noreturn]] void StopForFolder(const std::string& message, const std::string& danish) {
    throw ReportStop{NoDataStatus, message, danish, true};
}

}  // namespace

namespace {

// The folders right under `folder` that hold year folders with data files (the measuring points
// of a district, such as the demo's), as a list to name; empty where there are none.
std::string PointFoldersIn(const std::string& folder, const LocalDate& today) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_directory(error)) continue;
        const std::string path = entry->path().string();
        if (!FindYearFolders(path, static_cast<std::uint16_t>(today.Year)).empty())
            names.push_back(path);
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : " ") + ShownArgument(name);
    return list;
}

}  // namespace

PageText DesktopMessage(const ReportStop& stop, const std::string& folder) {
    if (!stop.NoDataFolder) return {stop.Message, stop.Danish};
    const std::string english =
        ". The report reads the year folders " + YearFolderName("<year>") +
        " that the logger writes, in " + folder +
        ": copy them there, or start \"strivan-report --desktop FOLDER\" with the folder that "
        "holds them.";
    const std::string danish = ". Rapporten læser de årsmapper " + YearFolderName("<år>") +
                               ", som loggeren skriver, i " + folder +
                               ": kopiér dem dertil, eller start \"strivan-report --desktop "
                               "MAPPE\" med den mappe, der rummer dem.";
    return {stop.Message + english, stop.Danish.empty() ? std::string() : stop.Danish + danish};
}

std::pair<Milliseconds, Milliseconds> LastPeriodOf(LastPeriod last, const LocalDate& today) {
    const Milliseconds day = TimeOf(today.Year, today.Month, today.Day);
    switch (last) {
        case LastPeriod::Day:
            return {day - MillisecondsPerDay, day};
        case LastPeriod::Week: {
            // The day number 2 is a Monday (1900-01-01).
            const int sinceMonday = ((DayNumberOf(day) - 2) % 7 + 7) % 7;
            const Milliseconds monday = day - sinceMonday * MillisecondsPerDay;
            return {monday - 7 * MillisecondsPerDay, monday};
        }
        case LastPeriod::Month: {
            const Milliseconds month = TimeOf(today.Year, today.Month, 1);
            return {MonthStart(month - MillisecondsPerDay), month};
        }
        case LastPeriod::Year:
            break;
    }
    return {TimeOf(today.Year - 1, 1, 1), TimeOf(today.Year, 1, 1)};
}

namespace {

// The period of --from and --to where one may be missing: --from alone runs to the end of today
// (the report is measured up to now), --to alone from the start of the year it ends in.
std::pair<Milliseconds, Milliseconds> OpenEndsClosed(const ReportOptions& options,
                                                     const LocalDate& today) {
    const Milliseconds to =
        options.To.value_or(TimeOf(today.Year, today.Month, today.Day) + MillisecondsPerDay);
    const Milliseconds from = options.From.value_or(TimeOf(YearOf(to - 1), 1, 1));
    return {from, to};
}

}  // namespace

ReportPeriod ResolvePeriod(ReportOptions& options, const LocalDate& today) {
    if (!DirectoryExists(options.Folder)) {
        if (FileExists(options.Folder)) {
            StopForFolder(options.Folder + " is a file, not a data folder",
                          options.Folder + " er en fil, ikke en datamappe");
        }
        StopForFolder("there is no folder " + options.Folder,
                      "der er ingen mappe " + options.Folder);
    }
    ReportPeriod period;
    if (options.Last || options.From || options.To) {
        const auto [from, to] =
            options.Last ? LastPeriodOf(*options.Last, today) : OpenEndsClosed(options, today);
        if (from > to) {
            StopWith(NoDataStatus, "no data yet: " + IsoText(from) + " lies after today",
                     "ingen data endnu: " + IsoText(from) + " ligger efter i dag");
        }
        // The years that hold the period's instants: a period that ends at a year's first
        // instant reads no more of that year than --year does (its first sample ends the last
        // interval; the window, loading one year, reads none of it).
        period = {from, to, YearOf(from), YearOf(std::max(from, to - 1))};
    } else {
        if (!options.Year) {
            const std::vector<std::string> years =
                FindYearFolders(options.Folder, static_cast<std::uint16_t>(today.Year));
            if (years.empty()) {
                const std::string points = PointFoldersIn(options.Folder, today);
                StopForFolder(
                    "no year folder " + YearFolderName("<year>") + " with data files in " +
                        options.Folder +
                        (points.empty() ? "" : "; its measuring points' folders: " + points),
                    "ingen årsmappe " + YearFolderName("<år>") + " med datafiler i " +
                        options.Folder +
                        (points.empty() ? "" : "; dens målepunkters mapper: " + points));
            }
            options.Year = YearNumberOf(YearTextOf(years.back()));
        }
        period = {TimeOf(*options.Year, 1, 1), TimeOf(*options.Year + 1, 1, 1), *options.Year,
                  *options.Year};
    }
    if (period.FirstYear > today.Year) {
        StopWith(NoDataStatus, "no data yet: " + IsoText(period.From) + " lies after today",
                 "ingen data endnu: " + IsoText(period.From) + " ligger efter i dag");
    }
    const BucketSize by = options.By.value_or(BucketSize::Month);
    if (const std::int64_t buckets = BucketCount(period.From, period.To, by);
        buckets > MostBuckets) {
        StopWith(UsageStatus, "the period holds " + std::to_string(buckets) + " " +
                                  BucketSizeName(by) + "s; a report holds at most " +
                                  std::to_string(MostBuckets) + " rows: choose a larger --by");
    }
    return period;
}

BucketSize FirstPageView(const std::optional<BucketSize>& by, std::size_t months) {
    return by.value_or(months <= 2 ? BucketSize::Day : BucketSize::Month);
}

}  // namespace strivan
