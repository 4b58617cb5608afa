#include "chart.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "terms.h"

namespace strivan {

namespace {

// The chart's words in the page's language.
struct ChartWords {
    QString Title;  // of the period's start (%1) and end (%2)
    QString FlowAxis;
    QString VolumeAxis;
    QString Volume;
    QString Flow;
    QString FlowRange;
    QString Gap;
    QString ClockJump;
};

ChartWords WordsOf(PageLanguage language) {
    const Words words(language);
    const auto said = [&words](Term term) { return QString::fromUtf8(words(term)); };
    return {said(term::ChartTitle),   said(term::FlowAxis),   said(term::VolumeAxis),
            said(term::VolumeSeries), said(term::FlowSeries), said(term::FlowRange),
            said(term::Gap),          said(term::ClockJump)};
}

// Numbers as the page writes them: its decimal symbol and no thousands separator. Qt forms a
// value axis's labels in a locale, and knows no locale of a decimal symbol alone: a decimal comma
// takes the Danish locale's numbers, any other symbol the C locale's point.
QLocale NumberLocale(char decimalSeparator) {
    QLocale locale =
        decimalSeparator == ',' ? QLocale(QLocale::Danish, QLocale::Denmark) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// A time on the chart's time axis, whose labels are the report's own.
qreal ChartTime(Milliseconds time) { return static_cast<qreal>(time - UnixEpochOnScale); }

// A filled band from 0 to `height` over [start, end] on the given axes; without a border, many
// narrow bands stay the colour of their fill.
QAreaSeries* Band(QChart& chart, const std::vector<std::pair<Milliseconds, Milliseconds>>& spans,
                  const std::vector<qreal>& heights, const QColor& colour, const QString& name,
                  bool bordered) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const qreal start = ChartTime(spans[i].first), end = ChartTime(spans[i].second);
        upper->append(start, 0);
        upper->append(start, heights[i]);
        upper->append(end, heights[i]);
        upper->append(end, 0);
        for (qreal x : {start, start, end, end}) lower->append(x, 0);
    }
    auto* band = new QAreaSeries(upper, lower);
    upper->setParent(band);  // the chart owns the band, the band its two lines
    lower->setParent(band);
    band->setName(name);
    band->setColor(colour);
    band->setBorderColor(colour.darker(130));
    if (!bordered) band->setPen(Qt::NoPen);
    chart.addSeries(band);
    return band;
}

// The scene as the bytes of a PNG or SVG file.
std::string Render(QGraphicsScene& scene, ChartFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(ChartWidth, ChartHeight));
        generator.setViewBox(QRect(0, 0, ChartWidth, ChartHeight));
        generator.setTitle(QStringLiteral("Strivan"));
        QPainter painter;
        if (!painter.begin(&generator)) throw ChartError("Cannot draw the chart");
        scene.render(&painter);
        painter.end();
    } else {
        QImage image(ChartWidth, ChartHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter);
        painter.end();
        if (!image.save(&buffer, "PNG")) throw ChartError("Cannot draw the chart");
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The time axis in the logger's wall clock, its ticks at month, day or hour starts.
QCategoryAxis* AddTimeAxis(QChart& chart, const Report& report) {
    auto* time = new QCategoryAxis;
    time->setRange(ChartTime(report.From), ChartTime(report.To));
    time->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto& [tick, label] : TimeTicks(report.From, report.To)) {
        // The axis takes each label once: an hour of a later day gets a blank more.
        QString text = QString::fromStdString(label);
        while (time->categoriesLabels().contains(text)) text += QLatin1Char(' ');
        time->append(text, ChartTime(tick));
    }
    time->setGridLineVisible(true);
    chart.addAxis(time, Qt::AlignBottom);
    return time;
}

QValueAxis* AddValueAxis(QChart& chart, const QString& title, Qt::Alignment side) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    chart.addAxis(axis, side);
    return axis;
}

void Attach(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    series->attachAxis(x);
    series->attachAxis(y);
}

// The bucket volumes as bars, light enough that the flow reads over them; a border only where
// the bars are few enough to stay apart, and many bars as the line of their tops.
void AddBars(QChart& chart, const Report& report, const ChartWords& words, QAbstractAxis* time,
             QValueAxis* volumeAxis) {
    std::vector<std::pair<Milliseconds, Milliseconds>> spans;
    std::vector<qreal> volumes;
    for (const Bucket& bucket : report.Buckets) {
        spans.push_back({bucket.Start, bucket.End});
        volumes.push_back(static_cast<qreal>(bucket.Volume));
    }
    const bool few = spans.size() <= MostBorderedBars;
    QAreaSeries* bars = Band(chart, spans, volumes, QColor(0, 150, 130, 45), words.Volume, few);
    Attach(bars, time, volumeAxis);
    if (!few) {
        bars->setName(QString());
        chart.legend()->markers(bars).front()->setVisible(false);
        auto* tops = new QLineSeries;
        tops->setName(words.Volume);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            tops->append(ChartTime(spans[i].first), volumes[i]);
            tops->append(ChartTime(spans[i].second), volumes[i]);
        }
        tops->setPen(QPen(QColor(0, 120, 105), 1.5));
        chart.addSeries(tops);
        Attach(tops, time, volumeAxis);
    }
    const auto [leastVolume, mostVolume] = std::minmax_element(volumes.begin(), volumes.end());
    volumeAxis->setRange(std::min(0.0, *leastVolume * 1.1), std::max(1.0, *mostVolume * 1.1));
    volumeAxis->applyNiceNumbers();
}

// The flow: each sample's flow held until the next sample, as a step line; where the period
// holds more samples than the chart has pixel columns, as the least and the most flow of each
// column, so that no peak is lost and the line does not fill the chart.
void AddFlow(QChart& chart, const Series& series, const Report& report, const ChartWords& words,
             QAbstractAxis* time, QValueAxis* flowAxis) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    qreal lowest = 0, highest = 0;
    const bool envelope = report.Last - report.First + 1 > ChartColumns;
    if (envelope) {
        for (const FlowColumn& column : FlowEnvelope(series, report, ChartColumns)) {
            if (!column.Held) continue;
            const auto least = static_cast<qreal>(column.Least);
            const auto most = static_cast<qreal>(column.Most);
            for (Milliseconds at : {column.Start, column.End}) {
                upper->append(ChartTime(at), most);
                lower->append(ChartTime(at), least);
            }
            lowest = std::min(lowest, least);
            highest = std::max(highest, most);
        }
    } else {
        const Sample* previous = nullptr;
        for (int i = report.First; i <= report.Last; ++i) {
            const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
            const auto value = static_cast<qreal>(sample.Flow);
            if (previous) upper->append(ChartTime(sample.Time), static_cast<qreal>(previous->Flow));
            upper->append(ChartTime(sample.Time), value);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            previous = &sample;
        }
    }
    const QColor flowColour(20, 60, 120);
    if (envelope) {
        auto* band = new QAreaSeries(upper, lower);
        upper->setParent(band);
        lower->setParent(band);
        band->setName(words.FlowRange);
        QColor fill = flowColour;
        fill.setAlpha(90);
        band->setColor(fill);
        band->setPen(Qt::NoPen);
        chart.addSeries(band);
        Attach(band, time, flowAxis);
    } else {
        delete lower;
        upper->setName(words.Flow);
        upper->setColor(flowColour);
        chart.addSeries(upper);
        Attach(upper, time, flowAxis);
    }
    flowAxis->setRange(std::min<qreal>(0, lowest * 1.1), std::max<qreal>(1, highest * 1.1));
    flowAxis->applyNiceNumbers();
}

// The gaps shaded over the full height of the flow axis.
void AddGaps(QChart& chart, const Report& report, const ChartWords& words, QAbstractAxis* time,
             QValueAxis* flowAxis) {
    if (report.Gaps.empty()) return;
    std::vector<std::pair<Milliseconds, Milliseconds>> spans;
    for (const Gap& gap : report.Gaps) spans.push_back({gap.Start, gap.End});
    QAreaSeries* gaps = Band(chart, spans, std::vector<qreal>(spans.size(), flowAxis->max()),
                             QColor(200, 60, 60, 70), words.Gap, spans.size() <= MostBorderedBars);
    Attach(gaps, time, flowAxis);
}

// The clock's jumps as upright lines, one legend entry for all.
void AddJumps(QChart& chart, const Report& report, const ChartWords& words, QAbstractAxis* time,
              QValueAxis* flowAxis) {
    bool first = true;
    for (const ClockJump& jump : report.Jumps) {
        auto* mark = new QLineSeries;
        mark->setName(words.ClockJump);
        mark->append(ChartTime(jump.To), flowAxis->min());
        mark->append(ChartTime(jump.To), flowAxis->max());
        mark->setPen(QPen(QColor(230, 140, 0), 2));
        chart.addSeries(mark);
        Attach(mark, time, flowAxis);
        if (!first) chart.legend()->markers(mark).front()->setVisible(false);
        first = false;
    }
}

// Qt's own handler of its messages, which the chart's filter hands every message it keeps.
QtMessageHandler QtsHandler = nullptr;

// Qt's note that the runtime folder XDG_RUNTIME_DIR is not set, which it is not under cron, says
// nothing about the chart; standard error, which cron mails, is kept for the report's messages.
void WithoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    if (QtsHandler)
        QtsHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void LayOutChart(QGraphicsScene& scene, const Series& series, const Report& report,
                 const PageFormat& format) {
    const ChartWords words = WordsOf(format.Language);
    auto* owned = new QChart;
    scene.addItem(owned);  // the scene owns the chart
    QChart& chart = *owned;
    chart.setLocalizeNumbers(true);
    chart.setLocale(NumberLocale(format.DecimalSeparator));
    chart.setTitle(words.Title.arg(QString::fromStdString(IsoText(report.From)),
                                   QString::fromStdString(IsoText(report.To))));
    QCategoryAxis* time = AddTimeAxis(chart, report);
    QValueAxis* flowAxis = AddValueAxis(chart, words.FlowAxis, Qt::AlignLeft);
    QValueAxis* volumeAxis = AddValueAxis(chart, words.VolumeAxis, Qt::AlignRight);
    AddBars(chart, report, words, time, volumeAxis);
    AddFlow(chart, series, report, words, time, flowAxis);
    AddGaps(chart, report, words, time, flowAxis);
    AddJumps(chart, report, words, time, flowAxis);

    chart.setGeometry(0, 0, ChartWidth, ChartHeight);
    scene.setSceneRect(0, 0, ChartWidth, ChartHeight);
    QCoreApplication::processEvents();  // the chart lays itself out on posted events
}

std::string ChartFile(const Series& series, const Report& report, const PageFormat& format,
                      ChartFormat fileFormat) {
    // Qt's drawing needs an application object; no display is used.
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance()) {
        QtsHandler = qInstallMessageHandler(WithoutRuntimeFolderNote);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "strivan-report";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }

    QGraphicsScene scene;
    LayOutChart(scene, series, report, format);
    return Render(scene, fileFormat);
}

}  // namespace strivan
