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

// The night that ends on the day starting at `day`.
std::pair<Milliseconds, Milliseconds> NightEnding(Milliseconds day, const Night& night) {
    const Milliseconds start = day + night.StartMinute * MillisecondsPerMinute;
    const Milliseconds end = day + night.EndMinute * MillisecondsPerMinute;
    return {night.StartMinute < night.EndMinute ? start : start - MillisecondsPerDay, end};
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
        (time - DayStart(time)) / MillisecondsPerMinute;  // of the day, by the logger's clock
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
    : night_(night) {
    bool previousKept = false;
    Milliseconds previousTime = std::numeric_limits<Milliseconds>::min();
    Extended previousFlow = 0;
    for (int i = report.First; i <= report.Last; ++i) {
        const Sample& sample = series.Samples[static_cast<std::size_t>(i)];
        if (sample.Time <= previousTime) continue;  // time runs forward only
        if (last_ < first_) first_ = sample.Time;
        last_ = sample.Time;
        const bool inNight = InNight(sample.Time, night);
        // The last sample before a night holds its flow into it.
        if (inNight && !previousKept && previousTime != std::numeric_limits<Milliseconds>::min()) {
            times_.push_back(previousTime);
            flows_.push_back(previousFlow);
        }
        if (inNight) {
            times_.push_back(sample.Time);
            flows_.push_back(sample.Flow);
        }
        previousKept = inNight;
        previousTime = sample.Time;
        previousFlow = sample.Flow;
    }
    for (const Gap& gap : report.Gaps) gaps_.push_back({gap.Start, gap.End});
    std::sort(gaps_.begin(), gaps_.end());
    const Extended scaleDown = std::ldexp(Extended{1}, -ScaleOf(MillisecondsPerHour));
    for (std::size_t k = 0; k + 1 < times_.size(); ++k)
        hourLitres_.push_back(IntervalLitres(flows_[k], times_[k + 1] - times_[k], scaleDown));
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

std::vector<NightFlow> NightFlows(const std::vector<NightTerm>& terms,
                                  const std::vector<Bucket>& days) {
    std::vector<NightFlow> flows;
    flows.reserve(days.size());
    std::vector<Milliseconds> starts;
    for (const Bucket& day : days) {
        const auto [nightStart, nightEnd] =
            NightEnding(DayStart(day.Start), terms.front().Timeline->NightOf());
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
        for (const Milliseconds from : starts) {
            const Milliseconds to = from + MillisecondsPerHour;
            Extended mean = 0;
            bool counts = true;
            for (const NightTerm& other : terms) {
                counts = counts && other.Timeline->Counts(from, to);
                if (counts) mean += other.Sign * other.Timeline->MeanFlow(from, to);
            }
            if (!counts) continue;
            if (found.What != NightFlow::Kind::Found || mean < found.Flow ||
                (mean == found.Flow && from < found.From))
                found = {NightFlow::Kind::Found, mean, from};
        }
        flows.push_back(found);
    }
    return flows;
}

}  // namespace strivan
