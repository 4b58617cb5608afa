#pragma once
// The words of the report's tables and chart, in both of its languages: written small, as they
// stand inside a line; a heading or a cell that opens with one capitalises it.

#include "words.h"

namespace strivan::term {

// The columns of a table of rows.
inline constexpr Term Start{"start", "start"};
inline constexpr Term End{"end", "slut"};
inline constexpr Term Period{"period", "periode"};
inline constexpr Term Samples{"samples", "målinger"};
inline constexpr Term Volume{"volume", "volumen"};
inline constexpr Term Corrected{"corrected", "korrigeret"};
inline constexpr Term Held{"held", "holdt"};
inline constexpr Term HeldAcrossGaps{"held across gaps", "holdt over huller"};
inline constexpr Term OverRealTime{"over real time", "over reel tid"};
inline constexpr Term GapsHeld{"gaps held", "huller holdt"};
inline constexpr Term Covered{"covered", "dækket"};
inline constexpr Term LongestGap{"longest gap", "længste hul"};
inline constexpr Term Night{"night", "nat"};
inline constexpr Term Uncertain{"uncertain", "usikker"};
inline constexpr Term Estimated{"estimated", "anslået"};
inline constexpr Term NotEstimated{"not estimated", "ikke anslået"};
inline constexpr Term Total{"total", "i alt"};

// A row that has no measured time.
inline constexpr Term NotYet{"not yet", "endnu ikke"};
inline constexpr Term SkippedHour{"no such hour: the clock skipped it",
                                  "timen findes ikke: uret sprang den over"};

// The rows of a report.
inline constexpr Term ByHour{"by hour", "pr. time"};
inline constexpr Term ByDay{"by day", "pr. dag"};
inline constexpr Term ByMonth{"by month", "pr. måned"};

// The report, its sections and the points.
inline constexpr Term Report{"Strivan report", "Strivan-rapport"};
inline constexpr Term DataQuality{"data quality", "datakvalitet"};
inline constexpr Term NothingToReport{"nothing to report", "intet at bemærke"};
inline constexpr Term TimeZone{"time zone", "tidszone"};
inline constexpr Term NoData{"no data", "ingen data"};

// The chart: its title of the period's start (%1) and end (%2), its axes and its series.
inline constexpr Term ChartTitle{"Flow and volume, %1 to %2", "Flow og volumen, %1 til %2"};
inline constexpr Term FlowAxis{"flow, L/s", "flow, l/s"};
inline constexpr Term VolumeAxis{"volume per bucket, m³", "volumen pr. interval, m³"};
inline constexpr Term VolumeSeries{"volume per bucket", "volumen pr. interval"};
inline constexpr Term FlowSeries{"flow", "flow"};
inline constexpr Term FlowRange{"flow, least to most per column",
                                "flow, mindste til største pr. kolonne"};
inline constexpr Term Gap{"gap", "hul"};
inline constexpr Term ClockJump{"clock jump", "urets spring"};

}  // namespace strivan::term
