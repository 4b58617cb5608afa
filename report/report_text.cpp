/*
 * Turns a finished report into text, once as a table followed by a list of findings and once as
 * CSV rows. ReportText and ReportCsv only read the report and the series. Volumes and shares pass
 * through ReportVolume and ReportPercent, which apply the decimal separator. DiffersAsShown
 * decides on the formatted text whether two volumes differ, so the extra volume lines stay away
 * when a reader would see equal numbers. Skipped lines carry no converted time, so InPeriod places
 * them by file and line number among the samples around the period.
 */
#include "report_text.h"

#include <cstdio>
#include <string_view>

#include "volume_text.h"

namespace strivan {

namespace {

// Replaces each '.', so the number must not use '.' to group its digits; with '.' as the separator
// the text comes back unchanged.
std::string WithDecimalSeparator(std::string number, char decimalSeparator) {
    for (char& c : number) {
        if (c == '.') c = decimalSeparator;
    }
    return number;
}

std::string Padded(std::string text, std::size_t width) {
    // Text as wide as the column or wider is not cut: a very long number shifts the rest of its
    // row instead of losing digits.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Start and end arrive as text, not as times, so that the total row can put a label and blanks in
// their place.
std::string Row(const std::string& start, const std::string& end, const Bucket& bucket) {
    return start + "  " + end + Padded(std::to_string(bucket.Samples), 9) +
           Padded(ReportVolume(bucket.Volume), 14) +
           Padded(ReportPercent(bucket.Covered, bucket.End - bucket.Start), 10) + "  " +
           DurationText(bucket.LongestGap) + "\n";
}

}  // namespace

std::string ReportVolume(Extended cubicMetres, char decimalSeparator) {
    return WithDecimalSeparator(FormatVolume(cubicMetres), decimalSeparator);
}

// Two values that round to the same printed digits count as equal here, even if their stored
// values are not.
bool DiffersAsShown(Extended a, Extended b) { return FormatVolume(a) != FormatVolume(b); }

std::string ReportPercent(Milliseconds part, Milliseconds whole, char decimalSeparator) {
    char text[32];
    // 45 minutes of an hour give "75.0"; a length of zero or less gives "0.0" instead of a
    // division by zero.
    std::snprintf(text, sizeof text, "%.1f",
                  whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return WithDecimalSeparator(text, decimalSeparator);
}

std::string ShownText(std::string_view text) {
    constexpr std::size_t Most = 120;
    if (text.size() <= Most) return std::string(text);
    // A text of 500 bytes becomes its first 120 bytes and "... (500 bytes)", so one damaged line
    // cannot flood the list.
    return std::string(text.substr(0, Most)) + "... (" + std::to_string(text.size()) + " bytes)";
}

bool InPeriod(const SkippedLine& line, const Report& report, const Series& series) {
    // First after Last means that no sample was selected: there are no neighbours to compare with,
    // so every skipped line counts.
    if (report.First > report.Last) return true;
    // Pairs compare by file first and by line second, which is the order in which the samples were
    // loaded.
    const auto position = [](int file, int number) { return std::pair(file, number); };
    const auto at = [&series, &position](int index) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(index)];
        return position(sample.File, sample.Line);
    };
    const auto here = position(line.FileIndex, line.Line);
    const bool afterBefore = report.First == 0 || at(report.First - 1) < here;
    // The same at the other end: a skipped line counts up to the first sample after the period, or
    // without limit when the period reaches the last sample. This test must come first, since it
    // keeps the index Last + 1 within the samples.
    const bool beforeAfter = static_cast<std::size_t>(report.Last) + 1 >= series.Samples.size() ||
                             here < at(report.Last + 1);
    return afterBefore && beforeAfter;
}

std::string DurationText(Milliseconds length, std::string_view day, std::string_view hour) {
    const Milliseconds minutes = length / MillisecondsPerMinute;
    // Whole minutes only; seconds are dropped. 93,600,000 ms are 1560 minutes, so 1 day, 2 hours
    // and no rest: with "d" and "h" as the words, "1 d 2 h".
    const Milliseconds days = minutes / 1440, hours = minutes / 60 % 24, rest = minutes % 60;
    std::string text;
    if (days > 0) text += std::to_string(days) + " " + std::string(day) + " ";
    if (hours > 0) text += std::to_string(hours) + " " + std::string(hour) + " ";
    // A length under one minute still gives "0 min", so the text is never empty when its last
    // character is removed below.
    if (rest > 0 || text.empty()) text += std::to_string(rest) + " min ";
    // Each part ends with a space; this takes off the last one.
    text.pop_back();
    return text;
}

std::string ReportText(const Report& report, const Series& series) {
    std::string text =
        "start             end                samples     volume m3  covered  "
        "longest gap\n";
    for (const Bucket& bucket : report.Buckets)
        text += Row(IsoText(bucket.Start), IsoText(bucket.End), bucket);
    // Label and blanks are as wide as a "yyyy-mm-dd hh:mm" time, which keeps the total's figures
    // under those of the buckets.
    text += Row("total           ", "                ", report.Total);
    // The window's figure, and beside it what really flowed where a change of summer or winter
    // time makes the wall clock's time differ from the real one.
    text += "\nThe window's figure for the period: " + ReportVolume(report.Total.Volume) + " m3\n";
    if (DiffersAsShown(report.Total.RealVolume, report.Total.Volume)) {
        text += "Volume over the real elapsed time: " + ReportVolume(report.Total.RealVolume) +
                " m3 (the changes of summer and winter time below make the difference)\n";
        // Names the buckets that cause the difference; the others would show the same number
        // twice.
        for (const Bucket& bucket : report.Buckets) {
            if (!DiffersAsShown(bucket.RealVolume, bucket.Volume)) continue;
            text += "  " + IsoText(bucket.Start) + " to " + IsoText(bucket.End) + ": " +
                    ReportVolume(bucket.Volume) + " m3 by the wall clock, " +
                    ReportVolume(bucket.RealVolume) + " m3 really\n";
        }
    }
    if (report.CorrectionsBeyondRange) {
        text +=
            "The volume over the real elapsed time and the corrected volume lie beyond the "
            "range of numbers: the causes below are listed without their effects\n";
    }
    if (DiffersAsShown(report.CorrectedVolume, report.Total.Volume)) {
        text += "Corrected volume, without every cause listed under data quality: " +
                ReportVolume(report.CorrectedVolume) + " m3\n";
    }

    text += "\nData quality (usual step " + DurationText(report.Step) + ", gaps longer than " +
            DurationText(report.GapLimit) + "):\n";
    // Counts the entries of every kind below, so a new kind of finding must raise it too, or the
    // list could end with "nothing to report" beneath an entry.
    std::size_t findings = 0;
    for (const Gap& gap : report.Gaps) {
        text += "  gap " + IsoText(gap.Start) + " to " + IsoText(gap.End) + " (" +
                DurationText(gap.End - gap.Start) + "): the held flow puts " +
                ReportVolume(gap.Volume) + " m3 into it\n";
        ++findings;
    }
    for (const ClockJump& jump : report.Jumps) {
        const std::string where = " from " + IsoText(jump.From) + " to " + IsoText(jump.To) +
                                  " at " + jump.File + " line " + std::to_string(jump.Line);
        switch (jump.What) {
            case ClockJump::Kind::SummerTime:
            case ClockJump::Kind::WinterTime: {
                std::string effect;
                if (!report.CorrectionsBeyondRange) {
                    effect =
                        "; the window's figure holds " +
                        (jump.Effect < 0 ? ReportVolume(-jump.Effect) + " m3 less than flowed"
                                         : ReportVolume(jump.Effect) + " m3 that did not flow");
                }
                text += std::string(jump.What == ClockJump::Kind::SummerTime ? "  summer"
                                                                             : "  winter") +
                        " time begins: the clock goes" + where + effect + "\n";
                break;
            }
            case ClockJump::Kind::Backwards:
                text += "  clock goes back" + where + ": " + ReportVolume(jump.Effect) +
                        " m3 in the total\n";
                break;
        }
        ++findings;
    }
    // A run of implausible stamps is one finding. Its count includes the sample named here, so a
    // run of 3 reads "and 2 after it".
    for (const Implausible& run : report.Implausibles) {
        text +=
            "  implausible time stamp " + IsoText(run.Time) + " at " + run.File + " line " +
            std::to_string(run.Line) +
            (run.Samples > 1 ? " and " + std::to_string(run.Samples - 1) + " after it" : "") +
            (run.OutsideMonth ? ": outside its file's month" : ": runs back more than an hour") +
            (report.CorrectionsBeyondRange
                 ? "\n"
                 : "; the window's figure holds " + ReportVolume(run.Effect) + " m3 for it\n");
        ++findings;
    }
    for (const SkippedLine& line : series.Skipped) {
        if (!InPeriod(line, report, series)) continue;
        // Text and reason are both shortened, since neither has a length limit of its own here.
        text += "  skipped " + line.File + " line " + std::to_string(line.Line) + ": \"" +
                ShownText(line.Text) + "\" (" + ShownText(line.Reason) + ")\n";
        ++findings;
    }
    // Notes concern whole files and are listed whatever the period is.
    for (const std::string& note : series.Notes) {
        text += "  note: " + note + "\n";
        ++findings;
    }
    if (findings == 0) text += "  nothing to report\n";
    return text;
}

std::string ReportCsv(const Report& report, char decimalSeparator) {
    // The field separator gives way to a decimal comma. That way no number contains the separator,
    // and the fields need no quotes.
    const char comma = decimalSeparator == ',' ? ';' : ',';
    // Anything other than ',' falls back to '.', so an unexpected separator cannot reach the
    // numbers.
    const char point = decimalSeparator == ',' ? ',' : '.';
    const auto row = [&](std::string_view kind, const Bucket& bucket) {
        std::string line(kind);
        // The order must match the header row below. A real volume beyond the range leaves its
        // field empty but keeps its place, so later columns do not move. The gap is cut to whole
        // minutes: 90,500 ms give 1.
        for (const std::string& field :
             {IsoText(bucket.Start), IsoText(bucket.End), std::to_string(bucket.Samples),
              ReportVolume(bucket.Volume, point),
              report.CorrectionsBeyondRange ? "" : ReportVolume(bucket.RealVolume, point),
              ReportPercent(bucket.Covered, bucket.End - bucket.Start, point),
              std::to_string(bucket.LongestGap / MillisecondsPerMinute)})
            line += comma + field;
        return line + "\r\n";
    };
    std::string csv;
    // The text is empty only before the first name, so every later name gets a separator in front.
    for (std::string_view field : {"row", "start", "end", "samples", "volume_m3", "real_volume_m3",
                                   "covered_percent", "longest_gap_minutes"})
        csv += std::string(csv.empty() ? "" : std::string(1, comma)) + std::string(field);
    csv += "\r\n";
    for (const Bucket& bucket : report.Buckets) csv += row("bucket", bucket);
    csv += row("total", report.Total);
    return csv;
}

}  // namespace strivan
