// The demo data writer: the line layout that the program reads, the sample grid and the tree.

#include "demo_data.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace
