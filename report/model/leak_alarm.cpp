#include "leak_alarm.h"

#include <algorithm>
#include <cstddef>

namespace strivan {

namespace {

Extended Median(std::vector<Extended> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A measured night outside every alarm: its flow, and how far it lay from the baseline of its
// time where there was one; in the weeks after an alarm ends the spread leaves it out.
struct Kept {
    int Night = 0;
    Extended Flow = 0;
    std::optional<Extended> Deviation;
    bool AfterAlarm = false;
};

// A night that rose above the band, waiting for the next measured night to tell whether a leak
// began with it.
struct Raised {
    int Night = 0;
    Extended Flow = 0;
    Extended Baseline = 0;
    Extended Spread = 0;
};

// An alarm while it stands.
struct Standing {
    LeakAlarm Alarm;
    std::vector<Extended> Rises;
    std::optional<int> BackSince;  // the first of the nights in a row back within the band
};

class Watch {
  public:
    explicit Watch(const LeakTerms& terms) : terms_(terms) {}

    // The next night, `n`: its flow where it has a measured one.
    void Night(int n, std::optional<Extended> flow, LeakWatch& watch) {
        const std::optional<Extended> baseline = Baseline(), spread = Spread();
        if (baseline && spread)
            watch.LeastRise.push_back(std::max(terms_.Floor, terms_.RaiseMean * *spread));
        else
            watch.LeastRise.push_back(std::nullopt);
        if (!flow) return;  // neither raises nor ends an alarm
        if (standing_) {
            Follow(n, *flow, watch);
        } else if (baseline && spread) {
            Look(n, *flow, *baseline, *spread);
        } else {
            Keep(*flow, baseline, n);
        }
    }

    // The alarm that still stands after the last night.
    void Finish(LeakWatch& watch) {
        if (pending_) Keep(pending_->Flow, pending_->Baseline, pending_->Night);
        if (standing_) watch.Alarms.push_back(Sized(*standing_));
    }

  private:
    std::optional<Extended> Baseline() const {
        const auto nights = static_cast<std::size_t>(terms_.BaselineNights);
        if (kept_.size() < nights) return std::nullopt;
        std::vector<Extended> flows;
        for (std::size_t k = kept_.size() - nights; k < kept_.size(); ++k)
            flows.push_back(kept_[k].Flow);
        return Median(flows);
    }

    std::optional<Extended> Spread() const {
        std::vector<Extended> deviations;
        for (auto night = kept_.rbegin();
             night != kept_.rend() &&
             deviations.size() < static_cast<std::size_t>(terms_.SpreadNights);
             ++night) {
            if (night->Deviation && !night->AfterAlarm) deviations.push_back(*night->Deviation);
        }
        if (deviations.size() < static_cast<std::size_t>(terms_.LeastSpreadNights))
            return std::nullopt;
        return SpreadOfDeviation * Median(deviations);
    }

    // A measured night outside every alarm, kept for the baselines and spreads of the nights
    // after it.
    void Keep(Extended flow, std::optional<Extended> baseline, int n) {
        const bool afterAlarm = lastEnd_ && n < *lastEnd_ + terms_.QuietAfterAlarm;
        kept_.push_back({n, flow,
                         baseline
                             ? std::optional(flow > *baseline ? flow - *baseline : *baseline - flow)
                             : std::nullopt,
                         afterAlarm});
    }

    // A night without an alarm: a rise over the band waits for the next night; two in a row
    // raise an alarm, dated to the first.
    void Look(int n, Extended flow, Extended baseline, Extended spread) {
        if (pending_) {
            const Raised first = *pending_;
            pending_.reset();
            const Extended firstRise = first.Flow - first.Baseline;
            const Extended secondRise = flow - first.Baseline;
            const bool raises = secondRise > terms_.Floor &&
                                secondRise > terms_.Raise * first.Spread &&
                                (firstRise + secondRise) / 2 > terms_.RaiseMean * first.Spread;
            if (raises) {
                LeakAlarm alarm;
                alarm.FirstNight = first.Night;
                alarm.RaisedNight = n;
                alarm.Baseline = first.Baseline;
                alarm.Spread = first.Spread;
                standing_ = Standing{alarm, {firstRise, secondRise}, std::nullopt};
                DateBack(*standing_);
                return;
            }
            Keep(first.Flow, first.Baseline, first.Night);
            // The night may raise with the next: its baseline and spread are its own.
            const std::optional<Extended> ownBaseline = Baseline(), ownSpread = Spread();
            if (!ownBaseline || !ownSpread) return Keep(flow, ownBaseline, n);
            baseline = *ownBaseline;
            spread = *ownSpread;
        }
        const Extended ownRise = flow - baseline;
        if (ownRise > terms_.Floor && ownRise > terms_.Raise * spread) {
            pending_ = Raised{n, flow, baseline, spread};
        } else {
            Keep(flow, baseline, n);
        }
    }

    // A night while an alarm stands: its rise counts to the leak's size, and two nights in a
    // row back within the band end the alarm.
    void Follow(int n, Extended flow, LeakWatch& watch) {
        Standing& standing = *standing_;
        const Extended rise = flow - standing.Alarm.Baseline;
        // Back within the band, and below a third of the leak's rise so far: a small leak's
        // noisy nights do not end it.
        const Extended band =
            std::min(terms_.Back * standing.Alarm.Spread, Median(standing.Rises) / 3);
        const bool back = (rise < 0 ? -rise : rise) <= band;
        if (!back) {
            // A night back within the band that the next does not confirm was a leak's night.
            if (standing.BackSince) standing.Rises.push_back(backFlow_ - standing.Alarm.Baseline);
            standing.BackSince.reset();
            standing.Rises.push_back(rise);
            return;
        }
        if (!standing.BackSince) {
            standing.BackSince = n;
            backFlow_ = flow;
            return;
        }
        standing.Alarm.EndNight = *standing.BackSince;
        watch.Alarms.push_back(Sized(standing));
        lastEnd_ = *standing.BackSince;
        const Extended baseline = standing.Alarm.Baseline;
        const int firstBack = *standing.BackSince;
        standing_.reset();
        Keep(backFlow_, baseline, firstBack);
        Keep(flow, baseline, n);
    }

    // A leak mostly begins a little before the two nights that raise its alarm: it is dated to
    // the first of the measured nights in a row before them that rose above half its rise
    // (within a week), which leave the baseline's nights for the leak's.
    void DateBack(Standing& standing) {
        LeakAlarm& alarm = standing.Alarm;
        const Extended half = std::max(terms_.Floor, (standing.Rises[0] + standing.Rises[1]) / 4);
        while (!kept_.empty() && kept_.back().Night >= alarm.FirstNight - 7 &&
               kept_.back().Flow - alarm.Baseline > half) {
            alarm.FirstNight = kept_.back().Night;
            standing.Rises.push_back(kept_.back().Flow - alarm.Baseline);
            kept_.pop_back();
        }
    }

    static LeakAlarm Sized(const Standing& standing) {
        LeakAlarm alarm = standing.Alarm;
        alarm.Rise = Median(standing.Rises);
        return alarm;
    }

    const LeakTerms& terms_;
    std::vector<Kept> kept_;
    std::optional<Raised> pending_;
    std::optional<Standing> standing_;
    std::optional<int> lastEnd_;
    Extended backFlow_ = 0;
};

}  // namespace

std::vector<std::optional<Extended>> MeasuredNights(const std::vector<NightFlow>& nights) {
    std::vector<std::optional<Extended>> flows;
    for (const NightFlow& night : nights) {
        flows.push_back(night.What == NightFlow::Kind::Found && !night.Estimated
                            ? std::optional(night.Flow)
                            : std::nullopt);
    }
    return flows;
}

LeakWatch WatchForLeaks(const std::vector<std::optional<Extended>>& nights,
                        const LeakTerms& terms) {
    LeakWatch watch;
    Watch walk(terms);
    for (std::size_t n = 0; n < nights.size(); ++n)
        walk.Night(static_cast<int>(n), nights[n], watch);
    walk.Finish(watch);
    return watch;
}

}  // namespace strivan
