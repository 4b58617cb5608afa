#pragma once
// The least flow of the night, day by day: the least mean flow of any hour that starts at a
// sample and lies wholly inside the night, when legitimate use is least. Its rise from one week
// to the next is the earliest sign of a new leak.

#include <optional>
#include <string_view>
#include <vector>

#include "report.h"

namespace strivan {

// The night by the zone's calendar, in minutes after midnight: 00:00 to 06:00 unless named. A
// night that crosses midnight (it starts after it ends) belongs to the day it ends in.
struct Night {
    int StartMinute = 0;
    int EndMinute = 6 * 60;
};
// "HH:MM-HH:MM", or none where the text is no night (a start equal to its end is none).
std::optional<Night> ParseNight(std::string_view text);

// A point's flow over the nights of its report, as the window integrates it: each sample's flow
// held until the next, on the real timeline. The samples are taken in load order where their
// real time runs forward, those inside a night and the last before each; an hour counts only
// between the first and the last sample and where it meets none of the report's gaps. Times are
// real times.
class NightTimeline {
  public:
    NightTimeline(const Series& series, const Report& report, const Night& night);

    const Night& NightOf() const { return night_; }
    const ZoneCalendar& Calendar() const { return calendar_; }
    // Whether [from, to] lies between the first and last sample and meets no gap.
    bool Counts(Milliseconds from, Milliseconds to) const;
    // Whether (from, to) meets a stretch that the corrected figure estimates or leaves out.
    bool MeetsEstimate(Milliseconds from, Milliseconds to) const;
    // The mean flow in L/s from `from` to `to` (later than `from`), both inside the samples kept:
    // the litres of each held flow over its seconds, summed and divided by the seconds of the
    // whole. The litres are summed scaled down by a power of two no less than those seconds, so
    // that no sum reaches past the largest flow where the litres would lie beyond the range of
    // numbers; the scale is exact, and the mean as it would be without it.
    Extended MeanFlow(Milliseconds from, Milliseconds to) const;
    const std::vector<Milliseconds>& Times() const { return times_; }

    // The running sums of the scaled litres of the intervals of one night [nightStart,
    // nightEnd], and their sizes, kept in `sums`.
    struct NightSums {
        std::size_t First = 0;  // the index of the sample that holds at the night's start
        std::vector<Extended> Litres;
        std::vector<Extended> Sizes;
    };
    void SumNight(Milliseconds nightStart, Milliseconds nightEnd, NightSums& sums) const;
    // The mean flow of the hour from `from`, inside the night of `sums`, from those running
    // sums: quick, and no further from MeanFlow's than the bound that comes with it.
    std::pair<Extended, Extended> QuickHourMean(const NightSums& sums, Milliseconds from) const;

  private:
    Night night_;
    ZoneCalendar calendar_;
    std::vector<Milliseconds> times_;
    std::vector<Extended> flows_;
    // The scaled litres of each sample's interval to the next, in an hour's scale (MeanFlow).
    std::vector<Extended> hourLitres_;
    Milliseconds first_ = 0;
    Milliseconds last_ = -1;
    std::vector<std::pair<Milliseconds, Milliseconds>> gaps_;  // in order of their starts
    std::vector<std::pair<Milliseconds, Milliseconds>> estimates_;
};

struct NightFlow {
    enum class Kind { Found, NoSample, NoWholeHour };
    Kind What = Kind::NoSample;
    Extended Flow = 0;          // L/s, where found
    Milliseconds From = 0;      // the hour's start, in civil time
    Milliseconds RealFrom = 0;  // and on the real timeline
    // The hour meets a stretch that a term's corrected figure estimates or leaves out (a stuck
    // run, a spike): no measured night flow, which the leak watch does not use.
    bool Estimated = false;
};

// One term of a sum of points: a point's timeline, added or taken away.
struct NightTerm {
    const NightTimeline* Timeline = nullptr;
    int Sign = 1;
};

// The night flow of each day that starts a bucket of `days`, of the sum of `terms` (one term of
// sign +1 for a point alone), whose timelines are of one night and one zone: the least mean over
// any real hour inside the night that starts at a sample of any term and counts for every term;
// the hour's mean of each term taken over that same hour. A night has the real hours between
// its civil start and end: five on the night that summer time begins, seven when it ends.
std::vector<NightFlow> NightFlows(const std::vector<NightTerm>& terms,
                                  const std::vector<Bucket>& days);

}  // namespace strivan
