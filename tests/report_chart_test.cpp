// The report's chart in both formats: the PNG decodes to the chart's size, the SVG parses; its
// words and numbers in the page's language and decimal symbol.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdlib>
#include <optional>
#include <string>

#include "chart.h"
#include "draw_chart.h"
#include "program.h"
#include "report.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

namespace {

// Two hours of March 2025 with a gap and a clock jump.
Series MarchSamples(const TempTree& tree) {
    tree.File("Data2025/RYX2503m.dat",
              FileText({SampleLine("01-03-25 00:00", "1.5"), SampleLine("01-03-25 00:10", "2.5"),
                        SampleLine("01-03-25 02:00", "0.5"), SampleLine("01-03-25 02:10", "0.0"),
                        SampleLine("01-03-25 01:50", "1.0"), SampleLine("01-03-25 02:20", "0.0")}));
    return LoadSeries(tree.Root(), 2025, 2025, 2026, 12);
}

}  // namespace

TEST(ReportChart, PngAndSvg) {
    FixedSettings settings({2026, 12, 15});
    TempTree tree;
    const Series series = MarchSamples(tree);
    const Report report =
        MakeReport(series, TimeOf(2025, 3, 1), TimeOf(2025, 3, 1, 3), BucketSize::Hour);
    ASSERT_EQ(report.Gaps.size(), 2u);   // between two samples, and after the last: both shaded
    ASSERT_EQ(report.Jumps.size(), 1u);  // drawn as a mark

    DrawChart(series, report, {}, tree.Path("flow.png"));
    const QImage image(QString::fromStdString(tree.Path("flow.png")));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(ChartWidth, ChartHeight));

    DrawChart(series, report, {}, tree.Path("flow.svg"));
    QSvgRenderer svg(QString::fromStdString(tree.Path("flow.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, ChartWidth, ChartHeight));

    EXPECT_THROW(DrawChart(series, report, {}, tree.Path("no/such/folder/flow.png")),
                 std::runtime_error);
}

#ifndef _WIN32
namespace {

// The page's form under the locale `locale`, read as the program reads the user's settings.
PageFormat FormatUnder(const char* locale) {
    std::optional<std::string> saved;
    if (const char* earlier = std::getenv("LC_ALL")) saved = earlier;
    setenv("LC_ALL", locale, 1);
    const PageFormat format = UserPageFormat();
    if (saved)
        setenv("LC_ALL", saved->c_str(), 1);
    else
        unsetenv("LC_ALL");
    return format;
}

// Every text in the chart as laid out for `format`: the title, the axes' titles and labels, the
// legend.
QStringList TextsOf(const Series& series, const Report& report, const PageFormat& format) {
    QGraphicsScene scene;
    LayOutChart(scene, series, report, format);
    QStringList texts;
    for (const QGraphicsItem* item : scene.items()) {
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            texts.append(text->toPlainText());
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            texts.append(simple->text());
    }
    return texts;
}

}  // namespace

TEST(ReportChart, ThePagesLanguageAndDecimalSymbol) {
    FixedSettings settings({2026, 12, 15});
    TempTree tree;
    const Series series = MarchSamples(tree);
    const Report report =
        MakeReport(series, TimeOf(2025, 3, 1), TimeOf(2025, 3, 1, 3), BucketSize::Hour);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "report_chart_test";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);

    struct Case {
        const char* locale;
        std::vector<const char*> words;
        const char* decimal;  // a value axis's label, such as "0,5"
        const char* otherDecimal;
    };
    const Case cases[] = {
        {"da_DK.UTF-8",
         {"Flow og volumen, 2025-03-01 00:00 til 2025-03-01 03:00", "flow, l/s",
          "volumen pr. interval, m³", "volumen pr. interval", "flow", "hul", "urets spring"},
         "^-?[0-9]+,[0-9]+$",
         "^-?[0-9]+\\.[0-9]+$"},
        {"C.UTF-8",
         {"Flow and volume, 2025-03-01 00:00 to 2025-03-01 03:00", "flow, L/s",
          "volume per bucket, m³", "volume per bucket", "flow", "gap", "clock jump"},
         "^-?[0-9]+\\.[0-9]+$",
         "^-?[0-9]+,[0-9]+$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QStringList texts = TextsOf(series, report, FormatUnder(c.locale));
        for (const char* word : c.words)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(word))) << word;
        EXPECT_FALSE(texts.filter(QRegularExpression(c.decimal)).isEmpty())
            << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.filter(QRegularExpression(c.otherDecimal)).isEmpty())
            << texts.join(" | ").toStdString();
    }
}
#endif
