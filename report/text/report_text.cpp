#include "report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "figure_text.h"
#include "findings.h"
#include "sentences.h"
#include "terms.h"
#include "volume_text.h"

namespace strivan {

namespace {

// The characters of a UTF-8 text, for its width in a table.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(std::string text, std::size_t width) {
    const std::size_t shown = Width(text);
    if (shown < width) text.insert(0, width - shown, ' ');
    return text;
}

// The width of the column "night L/s", which holds "0.412 02:40".
constexpr std::size_t NightWidth = 13;

// A row; `night` is its night flow's cell where the table has that column.
std::string Row(const std::string& start, const std::string& end, const Bucket& bucket,
                const Report& report, const std::optional<std::string>& night, const Words& words) {
    std::string row =
        start + "  " + end + Padded(std::to_string(bucket.Samples), 9) +
        Padded(ReportVolume(bucket.Volume), 14) +
        Padded(report.CorrectionsBeyondRange ? "" : ReportVolume(bucket.HeldVolume), 12) +
        Padded(report.CorrectionsBeyondRange ? "" : ReportVolume(bucket.EstimatedVolume), 14);
    const std::string nightCell = night ? Padded(*night, NightWidth) : std::string();
    // A row whose corrected figure leaves a stretch out says how much.
    const std::string notEstimated =
        bucket.NotEstimated > 0 ? "; " + DurationText(bucket.NotEstimated, "d", words("h", "t")) +
                                      " " + words(term::NotEstimated)
                                : std::string();
    switch (RowTimeOf(report, bucket)) {
        case RowTime::Measured:
            return row + Padded(ReportPercent(bucket.Covered, bucket.Measured), 10) + nightCell +
                   "  " + DurationText(bucket.LongestGap, "d", words("h", "t")) + notEstimated +
                   "\n";
        case RowTime::Skipped:
            return row + Padded("-", 10) + nightCell + "  " + words(term::SkippedHour) + "\n";
        case RowTime::NotYet:
            break;
    }
    return row + Padded("-", 10) + nightCell + "  " + words(term::NotYet) + "\n";
}

// The head of the table: its columns' names, the counts' and figures' right-aligned.
std::string TableHead(bool nights, const Words& words) {
    const auto left = [](std::string text, std::size_t width) {
        return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
    };
    std::string head =
        left(words(term::Start), 18) + left(words(term::End), 17) +
        Padded(words(term::Samples), 9) + Padded(std::string(words(term::Volume)) + " m3", 14) +
        Padded(std::string(words(term::Held)) + " m3", 12) +
        Padded(std::string(words(term::Estimated)) + " m3", 14) + Padded(words(term::Covered), 9);
    if (nights) head += Padded(std::string(words(term::Night)) + " L/s", NightWidth);
    return head + "  " + words(term::LongestGap) + "\n";
}

// One row per bucket, then the total; with `nights`, a column of each row's night flow.
std::string BucketTable(const Report& report, const std::vector<NightFlow>* nights,
                        const Words& words) {
    std::string text = TableHead(nights != nullptr, words);
    for (std::size_t k = 0; k < report.Buckets.size(); ++k) {
        const Bucket& bucket = report.Buckets[k];
        std::optional<std::string> night;
        if (nights) night = k < nights->size() ? NightCell((*nights)[k]) : "-";
        text += Row(IsoText(bucket.Start), IsoText(bucket.End), bucket, report, night, words);
    }
    const std::string total = words(term::Total);
    text += Row(total + std::string(16 - Width(total), ' '), std::string(16, ' '), report.Total,
                report, nights ? std::optional<std::string>("") : std::nullopt, words);
    if (nights && std::any_of(nights->begin(), nights->end(),
                              [](const NightFlow& night) { return night.Estimated; })) {
        text += words(
            "* the night's least hour meets a stretch that is estimated or left out: "
            "no measured night flow, which the leak watch does not use\n",
            "* nattens mindste time møder et stræk, der er anslået eller udeladt: intet "
            "målt natflow, og lækageovervågningen bruger det ikke\n");
    }
    return text;
}

// The operator's figure, and beside it the figures that differ from it.
std::string FigureParagraph(const Report& report, const Phrasing& phrasing) {
    std::string text = "\n";
    for (const FigureLine& line : FigureLines(report, phrasing))
        text += (line.Kind == "real-row" ? "  " : "") + line.Lead + line.Figure + line.Tail + "\n";
    return text;
}

std::string QualityList(const Report& report, const std::vector<Finding>& findings,
                        const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    std::string text =
        "\n" + Capitalised(words(term::DataQuality)) + " (" + StepText(report, phrasing) + "):\n";
    const std::string figure = OperatorsFigure(SpansYears(report.From, report.To), words);
    for (const Finding& finding : findings)
        text += "  " + FindingSentence(finding, phrasing, figure) + "\n";
    if (findings.empty()) text += "  " + std::string(words(term::NothingToReport)) + "\n";
    return text;
}

}  // namespace

std::string ReportHeading(const std::string& folder, const Report& report, BucketSize by,
                          const ZoneInUse& zone, PageLanguage language) {
    const Phrasing phrasing = TextPhrasing(language);
    const Words& words = phrasing.Say;
    std::string heading = std::string(words(term::Report)) + words(" of ", " for ") +
                          Utf8Of(folder) + ": " + PeriodText(report, by, phrasing) + "\n";
    if (zone.Name.empty()) return heading;
    heading += Capitalised(words(term::TimeZone)) + " " + ZoneNameText(zone, words) + ": " +
               ClockAtChangesText(report, words) + "\n";
    for (const std::string& line :
         {ClockUntoldText(report, words), LoggerStampsText(report, words)}) {
        if (!line.empty()) heading += "  " + line + "\n";
    }
    return heading;
}

std::string ReportText(const Report& report, const Series& series,
                       const std::vector<NightFlow>* nights, PageLanguage language) {
    return ReportText(report, QualityFindings(report, series), nights, language);
}

std::string ReportText(const Report& report, const std::vector<Finding>& findings,
                       const std::vector<NightFlow>* nights, PageLanguage language) {
    const Phrasing phrasing = TextPhrasing(language);
    return BucketTable(report, nights, phrasing.Say) + FigureParagraph(report, phrasing) +
           QualityList(report, findings, phrasing);
}

namespace {

// A CSV field: quoted where it holds the separator, a quote or a line break.
std::string CsvField(const std::string& text, char comma) {
    if (text.find_first_of(std::string(1, comma) + "\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::string ReportCsv(const Report& report, char decimalSeparator) {
    return ReportCsv(std::vector<CsvPoint>{{&report, "", nullptr}}, decimalSeparator);
}

namespace {

// Litres as m3 with three decimals.
std::string LitresText(std::int64_t litres, char point) {
    const std::uint64_t size =
        litres < 0 ? 0 - static_cast<std::uint64_t>(litres) : static_cast<std::uint64_t>(litres);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu%c%03llu", litres < 0 ? "-" : "",
                  static_cast<unsigned long long>(size / 1000), point,
                  static_cast<unsigned long long>(size % 1000));
    return text;
}

// The whole litres of a volume in m3, where a whole number holds them.
std::optional<std::int64_t> WholeLitres(Extended cubicMetres) {
    const Extended litres = std::round(cubicMetres * 1000);
    if (!(std::fabs(litres) < 9e18L)) return std::nullopt;
    return static_cast<std::int64_t>(litres);
}

// A volume column of one point's CSV to the litre: the texts of its rows, then the total's. The
// rows are rounded on their running sum, the last ending on the total, so that they add up to the
// total row to the litre; each lies within a litre of its own figure. Where a sum lies beyond
// the litres that a whole number holds, or is no number, each figure is written as the text
// writes it.
std::vector<std::string> LitreColumn(const std::vector<Bucket>& rows, const Bucket& total,
                                     Extended Bucket::*volume, char point) {
    std::vector<std::string> texts;
    Extended sum = 0;
    std::int64_t shown = 0;
    for (std::size_t k = 0; k <= rows.size(); ++k) {
        sum = k + 1 >= rows.size() ? total.*volume : sum + rows[k].*volume;
        const std::optional<std::int64_t> litres = WholeLitres(sum);
        if (!litres) break;
        texts.push_back(LitresText(k < rows.size() ? *litres - shown : *litres, point));
        shown = *litres;
    }
    if (texts.size() == rows.size() + 1) return texts;
    texts.clear();
    for (const Bucket& row : rows) texts.push_back(ReportVolume(row.*volume, point));
    texts.push_back(ReportVolume(total.*volume, point));
    return texts;
}

}  // namespace

std::string ReportCsv(const std::vector<CsvPoint>& points, char decimalSeparator) {
    const char comma = decimalSeparator == ',' ? ';' : ',';
    const char point = decimalSeparator == ',' ? ',' : '.';
    std::string csv;
    for (std::string_view field :
         {"row", "start", "end", "samples", "volume_m3", "real_volume_m3", "covered_percent",
          "longest_gap_minutes", "held_volume_m3", "corrected_volume_m3", "point", "night_flow_ls",
          "night_from", "estimated_volume_m3", "not_estimated_minutes"})
        csv += std::string(csv.empty() ? "" : std::string(1, comma)) + std::string(field);
    csv += "\r\n";
    for (const CsvPoint& each : points) {
        const Report& report = *each.Rows;
        // A name from a folder's path is in the system's code page on Windows: the CSV is UTF-8.
        const std::string name = CsvField(Utf8Of(each.Name), comma);
        // A row of no measured time (an hour the clock skipped, or one still to come) has no
        // coverage and no gap.
        const auto column = [&](Extended Bucket::*volume) {
            return LitreColumn(report.Buckets, report.Total, volume, point);
        };
        const std::vector<std::string> volumes = column(&Bucket::Volume),
                                       reals = column(&Bucket::RealVolume),
                                       held = column(&Bucket::HeldVolume),
                                       corrected = column(&Bucket::CorrectedVolume),
                                       estimated = column(&Bucket::EstimatedVolume);
        const auto row = [&](std::string_view kind, const Bucket& bucket, std::size_t k,
                             const NightFlow* night) {
            const bool measured = RowTimeOf(report, bucket) == RowTime::Measured;
            const bool correctedShown = !report.CorrectionsBeyondRange;
            const bool found = night && night->What == NightFlow::Kind::Found;
            std::string line(kind);
            if (!each.Figures) {
                return line + comma + IsoText(bucket.Start) + comma + IsoText(bucket.End) +
                       std::string(7, comma) + name + comma + comma + comma + comma + "\r\n";
            }
            for (const std::string& field :
                 {IsoText(bucket.Start), IsoText(bucket.End), std::to_string(bucket.Samples),
                  volumes[k], correctedShown ? reals[k] : "",
                  measured ? ReportPercent(bucket.Covered, bucket.Measured, point) : "",
                  measured ? std::to_string(bucket.LongestGap / MillisecondsPerMinute) : "",
                  correctedShown ? held[k] : "", corrected[k], name,
                  found ? NightFlowText(night->Flow, point) : "", found ? IsoText(night->From) : "",
                  correctedShown ? estimated[k] : "",
                  correctedShown ? std::to_string(bucket.NotEstimated / MillisecondsPerMinute)
                                 : ""})
                line += comma + field;
            return line + "\r\n";
        };
        for (std::size_t k = 0; k < report.Buckets.size(); ++k) {
            const bool night = each.Nights && k < each.Nights->size();
            csv += row("bucket", report.Buckets[k], k, night ? &(*each.Nights)[k] : nullptr);
        }
        csv += row("total", report.Total, report.Buckets.size(), nullptr);
    }
    return csv;
}

}  // namespace strivan
