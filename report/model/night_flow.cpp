#include "night_flow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace strivan {

namespace {

std::optional<int> MinuteOf(std::string_view text) {
    int hour = 0, minute = 0;
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const auto read = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + 2, value);
        return error == std::errc() && end == digits.data() + 2;
    };
    if (!read(text.substr(0, 2), hour) || !read(text.substr(3, 2), minute)) return std::nullopt;
    if (hour > 24 || minute > 59 || (hour == 24 && minute > 0)) return std::nullopt;
    return hour * 60 + minute;
}

// The night that ends on the civil day starting at `day`, on the real timeline.
std::pair<Milliseconds, Milliseconds> NightEnding(Milliseconds day, const Night& night,
                                                  const ZoneCalendar& calendar) {
    const Milliseconds start = day + night.StartMinute * MillisecondsPerMinute;
    const Milliseconds end = day + night.EndMinute * MillisecondsPerMinute;
    return {
        calendar.RealOf(night.StartMinute < night.EndMinute ? start : start - MillisecondsPerDay),
        calendar.RealOf(end)};
}

// The power of two above the seconds of `length`, by which a mean's litres are scaled down.
int ScaleOf(Milliseconds length) {
    return std::ilogb(static_cast<Extended>(length) / MillisecondsPerSecond) + 1;
}

// The litres of a flow held for `length`, scaled down by the power of two `scaleDown`: a product
// with a power of two is exact.
Extended IntervalLitres(Extended flow, Milliseconds length, Extended scaleDown) {
    return flow * (static_cast<Extended>(length) / MillisecondsPerSecond * scaleDown);
}

bool InNight(Milliseconds time, const Night& night) {
    const Milliseconds minute =
        (time - DayStart(time)) / MillisecondsPerMinute;  // of the civil day
    return night.StartMinute < night.EndMinute
               ? minute >= night.StartMinute && minute <= night.EndMinute
               : minute >= night.StartMinute || minute <= night.EndMinute;
}

}  // namespace

std::optional<Night> ParseNight(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> start = MinuteOf(text.substr(0, dash));
    const std::optional<int> end = MinuteOf(text.substr(dash + 1));
    if (!start || !end || *start == *end) return std::nullopt;
    return Night{*start, *end};
}

NightTimeline::NightTimeline(const Series& series, const Report& report, const Night& night)
    : night_(night), calendar_(report.Calendar) {
    bool previousKept = false;
    Milliseconds previousTime = std::numeric_limits<Milliseconds>::min();
    Extended previousFlow = 0;
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        const Milliseconds real = report.Offsets.RealOf(i, sample.Time);
        if (real <= previousTime) continue;  // time runs forward only
        if (last_ < first_) first_ = real;
        last_ = real;
        const bool inNight = InNight(calendar_.CivilOf(real), night);
        // The last sample before a night holds its flow into it.
        if (inNight && !previousKept && previousTime != std::numeric_limits<Milliseconds>::min()) {
            times_.push_back(previousTime);
            flows_.push_back(previousFlow);
        }
        if (inNight) {
            times_.push_back(real);
            flows_.push_back(sample.Flow);
        }
        previousKept = inNight;
        previousTime = real;
        previousFlow = sample.Flow;
    }
    for (const Gap& gap : report.Gaps) gaps_.push_back({gap.RealStart, gap.RealStart + gap.Length});
    std::sort(gaps_.begin(), gaps_.end());
    for (const Estimate& estimate : report.Estimates)
        estimates_.push_back({estimate.RealFrom, estimate.RealFrom + estimate.Length});
    const Extended scaleDown = std::ldexp(Extended{1}, -ScaleOf(MillisecondsPerHour));
    for (std::size_t k = 0; k + 1 < times_.size(); ++k)
        hourLitres_.push_back(IntervalLitres(flows_[k], times_[k + 1] - times_[k], scaleDown));
}

bool NightTimeline::MeetsEstimate(Milliseconds from, Milliseconds to) const {
    return std::any_of(estimates_.begin(), estimates_.end(), [&](const auto& stretch) {
        return stretch.first < to && from < stretch.second;
    });
}

bool NightTimeline::Counts(Milliseconds from, Milliseconds to) const {
    if (from < first_ || to > last_) return false;
    // The gaps do not overlap: only the last that starts before `to` can reach past `from`.
    const auto after = std::lower_bound(gaps_.begin(), gaps_.end(), std::pair(to, to));
    return after == gaps_.begin() || std::prev(after)->second <= from;
}

// Summed over the samples inside the hour, rather than as a difference of running sums, so that
// hours of the same flow have the same mean to the last bit.
Extended NightTimeline::MeanFlow(Milliseconds from, Milliseconds to) const {
    const auto first = std::upper_bound(times_.begin(), times_.end(), from);
    if (first == times_.begin()) return 0;
    std::size_t k = static_cast<std::size_t>(first - times_.begin()) - 1;  // holds at `from`
    const int scale = ScaleOf(to - from);
    const Extended scaleDown = std::ldexp(Extended{1}, -scale);
    const auto endOf = [&](std::size_t i) { return i + 1 < times_.size() ? times_[i + 1] : to; };
    // The first piece, from `from` to the next sample or `to`.
    Milliseconds start = from;
    Milliseconds end = std::min(to, endOf(k));
    Extended scaledLitres = IntervalLitres(flows_[k], end - start, scaleDown);
    // The whole intervals inside; an hour's have their litres made beforehand, in the same
    // operations.
    const bool madeBefore = scale == ScaleOf(MillisecondsPerHour);
    for (++k; end < to && k + 1 < times_.size() && times_[k + 1] <= to; ++k) {
        scaledLitres += madeBefore
                            ? hourLitres_[k]
                            : IntervalLitres(flows_[k], times_[k + 1] - times_[k], scaleDown);
        end = times_[k + 1];
    }
    // The last piece, from the last sample inside to `to`.
    if (end < to && k < times_.size())
        scaledLitres += IntervalLitres(flows_[k], to - end, scaleDown);
    return std::ldexp(scaledLitres / (static_cast<Extended>(to - from) / MillisecondsPerSecond),
                      scale);
}

void NightTimeline::SumNight(Milliseconds nightStart, Milliseconds nightEnd,
                             NightSums& sums) const {
    const auto first = std::upper_bound(times_.begin(), times_.end(), nightStart);
    const auto last = std::upper_bound(times_.begin(), times_.end(), nightEnd);
    sums.First = first == times_.begin() ? 0 : static_cast<std::size_t>(first - times_.begin()) - 1;
    const auto end = static_cast<std::size_t>(last - times_.begin());
    sums.Litres.assign(1, 0);
    sums.Sizes.assign(1, 0);
    for (std::size_t k = sums.First; k + 1 < end && k < hourLitres_.size(); ++k) {
        sums.Litres.push_back(sums.Litres.back() + hourLitres_[k]);
        sums.Sizes.push_back(sums.Sizes.back() + std::fabs(hourLitres_[k]));
    }
}

std::pair<Extended, Extended> NightTimeline::QuickHourMean(const NightSums& sums,
                                                           Milliseconds from) const {
    const Milliseconds to = from + MillisecondsPerHour;
    // The samples of the night's sums: the one that holds at `from`, the last at or before `to`.
    if (times_.empty()) return {0, 0};
    const auto nightFirst = times_.begin() + static_cast<std::ptrdiff_t>(sums.First);
    const auto nightEnd = nightFirst + static_cast<std::ptrdiff_t>(sums.Litres.size());
    const auto holding = std::upper_bound(nightFirst, nightEnd, from);
    if (holding == times_.begin()) return {0, 0};
    const auto k0 = static_cast<std::size_t>(holding - times_.begin()) - 1;
    const auto k1 =
        static_cast<std::size_t>(std::upper_bound(holding, nightEnd, to) - times_.begin()) - 1;
    static const int scale = ScaleOf(MillisecondsPerHour);
    static const Extended scaleDown = std::ldexp(Extended{1}, -scale);
    static const Extended scaleUp = std::ldexp(Extended{1}, scale);
    const auto endOf = [&](std::size_t i) { return i + 1 < times_.size() ? times_[i + 1] : to; };
    // The first piece, the whole intervals between (by the running sums) and the last piece.
    Extended litres = IntervalLitres(flows_[k0], std::min(to, endOf(k0)) - from, scaleDown);
    Extended size = std::fabs(litres) + sums.Sizes.back();
    if (k1 > k0 && endOf(k0) < to) {
        litres += sums.Litres[k1 - sums.First] - sums.Litres[k0 + 1 - sums.First];
        const Extended last = IntervalLitres(flows_[k1], to - times_[k1], scaleDown);
        litres += last;
        size += std::fabs(last);
    }
    // Each sum, here and in MeanFlow, is off by at most its terms' count times the rounding of
    // one addition, on the size of its terms; with room to spare.
    constexpr Extended Rounding = std::numeric_limits<Extended>::epsilon();
    const Extended terms = static_cast<Extended>(sums.Sizes.size() + 8);
    const Extended bound = 4 * terms * Rounding * size + 4 * Rounding * std::fabs(litres);
    constexpr Extended Seconds = MillisecondsPerHour / MillisecondsPerSecond;
    return {litres / Seconds * scaleUp, bound / Seconds * scaleUp};
}

std::vector<NightFlow> NightFlows(const std::vector<NightTerm>& terms,
                                  const std::vector<Bucket>& days) {
    std::vector<NightFlow> flows;
    flows.reserve(days.size());
    std::vector<Milliseconds> starts;
    std::vector<NightTimeline::NightSums> sums(terms.size());
    struct QuickMean {
        Milliseconds From;
        Extended Mean;
        Extended Bound;
    };
    std::vector<QuickMean> quick;
    for (const Bucket& day : days) {
        const NightTimeline& first = *terms.front().Timeline;
        const auto [nightStart, nightEnd] =
            NightEnding(DayStart(day.Start), first.NightOf(), first.Calendar());
        // The hours' starts: the samples of every term inside the night, each time once.
        starts.clear();
        for (const NightTerm& term : terms) {
            const std::vector<Milliseconds>& times = term.Timeline->Times();
            for (auto at = std::lower_bound(times.begin(), times.end(), nightStart);
                 at != times.end() && *at + MillisecondsPerHour <= nightEnd; ++at)
                starts.push_back(*at);
        }
        if (terms.size() > 1) {
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        }
        NightFlow found;
        if (!starts.empty()) found.What = NightFlow::Kind::NoWholeHour;
        // Each hour's mean found quickly from running sums, with a bound; only the hours whose
        // mean may be the least are then summed as MeanFlow sums them.
        for (std::size_t t = 0; t < terms.size(); ++t)
            terms[t].Timeline->SumNight(nightStart, nightEnd, sums[t]);
        quick.clear();
        Extended least = std::numeric_limits<Extended>::infinity();
        bool finite = true;
        for (const Milliseconds from : starts) {
            const Milliseconds to = from + MillisecondsPerHour;
            Extended mean = 0, bound = 0;
            bool counts = true;
            for (std::size_t t = 0; counts && t < terms.size(); ++t) {
                counts = terms[t].Timeline->Counts(from, to);
                if (!counts) break;
                const auto [termMean, termBound] = terms[t].Timeline->QuickHourMean(sums[t], from);
                mean += terms[t].Sign * termMean;
                bound += termBound;
            }
            if (!counts) continue;
            finite = finite && std::isfinite(mean) && std::isfinite(bound);
            quick.push_back({from, mean, bound});
            least = std::min(least, mean + bound);
        }
        for (const QuickMean& hour : quick) {
            if (finite && hour.Mean - hour.Bound > least) continue;
            const Milliseconds from = hour.From, to = from + MillisecondsPerHour;
            Extended mean = 0;
            for (const NightTerm& term : terms)
                mean += term.Sign * term.Timeline->MeanFlow(from, to);
            if (found.What != NightFlow::Kind::Found || mean < found.Flow ||
                (mean == found.Flow && from < found.RealFrom))
                found = {NightFlow::Kind::Found, mean, 0, from};
        }
        if (found.What == NightFlow::Kind::Found) {
            found.From = first.Calendar().CivilOf(found.RealFrom);
            for (const NightTerm& term : terms) {
                found.Estimated =
                    found.Estimated || term.Timeline->MeetsEstimate(
                                           found.RealFrom, found.RealFrom + MillisecondsPerHour);
            }
        }
        flows.push_back(found);
    }
    return flows;
}

}  // namespace strivan
