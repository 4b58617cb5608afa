/*
 * Combines the reports of several measuring points into one signed balance, row by row, and works
 * out night flows for the points and the balance. LetSamplesGo, where it is used, comes before
 * AddNightFlows, which takes night samples from the point's series only where the point has none
 * yet. BalanceOf gathers the points' rows for BalanceRows and names the points without data;
 * AddNightFlows later reads that list to decide whether the balance has night figures.
 */
#include "district.h"

#include <algorithm>
#include <cmath>

#include "findings.h"

namespace strivan {

namespace {

// Whether a row covers less of its time than another, as a share.
bool CoversLess(const Bucket& a, const Bucket& b) {
    // Cross-multiplying compares Covered / Measured without dividing, so a Measured of 0 does no
    // harm: 50 of 100 against 30 of 40 gives 2000 < 3000, true.
    return static_cast<long double>(a.Covered) * b.Measured <
           static_cast<long double>(b.Covered) * a.Measured;
}

void AddTo(Bucket& sum, const Bucket& bucket, int sign, bool first) {
    sum.Samples += bucket.Samples;
    sum.Volume += sign * bucket.Volume;
    sum.RealVolume += sign * bucket.RealVolume;
    sum.CorrectedVolume += sign * bucket.CorrectedVolume;
    // Sizes add up whatever the sign, since uncertainty does not cancel: 5 held at a point added
    // and 3 at one taken away give 8.
    sum.HeldVolume += std::fabs(bucket.HeldVolume);
    sum.EstimatedVolume += std::fabs(bucket.EstimatedVolume);
    sum.NotEstimated = std::max(sum.NotEstimated, bucket.NotEstimated);
    // The first term is copied outright: against a sum whose Covered and Measured are both 0,
    // CoversLess is false and no coverage would ever be taken.
    if (first || CoversLess(bucket, sum)) {
        sum.Covered = bucket.Covered;
        sum.Measured = bucket.Measured;
    }
    sum.LongestGap = std::max(sum.LongestGap, bucket.LongestGap);
}

}  // namespace

void LetSamplesGo(PointReport& point, const Report* days, const Night& night) {
    // Both this and the night samples read point.Data, so they must precede the swap.
    point.Quality = QualityFindings(point.Rows, point.Data);
    if (days) point.NightSamples.emplace(point.Data, *days, night);
    // Swapping with an empty temporary gives the memory back, which clear() would not.
    LargeVector<Sample>().swap(point.Data.Samples);
}

Report BalanceRows(const std::vector<const Report*>& reports,
                   const std::vector<BalanceTerm>& terms) {
    Report rows;
    // The first report sets the rows even if no term names it, so `reports` must not be empty.
    const Report& shape = *reports.front();
    rows.From = shape.From;
    rows.To = shape.To;
    rows.Now = shape.Now;
    for (const Bucket& bucket : shape.Buckets) rows.Buckets.push_back({bucket.Start, bucket.End});
    rows.Total.Start = shape.Total.Start;
    rows.Total.End = shape.Total.End;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const Report& report = *reports[terms[t].Point];
        for (std::size_t k = 0; k < rows.Buckets.size() && k < report.Buckets.size(); ++k)
            AddTo(rows.Buckets[k], report.Buckets[k], terms[t].Sign, t == 0);
        AddTo(rows.Total, report.Total, terms[t].Sign, t == 0);
        rows.CorrectionsBeyondRange = rows.CorrectionsBeyondRange || report.CorrectionsBeyondRange;
    }
    return rows;
}

Report RowsWithoutData(Milliseconds from, Milliseconds to, BucketSize size) {
    Report rows;
    rows.From = rows.Total.Start = from;
    rows.To = rows.Total.End = to;
    rows.Buckets = BucketsOf(from, to, size);
    return rows;
}

BalanceReport BalanceOf(const std::vector<PointReport>& points,
                        const std::vector<BalanceTerm>& terms, const std::string& text) {
    std::vector<const Report*> reports;
    // One entry per point, in the same order, so that a term's Point indexes both lists.
    for (const PointReport& point : points) reports.push_back(&point.Rows);
    BalanceReport balance{text, BalanceRows(reports, terms), {}, {}, {}};
    for (const BalanceTerm& term : terms) {
        if (points[term.Point].Missing) balance.WithoutData.push_back(points[term.Point].Name);
    }
    return balance;
}

std::vector<NightFlow> PointNightFlows(const PointReport& point, const std::vector<Bucket>& days,
                                       NightSamplesOf samples) {
    if (!(point.*samples)) return std::vector<NightFlow>(days.size());
    return NightFlows({{&*(point.*samples), 1}}, days);
}

std::vector<NightFlow> BalanceNightFlows(const std::vector<PointReport>& points,
                                         const std::vector<BalanceTerm>& terms,
                                         const std::vector<Bucket>& days, NightSamplesOf samples) {
    std::vector<NightTerm> nightTerms;
    for (const BalanceTerm& term : terms) {
        const std::optional<NightTimeline>& timeline = points[term.Point].*samples;
        // One point without night samples leaves every night of the balance empty, as a partial
        // sum would pass for a balance.
        if (!timeline) return std::vector<NightFlow>(days.size());
        nightTerms.push_back({&*timeline, term.Sign});
    }
    return NightFlows(nightTerms, days);
}

void AddNightFlows(std::vector<PointReport>& points, std::optional<BalanceReport>& balance,
                   const std::vector<BalanceTerm>& terms, const Night& night) {
    for (PointReport& point : points) {
        if (point.Missing) {
            point.Nights.assign(point.Rows.Buckets.size(), NightFlow{});
            continue;
        }
        if (!point.NightSamples) point.NightSamples.emplace(point.Data, point.Rows, night);
        point.Nights = PointNightFlows(point, point.Rows.Buckets);
        point.HistoryNights =
            PointNightFlows(point, point.HistoryDays, &PointReport::HistorySamples);
    }
    if (!balance) return;
    const bool figures = balance->WithoutData.empty();
    balance->Nights = figures ? BalanceNightFlows(points, terms, balance->Rows.Buckets)
                              : std::vector<NightFlow>(balance->Rows.Buckets.size());
    // The first point's history days stand for all points, so a balance needs at least one point.
    const std::vector<Bucket>& history = points.front().HistoryDays;
    balance->HistoryNights =
        figures ? BalanceNightFlows(points, terms, history, &PointReport::HistorySamples)
                : std::vector<NightFlow>(history.size());
}

}  // namespace strivan
