#include "chart.h"

#include <time.h>

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "output_file.h"

namespace strivan {

namespace {

// Milliseconds of the date-time scale as Qt's milliseconds since 1970, read as UTC so that no
// time zone shifts the logger's wall clock.
constexpr Milliseconds UnixEpochOnScale = 25'569 * MillisecondsPerDay;
qreal ChartTime(Milliseconds time) { return static_cast<qreal>(time - UnixEpochOnScale); }

// A filled band from 0 to `height` over [start, end] on the given axes.
QAreaSeries* Band(QChart& chart, const std::vector<std::pair<Milliseconds, Milliseconds>>& spans,
                  const std::vector<qreal>& heights, const QColor& colour, const QString& name) {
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
    chart.addSeries(band);
    return band;
}

// The chart as the bytes of a PNG or SVG file, by the extension of `path`; the file itself is
// written whole or not at all.
void Render(QGraphicsScene& scene, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (QString::fromStdString(path).endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(ChartWidth, ChartHeight));
        generator.setViewBox(QRect(0, 0, ChartWidth, ChartHeight));
        generator.setTitle(QStringLiteral("Strivan"));
        QPainter painter;
        if (!painter.begin(&generator)) throw OutputError("Cannot draw the chart " + path);
        scene.render(&painter);
        painter.end();
    } else {
        QImage image(ChartWidth, ChartHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter);
        painter.end();
        if (!image.save(&buffer, "PNG")) throw OutputError("Cannot draw the chart " + path);
    }
    WriteOutputFile(path,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

void DrawChart(const Series& series, const Report& report, const std::string& path) {
    // The time axis shows local time: with UTC as local time it shows the logger's wall clock.
    qputenv("TZ", "UTC");
    tzset();
    // Qt's drawing needs an application object; no display is used.
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "strivan-report";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }

    QGraphicsScene scene;
    auto* owned = new QChart;
    scene.addItem(owned);  // the scene owns the chart
    QChart& chart = *owned;
    chart.setTitle(QStringLiteral("Flow and volume, %1 to %2")
                       .arg(QString::fromStdString(IsoText(report.From)),
                            QString::fromStdString(IsoText(report.To))));
    auto* time = new QDateTimeAxis;
    time->setFormat(report.To - report.From > 3 * MillisecondsPerDay ? "yyyy-MM-dd"
                                                                     : "MM-dd hh:mm");
    time->setRange(
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartTime(report.From)), Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ChartTime(report.To)), Qt::UTC));
    chart.addAxis(time, Qt::AlignBottom);
    auto* flowAxis = new QValueAxis;
    flowAxis->setTitleText(QStringLiteral("flow, L/s"));
    chart.addAxis(flowAxis, Qt::AlignLeft);
    auto* volumeAxis = new QValueAxis;
    volumeAxis->setTitleText(QStringLiteral("volume per bucket, m\u00B3"));
    chart.addAxis(volumeAxis, Qt::AlignRight);

    // The bucket volumes as bars, behind the flow.
    std::vector<std::pair<Milliseconds, Milliseconds>> spans;
    std::vector<qreal> volumes;
    for (const Bucket& bucket : report.Buckets) {
        spans.push_back({bucket.Start, bucket.End});
        volumes.push_back(static_cast<qreal>(bucket.Volume));
    }
    QAreaSeries* bars =
        Band(chart, spans, volumes, QColor(70, 130, 180, 90), QStringLiteral("volume per bucket"));
    bars->attachAxis(time);
    bars->attachAxis(volumeAxis);
    volumeAxis->setRange(0, std::max(1.0, *std::max_element(volumes.begin(), volumes.end()) * 1.1));

    // The flow as a step line: each sample's flow held until the next sample.
    auto* flow = new QLineSeries;
    flow->setName(QStringLiteral("flow"));
    qreal highest = 0;
    const Sample* previous = nullptr;
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        const qreal value = static_cast<qreal>(sample.Flow);
        if (previous) flow->append(ChartTime(sample.Time), static_cast<qreal>(previous->Flow));
        flow->append(ChartTime(sample.Time), value);
        highest = std::max(highest, value);
        previous = &sample;
    }
    chart.addSeries(flow);
    flow->attachAxis(time);
    flow->attachAxis(flowAxis);
    flowAxis->setRange(0, std::max<qreal>(1, highest * 1.1));

    // The gaps shaded over the full height of the flow axis.
    if (!report.Gaps.empty()) {
        spans.clear();
        for (const Gap& gap : report.Gaps) spans.push_back({gap.Start, gap.End});
        QAreaSeries* gaps = Band(chart, spans, std::vector<qreal>(spans.size(), highest * 1.1),
                                 QColor(200, 60, 60, 70), QStringLiteral("gap"));
        gaps->attachAxis(time);
        gaps->attachAxis(flowAxis);
    }

    chart.setGeometry(0, 0, ChartWidth, ChartHeight);
    scene.setSceneRect(0, 0, ChartWidth, ChartHeight);
    QCoreApplication::processEvents();  // the chart lays itself out on posted events
    Render(scene, path);
}

}  // namespace strivan
