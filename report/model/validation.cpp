#include "validation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace strivan {

namespace {

Extended FlowOf(const Series& series, int i) {
    return series.Samples[static_cast<std::size_t>(i)].Flow;
}
Milliseconds TimeOf(const Series& series, int i) {
    return series.Samples[static_cast<std::size_t>(i)].Time;
}

// The m3 that the operator's figure counts for samples first to last: the intervals that start
// at them, each holding its flow up to the next sample, up to the period's last sample.
Extended HeldVolume(const Series& series, int first, int last, int periodLast) {
    Extended litres = 0;
    for (int i = first; i <= last && i < periodLast; ++i) {
        const Milliseconds length = TimeOf(series, i + 1) - TimeOf(series, i);
        litres += FlowOf(series, i) * static_cast<Extended>(length / MillisecondsPerSecond);
    }
    return litres / 1000;
}

template <typename T>
T Median(std::vector<T> values) {
    if (values.empty()) return T{};
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A run of consecutive samples of one flow, not 0.
struct StillRun {
    int First = 0;
    int Last = 0;
};

// How long the point's flow stays still: on a usual day, the median over the days on which the
// flow changes of each day's longest run of one flow (a run across midnight counts on each day
// its part); none where fewer than StillEvidenceDays days show a change, so that a flow that
// never changes is not taken as stuck for want of anything to judge it by. And the runs as long
// as a stuck one at least.
constexpr int StillEvidenceDays = 3;
struct Stillness {
    std::optional<Milliseconds> Usual;
    std::vector<StillRun> Long;
};

Stillness StillnessOf(const Series& series, Milliseconds gapLimit) {
    Stillness stillness;
    const int count = static_cast<int>(series.Samples.size());
    if (count == 0) return stillness;
    Milliseconds earliest = TimeOf(series, 0), latest = earliest;
    for (const Sample& sample : series.Samples) {
        earliest = std::min(earliest, sample.Time);
        latest = std::max(latest, sample.Time);
    }
    const int firstDay = DayNumberOf(earliest);
    // Each day's longest run; -1 for a day on which the flow does not change.
    std::vector<Milliseconds> longest(static_cast<std::size_t>(DayNumberOf(latest) - firstDay + 1),
                                      -1);
    std::vector<bool> changes(longest.size(), false);
    const auto longestOf = [&](int day) -> Milliseconds& {
        return longest[static_cast<std::size_t>(day - firstDay)];
    };
    // The day of the sample before, which the next mostly shares.
    Milliseconds dayStart = 0, dayEnd = 0;
    const auto holdsSamples = [&](Milliseconds time) {
        if (time >= dayStart && time < dayEnd) return;
        const int day = DayNumberOf(time);
        dayStart = static_cast<Milliseconds>(day) * MillisecondsPerDay;
        dayEnd = dayStart + MillisecondsPerDay;
        longestOf(day) = std::max<Milliseconds>(longestOf(day), 0);
    };
    for (int i = 0; i < count;) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        holdsSamples(sample.Time);
        int last = i;
        // A run ends at a change of flow, and at a gap, over which nothing shows it still.
        while (last + 1 < count &&
               series.Samples[static_cast<std::size_t>(last + 1)].Flow.SameBits(sample.Flow) &&
               std::abs(TimeOf(series, last + 1) - TimeOf(series, last)) <= gapLimit) {
            ++last;
            holdsSamples(TimeOf(series, last));
        }
        if (last > i && sample.Flow != 0) {
            const Milliseconds start = std::min(sample.Time, TimeOf(series, last));
            const Milliseconds end = std::max(sample.Time, TimeOf(series, last));
            for (int day = DayNumberOf(start); day <= DayNumberOf(end); ++day) {
                const Milliseconds dayStart = static_cast<Milliseconds>(day) * MillisecondsPerDay;
                const Milliseconds part =
                    std::min(end, dayStart + MillisecondsPerDay) - std::max(start, dayStart);
                longestOf(day) = std::max(longestOf(day), part);
            }
            if (end - start >= StuckAtLeast) stillness.Long.push_back({i, last});
        }
        if (last + 1 < count &&
            !series.Samples[static_cast<std::size_t>(last + 1)].Flow.SameBits(sample.Flow))
            changes[static_cast<std::size_t>(DayNumberOf(TimeOf(series, last + 1)) - firstDay)] =
                true;
        i = last + 1;
    }
    std::vector<Milliseconds> changing;
    for (std::size_t day = 0; day < longest.size(); ++day) {
        if (changes[day]) changing.push_back(std::max<Milliseconds>(longest[day], 0));
    }
    if (static_cast<int>(changing.size()) >= StillEvidenceDays)
        stillness.Usual = Median(std::move(changing));
    return stillness;
}

void AddStuckRuns(Validation& validation, const Report& report, const Series& series) {
    const Stillness stillness = StillnessOf(series, report.GapLimit);
    if (!stillness.Usual) return;
    const Milliseconds usual = *stillness.Usual;
    const Milliseconds stuck = std::max(StuckFactor * usual, StuckAtLeast);
    for (const StillRun& run : stillness.Long) {
        const int first = std::max(run.First, report.First), last = std::min(run.Last, report.Last);
        if (first > last) continue;
        const Milliseconds length = TimeOf(series, run.Last) - TimeOf(series, run.First);
        if (length < stuck) continue;
        const Sample& sample = series.Samples[static_cast<std::size_t>(first)];
        for (int i = first; i <= last; ++i) validation.LeftOut.push_back(i);
        validation.Findings.push_back({.What = Finding::Kind::Stuck,
                                       .From = sample.Time,
                                       .To = TimeOf(series, last),
                                       .Length = TimeOf(series, last) - sample.Time,
                                       .File = series.Files[sample.File],
                                       .Line = sample.Line,
                                       .More = last - first,
                                       .Effect = HeldVolume(series, first, last, report.Last),
                                       .Flow = sample.Flow,
                                       .UsualStill = usual});
    }
}

// The median flow of the SpikeSide samples on each side of sample i and the median step between
// them, not through i.
struct Around {
    Extended Flow = 0;
    Extended Step = 0;
};

Around FlowAround(const Series& series, int i) {
    const int count = static_cast<int>(series.Samples.size());
    std::array<Extended, 2 * SpikeSide> flows{}, steps{};
    std::size_t flowCount = 0, stepCount = 0;
    for (int k = std::max(0, i - SpikeSide); k <= std::min(count - 1, i + SpikeSide); ++k) {
        if (k == i) continue;
        flows[flowCount++] = FlowOf(series, k);
        if (k > 0 && k - 1 != i && k - 1 >= i - SpikeSide)
            steps[stepCount++] = std::fabs(FlowOf(series, k) - FlowOf(series, k - 1));
    }
    const auto median = [](auto& values, std::size_t size) {
        if (size == 0) return Extended{0};
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(size / 2);
        std::nth_element(values.begin(), middle,
                         values.begin() + static_cast<std::ptrdiff_t>(size));
        return *middle;
    };
    return {median(flows, flowCount), median(steps, stepCount)};
}

// The median size of the period's flows, from at most about 4096 of them evenly spread.
Extended MedianSize(const Report& report, const Series& series) {
    const int step = std::max(1, (report.Last - report.First + 1) / 4096);
    std::vector<double> sizes;
    for (int i = report.First; i <= report.Last; i += step)
        sizes.push_back(std::fabs(static_cast<double>(FlowOf(series, i))));
    return Median(std::move(sizes));
}

std::vector<int> SpikesOf(const Report& report, const Series& series) {
    std::vector<int> spikes;
    const int count = static_cast<int>(series.Samples.size());
    const Extended level = SpikeShare * MedianSize(report, series);
    // A spike lies further than this from both neighbours and from the samples beyond them,
    // which lie near the flow around it: the rest is asked only of such samples. The flows of
    // the five samples around the one asked are kept as they pass.
    const double apart = static_cast<double>(SpikeFactor * level / 2);
    const auto flowAt = [&](int k) {
        return k < 0 || k >= count ? std::nan("") : static_cast<double>(FlowOf(series, k));
    };
    const int first = std::max(report.First, 1), last = std::min(report.Last, count - 2);
    double beyondBefore = flowAt(first - 2), neighbourBefore = flowAt(first - 1),
           flow = flowAt(first), neighbourAfter = flowAt(first + 1), beyondAfter = 0;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            beyondBefore = neighbourBefore;
            neighbourBefore = flow;
            flow = neighbourAfter;
            neighbourAfter = beyondAfter;
        }
        beyondAfter = flowAt(i + 2);
        const double before = flow - neighbourBefore, after = flow - neighbourAfter;
        // The samples beyond the neighbours: none (not a number) counts as far.
        const auto farFrom = [&](double other) { return !(std::fabs(flow - other) <= apart); };
        if (flow < 0 || (before > 0) != (after > 0) || before == 0 || after == 0 ||
            std::min(std::fabs(before), std::fabs(after)) <= apart || !farFrom(beyondBefore) ||
            !farFrom(beyondAfter))
            continue;
        const Extended spike = FlowOf(series, i);
        const Around around = FlowAround(series, i);
        const Extended scale = std::max({around.Step, SpikeShare * std::fabs(around.Flow), level});
        const auto near = [&](int k) {
            return std::fabs(FlowOf(series, k) - around.Flow) <= SpikeFactor * scale / 2;
        };
        if (std::fabs(spike - around.Flow) > SpikeFactor * scale && near(i - 1) && near(i + 1))
            spikes.push_back(i);
    }
    return spikes;
}

void AddSpikes(Validation& validation, const Report& report, const Series& series) {
    validation.Spikes = SpikesOf(report, series);
    for (const int i : validation.Spikes) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        validation.Findings.push_back({.What = Finding::Kind::Spike,
                                       .From = sample.Time,
                                       .To = sample.Time,
                                       .File = series.Files[sample.File],
                                       .Line = sample.Line,
                                       .Effect = HeldVolume(series, i, i, report.Last),
                                       .Flow = sample.Flow,
                                       .FlowTo = FlowAround(series, i).Flow});
    }
}

// The samples of the period stamped later than now, on the real timeline through the logger's
// clock: one finding for them all.
void AddAfterNow(Validation& validation, const Report& report, const Series& series) {
    if (!report.Now) return;
    const Milliseconds now = report.Calendar.RealOf(*report.Now);
    // No clock is more than a day off UTC: a stamp a day before now is no later than now.
    const Milliseconds surelyBefore = now - MillisecondsPerDay;
    std::optional<Finding> after;
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        if (sample.Time <= surelyBefore || report.Offsets.RealOf(i, sample.Time) <= now) continue;
        validation.LeftOut.push_back(i);
        if (!after) {
            after = Finding{.What = Finding::Kind::AfterNow,
                            .From = sample.Time,
                            .To = sample.Time,
                            .File = series.Files[sample.File],
                            .Line = sample.Line,
                            .More = -1,
                            .Effect = 0,
                            .NowAt = *report.Now};
        }
        ++after->More;
        after->From = std::min(after->From, sample.Time);
        after->To = std::max(after->To, sample.Time);
        *after->Effect += HeldVolume(series, i, i, report.Last);
    }
    if (after) validation.Findings.push_back(*after);
}

}  // namespace

Validation Validate(const Report& report, const Series& series) {
    Validation validation;
    if (report.First > report.Last) return validation;
    AddStuckRuns(validation, report, series);
    AddSpikes(validation, report, series);
    AddAfterNow(validation, report, series);
    validation.LeftOut.insert(validation.LeftOut.end(), validation.Spikes.begin(),
                              validation.Spikes.end());
    std::sort(validation.LeftOut.begin(), validation.LeftOut.end());
    validation.LeftOut.erase(std::unique(validation.LeftOut.begin(), validation.LeftOut.end()),
                             validation.LeftOut.end());
    for (Finding& finding : validation.Findings) {
        if (finding.Effect && !std::isfinite(*finding.Effect)) finding.Effect.reset();
    }
    return validation;
}

}  // namespace strivan
