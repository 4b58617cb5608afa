// The chart's maths: the flow's envelope keeps every peak, and time ticks fall on month, day and
// hour starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_layout.h"
#include "report.h"
#include "report_fixtures.h"
#include "temp_tree.h"
#include "test_support.h"
#include "volume_text.h"

using namespace strivan;

// Checks the two calculations behind the chart without drawing anything. The first test loads a
// short series, makes a report over a two-hour window and reduces the flow to columns, each with
// its least and most value. The second needs no series: it passes pairs of times straight to the
// tick function and compares the labels.
TEST(Report, TheFlowsEnvelopeKeepsEveryPeak) {
    FixedSettings settings(Today);
    TempTree tree;
    // Ten-minute steps over two hours with one short peak, drawn in two columns of an hour.
    const Series series = Load(tree, {{"2020-05-01 10:00", "1.0"},
                                      {"2020-05-01 10:10", "9.5"},
                                      {"2020-05-01 10:20", "1.0"},
                                      {"2020-05-01 11:10", "0.5"},
                                      {"2020-05-01 11:20", "2.0"}});
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 12:00"), BucketSize::Hour);
    const std::vector<FlowColumn> columns = FlowEnvelope(series, report, 2);
    // Stops the test here on a wrong count, since the lines below index both columns.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].Start, At("2020-05-01 10:00"));
    EXPECT_EQ(columns[1].End, At("2020-05-01 12:00"));
    // The 9.5 lasts only from 10:10 to 10:20, yet must survive as the column's most beside a least
    // of 1.0.
    EXPECT_EQ(FormatVolume(columns[0].Least), "1.0");
    EXPECT_EQ(FormatVolume(columns[0].Most), "9.5");
    // 1.0 is held from 10:20 into the second hour, until 11:10.
    EXPECT_EQ(FormatVolume(columns[1].Least), "0.5");
    EXPECT_EQ(FormatVolume(columns[1].Most), "2.0");
}

TEST(Report, TimeTicksFallOnMonthDayAndHourStarts) {
    struct Case {
        const char* from;
        const char* to;
        // The expected labels in order, with a tick on the end itself included, such as 2026-01.
        // Among two-hour ticks, midnight shows its date, 03-30, instead of 00:00.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"2025-01-01 00:00",
         "2026-01-01 00:00",
         {"2025-01", "2025-02", "2025-03", "2025-04", "2025-05", "2025-06", "2025-07", "2025-08",
          "2025-09", "2025-10", "2025-11", "2025-12", "2026-01"}},
        {"2025-03-01 00:00",
         "2025-03-31 23:59",
         {"03-01", "03-03", "03-05", "03-07", "03-09", "03-11", "03-13", "03-15", "03-17", "03-19",
          "03-21", "03-23", "03-25", "03-27", "03-29", "03-31"}},
        {"2025-03-29 10:30",
         "2025-03-30 12:00",
         {"12:00", "14:00", "16:00", "18:00", "20:00", "22:00", "03-30", "02:00", "04:00", "06:00",
          "08:00", "10:00", "12:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::vector<std::string> labels;
        for (const auto& [tick, label] : TimeTicks(At(c.from), At(c.to))) {
            // A start between ticks is rounded up: from 10:30 the first tick is 12:00, not 10:00.
            EXPECT_GE(tick, At(c.from));
            labels.push_back(label);
        }
        // Comparing whole lists also catches a missing, extra or misplaced tick.
        EXPECT_EQ(labels, c.labels);
    }
}
