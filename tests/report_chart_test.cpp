// The report's chart in both formats: the PNG decodes to the chart's size, the SVG parses.

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>

#include "chart.h"
#include "report.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

TEST(ReportChart, PngAndSvg) {
    FixedSettings settings({2026, 12, 15});
    TempTree tree;
    tree.File("Data2025/RYX2503m.dat",
              FileText({SampleLine("01-03-25 00:00", "1.5"), SampleLine("01-03-25 00:10", "2.5"),
                        SampleLine("01-03-25 02:00", "0.5"), SampleLine("01-03-25 02:10", "0.0"),
                        SampleLine("01-03-25 01:50", "1.0"), SampleLine("01-03-25 02:20", "0.0")}));
    const Series series = LoadSeries(tree.Root(), 2025, 2025, 2026, 12);
    const Report report =
        MakeReport(series, TimeOf(2025, 3, 1), TimeOf(2025, 3, 1, 3), BucketSize::Hour);
    ASSERT_EQ(report.Gaps.size(), 2u);   // between two samples, and after the last: both shaded
    ASSERT_EQ(report.Jumps.size(), 1u);  // drawn as a mark

    DrawChart(series, report, tree.Path("flow.png"));
    const QImage image(QString::fromStdString(tree.Path("flow.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(ChartWidth, ChartHeight));

    DrawChart(series, report, tree.Path("flow.svg"));
    QSvgRenderer svg(QString::fromStdString(tree.Path("flow.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, ChartWidth, ChartHeight));

    EXPECT_THROW(DrawChart(series, report, tree.Path("no/such/folder/flow.png")),
                 std::runtime_error);
}
