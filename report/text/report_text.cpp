#include "report_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "figure_text.h"
#include "findings.h"
#include "volume_text.h"

namespace strivan {

namespace {

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// The width of the column "night L/s", which holds "0.412 02:40".
constexpr std::size_t NightWidth = 13;

// A row; `night` is its night flow's cell where the table has that column.
std::string Row(const std::string& start, const std::string& end, const Bucket& bucket,
                const Report& report, const std::optional<std::string>& night) {
    std::string row =
        start + "  " + end + Padded(std::to_string(bucket.Samples), 9) +
        Padded(ReportVolume(bucket.Volume), 14) +
        Padded(report.CorrectionsBeyondRange ? "" : ReportVolume(bucket.HeldVolume), 12);
    const std::string nightCell = night ? Padded(*night, NightWidth) : std::string();
    switch (RowTimeOf(report, bucket)) {
        case RowTime::Measured:
            return row + Padded(ReportPercent(bucket.Covered, bucket.Measured), 10) + nightCell +
                   "  " + DurationText(bucket.LongestGap) + "\n";
        case RowTime::Skipped:
            return row + Padded("-", 10) + nightCell + "  no such hour: the clock skipped it\n";
        case RowTime::NotYet:
            break;
    }
    return row + Padded("-", 10) + nightCell + "  not yet\n";
}

// One row per bucket, then the total; with `nights`, a column of each row's night flow.
std::string BucketTable(const Report& report, const std::vector<NightFlow>* nights) {
    std::string text =
        "start             end                samples     volume m3     held m3  covered";
    if (nights) text += Padded("night L/s", NightWidth);
    text += "  longest gap\n";
    for (std::size_t k = 0; k < report.Buckets.size(); ++k) {
        const Bucket& bucket = report.Buckets[k];
        std::optional<std::string> night;
        if (nights) night = k < nights->size() ? NightCell((*nights)[k]) : "-";
        text += Row(IsoText(bucket.Start), IsoText(bucket.End), bucket, report, night);
    }
    return text + Row("total           ", "                ", report.Total, report,
                      nights ? std::optional<std::string>("") : std::nullopt);
}

// What the data-quality list calls the window's figure: over more than one calendar year, the
// window (which loads one year at a time) shows no such figure; it is its rule over the period.
std::string WindowsFigure(bool acrossYears) {
    return acrossYears ? "the window's rule over the period" : "the window's figure";
}

// The window's figure, and beside it the figures that differ from it.
std::string TotalParagraphs(const TotalFindings& found) {
    std::string text = found.AcrossYears ? "\nThe window's rule over the period: "
                                         : "\nThe window's figure for the period: ";
    text += ReportVolume(found.WindowVolume) + " m3\n";
    if (found.HeldVolume) {
        text += "Of it, flow held across gaps (no sample measured it): " +
                ReportVolume(*found.HeldVolume) + " m3 (column \"held\")\n";
    }
    if (found.RealVolume) {
        text += "Volume over the real elapsed time, gaps held: " + ReportVolume(*found.RealVolume) +
                " m3 (the changes of summer and winter time below make the difference)\n";
        for (const Bucket* bucket : found.RealRows) {
            text += "  " + IsoText(bucket->Start) + " to " + IsoText(bucket->End) + ": " +
                    ReportVolume(bucket->Volume) + " m3 by the wall clock, " +
                    ReportVolume(bucket->RealVolume) + " m3 really\n";
        }
    }
    if (found.CorrectionsBeyondRange) {
        text +=
            "The volume over the real elapsed time and the corrected volume lie beyond the "
            "range of numbers: the causes below are listed without their effects\n";
    }
    if (found.CorrectedVolume) {
        text += "Corrected volume, without every cause listed under data quality: " +
                ReportVolume(*found.CorrectedVolume) + " m3\n";
    }
    return text;
}

// Why the corrected figure does not count a run of samples.
const char* NotCountedText(Implausible::Kind cause) {
    switch (cause) {
        case Implausible::Kind::GoesBack:
            return "their time goes back before the samples around them; left out of the "
                   "corrected figure";
        case Implausible::Kind::Repeats:
            return "their time repeats the one before them; left out of the corrected figure";
        case Implausible::Kind::RunsAhead:
            return "their time runs ahead of the samples after them; left out of the corrected "
                   "figure";
        case Implausible::Kind::ErrorCode:
            return "their flow is the logger's error code; taken as missing data";
        case Implausible::Kind::OutsidePeriod:
            break;
    }
    return "they lie outside the period; the window's selection reaches them by their place in "
           "the files";
}

// Why a file that looks like the logger's is not read.
std::string NotReadText(const UnreadFile& file) {
    switch (file.Reason) {
        case UnreadFile::Why::OtherPrefix:
            return "its prefix is not the logger's " + std::string(LoggerFilePrefix);
        case UnreadFile::Why::OtherYear:
            return "its year is not its folder's";
        case UnreadFile::Why::NoSuchMonth:
            return "no month has its number";
        case UnreadFile::Why::PastRunningFile:
            return "a running-month file of a past year, left unrenamed: the window reads a past "
                   "year's month files only";
        case UnreadFile::Why::MonthNotClosed:
            return "a month file of the current month or a later one: the window reads this "
                   "year's months before the current one and the running-month file";
        case UnreadFile::Why::OtherCase:
            break;
    }
    return "its name is " + file.ReadName +
           " with letters in another case: read on Windows, where names ignore case, not here";
}

// "1 sample", "3 samples".
std::string SamplesText(int samples) {
    return samples == 1 ? std::string("1 sample") : std::to_string(samples) + " samples";
}

// A run of negative or far flows, or the sum of the runs of its kind past those listed.
std::string FlowLine(const Finding& finding, const std::string& figure) {
    const int samples = finding.More + 1;
    const std::string stamped = finding.From == finding.To
                                    ? IsoText(finding.From)
                                    : IsoText(finding.From) + " to " + IsoText(finding.To);
    const bool negative = finding.What == Finding::Kind::NegativeFlow;
    const bool one = finding.Flow == finding.FlowTo;
    std::string text = finding.Runs > 0
                           ? std::to_string(finding.Runs) + " more runs of " +
                                 (negative ? "negative flows" : "far flows") + ", " +
                                 SamplesText(samples) + " stamped " + stamped + ": "
                           : SamplesText(samples) + " at " + std::string(finding.File) + " line " +
                                 std::to_string(finding.Line) + " stamped " + stamped + ": ";
    text += std::string(negative ? "negative " : "") + (one ? "flow " : "flows ") +
            ReportFlow(finding.Flow) + (one ? "" : " to " + ReportFlow(finding.FlowTo)) + " L/s";
    if (!negative)
        text += ", far beyond the period's flows (above " + ReportFlow(finding.FarBeyond) + " L/s)";
    const char* them = samples == 1 ? "it" : "them";
    text += std::string("; both figures count ") + them;
    if (finding.Effect)
        text += ", " + figure + " holds " + ReportVolume(*finding.Effect) + " m3 for " + them;
    if (one && finding.Runs == 0)
        text += " (--error-code " + ReportFlow(finding.Flow) + " takes such a flow as missing)";
    return text;
}

// A file that looks like the logger's and is not read: why, and what it holds.
std::string UnreadLine(const Finding& finding) {
    const UnreadFile& file = *finding.Unread;
    std::string text = "not read: " + file.File + " (" + NotReadText(file) + "): ";
    if (!file.Error.empty()) return text + "it cannot be read either (" + file.Error + ")";
    if (!file.First) return text + "no time stamp in it converts";
    text += SamplesText(file.Samples) + " stamped " + IsoText(finding.From) + " to " +
            IsoText(finding.To);
    if (finding.Effect)
        text += ", " + ReportVolume(*finding.Effect) + " m3 as the window integrates them";
    return text + "; neither figure includes it";
}

// The line of a finding in the data-quality list; `figure` is what it calls the window's figure.
std::string FindingLine(const Finding& finding, const std::string& figure) {
    const std::string at = std::string(finding.File) + " line " + std::to_string(finding.Line);
    const std::string fromTo = IsoText(finding.From) + " to " + IsoText(finding.To);
    const auto holds = [&finding, &figure](const std::string& what) {
        return finding.Effect ? "; " + figure + " holds " + what : std::string();
    };
    switch (finding.What) {
        case Finding::Kind::Gap:
            return "gap " + fromTo + " (" + DurationText(finding.Length) +
                   "): the held flow puts " + ReportVolume(*finding.Effect) + " m3 into it";
        case Finding::Kind::NoSampleBefore:
            return "no sample from " + fromTo + " (" + DurationText(finding.Length) +
                   "): " + figure + " counts nothing for it";
        case Finding::Kind::NoSampleAfter:
            return (finding.UpToNow ? "no sample since " + IsoText(finding.From) + ", up to now ("
                                    : "no sample from " + fromTo + ", the period's end (") +
                   DurationText(finding.Length) + "): " + figure + " counts nothing for it";
        case Finding::Kind::SummerTime:
        case Finding::Kind::WinterTime: {
            const Extended effect = finding.Effect.value_or(0);
            return std::string(finding.What == Finding::Kind::SummerTime ? "summer" : "winter") +
                   " time begins: the clock goes from " + fromTo + " at " + at +
                   holds(effect < 0 ? ReportVolume(-effect) + " m3 less than flowed"
                                    : ReportVolume(effect) + " m3 that did not flow");
        }
        case Finding::Kind::ClockBack:
            return "clock goes back from " + fromTo + " at " + at + ": " +
                   ReportVolume(*finding.Effect) + " m3 in the total";
        case Finding::Kind::ClockKept:
            return "the logger's clock keeps one time (such as standard time or UTC) across the "
                   "period's " +
                   (finding.More == 1 ? std::string("change")
                                      : std::to_string(finding.More) + " changes") +
                   " of summer and winter time: nothing to correct for " +
                   (finding.More == 1 ? "it" : "them");
        case Finding::Kind::ClockNotFollowed:
            return "the logger's clock did not follow the change to " +
                   std::string(finding.Forward ? "summer" : "winter") + " time between " +
                   IsoText(finding.From) + " and " + IsoText(finding.To) +
                   ": nothing corrected for it";
        case Finding::Kind::ClockUnknown:
            return "no sample near the change to " +
                   std::string(finding.Forward ? "summer" : "winter") + " time between " +
                   IsoText(finding.From) + " and " + IsoText(finding.To) +
                   ": the data cannot tell whether the logger's clock changed; nothing corrected "
                   "for it (--logger-clock follows or keeps says which)";
        case Finding::Kind::LooksLikeSummerTime:
            return std::string(finding.Forward ? "the gap" : "the step back") + " from " + fromTo +
                   " looks like the change to " + (finding.Forward ? "summer" : "winter") +
                   " time of European summer time: in the logger's time zone (the system's, or "
                   "--time-zone Europe/Copenhagen) the report counts it in real time";
        case Finding::Kind::Implausible: {
            const int samples = finding.More + 1;
            const std::string stamped = finding.From == finding.To
                                            ? IsoText(finding.From)
                                            : IsoText(finding.From) + " to " + IsoText(finding.To);
            return (samples == 1 ? std::string("1 sample") : std::to_string(samples) + " samples") +
                   " at " + at + " stamped " + stamped + ": " + NotCountedText(finding.Cause) +
                   holds(ReportVolume(finding.Effect.value_or(0)) + " m3 for them");
        }
        case Finding::Kind::HeldAtStart:
        case Finding::Kind::HeldAtEnd:
            return std::string(finding.What == Finding::Kind::HeldAtStart
                                   ? "from the period's start to its first sample, "
                                   : "from the last sample to the period's end, ") +
                   fromTo + " (" + DurationText(finding.Length) + "): " + figure +
                   " counts nothing, the corrected figure holds the flow of " +
                   (finding.What == Finding::Kind::HeldAtStart ? "the sample before it at "
                                                               : "the last sample, up to the "
                                                                 "next at ") +
                   at + (finding.Effect ? ": " + ReportVolume(*finding.Effect) + " m3" : "");
        case Finding::Kind::NegativeFlow:
        case Finding::Kind::FarFlow:
            return FlowLine(finding, figure);
        case Finding::Kind::Skipped:
            return "skipped " + at + ": \"" + ShownText(finding.Text) + "\" (" +
                   ShownText(finding.Reason) + ")";
        case Finding::Kind::Unread:
            return UnreadLine(finding);
        case Finding::Kind::Note:
            break;
    }
    return "note: " + std::string(finding.Text);
}

std::string QualityList(const Report& report, const std::vector<Finding>& findings) {
    // One sample or none has no step between samples.
    std::string text = "\nData quality (";
    if (report.Step > 0) {
        text += "usual step " + DurationText(report.Step) + ", gaps longer than ";
        text += report.GapLimitNamed ? DurationText(report.GapLimit)
                                     : "three steps around them (" + DurationText(report.GapLimit) +
                                           " at the usual step)";
    } else {
        text += "too few samples to tell a usual step";
        if (report.GapLimit > 0) text += ", gaps longer than " + DurationText(report.GapLimit);
    }
    text += "):\n";
    const std::string figure = WindowsFigure(SpansYears(report.From, report.To));
    for (const Finding& finding : findings) text += "  " + FindingLine(finding, figure) + "\n";
    if (findings.empty()) text += "  nothing to report\n";
    return text;
}

}  // namespace

std::string HeadingPeriod(const Report& report, BucketSize by) {
    return IsoText(report.From) + " to " + IsoText(report.To) + ", by " + BucketSizeName(by) +
           (report.Now ? ", measured up to now (" + IsoText(*report.Now) + ")" : "");
}

std::string HeadingZone(const ZoneInUse& zone) {
    return "Time zone " + zone.Name + (zone.Given ? " (--time-zone)" : " (the system's)");
}

std::string ClockAtChangesText(const Report& report) {
    const ClockAtChanges clock = ClockAtChangesOf(report);
    if (clock.Changes == 0) return "no change of summer or winter time in the period";
    if (clock.Followed == clock.Changes)
        return "the logger's clock follows its changes of summer and winter time";
    if (clock.NotFollowed == clock.Changes)
        return "the logger's clock keeps one time across its changes";
    return "the logger's clock follows " + std::to_string(clock.Followed) + " of its " +
           std::to_string(clock.Changes) +
           " changes of summer and winter time in the period (see data quality)";
}

std::string LoggerStampsText(const Report& report) {
    if (!report.LoggerStamps) return "";
    const Stamps stamps = *report.LoggerStamps;
    const Milliseconds ahead =
        stamps.From != report.From ? stamps.From - report.From : stamps.To - report.To;
    return "its clock is " + DurationText(ahead < 0 ? -ahead : ahead) +
           (ahead < 0 ? " behind" : " ahead") + ": the window's figure is for its stamps " +
           LoggerStampText(stamps.From) + " to " + LoggerStampText(stamps.To);
}

std::string ClockUntoldText(const Report& report) {
    if (!report.ClockUntold) return "";
    return "no change of summer or winter time in its data tells the logger's clock: read as "
           "following the zone (--logger-clock POINT=standard or =utc says otherwise)";
}

std::string ReportHeading(const std::string& folder, const Report& report, BucketSize by,
                          const ZoneInUse& zone) {
    std::string heading = "Strivan report of " + folder + ": " + HeadingPeriod(report, by) + "\n";
    if (zone.Name.empty()) return heading;
    heading += HeadingZone(zone) + ": " + ClockAtChangesText(report) + "\n";
    for (const std::string& line : {ClockUntoldText(report), LoggerStampsText(report)}) {
        if (!line.empty()) heading += "  " + line + "\n";
    }
    return heading;
}

std::string ReportText(const Report& report, const Series& series,
                       const std::vector<NightFlow>* nights) {
    return ReportText(report, QualityFindings(report, series), nights);
}

std::string ReportText(const Report& report, const std::vector<Finding>& findings,
                       const std::vector<NightFlow>* nights) {
    return BucketTable(report, nights) + TotalParagraphs(FindTotals(report)) +
           QualityList(report, findings);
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
    for (std::string_view field : {"row", "start", "end", "samples", "volume_m3", "real_volume_m3",
                                   "covered_percent", "longest_gap_minutes", "held_volume_m3",
                                   "corrected_volume_m3", "point", "night_flow_ls", "night_from"})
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
                                       corrected = column(&Bucket::CorrectedVolume);
        const auto row = [&](std::string_view kind, const Bucket& bucket, std::size_t k,
                             const NightFlow* night) {
            const bool measured = RowTimeOf(report, bucket) == RowTime::Measured;
            const bool correctedShown = !report.CorrectionsBeyondRange;
            const bool found = night && night->What == NightFlow::Kind::Found;
            std::string line(kind);
            if (!each.Figures) {
                return line + comma + IsoText(bucket.Start) + comma + IsoText(bucket.End) +
                       std::string(7, comma) + name + comma + comma + "\r\n";
            }
            for (const std::string& field :
                 {IsoText(bucket.Start), IsoText(bucket.End), std::to_string(bucket.Samples),
                  volumes[k], correctedShown ? reals[k] : "",
                  measured ? ReportPercent(bucket.Covered, bucket.Measured, point) : "",
                  measured ? std::to_string(bucket.LongestGap / MillisecondsPerMinute) : "",
                  correctedShown ? held[k] : "", corrected[k], name,
                  found ? NightFlowText(night->Flow, point) : "",
                  found ? IsoText(night->From) : ""})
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
