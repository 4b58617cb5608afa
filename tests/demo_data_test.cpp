// The demo data writer: the line layout that the program reads, the sample grid and the tree;
// the demo district's three loggers, their clocks, faults and flows, read back from the files.

#include "demo_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar.h"
#include "datetime.h"
#include "number.h"
#include "sample_line.h"
#include "string_list.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

namespace {

TEST(DemoFileText, EveryLineConvertsOnTheSampleGrid) {
    struct Case {
        const char* name;
        int stepSeconds;
        bool crLf;
        int year, month, lastDay;
        int lines;
        double firstTime;  // date-time value of the first sample
    };
    // 1 March 2025 is day 45717; 1 February 2024 is day 45323.
    const Case cases[] = {
        {"minutes, CR LF", 60, true, 2025, 3, 31, 31 * 1440, 45717},
        {"quarter hours, LF", 900, false, 2025, 3, 31, 31 * 96, 45717},
        {"leap February", 3600, true, 2024, 2, 29, 29 * 24, 45323},
        {"running month up to day 3", 60, true, 2025, 3, 3, 3 * 1440, 45717},
        // 7 minutes do not divide a day: the grid runs on from 1 January, and 1 March 2025
        // 00:00 is minute 84960 of the year, 1 minute past a grid point, so the first sample is
        // at 00:06.
        {"a step that does not divide the day", 420, false, 2025, 3, 1, 205, 45717 + 6.0 / 1440},
    };
    FixedSettings settings;  // Danish order, the program's separators
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoDataOptions options;
        options.StepSeconds = c.stepSeconds;
        options.CrLf = c.crLf;
        const std::string text = DemoFileText(options, c.year, c.month, c.lastDay);
        EXPECT_EQ(text.find(c.crLf ? "\n" : "\r"), c.crLf ? 35u : std::string::npos);

        TStringList lines;
        lines.SetText(text);
        ASSERT_EQ(lines.Count(), c.lines);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string_view line = lines[i];
            ASSERT_EQ(line.size(), 34u) << line;
            const double expected = c.firstTime + i * (c.stepSeconds / 86400.0);
            ASSERT_NEAR(ParseDateTime(SampleTimeText(line)), expected, 1e-7) << line;
            const Extended flow = ParseNumber(SampleFlowText(line));
            ASSERT_TRUE(flow >= 0 && flow < 100) << line;
        }
    }
}

TEST(WriteDemoData, TreeOfClosedMonthsAndTheRunningMonth) {
    TempTree tree;
    DemoDataOptions options;
    options.OutputFolder = tree.Path("out");
    options.FirstYear = 2025;
    options.LastYear = 2026;
    options.Today = {2026, 3, 2};
    options.StepSeconds = 3600;
    const DemoDataSummary summary = WriteDemoData(options);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Path("out")))
        if (entry.is_regular_file())
            names.push_back(
                std::filesystem::relative(entry.path(), tree.Path("out")).generic_string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "Data2025/RYX2501m.dat", "Data2025/RYX2502m.dat", "Data2025/RYX2503m.dat",
        "Data2025/RYX2504m.dat", "Data2025/RYX2505m.dat", "Data2025/RYX2506m.dat",
        "Data2025/RYX2507m.dat", "Data2025/RYX2508m.dat", "Data2025/RYX2509m.dat",
        "Data2025/RYX2510m.dat", "Data2025/RYX2511m.dat", "Data2025/RYX2512m.dat",
        "Data2026/RYX26000.dat", "Data2026/RYX2601m.dat", "Data2026/RYX2602m.dat",
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(summary.Files, 15);
    EXPECT_EQ(summary.Lines, (365u + 31 + 28 + 2) * 24);

    TStringList running;
    running.LoadFromFile(tree.Path("out/Data2026/RYX26000.dat"));
    ASSERT_EQ(running.Count(), 2 * 24);
    EXPECT_EQ(SampleTimeText(running[0]), "01-03-26 00:00");
    EXPECT_EQ(SampleTimeText(running[47]), "02-03-26 23:00");
}

TEST(WriteDemoData, RefusesOptionsOutOfRange) {
    struct Case {
        const char* name;
        void (*change)(DemoDataOptions&);
    };
    const Case cases[] = {
        {"31 February",
         [](DemoDataOptions& o) {
             o.Today = {2026, 2, 31};
         }},
        {"month 13",
         [](DemoDataOptions& o) {
             o.Today = {2026, 13, 1};
         }},
        {"a year after today", [](DemoDataOptions& o) { o.LastYear = 2027; }},
        {"years backwards", [](DemoDataOptions& o) { o.FirstYear = 2026, o.LastYear = 2025; }},
        {"step not whole minutes", [](DemoDataOptions& o) { o.StepSeconds = 90; }},
        {"step of zero", [](DemoDataOptions& o) { o.StepSeconds = 0; }},
        {"flow too large for six characters", [](DemoDataOptions& o) { o.BaseFlow = 95; }},
        {"negative amplitude", [](DemoDataOptions& o) { o.Amplitude = -1; }},
    };
    TempTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoDataOptions options;
        options.OutputFolder = tree.Path("out");
        options.FirstYear = options.LastYear = 2026;
        options.Today = {2026, 3, 2};
        c.change(options);
        EXPECT_THROW(WriteDemoData(options), std::invalid_argument);
        EXPECT_FALSE(std::filesystem::exists(tree.Path("out")));
    }
}

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The district's files read back by a parser of its own, so that the layout, the stamps and the
// flows are checked as written, independently of the program's conversions.
namespace fs = std::filesystem;

struct Reading {
    std::string File;   // the file's name
    std::string Stamp;  // "dd-mm-yy hh:mm"
    long long Minute;   // minutes of the stamp from midnight of day 0 of the date-time scale
    std::optional<double> Flow;  // none where the flow field does not read
};

// Minutes of a stamp "dd-mm-yy hh:mm" of the years 2000 to 2099.
long long StampMinute(std::string_view stamp) {
    const auto number = [&](std::size_t at) {
        return (stamp[at] - '0') * 10 + stamp[at + 1] - '0';
    };
    int day = 0;
    if (stamp[2] != '-' || stamp[5] != '-' || stamp[8] != ' ' || stamp[11] != ':' ||
        !TryEncodeDate(2000 + number(6), number(3), number(0), day) || number(9) > 23 ||
        number(12) > 59)
        ADD_FAILURE() << "not a time stamp: " << stamp;
    return day * 1440LL + number(9) * 60 + number(12);
}

// A flow field: blanks, then digits, a point and three decimals.
std::optional<double> FlowOf(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos || point == 0 || field.size() != point + 4)
        return std::nullopt;
    double value = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (i == point) continue;
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    return value / 1000;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) ADD_FAILURE() << "cannot read " << Utf8(path.generic_u8string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The lines of one file; each must be laid out as the logger writes it and end in CR LF.
std::vector<Reading> ReadFile(const fs::path& path) {
    std::vector<Reading> readings;
    const std::string text = FileBytes(path);
    const std::string name = path.filename().string();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << name << ": a line without CR LF at byte " << at;
            break;
        }
        const std::string_view line = std::string_view(text).substr(at, end - at);
        at = end + 2;
        if (line.size() != 34 || line.substr(0, 3) != "01 " || line.substr(30) != " L/s") {
            ADD_FAILURE() << name << ": " << line;
            continue;
        }
        const std::string_view stamp = line.substr(9, 14);
        readings.push_back(
            {name, std::string(stamp), StampMinute(stamp), FlowOf(line.substr(24, 6))});
    }
    return readings;
}

// The district of a fixed day: 2025 and the running month of 2026 up to 5 January, so the clock
// changes of 2025 (30 March and 26 October) lie in closed months, and December 2025 holds the
// faults and the leak (from 02:40 on 15 December, 21 days before today).
class DemoDistrict : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tree_ = std::make_unique<TempTree>();
        options_.OutputFolder = tree_->Path("district");
        options_.FirstYear = 2025;
        options_.LastYear = 2026;
        options_.Today = {2026, 1, 5};
        summary_ = WriteDemoDistrict(options_);
    }
    static void TearDownTestSuite() { tree_.reset(); }

    static fs::path Folder(std::u8string_view logger) {
        return fs::path(options_.OutputFolder) / fs::path(logger);
    }
    static std::vector<Reading> Month(std::u8string_view logger, int month) {
        return ReadFile(Folder(logger) / "Data2025" / ("RYX25" + TwoDigitText(month) + "m.dat"));
    }
    // Every sample of a logger in the order the window loads them.
    static std::vector<Reading> AllReadings(std::u8string_view logger) {
        std::vector<Reading> readings;
        for (int month = 1; month <= 12; ++month) {
            const std::vector<Reading> more = Month(logger, month);
            readings.insert(readings.end(), more.begin(), more.end());
        }
        const std::vector<Reading> running = ReadFile(Folder(logger) / "Data2026" / "RYX26000.dat");
        readings.insert(readings.end(), running.begin(), running.end());
        return readings;
    }
    static std::string TwoDigitText(int value) {
        return std::string{static_cast<char>('0' + value / 10),
                           static_cast<char>('0' + value % 10)};
    }

    static std::unique_ptr<TempTree> tree_;
    static DemoDistrictOptions options_;
    static DemoDataSummary summary_;
};

std::unique_ptr<TempTree> DemoDistrict::tree_;
DemoDistrictOptions DemoDistrict::options_;
DemoDataSummary DemoDistrict::summary_;

TEST_F(DemoDistrict, ThreeLoggersEachWithItsYearFolders) {
    // Names as UTF-8 bytes, whatever the platform's own encoding of names.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(options_.OutputFolder))
        if (entry.is_regular_file())
            names.push_back(
                Utf8(fs::relative(entry.path(), options_.OutputFolder).generic_u8string()));
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const std::string logger : {"Indl\xC3\xB8"
                                     "b",
                                     "Nord", "S\xC3\xB8ndre"}) {
        for (const std::string month :
             {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
            expected.push_back(logger + "/Data2025/RYX25" + month + "m.dat");
        expected.push_back(logger + "/Data2026/RYX26000.dat");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Utf8(Folder(u8"Søndre").filename().u8string()), "S\xC3\xB8ndre");

    EXPECT_EQ(summary_.Files, 39);
    // 370 days: a line a minute, every 5 minutes but for the three hours of the gap (the hour
    // that summer time skips comes back when it ends), every 10 minutes.
    EXPECT_EQ(summary_.Lines, 370u * 1440 + (370u * 288 - 36) + 370u * 144);
}

// Every logger's stamps step by its step from 1 January 2025 00:00 to the end of today, but at
// its clock's changes and its faults; every flow reads but the garbled one.
TEST_F(DemoDistrict, EachLoggerKeepsItsStepButAtItsClockChangesAndFaults) {
    struct Case {
        std::u8string_view logger;
        int step;  // minutes
        std::string last;
        std::vector<std::pair<std::string, std::string>> jumps;  // stamp before, stamp after
        std::vector<std::string> unreadable;
    };
    const Case cases[] = {
        {u8"Indløb", 1, "05-01-26 23:59", {}, {}},
        {u8"Nord",
         5,
         "05-01-26 23:55",
         {
             {"30-03-25 01:55", "30-03-25 03:00"},  // summer time begins
             {"26-10-25 02:55", "26-10-25 02:00"},  // summer time ends
             {"12-12-25 08:55", "12-12-25 12:00"},  // the gap
         },
         {}},
        {u8"Søndre", 10, "05-01-26 23:50", {}, {"20-12-25 14:30"}},
    };
    for (const Case& c : cases) {
        const std::vector<Reading> readings = AllReadings(c.logger);
        SCOPED_TRACE(readings.empty() ? "none" : readings.front().File);
        ASSERT_FALSE(readings.empty());
        EXPECT_EQ(readings.front().Stamp, "01-01-25 00:00");
        EXPECT_EQ(readings.back().Stamp, c.last);
        std::vector<std::pair<std::string, std::string>> jumps;
        std::vector<std::string> unreadable;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            if (i > 0 && readings[i].Minute - readings[i - 1].Minute != c.step)
                jumps.emplace_back(readings[i - 1].Stamp, readings[i].Stamp);
            if (!readings[i].Flow) unreadable.push_back(readings[i].Stamp);
        }
        EXPECT_EQ(jumps, c.jumps);
        EXPECT_EQ(unreadable, c.unreadable);
    }
    // The garbled line keeps its place and layout: a flow with an "x" among its decimals.
    const std::string december = FileBytes(Folder(u8"Søndre") / "Data2025" / "RYX2512m.dat");
    const std::size_t stamp = december.find("20-12-25 14:30");
    ASSERT_NE(stamp, std::string::npos);
    std::string field = december.substr(stamp + 15, 6);
    EXPECT_EQ(field[4], 'x') << field;
    field[4] = '0';
    EXPECT_TRUE(FlowOf(field)) << field;
}

// On the days the clocks change, Nord's stamps skip the hour from 02:00 in March and hold it twice
// in October; the loggers that keep standard time go on as every day.
TEST_F(DemoDistrict, NordSkipsAndRepeatsTheHourOfTheClockChanges) {
    struct Case {
        std::u8string_view logger;
        int month;
        std::string date;
        std::vector<int> linesPerHour;  // hours 00 to 03
    };
    const Case cases[] = {
        {u8"Nord", 3, "29-03-25", {12, 12, 12, 12}},
        {u8"Nord", 3, "30-03-25", {12, 12, 0, 12}},
        {u8"Nord", 10, "26-10-25", {12, 12, 24, 12}},
        {u8"Nord", 10, "27-10-25", {12, 12, 12, 12}},
        {u8"Indløb", 3, "30-03-25", {60, 60, 60, 60}},
        {u8"Indløb", 10, "26-10-25", {60, 60, 60, 60}},
        {u8"Søndre", 3, "30-03-25", {6, 6, 6, 6}},
        {u8"Søndre", 10, "26-10-25", {6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.logger) + " " + c.date);
        std::vector<int> linesPerHour(24);
        for (const Reading& reading : Month(c.logger, c.month))
            if (reading.Stamp.starts_with(c.date))
                ++linesPerHour[std::stoi(reading.Stamp.substr(9, 2))];
        EXPECT_EQ(std::vector<int>(linesPerHour.begin(), linesPerHour.begin() + 4), c.linesPerHour);
        const int usual = c.linesPerHour[0];
        EXPECT_EQ(std::count(linesPerHour.begin() + 4, linesPerHour.end(), usual), 20);
    }
    // The hour held twice is the same hour twice: 02:00 to 02:55, then again.
    std::vector<std::string> repeated;
    for (const Reading& reading : Month(u8"Nord", 10))
        if (reading.Stamp.starts_with("26-10-25 02")) repeated.push_back(reading.Stamp.substr(9));
    ASSERT_EQ(repeated.size(), 24u);
    EXPECT_TRUE(std::equal(repeated.begin(), repeated.begin() + 12, repeated.begin() + 12));
    EXPECT_EQ(repeated.front(), "02:00");
    EXPECT_EQ(repeated[11], "02:55");
}

// The flow across midnight changes no more than between any other two neighbouring samples: the
// day's level blends into the next day's. Over 1 to 8 December 2025, before the gap, the garbled
// line and the leak.
TEST_F(DemoDistrict, NoJumpAtMidnight) {
    for (const std::u8string_view logger : {u8"Indløb", u8"Nord", u8"Søndre"}) {
        SCOPED_TRACE(Utf8(logger));
        const std::vector<Reading> readings = Month(logger, 12);
        double acrossMidnight = 0;
        double withinDay = 0;
        int midnights = 0;
        for (std::size_t i = 1; i < readings.size(); ++i) {
            const Reading& before = readings[i - 1];
            const Reading& after = readings[i];
            if (after.Stamp >= "09-12-25" || !before.Flow || !after.Flow) break;
            const double change = std::abs(*after.Flow - *before.Flow);
            if (before.Stamp.substr(0, 8) != after.Stamp.substr(0, 8)) {
                acrossMidnight = std::max(acrossMidnight, change);
                ++midnights;
            } else {
                withinDay = std::max(withinDay, change);
            }
        }
        EXPECT_EQ(midnights, 7);
        EXPECT_GT(withinDay, 0);
        EXPECT_LE(acrossMidnight, withinDay);
    }
}

// The balance, inflow minus outflows by hour, from December 2025's files (all three on standard
// time then): positive all day, a pattern of its own, and its night minimum (the least hourly
// mean from 00:00 to 06:00) rises on the leak's night and by the leak from the next night on.
TEST_F(DemoDistrict, BalanceIsPositiveAndItsNightMinimumRisesByTheLeak) {
    using Hour = std::pair<int, int>;  // day of December, hour
    const auto hourlyMeans = [](const std::vector<Reading>& readings) {
        std::map<Hour, std::pair<double, int>> sums;
        for (const Reading& reading : readings) {
            if (!reading.Flow) continue;
            auto& [sum, count] = sums[{std::stoi(reading.Stamp.substr(0, 2)),
                                       std::stoi(reading.Stamp.substr(9, 2))}];
            sum += *reading.Flow;
            ++count;
        }
        std::map<Hour, double> means;
        for (const auto& [hour, sum] : sums) means[hour] = sum.first / sum.second;
        return means;
    };
    const std::map<Hour, double> inflow = hourlyMeans(Month(u8"Indløb", 12));
    const std::map<Hour, double> nord = hourlyMeans(Month(u8"Nord", 12));
    const std::map<Hour, double> soendre = hourlyMeans(Month(u8"Søndre", 12));
    std::map<Hour, double> balance;
    for (const auto& [hour, flow] : inflow)
        if (nord.contains(hour) && soendre.contains(hour))
            balance[hour] = flow - nord.at(hour) - soendre.at(hour);
    ASSERT_EQ(balance.size(), 31u * 24 - 3);  // all but the hours of Nord's gap
    for (const auto& [hour, flow] : balance)
        EXPECT_GT(flow, 0.05) << "day " << hour.first << " hour " << hour.second;

    std::vector<double> nightMinimum(32);
    for (int day = 1; day <= 31; ++day) {
        nightMinimum[day] = balance.at({day, 0});
        for (int hour = 1; hour < 6; ++hour)
            nightMinimum[day] = std::min(nightMinimum[day], balance.at({day, hour}));
    }
    const auto before = std::vector<double>(nightMinimum.begin() + 1, nightMinimum.begin() + 15);
    const double usual = [&] {
        double sum = 0;
        for (const double flow : before) sum += flow;
        return sum / static_cast<double>(before.size());
    }();
    const double highest = *std::max_element(before.begin(), before.end());
    const double lowest = *std::min_element(before.begin(), before.end());
    EXPECT_LT(highest - lowest, 0.05);
    // By day the district uses more than by night: several times its night's flow.
    EXPECT_GT(balance.at({10, 10}), 2 * usual);

    // The leak starts at 02:40 of the 15th: the hours before it hold the night's minimum then.
    EXPECT_GT(nightMinimum[15], highest);
    EXPECT_LT(nightMinimum[15], usual + options_.LeakFlow / 2);
    for (int day = 16; day <= 31; ++day)
        EXPECT_NEAR(nightMinimum[day] - usual, options_.LeakFlow, 0.05) << "night of " << day;
}

// The same options write the same bytes; LF line ends the same lines without CR.
TEST(WriteDemoDistrict, SameOptionsSameFiles) {
    TempTree tree;
    const auto write = [&](const std::string& folder, bool crLf) {
        DemoDistrictOptions options;
        options.OutputFolder = tree.Path(folder);
        options.FirstYear = options.LastYear = 2026;
        options.Today = {2026, 2, 3};
        options.CrLf = crLf;
        WriteDemoDistrict(options);
    };
    write("first", true);
    write("again", true);
    write("lf", false);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree.Path("first"))) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), tree.Path("first"));
        SCOPED_TRACE(Utf8(relative.generic_u8string()));
        const std::string bytes = FileBytes(entry.path());
        EXPECT_EQ(FileBytes(fs::path(tree.Path("again")) / relative), bytes);
        std::string withoutCr = bytes;
        std::erase(withoutCr, '\r');
        EXPECT_EQ(FileBytes(fs::path(tree.Path("lf")) / relative), withoutCr);
    }
    EXPECT_EQ(files, 3 * 2);  // January and the running month of each logger
}

TEST(WriteDemoDistrict, RefusesOptionsOutOfRange) {
    struct Case {
        const char* name;
        void (*change)(DemoDistrictOptions&);
    };
    const Case cases[] = {
        {"29 February of a common year",
         [](DemoDistrictOptions& o) {
             o.Today = {2026, 2, 29};
         }},
        {"a year after today", [](DemoDistrictOptions& o) { o.LastYear = 2027; }},
        {"year 0", [](DemoDistrictOptions& o) { o.FirstYear = 0; }},
        {"a negative leak", [](DemoDistrictOptions& o) { o.LeakFlow = -0.1; }},
        {"a leak too large", [](DemoDistrictOptions& o) { o.LeakFlow = 20; }},
        {"a leak after today", [](DemoDistrictOptions& o) { o.LeakDaysBeforeToday = -1; }},
    };
    TempTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoDistrictOptions options;
        options.OutputFolder = tree.Path("out");
        options.FirstYear = options.LastYear = 2026;
        options.Today = {2026, 3, 2};
        c.change(options);
        EXPECT_THROW(WriteDemoDistrict(options), std::invalid_argument);
        EXPECT_FALSE(fs::exists(tree.Path("out")));
    }
}

}  // namespace
