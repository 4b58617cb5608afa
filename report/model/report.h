#pragma once
// The report's model: the samples of a period integrated per hour, day or month as the window
// integrates a period, with the data's coverage, gaps and clock jumps, and the figures without
// the causes that the data-quality list names. What the data show is decided in this folder;
// report/text, report/page and report/chart only present it, and report/program runs it.
//
//   series.h         the samples as read from the year folders
//   time_zone.h      the zone's offsets; logger_clock.h, the logger's clock as its data show it
//   buckets.h        the rows: hours, days or months, their coverage
//   report.h         the walk of the period into the rows, gaps and clock jumps (this file)
//   corrections.h    the real elapsed time across changes of the zone's offset, implausible samples
//   findings.h       the data-quality list and the paragraphs under the table, decided once
//   night_flow.h     the least flow of each night
//   district.h       several points, their balance and their night flows
//   figure_text.h    how every presenter writes a figure; output_format.h, in whose language

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buckets.h"
#include "real_time.h"
#include "series.h"
#include "time_zone.h"

namespace strivan {

struct Validation;

// A stretch of the period without samples, longer than the gap limit: between two samples, where
// the window holds the flow of the one before; or before the first sample or after the last (up
// to now, where the period reaches past it), where the window's figure counts nothing.
struct Gap {
    enum class Kind { Between, BeforeFirst, AfterLast };
    Milliseconds Start = 0;  // civil times of the zone's calendar
    Milliseconds End = 0;
    Milliseconds Length = 0;  // over the real elapsed time
    Milliseconds RealStart = 0;
    Extended Volume = 0;  // what the held flow puts into it, m3
    Kind Where = Kind::Between;
};

// A step of the logger's clock between two samples: a change of the time zone's offset (summer
// time begins or ends), or a step back that is none.
struct ClockJump {
    enum class Kind { SummerTime, WinterTime, Backwards };
    std::string File;
    int Line = 0;
    Milliseconds From = 0;  // wall-clock times of the two samples
    Milliseconds To = 0;
    Kind What = Kind::Backwards;
    // m3: for a change of summer or winter time, what the window's figure holds beyond the
    // volume over the real elapsed time (negative when it holds less); for a step back, what the
    // interval adds to the total.
    Extended Effect = 0;
};

// A change of the zone's offset between two samples of the period, and whether the logger's clock
// made it, as its data show.
struct ClockChange {
    enum class Kind { Followed, NotFollowed, CannotTell };
    Milliseconds From = 0;  // wall-clock times of the two samples around it
    Milliseconds To = 0;
    Milliseconds At = 0;   // the instant of the zone's change, on the real timeline
    int Index = 0;         // of the sample after it in the series
    int OffsetBefore = 0;  // the zone's, seconds east of UTC
    int OffsetAfter = 0;
    Kind What = Kind::Followed;
};

// Where the data cannot tell whether the logger's clock made a change of the zone's offset: it
// did (Follows), it did not (Keeps), or nothing is corrected for it and the report says so.
enum class ClockRule { FromData, Follows, Keeps };

// A logger's clock as stated for its point, over what its data show: it makes every change of
// the zone's offset, or it keeps the zone's standard time or UTC all year.
enum class StatedClock { Follows, StandardTime, Utc };

// A run of samples that the window's figure holds and the corrected figure does not count: left
// out so that time runs forward (their stamps go back before the samples around them, repeat a
// time, or run ahead of the samples after them), flows that are the logger's error codes, or
// samples that lie outside the period by their time, which the window's selection by their place
// in the files reaches.
struct Implausible {
    enum class Kind { GoesBack, Repeats, RunsAhead, ErrorCode, OutsidePeriod };
    std::string File;
    int Line = 0;           // of the first sample of the run
    int Samples = 0;        // in the run
    Milliseconds Time = 0;  // the earliest and latest times that the run's stamps claim
    Milliseconds Until = 0;
    Kind What = Kind::GoesBack;
    // m3 that the window's figure holds for the run beyond what the corrected figure holds for
    // the stretch between the counted samples around it.
    Extended Effect = 0;
};

// A stretch of the period between two samples that the corrected figure counts, which no valid
// sample measures (a gap, a stuck run, a spike, error codes), and how the corrected figure counts
// it: estimated by linear interpolation between those two samples, or from the point's profile
// of the same hours on the days around it (the same weekday where they show a weekly pattern),
// or not estimated and left out.
struct Estimate {
    enum class Method { Linear, DailyProfile, WeeklyProfile, None };
    Milliseconds From = 0;  // civil times
    Milliseconds To = 0;
    Milliseconds Length = 0;  // over the real elapsed time
    Milliseconds RealFrom = 0;
    Method How = Method::None;
    bool NoProfile = false;  // not estimated, for no day around it holds one of its hours
    Extended Volume = 0;     // m3 that the corrected figure counts for it
    // m3 that the flow of the sample before it, held across it over the real time, would count
    // (0 at an end of the period's samples, where none is held)
    Extended Held = 0;
};

// A stretch by the stamps of a logger's clock.
struct Stamps {
    Milliseconds From = 0;
    Milliseconds To = 0;
};

// The period, its rows and its gaps are in civil time of the zone's calendar, its samples'
// stamps and what names them (clock jumps, implausible runs) on the logger's clock.
// A stretch between an end of the period and its first or last sample, which the window's figure
// does not count and the corrected figure counts with the flow held across it: that of the sample
// before the period's start, or of its last sample up to the next one (which may be the first of
// the next year's folder, which the window does not load). Only where the interval across the
// end is no gap.
struct HeldEdge {
    bool AtStart = false;
    Milliseconds From = 0;  // civil times
    Milliseconds To = 0;
    Milliseconds RealFrom = 0;
    Milliseconds RealTo = 0;
    Extended Flow = 0;  // L/s, held
    std::string File;   // of the sample beyond the period's end
    int Line = 0;
    Extended Effect = 0;  // m3 that the corrected figure counts for it
};

struct Report {
    Milliseconds From = 0;
    Milliseconds To = 0;
    // Where the period reaches past now: now in civil time, up to which coverage and gaps are
    // measured (time still to come is not missing).
    std::optional<Milliseconds> Now;
    // The samples of the period, First to Last, as the window selects them for the stamps of the
    // logger's clock at the period's start and end (LoggerStampsOf); none when Last < First.
    int First = 0;
    int Last = -1;
    // Those stamps, where the logger's clock differs there from the zone's calendar.
    std::optional<Stamps> LoggerStamps;
    // The zone has summer time and nothing tells the logger's clock (see LoggerTime::Told): it is
    // read as following the zone.
    bool ClockUntold = false;
    // The zone's calendar and the offset of each sample of the series from UTC, by which a stamp
    // stands on the real timeline.
    ZoneCalendar Calendar;
    SampleOffsets Offsets;
    Milliseconds Step = 0;  // the most common step between samples
    // The least and the greatest flow of the samples First to Last, L/s; 0 where there are none.
    Extended LeastFlow = 0;
    Extended GreatestFlow = 0;
    // Intervals longer than this are gaps: the limit the command line names, else three times
    // the step around each interval (GapLimit is then that of the usual step).
    Milliseconds GapLimit = 0;
    bool GapLimitNamed = false;
    std::vector<Bucket> Buckets;
    Bucket Total;
    std::vector<Gap> Gaps;
    std::vector<ClockJump> Jumps;
    std::vector<ClockChange> ClockChanges;
    std::vector<Implausible> Implausibles;
    std::vector<HeldEdge> Edges;
    std::vector<Estimate> Estimates;
    // The validation of the period's samples (validation.h), made before the corrected figure,
    // which leaves out what it finds.
    std::shared_ptr<const Validation> Validated;
    // The figures over the real elapsed time or without the implausible samples, or the effects
    // of the causes, lie beyond the extended range where the window's figure does not: they are
    // left out, given as the window's (RealVolume, CorrectedVolume) and as 0 (the effects of
    // changes of summer and winter time and of implausible samples).
    bool CorrectionsBeyondRange = false;
};

// The stamps of the logger's clock at the period's start and end: those that the window takes
// for the report's figure.
inline Stamps LoggerStampsOf(const Report& report) {
    return report.LoggerStamps.value_or(Stamps{report.From, report.To});
}

// What a report is made on, besides its series, period and rows.
struct ReportTerms {
    Milliseconds GapLimit = 0;  // 0: three times the most common step
    TimeZone Zone = {};         // in which the logger's clock runs; none: the wall clock is real
    ClockRule Rule = ClockRule::FromData;
    std::optional<StatedClock> Clock = {};  // none: the data tell
    // The real time now (UTC where there is a zone, else the local clock's), where the period
    // may reach past it.
    std::optional<Milliseconds> Now = {};
    // Flows that the logger writes for no measure: the corrected figure takes them as missing.
    std::vector<Extended> ErrorCodes = {};
};

// The report of the period [from, to]. The samples used are those the window selects for the
// same period: from the first at or after `from` to the last at or before `to`, in load order;
// each interval counts flow times whole seconds, and one that crosses a bucket boundary is split
// there. Coverage and gaps are measured in real elapsed time, up to now.
// Throws EStringListError "List index out of bounds (0)" when the series holds no sample, and
// EOverflow "Floating point overflow" where the window's figure, or a row's, lies beyond the
// extended range; figures over the real elapsed time or without implausible samples that lie
// beyond it are left out instead (CorrectionsBeyondRange).
//
// The logger's clock runs in the terms' zone as far as its data show that it made the zone's
// changes of offset (see ReadLoggerClock); the terms' rule decides where they cannot tell. An
// interval across a change that the clock made is a change of summer or winter time, whose real
// elapsed time differs from the wall clock's. A step forward of an hour anywhere else is no
// clock change: it is a gap when it is longer than the gap limit.
Report MakeReport(const Series& series, Milliseconds from, Milliseconds to, BucketSize size,
                  const ReportTerms& terms = {});

// The reports of the period by each of `sizes`, in that order, as MakeReport makes each: made in
// one walk of the samples, which reads the logger's clock once for all of them. Throws as
// MakeReport does for any of them.
std::vector<Report> MakeReports(const Series& series, Milliseconds from, Milliseconds to,
                                const std::vector<BucketSize>& sizes,
                                const ReportTerms& terms = {});

}  // namespace strivan
