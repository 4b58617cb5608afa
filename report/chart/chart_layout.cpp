/*
 * Turns a period of samples into what a drawing of it needs, as pure functions that share no state
 * and may be called in any order. One picks the file format from the end of a path. Another folds
 * the samples' held flows into equal time columns, so the result's size depends on the columns
 * asked for and not on the samples. The last walks the calendar's bucket starts and keeps those
 * that fall on a round step.
 */
#include "chart_layout.h"

#include <algorithm>
#include <span>

namespace strivan {

std::optional<ChartFormat> ChartFormatOf(std::string_view path) {
    if (EndsWithIgnoringCase(path, ".png")) return ChartFormat::Png;
    if (EndsWithIgnoringCase(path, ".svg")) return ChartFormat::Svg;
    return std::nullopt;
}

std::vector<FlowColumn> FlowEnvelope(const Series& series, const Report& report, int columns) {
    // At least one column, so that the clamp below has a valid range.
    std::vector<FlowColumn> envelope(static_cast<std::size_t>(std::max(columns, 1)));
    const auto count = static_cast<Milliseconds>(envelope.size());
    // At least 1 ms, since columnOf divides by it when the period is empty.
    const Milliseconds length = std::max<Milliseconds>(report.To - report.From, 1);
    for (Milliseconds c = 0; c < count; ++c) {
        // Multiplying before dividing lets neighbours share their edge and the last column end at
        // the period's end: 10 ms in 3 columns gives 0-3, 3-6 and 6-10.
        envelope[static_cast<std::size_t>(c)].Start = report.From + length * c / count;
        envelope[static_cast<std::size_t>(c)].End = report.From + length * (c + 1) / count;
    }
    const auto columnOf = [&](Milliseconds time) {
        return static_cast<std::size_t>(
            std::clamp<Milliseconds>((time - report.From) * count / length, 0, count - 1));
    };
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        // The flow is held from this sample to the next, whichever way the clock went.
        const Milliseconds until =
            i < report.Last ? series.Samples[static_cast<std::size_t>(i) + 1].Time : sample.Time;
        const Milliseconds begin = std::min(sample.Time, until), end = std::max(sample.Time, until);
        // Without this, the clamp in columnOf would put flow from outside the period into the
        // first or last column.
        if (end < report.From || begin > report.To) continue;
        for (std::size_t c = columnOf(begin), last = columnOf(end); c <= last; ++c) {
            FlowColumn& column = envelope[c];
            // The first flow sets both bounds; compared with the initial 0, a steady flow of 5
            // would show a least of 0.
            if (!column.Held) {
                column.Least = column.Most = sample.Flow;
                column.Held = true;
            } else {
                column.Least = std::min<Extended>(column.Least, sample.Flow);
                column.Most = std::max<Extended>(column.Most, sample.Flow);
            }
        }
    }
    return envelope;
}

std::vector<std::pair<Milliseconds, std::string>> TimeTicks(Milliseconds from, Milliseconds to) {
    constexpr Milliseconds MostTicks = 16;
    const Milliseconds span = to - from;
    static constexpr Milliseconds HourSteps[] = {1, 2, 3, 6, 12};
    static constexpr Milliseconds DaySteps[] = {1, 2, 7, 14};
    static constexpr Milliseconds MonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 600, 1200};
    BucketSize unit = BucketSize::Hour;
    Milliseconds units = span / MillisecondsPerHour;
    std::span<const Milliseconds> steps = HourSteps;
    if (span > 62 * MillisecondsPerDay) {
        unit = BucketSize::Month;
        units = span / (30 * MillisecondsPerDay);
        steps = MonthSteps;
    } else if (span > 2 * MillisecondsPerDay) {
        unit = BucketSize::Day;
        units = span / MillisecondsPerDay;
        steps = DaySteps;
    }
    // The longest step stands when even that gives too many ticks.
    Milliseconds step = steps.back();
    for (const Milliseconds candidate : steps) {
        // Fifteen whole steps have sixteen ends. A span of 24 hours fails at 1 (24) and takes 2
        // (12); 62 days fail at 1 and 2 (31) and take 7 (8).
        if (units / candidate < MostTicks) {
            step = candidate;
            break;
        }
    }
    std::vector<std::pair<Milliseconds, std::string>> ticks;
    Milliseconds tick = BucketStart(from, unit);
    // The bucket holding `from` may start before it, off the axis.
    if (tick < from) tick = NextBucket(tick, unit);
    // Every step-th hour of the day, day of the month or month of the year, counted from its
    // start, so that ticks fall on round times.
    const auto onStep = [&](Milliseconds at) {
        const CalendarDate date = DateOf(at);
        switch (unit) {
            case BucketSize::Hour:
                return (at - DayStart(at)) / MillisecondsPerHour % step == 0;
            case BucketSize::Day:
                return (date.Day - 1) % step == 0;
            case BucketSize::Month:
                // Steps beyond a year keep Januaries only: 24 gives those of even years.
                return step <= 12 ? (date.Month - 1) % step == 0
                                  : date.Month == 1 && date.Year % (step / 12) == 0;
        }
        return false;
    };
    for (; tick <= to; tick = NextBucket(tick, unit)) {
        if (!onStep(tick)) continue;
        const std::string iso = IsoText(tick);  // "yyyy-mm-dd hh:mm"
        const bool dayStart = tick == DayStart(tick);
        ticks.push_back({tick, unit == BucketSize::Month             ? iso.substr(0, 7)
                               : unit == BucketSize::Day || dayStart ? iso.substr(5, 5)
                                                                     : iso.substr(11, 5)});
    }
    return ticks;
}

}  // namespace strivan
