#include "findings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "validation.h"
#include "volume.h"
#include "volume_text.h"

namespace strivan {

namespace {

// Whether a skipped line lies among the period's samples: after the last sample before them and
// before the first sample after them, in load order.
bool InPeriod(const SkippedLine& line, const Report& report, const Series& series) {
    if (report.First > report.Last) return true;
    const auto at = [&series](int index) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(index)];
        return std::pair<int, int>(sample.File, sample.Line);
    };
    const std::pair<int, int> here(line.FileIndex, line.Line);
    const bool afterBefore = report.First == 0 || at(report.First - 1) < here;
    const bool beforeAfter = static_cast<std::size_t>(report.Last) + 1 >= series.Samples.size() ||
                             here < at(report.Last + 1);
    return afterBefore && beforeAfter;
}

Finding::Kind KindOf(ClockJump::Kind kind) {
    switch (kind) {
        case ClockJump::Kind::SummerTime:
            return Finding::Kind::SummerTime;
        case ClockJump::Kind::WinterTime:
            return Finding::Kind::WinterTime;
        case ClockJump::Kind::Backwards:
            break;
    }
    return Finding::Kind::ClockBack;
}

// The changes of the zone's offset that the logger's clock did not make, or that the data cannot
// tell: one finding where it made none of them, else one for each.
void AddClockChanges(std::vector<Finding>& findings, const std::vector<ClockChange>& changes) {
    const bool keptAll = !changes.empty() &&
                         std::all_of(changes.begin(), changes.end(), [](const ClockChange& change) {
                             return change.What == ClockChange::Kind::NotFollowed;
                         });
    if (keptAll) {
        findings.push_back({.What = Finding::Kind::ClockKept,
                            .From = changes.front().From,
                            .To = changes.back().To,
                            .More = static_cast<int>(changes.size())});
        return;
    }
    for (const ClockChange& change : changes) {
        if (change.What == ClockChange::Kind::Followed) continue;
        findings.push_back({.What = change.What == ClockChange::Kind::CannotTell
                                        ? Finding::Kind::ClockUnknown
                                        : Finding::Kind::ClockNotFollowed,
                            .From = change.From,
                            .To = change.To,
                            .Forward = change.OffsetAfter > change.OffsetBefore});
    }
}

// Whether `time` lies between 01:00 and 04:00 on the last Sunday of `month`, where European summer
// time begins (March) or ends (October).
bool InAChangeOfEuropeanSummerTime(Milliseconds time, int month) {
    const CalendarTime at = CalendarTimeOf(time);
    const bool sunday = (DayNumberOf(time) + 6) % 7 == 0;  // day 0, 1899-12-30, was a Saturday
    const bool lastWeek = at.Date.Day + 7 > DaysInMonth(at.Date.Year, at.Date.Month);
    return at.Date.Month == month && sunday && lastWeek && at.Hour >= 1 && at.Hour < 4;
}

// Where the time zone made no change (as the UTC of a server): a gap of one hour beyond the usual
// step in the night that European summer time begins, and a step back to an hour earlier in the
// night it ends, are named as what they look like.
void AddLookalikesOfSummerTime(std::vector<Finding>& findings, const Report& report) {
    if (!report.ClockChanges.empty()) return;
    for (const Gap& gap : report.Gaps) {
        if (gap.Where == Gap::Kind::Between &&
            gap.End - gap.Start - report.Step == MillisecondsPerHour &&
            InAChangeOfEuropeanSummerTime(gap.Start, 3)) {
            findings.push_back({.What = Finding::Kind::LooksLikeSummerTime,
                                .From = gap.Start,
                                .To = gap.End,
                                .Forward = true});
        }
    }
    for (const ClockJump& jump : report.Jumps) {
        if (jump.What == ClockJump::Kind::Backwards &&
            jump.From - jump.To + report.Step == MillisecondsPerHour &&
            InAChangeOfEuropeanSummerTime(jump.From, 10)) {
            findings.push_back(
                {.What = Finding::Kind::LooksLikeSummerTime, .From = jump.From, .To = jump.To});
        }
    }
}

// The samples of the period, counted from its first, that the corrected figure leaves out: they
// are listed as implausible already. A run of them is consecutive samples from its first.
std::vector<bool> LeftOut(const Report& report, const Series& series) {
    std::vector<bool> leftOut(static_cast<std::size_t>(report.Last - report.First + 1), false);
    std::map<std::pair<int, int>, int> runs;  // (file, line) of a run's first sample: its samples
    for (const Implausible& run : report.Implausibles) {
        const auto file = std::find(series.Files.begin(), series.Files.end(), run.File);
        runs[{static_cast<int>(file - series.Files.begin()), run.Line}] = run.Samples;
    }
    if (runs.empty()) return leftOut;
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        const auto run = runs.find({sample.File, sample.Line});
        if (run == runs.end()) continue;
        for (int k = i; k < i + run->second && k <= report.Last; ++k)
            leftOut[static_cast<std::size_t>(k - report.First)] = true;
    }
    return leftOut;
}

// The flow above which a flow is far beyond the rest: FarFlowFactor times the median of the sizes
// of the flows counted, and FarFlowFloor at least.
Extended FarFlowLimit(const Report& report, const Series& series,
                      const std::vector<bool>& leftOut) {
    std::vector<Extended> sizes;
    sizes.reserve(leftOut.size());
    for (int i = report.First; i <= report.Last; ++i) {
        if (!leftOut[static_cast<std::size_t>(i - report.First)])
            sizes.push_back(std::fabs(series.Samples[static_cast<std::size_t>(i)].Flow));
    }
    if (sizes.empty()) return FarFlowFloor;
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    return std::max(FarFlowFactor * *middle, FarFlowFloor);
}

// Runs of negative flows and of flows far beyond the rest among the samples of the period that
// the corrected figure counts, with what their held flow puts into the window's figure: the
// intervals that start at them, as the window's walk counts them. Past MostFlowRunsListed runs of
// a kind, the rest of that kind are summed in one entry.
// A sample named as a spike is not named again in a run of far flows.
void AddFlows(std::vector<Finding>& findings, const Report& report, const Series& series,
              const std::vector<int>& spikes) {
    if (report.First > report.Last) return;
    // The usual case, told at once: no flow is negative, and none is above the floor that a far
    // flow is above.
    if (!(report.LeastFlow < 0 || report.GreatestFlow > FarFlowFloor)) return;
    const std::vector<bool> leftOut = LeftOut(report, series);
    const Extended farBeyond = FarFlowLimit(report, series, leftOut);
    // A flow counted by the corrected figure that is negative or far beyond the rest.
    const auto kindOf = [&](int i) -> std::optional<Finding::Kind> {
        const Extended flow = series.Samples[static_cast<std::size_t>(i)].Flow;
        if (leftOut[static_cast<std::size_t>(i - report.First)]) return std::nullopt;
        if (flow < 0) return Finding::Kind::NegativeFlow;
        if (std::binary_search(spikes.begin(), spikes.end(), i)) return std::nullopt;
        if (flow > farBeyond) return Finding::Kind::FarFlow;
        return std::nullopt;
    };
    std::vector<Finding> runs;
    const StoredSamples stored(series.Samples);
    IntervalWalk walk(stored, report.First);
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        const Extended litres = i < report.Last ? walk.Step().Litres : 0;
        const std::optional<Finding::Kind> kind = kindOf(i);
        if (!kind) continue;
        const std::string_view file = series.Files[sample.File];
        const bool goesOn = i > report.First && kindOf(i - 1) == kind && runs.back().File == file;
        if (!goesOn) {
            runs.push_back({.What = *kind,
                            .From = sample.Time,
                            .To = sample.Time,
                            .File = file,
                            .Line = sample.Line,
                            .More = -1,
                            .Effect = 0,
                            .Flow = sample.Flow,
                            .FlowTo = sample.Flow,
                            .FarBeyond = farBeyond});
        }
        Finding& run = runs.back();
        ++run.More;
        run.From = std::min(run.From, sample.Time);
        run.To = std::max(run.To, sample.Time);
        run.Flow = std::min<Extended>(run.Flow, sample.Flow);
        run.FlowTo = std::max<Extended>(run.FlowTo, sample.Flow);
        *run.Effect += litres / 1000;
    }
    // Where the corrections lie beyond the range of numbers, the list gives no effects but the
    // gaps' and the steps back's.
    const auto add = [&findings, &report](Finding finding) {
        if (report.CorrectionsBeyondRange || !std::isfinite(*finding.Effect))
            finding.Effect.reset();
        findings.push_back(finding);
    };
    for (const Finding::Kind kind : {Finding::Kind::NegativeFlow, Finding::Kind::FarFlow}) {
        int listed = 0;
        std::optional<Finding> rest;
        for (const Finding& run : runs) {
            if (run.What != kind) continue;
            if (listed++ < MostFlowRunsListed) {
                add(run);
            } else if (!rest) {
                rest = run;
                rest->File = {};
                rest->Line = 0;
                rest->Runs = 1;
            } else {
                ++rest->Runs;
                rest->More += run.More + 1;
                rest->From = std::min(rest->From, run.From);
                rest->To = std::max(rest->To, run.To);
                rest->Flow = std::min(rest->Flow, run.Flow);
                rest->FlowTo = std::max(rest->FlowTo, run.FlowTo);
                *rest->Effect += *run.Effect;
            }
        }
        if (rest) add(*rest);
    }
}

// The lines of the period that do not convert, each listed; but a file of which no line reads
// as a sample is named once as such, with none of its lines.
void AddSkippedLines(std::vector<Finding>& findings, const Report& report, const Series& series) {
    std::vector<int> samplesOfFile(series.Files.size(), 0);
    for (const Sample& sample : series.Samples) ++samplesOfFile[sample.File];
    std::vector<int> linesOfFile(series.Files.size(), 0);
    for (const SkippedLine& line : series.Skipped)
        ++linesOfFile[static_cast<std::size_t>(line.FileIndex)];
    std::vector<bool> named(series.Files.size(), false);
    for (const SkippedLine& line : series.Skipped) {
        if (!InPeriod(line, report, series)) continue;
        const auto file = static_cast<std::size_t>(line.FileIndex);
        if (samplesOfFile[file] == 0) {
            if (!named[file]) {
                findings.push_back({.What = Finding::Kind::NotLoggerFile,
                                    .File = line.File,
                                    .More = linesOfFile[file]});
            }
            named[file] = true;
            continue;
        }
        findings.push_back({.What = Finding::Kind::Skipped,
                            .File = line.File,
                            .Line = line.Line,
                            .Text = line.Text,
                            .Reason = line.Reason});
    }
}

// The stretches that the corrected figure estimates or leaves out, each with its method. Those
// interpolated linearly (short, and as many as there are spikes) are listed one by one up to
// MostFlowRunsListed; one entry sums the rest.
void AddEstimates(std::vector<Finding>& findings, const Report& report) {
    const bool effects = !report.CorrectionsBeyondRange;
    int linear = 0;
    std::optional<Finding> rest;
    for (const Estimate& estimate : report.Estimates) {
        Finding finding{.What = estimate.How == Estimate::Method::None ? Finding::Kind::NotEstimated
                                                                       : Finding::Kind::Estimated,
                        .From = estimate.From,
                        .To = estimate.To,
                        .Length = estimate.Length,
                        .Effect = effects ? std::optional(estimate.Volume) : std::nullopt,
                        .How = estimate.How,
                        .NoProfile = estimate.NoProfile};
        if (estimate.How != Estimate::Method::Linear || ++linear <= MostFlowRunsListed) {
            findings.push_back(finding);
            continue;
        }
        if (!rest) {
            rest = finding;
            rest->Runs = 0;
            rest->Length = 0;
            if (rest->Effect) rest->Effect = 0;
        }
        ++rest->Runs;
        rest->To = estimate.To;
        rest->Length += estimate.Length;
        if (rest->Effect) *rest->Effect += estimate.Volume;
    }
    if (rest) findings.push_back(*rest);
}

// The files not read whose time stamps reach into the period, or none of whose lines converts.
void AddUnreadFiles(std::vector<Finding>& findings, const Report& report, const Series& series) {
    for (const UnreadFile& file : series.Unread) {
        if (file.First && (std::max(*file.First, *file.Last) < report.From ||
                           std::min(*file.First, *file.Last) > report.To))
            continue;
        const bool volume = file.Samples > 0 && std::isfinite(file.Volume);
        findings.push_back({.What = Finding::Kind::Unread,
                            .From = file.First.value_or(0),
                            .To = file.Last.value_or(0),
                            .File = file.File,
                            .Effect = volume ? std::optional(file.Volume) : std::nullopt,
                            .Unread = &file});
    }
}

}  // namespace

bool SpansYears(Milliseconds from, Milliseconds to) {
    const int lastYear = to == TimeOf(YearOf(to), 1, 1) ? YearOf(to) - 1 : YearOf(to);
    return lastYear > YearOf(from);
}

ClockAtChanges ClockAtChangesOf(const Report& report) {
    ClockAtChanges clock;
    for (const ClockChange& change : report.ClockChanges) {
        ++clock.Changes;
        if (change.What == ClockChange::Kind::Followed) ++clock.Followed;
        if (change.What == ClockChange::Kind::NotFollowed) ++clock.NotFollowed;
    }
    return clock;
}

bool DiffersAsShown(Extended a, Extended b) { return FormatVolume(a) != FormatVolume(b); }

RowTime RowTimeOf(const Report& report, const Bucket& bucket) {
    if (bucket.Measured > 0 || bucket.End <= bucket.Start) return RowTime::Measured;
    return report.Now && bucket.Start >= *report.Now ? RowTime::NotYet : RowTime::Skipped;
}

TotalFindings FindTotals(const Report& report) {
    const Bucket& total = report.Total;
    TotalFindings found;
    found.WindowVolume = total.Volume;
    if (DiffersAsShown(total.HeldVolume, 0)) found.HeldVolume = total.HeldVolume;
    if (DiffersAsShown(total.RealVolume, total.Volume)) {
        found.RealVolume = total.RealVolume;
        for (const Bucket& bucket : report.Buckets) {
            if (DiffersAsShown(bucket.RealVolume, bucket.Volume)) found.RealRows.push_back(&bucket);
        }
    }
    found.CorrectionsBeyondRange = report.CorrectionsBeyondRange;
    if (DiffersAsShown(total.CorrectedVolume, total.Volume))
        found.CorrectedVolume = total.CorrectedVolume;
    for (const ClockJump& jump : report.Jumps)
        ++(jump.What == ClockJump::Kind::Backwards ? found.StepsBack : found.ZoneChanges);
    found.ImplausibleRuns = static_cast<int>(report.Implausibles.size());
    found.HeldEdges = static_cast<int>(report.Edges.size());
    for (const Estimate& estimate : report.Estimates)
        ++(estimate.How == Estimate::Method::None ? found.NotEstimated : found.Estimated);
    found.ValidationLeftOut = report.Validated && !report.Validated->LeftOut.empty();
    found.AcrossYears = SpansYears(report.From, report.To);
    return found;
}

std::vector<Finding> QualityFindings(const Report& report, const Series& series) {
    std::vector<Finding> findings;
    const bool effects = !report.CorrectionsBeyondRange;
    for (const Gap& gap : report.Gaps) {
        const bool between = gap.Where == Gap::Kind::Between;
        findings.push_back({.What = between ? Finding::Kind::Gap
                                    : gap.Where == Gap::Kind::BeforeFirst
                                        ? Finding::Kind::NoSampleBefore
                                        : Finding::Kind::NoSampleAfter,
                            .From = gap.Start,
                            .To = gap.End,
                            .Length = gap.Length,
                            .UpToNow = report.Now && gap.End == *report.Now,
                            .Effect = between ? std::optional(gap.Volume) : std::nullopt});
    }
    for (const ClockJump& jump : report.Jumps) {
        const bool back = jump.What == ClockJump::Kind::Backwards;
        findings.push_back({.What = KindOf(jump.What),
                            .From = jump.From,
                            .To = jump.To,
                            .File = jump.File,
                            .Line = jump.Line,
                            .Effect = back || effects ? std::optional(jump.Effect) : std::nullopt});
    }
    AddClockChanges(findings, report.ClockChanges);
    AddLookalikesOfSummerTime(findings, report);
    for (const Implausible& run : report.Implausibles) {
        findings.push_back({.What = Finding::Kind::Implausible,
                            .From = run.Time,
                            .To = run.Until,
                            .File = run.File,
                            .Line = run.Line,
                            .More = run.Samples - 1,
                            .Cause = run.What,
                            .Effect = effects ? std::optional(run.Effect) : std::nullopt});
    }
    for (const HeldEdge& edge : report.Edges) {
        findings.push_back(
            {.What = edge.AtStart ? Finding::Kind::HeldAtStart : Finding::Kind::HeldAtEnd,
             .From = edge.From,
             .To = edge.To,
             .Length = edge.RealTo - edge.RealFrom,
             .File = edge.File,
             .Line = edge.Line,
             .Effect = effects ? std::optional(edge.Effect) : std::nullopt});
    }
    const Validation validation = report.Validated ? *report.Validated : Validate(report, series);
    for (Finding finding : validation.Findings) {
        if (!effects) finding.Effect.reset();
        findings.push_back(finding);
    }
    AddEstimates(findings, report);
    AddFlows(findings, report, series, validation.Spikes);
    AddSkippedLines(findings, report, series);
    AddUnreadFiles(findings, report, series);
    for (const std::string& note : series.Notes)
        findings.push_back({.What = Finding::Kind::Note, .Text = note});
    return findings;
}

}  // namespace strivan
