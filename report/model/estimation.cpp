#include "estimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace strivan {

namespace {

Milliseconds FloorTo(Milliseconds time, Milliseconds unit) {
    const Milliseconds quotient = time / unit;
    return (quotient - (time % unit < 0 ? 1 : 0)) * unit;
}

Extended Median(std::vector<Extended> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The mean flow of the valid samples in each civil hour of a stretch of the real timeline.
class HourlyMeans {
  public:
    HourlyMeans(const ZoneCalendar& calendar, Milliseconds realFrom, Milliseconds realTo)
        : calendar_(calendar),
          firstHour_(FloorTo(calendar.CivilOf(realFrom), MillisecondsPerHour)),
          sums_(static_cast<std::size_t>(
              (calendar.CivilOf(realTo) - firstHour_) / MillisecondsPerHour + 2)),
          counts_(sums_.size()) {}

    void Add(Milliseconds real, Extended flow) {
        const std::optional<std::size_t> slot = SlotOf(HourOf(real));
        if (!slot) return;
        sums_[*slot] += flow;
        ++counts_[*slot];
    }
    // The civil hour that holds a real instant, as its civil start.
    Milliseconds HourOf(Milliseconds real) const {
        return FloorTo(calendar_.CivilOf(real), MillisecondsPerHour);
    }
    std::optional<Extended> Mean(Milliseconds hour) const {
        const std::optional<std::size_t> slot = SlotOf(hour);
        if (!slot || counts_[*slot] == 0) return std::nullopt;
        return sums_[*slot] / counts_[*slot];
    }
    Milliseconds FirstHour() const { return firstHour_; }
    Milliseconds EndHour() const {
        return firstHour_ + static_cast<Milliseconds>(sums_.size()) * MillisecondsPerHour;
    }

  private:
    std::optional<std::size_t> SlotOf(Milliseconds hour) const {
        if (hour < firstHour_) return std::nullopt;
        const auto slot = static_cast<std::size_t>((hour - firstHour_) / MillisecondsPerHour);
        if (slot >= sums_.size()) return std::nullopt;
        return slot;
    }

    const ZoneCalendar& calendar_;
    Milliseconds firstHour_;
    std::vector<Extended> sums_;
    std::vector<int> counts_;
};

// Whether the days of the hourly means show a weekly pattern: the days' mean flows differ more
// between weekdays than within them. Only days with most of their hours measured count, and
// each weekday needs two of them.
bool ShowsWeeklyPattern(const HourlyMeans& means) {
    std::array<std::vector<double>, 7> byWeekday;
    const Milliseconds firstDay =
        FloorTo(means.FirstHour(), MillisecondsPerDay) +
        (means.FirstHour() % MillisecondsPerDay == 0 ? 0 : MillisecondsPerDay);
    for (Milliseconds day = firstDay; day + MillisecondsPerDay <= means.EndHour();
         day += MillisecondsPerDay) {
        double sum = 0;
        int hours = 0;
        for (Milliseconds hour = day; hour < day + MillisecondsPerDay;
             hour += MillisecondsPerHour) {
            if (const std::optional<Extended> mean = means.Mean(hour)) {
                sum += static_cast<double>(*mean);
                ++hours;
            }
        }
        if (hours >= 20)
            byWeekday[static_cast<std::size_t>(DayNumberOf(day) % 7)].push_back(sum / hours);
    }
    double grand = 0;
    int days = 0;
    for (const std::vector<double>& weekday : byWeekday) {
        if (weekday.size() < 2) return false;
        for (const double mean : weekday) grand += mean;
        days += static_cast<int>(weekday.size());
    }
    grand /= days;
    double between = 0, within = 0;
    for (const std::vector<double>& weekday : byWeekday) {
        double mean = 0;
        for (const double day : weekday) mean += day;
        mean /= static_cast<double>(weekday.size());
        between += static_cast<double>(weekday.size()) * (mean - grand) * (mean - grand);
        for (const double day : weekday) within += (day - mean) * (day - mean);
    }
    between /= 6;
    within /= days - 7;
    return within == 0 ? between > 0 : between / within > WeeklyPatternAbove;
}

}  // namespace

std::vector<FlowPiece> HourPieces(const ZoneCalendar& calendar, Milliseconds from,
                                  Milliseconds to) {
    std::vector<FlowPiece> pieces;
    for (Milliseconds start = from; start < to;) {
        const Milliseconds civil = calendar.CivilOf(start);
        const Milliseconds end =
            std::min(to, start + FloorTo(civil, MillisecondsPerHour) + MillisecondsPerHour - civil);
        pieces.push_back({start, end, 0});
        start = end;
    }
    return pieces;
}

Milliseconds Estimator::Real(int i) const {
    return offsets_.RealOf(i, series_.Samples[static_cast<std::size_t>(i)].Time);
}

Extended Estimator::Flow(int i) const { return series_.Samples[static_cast<std::size_t>(i)].Flow; }

StretchEstimate Estimator::Estimate(int a, int b) const {
    const Milliseconds length = Real(b) - Real(a);
    if (length <= LinearAtMost) return Linear(a, b);
    if (length <= ProfileAtMost) return FromProfile(a, b);
    return {};
}

// The flow on the line between the two samples' flows, its mean over each piece.
StretchEstimate Estimator::Linear(int a, int b) const {
    StretchEstimate estimate{Estimate::Method::Linear, HourPieces(calendar_, Real(a), Real(b))};
    const Milliseconds from = Real(a), length = Real(b) - from;
    for (FlowPiece& piece : estimate.Pieces) {
        const Extended middle = static_cast<Extended>(piece.From + piece.To) / 2 - from;
        piece.Flow = Flow(a) + (Flow(b) - Flow(a)) * middle / length;
    }
    return estimate;
}

// Each hour's flow from the median of the same hour on the days around the stretch (the same
// weekday where they show a weekly pattern), scaled from the ratio of the measured flow to the
// profile in the hour before the stretch to that in the hour after it. Not estimated where an
// hour has no day around it to go by.
StretchEstimate Estimator::FromProfile(int a, int b) const {
    const Milliseconds from = Real(a), to = Real(b);
    const Milliseconds reach = (ProfileWeeks * 7 + 1) * MillisecondsPerDay;
    HourlyMeans means(calendar_, from - reach, to + reach);
    const int count = static_cast<int>(series_.Samples.size());
    for (int i = a; i >= 0 && Real(i) >= from - reach; --i) {
        if (valid_(i)) means.Add(Real(i), Flow(i));
    }
    for (int i = b; i < count && Real(i) <= to + reach; ++i) {
        if (valid_(i)) means.Add(Real(i), Flow(i));
    }
    const bool weekly = ShowsWeeklyPattern(means);
    const auto profile = [&](Milliseconds hour) -> std::optional<Extended> {
        std::vector<Extended> same;
        const auto look = [&](int days) {
            for (const int sign : {-1, 1}) {
                const std::optional<Extended> mean =
                    means.Mean(hour + sign * days * MillisecondsPerDay);
                if (mean) same.push_back(*mean);
            }
        };
        if (weekly) {
            for (int week = 1; week <= ProfileWeeks; ++week) look(7 * week);
        }
        if (same.size() < 2) {
            same.clear();
            for (int day = 1; day <= ProfileDays; ++day) look(day);
        }
        if (same.empty()) return std::nullopt;
        return Median(std::move(same));
    };
    // The ratio of the measured flow of the hour beside an end to the profile of that hour.
    const auto ratioAt = [&](int sample, Milliseconds hourMiddle, int direction) {
        Extended sum = 0;
        int samples = 0;
        const Milliseconds edge = Real(sample);
        for (int i = sample; i >= 0 && i < count && std::abs(Real(i) - edge) <= MillisecondsPerHour;
             i += direction) {
            if (!valid_(i)) continue;
            sum += Flow(i);
            ++samples;
        }
        const std::optional<Extended> expected = profile(means.HourOf(hourMiddle));
        if (!expected || *expected <= 0 || samples == 0) return Extended{1};
        return sum / samples / *expected;
    };
    const Extended before = ratioAt(a, from - MillisecondsPerHour / 2, -1);
    const Extended after = ratioAt(b, to + MillisecondsPerHour / 2, 1);
    StretchEstimate estimate{
        weekly ? Estimate::Method::WeeklyProfile : Estimate::Method::DailyProfile,
        HourPieces(calendar_, from, to)};
    for (FlowPiece& piece : estimate.Pieces) {
        const std::optional<Extended> expected = profile(means.HourOf(piece.From));
        if (!expected) return {.Method = Estimate::Method::None, .Pieces = {}, .NoProfile = true};
        const Extended middle = static_cast<Extended>(piece.From + piece.To) / 2 - from;
        piece.Flow = *expected * (before + (after - before) * middle / (to - from));
    }
    return estimate;
}

}  // namespace strivan
