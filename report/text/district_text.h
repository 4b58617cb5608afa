#pragma once
// The text of a report of several measuring points, and the list of nights without a night flow
// that the text of one point by day shares.

#include <optional>
#include <string>
#include <vector>

#include "district.h"
#include "words.h"

namespace strivan {

// A line for each of `days` whose night has no night flow in `nights`, naming `name` (where it is
// not empty) and the day, and saying why.
std::string NightsWithoutFlowLines(const std::string& name, const std::vector<Bucket>& days,
                                   const std::vector<NightFlow>& nights, const Words& words);

// The nights that the leak watch reads: the days before the period and the period's, with the
// night flow of each.
struct WatchedNights {
    const std::vector<Bucket>& HistoryDays;
    const std::vector<NightFlow>& HistoryNights;
    const std::vector<Bucket>& Days;
    const std::vector<NightFlow>& Nights;
};

// The leak watch over those nights, a line for each alarm that stands in the period or one that
// there is none, naming `name` where it is not empty.
std::string LeakLines(const std::string& name, const WatchedNights& watched, PageLanguage language);
// The paragraph of the leak watch's `lines`.
std::string LeakWatchText(const std::string& lines, const Words& words);

// The paragraph that lists the nights without a night flow, from their `lines`; none without.
std::string NightsWithoutFlowText(const std::string& lines, const Words& words);

// The paragraph that names the points without data, with why, and the balance that has no
// figure for them; none where every point has data.
std::string WithoutDataText(const std::vector<PointReport>& points,
                            const std::optional<BalanceReport>& balance, const Words& words);

// The first lines of the text of several points: the points, the period and its rows, and where
// a zone is named, what each point's logger's clock did at its changes of summer and winter time.
std::string PointsHeading(const std::vector<PointReport>& points, BucketSize by,
                          const ZoneInUse& zone, PageLanguage language = PageLanguage::English);

// The text of several points: the heading, then a summary table (a row per bucket with each
// point's volume, the balance, the night flows on day rows, a total row), then each point's
// figures and data quality under its name.
std::string DistrictText(const std::vector<PointReport>& points,
                         const std::optional<BalanceReport>& balance, BucketSize by,
                         const ZoneInUse& zone, PageLanguage language = PageLanguage::English);

}  // namespace strivan
