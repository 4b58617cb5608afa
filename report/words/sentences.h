#pragma once
// The report's sentences, which its text and its page say alike: the findings of the data-quality
// list, the figures of the period, the zone and the logger's clock, the nights and the points
// without a figure. Each is plain UTF-8 text, written small where it may stand inside a line; a
// page escapes it for its markup and capitalises it where it opens an item.

#include <string>
#include <vector>

#include "district.h"
#include "findings.h"
#include "leak_alarm.h"
#include "night_flow.h"
#include "report.h"
#include "words.h"

namespace strivan {

// How a presenter writes: in its reader's words and forms, with its units.
struct Phrasing {
    Words Say;
    Forms Write;
    const char* CubicMetres;
    const char* LitresPerSecond;

    std::string Volume(Extended cubicMetres) const {
        return Write.Volume(cubicMetres) + " " + CubicMetres;
    }
    std::string Flow(Extended litresPerSecond) const {
        return ReportFlow(litresPerSecond, Write.DecimalSeparator()) + " " + LitresPerSecond;
    }
};

// The text's phrasing: times as "yyyy-mm-dd hh:mm", the decimal point, "m3" and "L/s", which
// read alike in every terminal and to every script; the words in `language`.
Phrasing TextPhrasing(PageLanguage language);
// The page's: the reader's forms, "m³" and "l/s".
Phrasing PagePhrasing(const PageFormat& format);

// What the report calls the operator's figure, the one the Strivan program at the measuring point
// shows for the period by the logger's clock; over more than one calendar year, which that program
// never shows at once, its rule applied over the period.
std::string OperatorsFigure(bool acrossYears, const Words& words);

// The sentence of a finding; `figure` is what it calls the operator's figure.
std::string FindingSentence(const Finding& finding, const Phrasing& phrasing,
                            const std::string& figure);
// A skipped line's place, "skipped ./Data2020/RYX2005m.dat line 3", which the line's text follows.
std::string SkippedPlace(const Finding& finding, const Phrasing& phrasing);

// The usual step between samples and what counts as a gap: "usual step 1 min, gaps longer than
// three steps around them (3 min at the usual step)".
std::string StepText(const Report& report, const Phrasing& phrasing);

// A line of the period's figures: its kind ("figure", "held", "real", "real-row", "beyond",
// "corrected"), the words before the figure, the figure, the words after it.
struct FigureLine {
    std::string Kind;
    std::string Lead;
    std::string Figure;
    std::string Tail;
};
// The operator's figure, and beside it the figures that differ from it, with the causes.
std::vector<FigureLine> FigureLines(const Report& report, const Phrasing& phrasing);

// The period and its rows, and where it reaches past now, that it is measured up to now
// ("2025-03-01 00:00 to 2025-04-01 00:00, by day").
std::string PeriodText(const Report& report, BucketSize by, const Phrasing& phrasing);
// The zone and where it was named ("Europe/Copenhagen (the system's)").
std::string ZoneNameText(const ZoneInUse& zone, const Words& words);
// What the logger's clock did at the period's changes of the zone's offset.
std::string ClockAtChangesText(const Report& report, const Words& words);
// Where the logger's clock stamps the period otherwise than the zone's calendar: the stamps that
// give the operator's figure; "" where they are the period's own.
std::string LoggerStampsText(const Report& report, const Words& words);
// Where nothing tells the logger's clock and it is read as following the zone, that; else "".
std::string ClockUntoldText(const Report& report, const Words& words);

// A leak alarm of the nights of `days`: when it began and was raised, its rise over the baseline,
// what that is a day, what it lost up to its end or the last day's, and its repair.
// `measured` is the index after the last night with a measured night flow.
std::string LeakAlarmText(const LeakAlarm& alarm, const std::vector<Bucket>& days, int measured,
                          const Phrasing& phrasing);
// Where the nights raised no alarm: the least rise the watch could see at their end, or that they
// are too few to tell.
std::string NoLeakText(const LeakWatch& watch, const Phrasing& phrasing);

// Why a night has no night flow; "" where it has one.
std::string NoNightFlowText(const NightFlow& night, const Words& words);
// Why a point has no figure.
std::string NoDataText(const NoData& missing, const Words& words);
// Why a balance has no figure: its points without data.
std::string BalanceWithoutDataText(const std::vector<std::string>& names, const Words& words);

}  // namespace strivan
