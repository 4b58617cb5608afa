#pragma once
// A report of several measuring points: each point's own report, a district's balance of them,
// and the night flow of each and of the balance, day by day.

#include <optional>
#include <string>
#include <vector>

#include "findings.h"
#include "night_flow.h"
#include "points.h"
#include "report.h"
#include "time_zone.h"

namespace strivan {

struct PointReport {
    std::string Name;
    std::string Folder;
    Series Data;  // without its samples once LetSamplesGo has taken what the outputs need
    Report Rows;
    std::vector<Finding> Quality;               // the data-quality list of Rows
    std::optional<NightTimeline> NightSamples;  // where night flows are asked for
    std::vector<NightFlow> Nights;              // one for each row, where the rows are days
};

// Takes from the point's samples what the outputs need of them (the data-quality list of its
// rows and, where `days` is given, its nights' samples for those days), then lets the samples
// go: a year of a point's samples is many times what is kept of it.
void LetSamplesGo(PointReport& point, const Report* days, const Night& night);

struct BalanceReport {
    std::string Text;  // as the command line writes it
    // Per row the signed sum of its points' volumes (the window's, the real and the corrected),
    // its samples the sum, its coverage the least of its points', its longest gap the longest;
    // HeldVolume the flow held across the gaps of all its points, by which the balance is
    // uncertain.
    Report Rows;
    std::vector<NightFlow> Nights;
};

// The balance's rows of `terms` of the points' `reports`, which share their rows.
Report BalanceRows(const std::vector<const Report*>& reports,
                   const std::vector<BalanceTerm>& terms);

// The balance of `terms` of `points`, whose reports share their rows.
BalanceReport BalanceOf(const std::vector<PointReport>& points,
                        const std::vector<BalanceTerm>& terms, const std::string& text);

// The night flow of each of `days`, for one point and for the balance of `terms` of `points`,
// from their night samples.
std::vector<NightFlow> PointNightFlows(const PointReport& point, const std::vector<Bucket>& days);
std::vector<NightFlow> BalanceNightFlows(const std::vector<PointReport>& points,
                                         const std::vector<BalanceTerm>& terms,
                                         const std::vector<Bucket>& days);

// Where the rows are days, the night flow of each point and of the balance. The night samples of
// a point that has none yet are taken from its samples.
void AddNightFlows(std::vector<PointReport>& points, std::optional<BalanceReport>& balance,
                   const std::vector<BalanceTerm>& terms, const Night& night);

// A line for each of `days` whose night has no night flow in `nights`, naming `name` (where it is
// not empty) and the day, and saying why.
std::string NightsWithoutFlowLines(const std::string& name, const std::vector<Bucket>& days,
                                   const std::vector<NightFlow>& nights);

// The paragraph that lists the nights without a night flow, from their `lines`; none without.
std::string NightsWithoutFlowText(const std::string& lines);

// The text of several points: a summary table (a row per bucket with each point's volume, the
// balance, the night flows on day rows, a total row), then each point's figures and data quality
// under its name.
std::string DistrictText(const std::vector<PointReport>& points,
                         const std::optional<BalanceReport>& balance, BucketSize by,
                         const ZoneInUse& zone);

}  // namespace strivan
