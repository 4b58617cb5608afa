#include "report_text.h"

#include <cstdio>
#include <string_view>

#include "volume_text.h"

namespace strivan {

namespace {

std::string WithDecimalSeparator(std::string number, char decimalSeparator) {
    for (char& c : number) {
        if (c == '.') c = decimalSeparator;
    }
    return number;
}

// The window's rounding to one decimal, with the chosen decimal separator.
std::string Volume(Extended cubicMetres, char decimalSeparator = '.') {
    return WithDecimalSeparator(FormatVolume(cubicMetres), decimalSeparator);
}

std::string Percent(Milliseconds part, Milliseconds whole, char decimalSeparator = '.') {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f",
                  whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return WithDecimalSeparator(text, decimalSeparator);
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Row(const std::string& start, const std::string& end, const Bucket& bucket) {
    return start + "  " + end + Padded(std::to_string(bucket.Samples), 9) +
           Padded(Volume(bucket.Volume), 14) +
           Padded(Percent(bucket.Covered, bucket.End - bucket.Start), 10) + "  " +
           DurationText(bucket.LongestGap) + "\n";
}

// A text from the data as the report shows it: cut to a readable length.
std::string ShownText(std::string_view text) {
    constexpr std::size_t Most = 120;
    if (text.size() <= Most) return std::string(text);
    return std::string(text.substr(0, Most)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Whether a skipped line lies among the period's samples: after the last sample before them
// and before the first sample after them, in load order.
bool InPeriod(const SkippedLine& line, const Report& report, const Series& series) {
    if (report.First > report.Last) return true;
    const auto position = [](int file, int number) { return std::pair(file, number); };
    const auto at = [&series, &position](int index) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(index)];
        return position(sample.File, sample.Line);
    };
    const auto here = position(line.FileIndex, line.Line);
    const bool afterBefore = report.First == 0 || at(report.First - 1) < here;
    const bool beforeAfter = static_cast<std::size_t>(report.Last) + 1 >= series.Samples.size() ||
                             here < at(report.Last + 1);
    return afterBefore && beforeAfter;
}

}  // namespace

std::string DurationText(Milliseconds length) {
    const Milliseconds minutes = length / MillisecondsPerMinute;
    const Milliseconds days = minutes / 1440, hours = minutes / 60 % 24, rest = minutes % 60;
    std::string text;
    if (days > 0) text += std::to_string(days) + " d ";
    if (hours > 0) text += std::to_string(hours) + " h ";
    if (rest > 0 || text.empty()) text += std::to_string(rest) + " min ";
    text.pop_back();
    return text;
}

std::string ReportText(const Report& report, const Series& series) {
    std::string text =
        "start             end                samples     volume m3  covered  "
        "longest gap\n";
    for (const Bucket& bucket : report.Buckets)
        text += Row(IsoText(bucket.Start), IsoText(bucket.End), bucket);
    text += Row("total           ", "                ", report.Total);
    // The window's figure, and beside it what really flowed where a change of summer or winter
    // time makes the wall clock's time differ from the real one.
    text += "\nThe window's figure for the period: " + Volume(report.Total.Volume) + " m3\n";
    if (Volume(report.Total.RealVolume) != Volume(report.Total.Volume)) {
        text += "Volume over the real elapsed time: " + Volume(report.Total.RealVolume) +
                " m3 (the changes of summer and winter time below make the difference)\n";
        for (const Bucket& bucket : report.Buckets) {
            if (Volume(bucket.RealVolume) == Volume(bucket.Volume)) continue;
            text += "  " + IsoText(bucket.Start) + " to " + IsoText(bucket.End) + ": " +
                    Volume(bucket.Volume) + " m3 by the wall clock, " + Volume(bucket.RealVolume) +
                    " m3 really\n";
        }
    }
    if (report.CorrectionsBeyondRange) {
        text +=
            "The volume over the real elapsed time and the corrected volume lie beyond the "
            "range of numbers: the causes below are listed without their effects\n";
    }
    if (Volume(report.CorrectedVolume) != Volume(report.Total.Volume)) {
        text += "Corrected volume, without every cause listed under data quality: " +
                Volume(report.CorrectedVolume) + " m3\n";
    }

    text += "\nData quality (usual step " + DurationText(report.Step) + ", gaps longer than " +
            DurationText(report.GapLimit) + "):\n";
    std::size_t findings = 0;
    for (const Gap& gap : report.Gaps) {
        text += "  gap " + IsoText(gap.Start) + " to " + IsoText(gap.End) + " (" +
                DurationText(gap.End - gap.Start) + "): the held flow puts " + Volume(gap.Volume) +
                " m3 into it\n";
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
                    effect = "; the window's figure holds " +
                             (jump.Effect < 0 ? Volume(-jump.Effect) + " m3 less than flowed"
                                              : Volume(jump.Effect) + " m3 that did not flow");
                }
                text += std::string(jump.What == ClockJump::Kind::SummerTime ? "  summer"
                                                                             : "  winter") +
                        " time begins: the clock goes" + where + effect + "\n";
                break;
            }
            case ClockJump::Kind::Backwards:
                text +=
                    "  clock goes back" + where + ": " + Volume(jump.Effect) + " m3 in the total\n";
                break;
        }
        ++findings;
    }
    for (const Implausible& run : report.Implausibles) {
        text +=
            "  implausible time stamp " + IsoText(run.Time) + " at " + run.File + " line " +
            std::to_string(run.Line) +
            (run.Samples > 1 ? " and " + std::to_string(run.Samples - 1) + " after it" : "") +
            (run.OutsideMonth ? ": outside its file's month" : ": runs back more than an hour") +
            (report.CorrectionsBeyondRange
                 ? "\n"
                 : "; the window's figure holds " + Volume(run.Effect) + " m3 for it\n");
        ++findings;
    }
    for (const SkippedLine& line : series.Skipped) {
        if (!InPeriod(line, report, series)) continue;
        text += "  skipped " + line.File + " line " + std::to_string(line.Line) + ": \"" +
                ShownText(line.Text) + "\" (" + ShownText(line.Reason) + ")\n";
        ++findings;
    }
    for (const std::string& note : series.Notes) {
        text += "  note: " + note + "\n";
        ++findings;
    }
    if (findings == 0) text += "  nothing to report\n";
    return text;
}

std::string ReportCsv(const Report& report, char decimalSeparator) {
    const char comma = decimalSeparator == ',' ? ';' : ',';
    const char point = decimalSeparator == ',' ? ',' : '.';
    const auto row = [&](std::string_view kind, const Bucket& bucket) {
        std::string line(kind);
        for (const std::string& field :
             {IsoText(bucket.Start), IsoText(bucket.End), std::to_string(bucket.Samples),
              Volume(bucket.Volume, point),
              report.CorrectionsBeyondRange ? "" : Volume(bucket.RealVolume, point),
              Percent(bucket.Covered, bucket.End - bucket.Start, point),
              std::to_string(bucket.LongestGap / MillisecondsPerMinute)})
            line += comma + field;
        return line + "\r\n";
    };
    std::string csv;
    for (std::string_view field : {"row", "start", "end", "samples", "volume_m3", "real_volume_m3",
                                   "covered_percent", "longest_gap_minutes"})
        csv += std::string(csv.empty() ? "" : std::string(1, comma)) + std::string(field);
    csv += "\r\n";
    for (const Bucket& bucket : report.Buckets) csv += row("bucket", bucket);
    csv += row("total", report.Total);
    return csv;
}

}  // namespace strivan
