#pragma once
// A report of several measuring points: each point's own report, a district's balance of them,
// and the night flow of each and of the balance, day by day. Their text is district_text.h's.

#include <optional>
#include <string>
#include <vector>

#include "findings.h"
#include "night_flow.h"
#include "report.h"
#include "time_zone.h"

namespace strivan {

// One point in a balance: its index among the points, added (+1) or taken away (-1).
struct BalanceTerm {
    std::size_t Point = 0;
    int Sign = 1;
};

// Why a point has no report: its folder, its year folders or their files hold nothing for the
// period. In English, and in Danish where the reason has it.
struct NoData {
    std::string Reason;
    std::string Danish;
};

struct PointReport {
    std::string Name;
    std::string Folder;
    Series Data;  // without its samples once LetSamplesGo has taken what the outputs need
    Report Rows;
    std::vector<Finding> Quality;               // the data-quality list of Rows
    std::optional<NightTimeline> NightSamples;  // where night flows are asked for
    std::vector<NightFlow> Nights;              // one for each row, where the rows are days
    // The days before the period that the leak watch reads, as far as the series holds them, and
    // their night samples and night flows.
    std::vector<Bucket> HistoryDays;
    std::optional<NightTimeline> HistorySamples;
    std::vector<NightFlow> HistoryNights;
    // Where the point has no data: why. Its rows are then the period's, without figures.
    std::optional<NoData> Missing;
};

// A report's rows of [from, to] by `size` without a sample: the shape of a point without data.
Report RowsWithoutData(Milliseconds from, Milliseconds to, BucketSize size);

// Takes from the point's samples what the outputs need of them (the data-quality list of its
// rows and, where `days` is given, its nights' samples for those days), then lets the samples
// go: a year of a point's samples is many times what is kept of it.
void LetSamplesGo(PointReport& point, const Report* days, const Night& night);

struct BalanceReport {
    std::string Text;  // as the command line writes it
    // Per row the signed sum of its points' volumes (the window's, the real and the corrected),
    // its samples the sum, its coverage the least of its points', its longest gap the longest;
    // HeldVolume the flow held across the gaps of all its points; EstimatedVolume the sizes of
    // all their estimates, by which the balance is uncertain; NotEstimated the longest time that
    // any of them leaves out.
    Report Rows;
    std::vector<NightFlow> Nights;
    // The names of its points that have no data: then its rows have no figure.
    std::vector<std::string> WithoutData;
    std::vector<NightFlow> HistoryNights;  // of its points' history days
};

// The balance's rows of `terms` of the points' `reports`, which share their rows.
Report BalanceRows(const std::vector<const Report*>& reports,
                   const std::vector<BalanceTerm>& terms);

// The balance of `terms` of `points`, whose reports share their rows.
BalanceReport BalanceOf(const std::vector<PointReport>& points,
                        const std::vector<BalanceTerm>& terms, const std::string& text);

// The night flow of each of `days`, for one point and for the balance of `terms` of `points`,
// from their night samples (or their history's).
using NightSamplesOf = std::optional<NightTimeline> PointReport::*;
std::vector<NightFlow> PointNightFlows(const PointReport& point, const std::vector<Bucket>& days,
                                       NightSamplesOf samples = &PointReport::NightSamples);
std::vector<NightFlow> BalanceNightFlows(const std::vector<PointReport>& points,
                                         const std::vector<BalanceTerm>& terms,
                                         const std::vector<Bucket>& days,
                                         NightSamplesOf samples = &PointReport::NightSamples);

// Where the rows are days, the night flow of each point and of the balance, and of the days of
// their history. The night samples of a point that has none yet are taken from its samples; a
// point without data, and a balance of one, has none on any night; a point without history
// samples has none on its history's nights, nor has a balance of it.
void AddNightFlows(std::vector<PointReport>& points, std::optional<BalanceReport>& balance,
                   const std::vector<BalanceTerm>& terms, const Night& night);

}  // namespace strivan
