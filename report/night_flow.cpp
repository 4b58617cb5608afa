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
    auto at = std::upper_bound(times_.begin(), times_.end(), from);
    if (at == times_.begin()) return 0;
    --at;
    const Extended seconds = static_cast<Extended>(to - from) / MillisecondsPerSecond;
    const int scale = std::ilogb(seconds) + 1;  // 2^scale > seconds
    Extended scaledLitres = 0;
    for (Milliseconds start = from; start < to && at != times_.end(); ++at) {
        const Milliseconds end = std::next(at) == times_.end() ? to : std::min(to, *std::next(at));
        scaledLitres +=
            flows_[static_cast<std::size_t>(at - times_.begin())] *
            std::ldexp(static_cast<Extended>(end - start) / MillisecondsPerSecond, -scale);
        start = end;
    }
    return std::ldexp(scaledLitres / seconds, scale);
}

std::vector<NightFlow> NightFlows(const std::vector<NightTerm>& terms,
                                  const std::vector<Bucket>& days) {
    std::vector<NightFlow> flows;
    flows.reserve(days.size());
    for (const Bucket& day : days) {
        const auto [nightStart, nightEnd] =
            NightEnding(DayStart(day.Start), terms.front().Timeline->NightOf());
        NightFlow found;
        for (const NightTerm& term : terms) {
            const std::vector<Milliseconds>& times = term.Timeline->Times();
            for (auto at = std::lower_bound(times.begin(), times.end(), nightStart);
                 at != times.end() && *at + MillisecondsPerHour <= nightEnd; ++at) {
                if (found.What == NightFlow::Kind::NoSample)
                    found.What = NightFlow::Kind::NoWholeHour;
                const Milliseconds from = *at, to = from + MillisecondsPerHour;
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
        }
        flows.push_back(found);
    }
    return flows;
}

}  // namespace strivan
