#include "program.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "chart_layout.h"
#include "console.h"
#include "conversion_settings.h"
#include "desktop.h"
#include "district.h"
#include "district_page.h"
#include "district_text.h"
#include "errors.h"
#include "file_access.h"
#include "leak_alarm.h"
#include "output_file.h"
#include "page_data.h"
#include "points.h"
#include "regional_settings.h"
#include "report_page.h"
#include "report_text.h"
#include "time_zone.h"
#include "year_data.h"

namespace strivan {

namespace {

int Failure(int status, const std::string& message) {
    // A message names folders and files as the system gives them: the error shows them in UTF-8.
    PrintError("strivan-report: " + Utf8Of(message) + "\n");
    if (status == UsageStatus) PrintError("Try \"strivan-report --help\" for the options.\n");
    return status;
}

int Failure(const ReportStop& stop) { return Failure(stop.Status, stop.Message); }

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

// The local clock's time now, on the report's timeline.
Milliseconds LocalNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return 0;
    return TimeOf(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                  local->tm_min);
}

// The real time now on the report's timeline: UTC where the logger's clock runs in a zone, else
// the local clock's, which is then taken as real.
Milliseconds RealNow(const TimeZone& zone) {
    if (!zone) return LocalNow();
    return UnixEpochOnScale + static_cast<Milliseconds>(std::time(nullptr)) * MillisecondsPerSecond;
}

// The data folder as the page names it: the whole path, so that a page read later or elsewhere
// says which folder it came from.
std::string FolderOnPage(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(folder, error).lexically_normal();
    if (error) return folder;
    std::string text = whole.string();
    if (text.size() > 1 && !whole.has_filename() && whole.has_relative_path()) text.pop_back();
    return text;
}

// Where no sample could be read: the files that look like the logger's and are not read, which
// may hold the data, named after the reason.
std::pair<std::string, std::string> UnreadTail(const Series& series) {
    if (series.Unread.empty()) return {};
    const std::size_t more = series.Unread.size() - 1;
    const std::string& first = series.Unread.front().File;
    return {"; not read by the window's rules, though it looks like the logger's: " + first +
                (more > 0 ? " and " + std::to_string(more) + " more" : ""),
            "; læses ikke efter vinduets regler, skønt den ligner loggerens: " + first +
                (more > 0 ? " og " + std::to_string(more) + " til" : "")};
}

Series LoadPeriod(const ReportOptions& options, const ReportPeriod& period,
                  const LocalDate& today) {
    Series series;
    {
        Progress progress;
        series = LoadSeries(options.Folder, period.FirstYear, period.LastYear, today.Year,
                            today.Month, [&progress](const std::string& path) { progress(path); });
    }
    if (series.Samples.empty()) {
        const auto [unread, unreadDanish] = UnreadTail(series);
        // A file that cannot be read is told in the window's words, which the Danish quotes.
        if (!series.FirstError.empty()) {
            StopWith(NoDataStatus, series.FirstError + unread,
                     "ingen måling kunne læses: " + series.FirstError + unreadDanish);
        }
        if (series.Files.empty()) {
            // A year folder that is there but holds no file that the window reads.
            for (int year = period.FirstYear; year <= period.LastYear; ++year) {
                const std::string folder =
                    YearFilesOf(options.Folder, std::to_string(year), std::string(LoggerFilePrefix),
                                year == today.Year, today.Month)
                        .Folder;
                if (!DirectoryExists(folder)) continue;
                StopWith(NoDataStatus,
                         "the year folder " + folder + " holds no data files" + unread,
                         "årsmappen " + folder + " rummer ingen datafiler" + unreadDanish);
            }
            StopWith(NoDataStatus,
                     "no data files for " + IsoText(period.From) + " to " + IsoText(period.To) +
                         " in " + options.Folder + unread,
                     "ingen datafiler for " + IsoText(period.From) + " til " + IsoText(period.To) +
                         " i " + options.Folder + unreadDanish);
        }
        StopWith(NoDataStatus, "the data files for the period hold no sample" + unread,
                 "datafilerne for perioden rummer ingen måling" + unreadDanish);
    }
    return series;
}

// The reports of the period by each of `sizes`, made in one walk, or the stop that says why
// there are none.
ReportTerms TermsOf(const ReportOptions& options, const TimeZone& zone) {
    return {.GapLimit = options.MaxGap,
            .Zone = zone,
            .Rule = options.LoggerClock,
            .Clock = options.Clock,
            .Now = RealNow(zone),
            .ErrorCodes = options.ErrorCodes};
}

std::vector<Report> MakeReportsOrStop(const Series& series, const ReportPeriod& period,
                                      const std::vector<BucketSize>& sizes,
                                      const ReportOptions& options, const TimeZone& zone) {
    try {
        return MakeReports(series, period.From, period.To, sizes, TermsOf(options, zone));
    } catch (const Exception& error) {
        StopWith(NoDataStatus, error.Message(), "rapporten kan ikke laves: " + error.Message());
    }
}

Report MakeReportOrStop(const Series& series, const ReportPeriod& period, BucketSize size,
                        const ReportOptions& options, const TimeZone& zone) {
    return std::move(MakeReportsOrStop(series, period, {size}, options, zone).front());
}

// The days before the period whose nights the leak watch reads, from its first day's start, as
// far back as the years read hold them.
ReportPeriod HistoryOf(const ReportPeriod& period) {
    const CalendarDate first = CalendarTimeOf(period.From).Date;
    const Milliseconds start = TimeOf(first.Year, first.Month, first.Day);
    const Milliseconds earliest = TimeOf(period.FirstYear, 1, 1);
    return {std::max(earliest, start - Milliseconds{LeakHistoryDays} * MillisecondsPerDay), start,
            period.FirstYear, period.FirstYear};
}

// The night samples of those days in the series; none where it holds no sample of them.
std::optional<NightTimeline> HistorySamples(const Series& series, const ReportPeriod& history,
                                            const ReportOptions& options, const TimeZone& zone) {
    if (history.From >= history.To) return std::nullopt;
    try {
        const Report days =
            MakeReport(series, history.From, history.To, BucketSize::Day, TermsOf(options, zone));
        if (days.First > days.Last) return std::nullopt;
        return NightTimeline(series, days, options.NightHours);
    } catch (const Exception&) {
        return std::nullopt;  // the leak watch reads what nights there are
    }
}

// The days before the period and their night flows, which the leak watch reads.
struct NightHistory {
    std::vector<Bucket> Days;
    std::vector<NightFlow> Nights;
};

NightHistory NightHistoryOf(const Series& series, const ReportPeriod& period,
                            const ReportOptions& options, const TimeZone& zone) {
    const ReportPeriod history = HistoryOf(period);
    NightHistory nights{BucketsOf(history.From, history.To, BucketSize::Day), {}};
    const std::optional<NightTimeline> samples = HistorySamples(series, history, options, zone);
    nights.Nights = samples ? NightFlows({{&*samples, 1}}, nights.Days)
                            : std::vector<NightFlow>(nights.Days.size());
    return nights;
}

// The page's reports by month, day and hour (by hour while the hours fit in a report), made in
// one walk of the period, and its chart's samples, encoded in a thread of their own beside it.
class PageReportsInMaking {
  public:
    // The objects referred to must outlive this.
    PageReportsInMaking(const Series& series, const ReportPeriod& period,
                        const ReportOptions& options, const TimeZone& zone) {
        std::vector<BucketSize> sizes{BucketSize::Month, BucketSize::Day};
        if (BucketCount(period.From, period.To, BucketSize::Hour) <= MostBuckets)
            sizes.push_back(BucketSize::Hour);
        reports_ = std::async(std::launch::async, [&series, &period, &options, &zone, sizes] {
                       return MakeReportsOrStop(series, period, sizes, options, zone);
                   }).share();
        chartSamples_ = std::async(std::launch::async, [&series, &period] {
            try {
                const auto [first, last] = SelectSamples(series, period.From, period.To);
                return ChartSamples(series, first, last);
            } catch (const Exception&) {
                return std::string();  // the reports fail for the same reason, and say it
            }
        });
    }

    const Report& ByMonth() const { return reports_.get()[0]; }
    const Report& ByDay() const { return reports_.get()[1]; }
    // The report by hour; none when the hours do not fit in a report.
    const Report* ByHour() const {
        return reports_.get().size() > 2 ? &reports_.get()[2] : nullptr;
    }
    // The report of rows of `size`; none by hour when the hours do not fit in a report.
    const Report* Of(BucketSize size) const {
        if (size == BucketSize::Month) return &ByMonth();
        if (size == BucketSize::Day) return &ByDay();
        return ByHour();
    }
    // The chart's samples of the period, encoded beside the reports.
    std::string EncodedSamples() { return chartSamples_.get(); }

  private:
    std::shared_future<std::vector<Report>> reports_;
    std::future<std::string> chartSamples_;
};

// The page of the period: its tables by month, day and hour, first showing the rows that --by
// names, else days for a period of two months at most.
std::string PageOf(PageReportsInMaking& making, const Series& series, const ReportOptions& options,
                   const PageFormat& format, const ZoneInUse& zone) {
    PageReports reports{making.ByMonth(), making.ByDay(), std::nullopt};
    if (making.ByHour()) reports.ByHour = *making.ByHour();
    const PageHeading heading{FolderOnPage(options.Folder), LocalNow(),
                              FirstPageView(options.By, reports.ByMonth.Buckets.size()), zone};
    return ReportPage(series, reports, heading, format, making.EncodedSamples());
}

// The setting that the report's conversions need: the logger's date order and the program's
// separators, whatever the user's settings are.
void UseLoggerSettings(DateOrder order) {
    FormatSettings() = LoggerConversionSettings(order);
    static SavedSeparators saved;
    ApplySeparators(saved);
}

// The zone that the logger's clock runs in: the one --time-zone names, else the system's. A zone
// that the system does not know is refused before anything is read: the C library would run in
// UTC without a word.
TimeZone ZoneOrStop(const std::string& name) {
    const TimeZone zone = SystemTimeZone(name);
    if (zone) return zone;
    if (!name.empty()) StopWith(UsageStatus, "unknown time zone " + ShownArgument(name));
    const char* tz = std::getenv("TZ");
    const std::string value = ShownArgument(tz ? tz : "");
    StopWith(UsageStatus,
             "the environment variable TZ names no time zone that the system knows: \"" + value +
                 "\" (unset it for the system's zone, or name one such as Europe/Copenhagen)",
             "miljøvariablen TZ navngiver ingen tidszone, som systemet kender: \"" + value + "\"");
}

// Started from the desktop: the page of the newest year under the options' folder in the user's
// own folder for it, or a page that says why there is none, opened in the default browser.
int ShowPageOfNewestYear(ReportOptions options) {
    LeaveOwnConsole();
    const PageFormat format = UserPageFormat();
    UseLoggerSettings(options.Order);
    const LocalDate today = LocalToday();
    std::string page;
    std::vector<std::string> files;
    try {
        const ReportPeriod period = ResolvePeriod(options, today);
        const Series series = LoadPeriod(options, period, today);
        files = series.Files;
        const TimeZone zone = ZoneOrStop({});
        PageReportsInMaking making(series, period, options, zone);
        page = PageOf(making, series, options, format, {TimeZoneName()});
    } catch (const ReportStop& stop) {
        const std::string folder = FolderOnPage(options.Folder);
        page = MessagePage(folder, DesktopMessage(stop, folder), format);
    }
    std::string path;
    try {
        path = PageFolder() + PageFileName(options.Year.value_or(today.Year), format.Language);
        if (const std::string refused = RefusedOutput(path, options.Folder, files);
            !refused.empty())
            StopWith(UsageStatus, "will not write " + refused);
        WriteOutputFile(path, page);
    } catch (const OutputError& error) {
        return Failure(OutputFailureStatus, error.what());
    } catch (const ReportStop& stop) {
        return Failure(stop);
    }
    if (const std::string why = OpenInBrowser(path); !why.empty())
        return Failure(OutputFailureStatus, "cannot open " + path + " in the browser: " + why);
    return 0;
}

// Two outputs onto one file would leave only the last: refused before anything is read or
// written, also where one name is the other through a link.
void RefuseSharedOutputs(const ReportOptions& options) {
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--csv", &options.Csv}, {"--html", &options.Html}, {"--chart", &options.Chart}};
    const auto place = [](const std::string& path) {
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::weakly_canonical(path, error);
        return error ? std::filesystem::absolute(path, error).lexically_normal() : whole;
    };
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        for (std::size_t k = i + 1; k < std::size(outputs); ++k) {
            const std::optional<std::string>& a = *outputs[i].second;
            const std::optional<std::string>& b = *outputs[k].second;
            if (!a || !b || *a == "-" || *b == "-" || place(*a) != place(*b)) continue;
            StopWith(UsageStatus, std::string(outputs[i].first) + " and " + outputs[k].first +
                                      " name the same file " + ShownArgument(*b));
        }
    }
}

// Nothing is written over the data: every output is checked before anything is written.
void RefuseOutputsOnData(const ReportOptions& options, const Series& series) {
    for (const std::optional<std::string>& output : {options.Csv, options.Html, options.Chart}) {
        if (!output || *output == "-") continue;
        const std::string refused = RefusedOutput(*output, options.Folder, series.Files);
        if (!refused.empty()) StopWith(UsageStatus, "will not write " + refused);
    }
}

// The report's outputs in turn: the text on standard output unless the CSV or the page goes
// there, then the CSV, the page and the chart.
int WriteOutputs(const ReportOptions& options, const Series& series, const Report& report,
                 const NightHistory& history, const std::string& page, const PageFormat& format,
                 const ChartDrawer& drawChart, const ZoneInUse& zone) {
    const BucketSize by = options.By.value_or(BucketSize::Month);
    // By day, each row of the text and the CSV with the night flow of its day.
    std::vector<NightFlow> nights;
    if (by == BucketSize::Day) {
        const NightTimeline timeline(series, report, options.NightHours);
        nights = NightFlows({{&timeline, 1}}, report.Buckets);
    }
    bool printed = true;
    if (options.Csv != "-" && options.Html != "-") {
        const Words words(format.Language);
        // Why a night has no night flow, in the words of the text of several points.
        printed = PrintOut(
            ReportHeading(options.Folder, report, by, zone, format.Language) + "\n" +
            ReportText(report, series, by == BucketSize::Day ? &nights : nullptr, format.Language) +
            NightsWithoutFlowText(NightsWithoutFlowLines({}, report.Buckets, nights, words),
                                  words) +
            (by == BucketSize::Day
                 ? LeakWatchText(
                       LeakLines({}, {history.Days, history.Nights, report.Buckets, nights},
                                 format.Language),
                       words)
                 : std::string()));
    }
    try {
        if (options.Csv) {
            const std::string csv = ReportCsv({{&report, PointNames({options.Folder}).front(),
                                                by == BucketSize::Day ? &nights : nullptr}},
                                              format.DecimalSeparator);
            if (options.Csv == "-")
                printed = PrintOut(csv) && printed;
            else
                WriteOutputFile(*options.Csv, csv);
        }
        if (options.Html) {
            if (options.Html == "-")
                printed = PrintOut(page) && printed;
            else
                WriteOutputFile(*options.Html, page);
        }
        if (options.Chart) drawChart(series, report, format, *options.Chart);
    } catch (const OutputError& error) {
        return Failure(OutputFailureStatus, error.what());
    }
    return std::fflush(stdout) == 0 && printed ? 0 : OutputFailureStatus;
}

// Runs `task` for each index below `count`, as many at once as the machine has cores: each
// point's samples are held only while its task runs. The first task to fail, in the order of the
// indexes, has its exception thrown once all have ended.
void ForEachPoint(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t p = next++; p < count; p = next++) {
            try {
                task(p);
            } catch (...) {
                failures[p] = std::current_exception();
            }
        }
    };
    const std::size_t threads =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, count);
    std::vector<std::future<void>> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.push_back(std::async(std::launch::async, work));
    for (std::future<void>& worker : workers) worker.get();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// What the page of several points holds of each point besides its report: its rows by month
// and by day and the night flow of each day. Its data-quality list is its report's: the findings
// are of the period, whatever its rows.
struct PointPageRows {
    Report ByMonth;
    Report ByDay;
    std::vector<NightFlow> Nights;
};

// The page of several points and their balance, from the points' rows for the page.
// The night flows that the text by day has made already are taken as they are.
std::string DistrictPageOf(const std::vector<PointReport>& points, std::vector<PointPageRows>& rows,
                           const std::optional<BalanceReport>& balanceByRows,
                           const std::vector<BalanceTerm>& terms, const ReportOptions& options,
                           const PageFormat& format, const ZoneInUse& zone) {
    std::vector<PointOnPage> shown;
    std::vector<const Report*> months, days;
    for (std::size_t p = 0; p < points.size(); ++p) {
        rows[p].Nights = points[p].Missing ? std::vector<NightFlow>(rows[p].ByDay.Buckets.size())
                         : points[p].Nights.empty()
                             ? PointNightFlows(points[p], rows[p].ByDay.Buckets)
                             : points[p].Nights;
        shown.push_back({points[p].Name, FolderOnPage(points[p].Folder), &rows[p].ByMonth,
                         &rows[p].ByDay, &rows[p].Nights, &points[p].Quality,
                         points[p].Missing ? &*points[p].Missing : nullptr});
        months.push_back(&rows[p].ByMonth);
        days.push_back(&rows[p].ByDay);
    }
    std::optional<PointOnPage> balance;
    Report balanceByMonth, balanceByDay;
    std::vector<NightFlow> balanceNights;
    if (!terms.empty()) {
        balanceByMonth = BalanceRows(months, terms);
        balanceByDay = BalanceRows(days, terms);
        const std::vector<std::string>& withoutData = balanceByRows->WithoutData;
        balanceNights = !withoutData.empty() ? std::vector<NightFlow>(balanceByDay.Buckets.size())
                        : balanceByRows->Nights.empty()
                            ? BalanceNightFlows(points, terms, balanceByDay.Buckets)
                            : balanceByRows->Nights;
        balance = PointOnPage{.Name = *options.Balance,
                              .Folder = {},
                              .ByMonth = &balanceByMonth,
                              .ByDay = &balanceByDay,
                              .Nights = &balanceNights,
                              .Quality = nullptr,
                              .Missing = nullptr,
                              .WithoutData = &withoutData};
    }
    // The page of several points has tables by month and by day.
    const BucketSize view = FirstPageView(options.By, rows.front().ByMonth.Buckets.size());
    const DistrictHeading heading{LocalNow(), view == BucketSize::Month ? view : BucketSize::Day,
                                  zone, options.NightHours};
    return DistrictPage(shown, balance, heading, format);
}

// A clock stated for a point that is not reported is a wrong command line.
void RefuseClocksOfNoPointOrStop(const ReportOptions& options,
                                 const std::vector<std::string>& names) {
    try {
        RefuseClocksOfNoPoint(options, names);
    } catch (const UsageError& error) {
        StopWith(UsageStatus, error.Message());
    }
}

// The period of several points, by the years of the first point whose folder holds data; where
// none does, the first one's stop.
ReportPeriod PeriodOfPoints(ReportOptions& options, const LocalDate& today) {
    std::optional<ReportStop> first;
    for (const std::string& folder : options.Folders) {
        ReportOptions own = options;
        own.Folder = folder;
        try {
            const ReportPeriod period = ResolvePeriod(own, today);
            options.Year = own.Year;
            return period;
        } catch (const ReportStop& stop) {
            if (stop.Status != NoDataStatus) throw;
            if (!first) first = stop;
        }
    }
    throw *first;
}

// Several measuring points, each read and reported on its own terms, then side by side with
// their balance and night flows: the text, the CSV and the page.
int RunPoints(ReportOptions options, const TimeZone& zone, const ZoneInUse& zoneInUse,
              const PageFormat& format, const LocalDate& today) {
    // One folder given twice would be two identical columns, and a balance of nothing.
    if (const auto twice = OneFolderTwice(options.Folders)) {
        StopWith(UsageStatus, "\"" + ShownArgument(options.Folders[twice->first]) + "\" and \"" +
                                  ShownArgument(options.Folders[twice->second]) +
                                  "\" are one folder: give each measuring point once");
    }
    const std::vector<std::string> names = PointNames(options.Folders);
    RefuseClocksOfNoPointOrStop(options, names);
    std::vector<BalanceTerm> terms;
    if (options.Balance) {
        try {
            terms = ParseBalance(*options.Balance, names);
        } catch (const BalanceError& error) {
            StopWith(UsageStatus, "--balance: " + error.Message);
        }
    }
    const ReportPeriod period = PeriodOfPoints(options, today);
    const BucketSize by = options.By.value_or(BucketSize::Month);
    const bool page = options.Html.has_value();
    std::vector<PointReport> points(options.Folders.size());
    std::vector<PointPageRows> pageRows(page ? points.size() : 0);
    ForEachPoint(points.size(), [&](std::size_t p) {
        ReportOptions own = options;
        own.Folder = options.Folders[p];
        own.Clock = StatedClockOf(options, names[p], own.Folder);
        PointReport& point = points[p];
        point.Name = names[p];
        point.Folder = own.Folder;
        try {
            ReportOptions checked = own;
            ResolvePeriod(checked, today);  // its folder's own faults, said as for one point
            point.Data = LoadPeriod(own, period, today);
        } catch (const ReportStop& stop) {
            if (stop.Status != NoDataStatus) throw;
            // The other points are reported in full; this one is named with the reason.
            point.Missing = NoData{stop.Message, stop.Danish};
            point.Rows = RowsWithoutData(period.From, period.To, by);
            if (page) {
                pageRows[p].ByMonth = RowsWithoutData(period.From, period.To, BucketSize::Month);
                pageRows[p].ByDay = RowsWithoutData(period.From, period.To, BucketSize::Day);
            }
            return;
        }
        RefuseOutputsOnData(own, point.Data);
        const Report* days = nullptr;
        if (page) {
            // The page's rows by month and by day, and the report's, in one walk.
            std::vector<BucketSize> sizes{BucketSize::Month, BucketSize::Day};
            if (by == BucketSize::Hour) sizes.push_back(by);
            std::vector<Report> reports = MakeReportsOrStop(point.Data, period, sizes, own, zone);
            PointPageRows& rows = pageRows[p];
            point.Rows = by == BucketSize::Hour  ? std::move(reports[2])
                         : by == BucketSize::Day ? reports[1]
                                                 : reports[0];
            rows.ByMonth = std::move(reports[0]);
            rows.ByDay = std::move(reports[1]);
            days = &rows.ByDay;
        } else {
            point.Rows = MakeReportOrStop(point.Data, period, by, own, zone);
            if (by == BucketSize::Day) days = &point.Rows;
        }
        if (by == BucketSize::Day)
            point.HistorySamples = HistorySamples(point.Data, HistoryOf(period), own, zone);
        LetSamplesGo(point, days, options.NightHours);
    });
    if (by == BucketSize::Day) {
        const ReportPeriod history = HistoryOf(period);
        for (PointReport& point : points)
            point.HistoryDays = BucketsOf(history.From, history.To, BucketSize::Day);
    }
    std::optional<BalanceReport> balance;
    if (!terms.empty()) balance = BalanceOf(points, terms, *options.Balance);
    if (by == BucketSize::Day) AddNightFlows(points, balance, terms, options.NightHours);
    bool printed = true;
    if (options.Csv != "-" && options.Html != "-")
        printed = PrintOut(DistrictText(points, balance, by, zoneInUse, format.Language));
    try {
        if (options.Csv) {
            std::vector<CsvPoint> rows;
            for (const PointReport& point : points)
                rows.push_back({&point.Rows, point.Name,
                                point.Nights.empty() ? nullptr : &point.Nights, !point.Missing});
            if (balance)
                rows.push_back({&balance->Rows, balance->Text,
                                balance->Nights.empty() ? nullptr : &balance->Nights,
                                balance->WithoutData.empty()});
            const std::string csv = ReportCsv(rows, format.DecimalSeparator);
            if (options.Csv == "-")
                printed = PrintOut(csv) && printed;
            else
                WriteOutputFile(*options.Csv, csv);
        }
        if (page) {
            const std::string html =
                DistrictPageOf(points, pageRows, balance, terms, options, format, zoneInUse);
            if (options.Html == "-")
                printed = PrintOut(html) && printed;
            else
                WriteOutputFile(*options.Html, html);
        }
    } catch (const OutputError& error) {
        return Failure(OutputFailureStatus, error.what());
    }
    if (std::fflush(stdout) != 0 || !printed) return OutputFailureStatus;
    const bool missing = std::any_of(points.begin(), points.end(),
                                     [](const PointReport& point) { return point.Missing; });
    return missing ? PointMissingStatus : 0;
}

int Run(ReportOptions options, const ChartDrawer& drawChart) {
    // The logger's time stamps are read in the logger's order whatever the user's settings say,
    // with the window's conversion rules; the user's settings shape only the CSV, the page and the
    // chart.
    const PageFormat format = UserPageFormat();
    UseLoggerSettings(options.Order);
    const LocalDate today = LocalToday();
    // A zone the system does not know is a wrong command line, told before anything is read.
    const TimeZone zone = ZoneOrStop(options.TimeZoneName);
    const ZoneInUse zoneInUse{TimeZoneName(options.TimeZoneName), !options.TimeZoneName.empty()};

    RefuseSharedOutputs(options);
    if (options.Folders.size() > 1 || options.Balance)
        return RunPoints(options, zone, zoneInUse, format, today);
    const std::string name = PointNames({options.Folder}).front();
    RefuseClocksOfNoPointOrStop(options, {name});
    options.Clock = StatedClockOf(options, name, options.Folder);
    const ReportPeriod period = ResolvePeriod(options, today);
    const Series series = LoadPeriod(options, period, today);
    RefuseOutputsOnData(options, series);
    const BucketSize by = options.By.value_or(BucketSize::Month);
    // With the page, the text's report is the page's report of its size.
    std::optional<PageReportsInMaking> pageReports;
    if (options.Html) pageReports.emplace(series, period, options, zone);
    const Report* const fromPage = pageReports ? pageReports->Of(by) : nullptr;
    const Report report =
        fromPage ? *fromPage : MakeReportOrStop(series, period, by, options, zone);
    const std::string page =
        pageReports ? PageOf(*pageReports, series, options, format, zoneInUse) : std::string();
    const NightHistory history =
        by == BucketSize::Day ? NightHistoryOf(series, period, options, zone) : NightHistory{};
    return WriteOutputs(options, series, report, history, page, format, drawChart, zoneInUse);
}

}  // namespace

PageFormat UserPageFormat() { return PageFormatOf(ReadRegionalSettings(), ReadUserLanguage()); }

int RunReportProgram(int argc, char** argv, const ChartDrawer& drawChart) {
    // A double-click on Windows gives no arguments and a console of the program's own: the
    // desktop's start, which the menu entry on Linux asks for with --desktop. Started otherwise
    // without arguments, by a shell or a script, the report is a command like any other.
    if (argc <= 1 && ConsoleIsItsOwn()) return ShowPageOfNewestYear({});
    ReportOptions options;
    try {
        options = ParseReportOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return Failure(UsageStatus, error.what());
    }
    if (options.Help) {
        return PrintOut(ReportUsage(ChartsCanBeDrawn, TimeZonesByName)) && std::fflush(stdout) == 0
                   ? 0
                   : OutputFailureStatus;
    }
    if (options.Desktop) return ShowPageOfNewestYear(std::move(options));
    if (options.Chart && !drawChart) {
        RunChartProgram(argv);
        return Failure(UsageStatus, "this build draws no charts (--chart)");
    }
    try {
        return Run(std::move(options), drawChart);
    } catch (const ReportStop& stop) {
        return Failure(stop);
    }
}

}  // namespace strivan
