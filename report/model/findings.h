#pragma once
// What a report says under its table, decided once as data that the text and the page only
// render: the paragraphs of the total and the data-quality list.

#include <optional>
#include <string_view>
#include <vector>

#include "report.h"

namespace strivan {

// Whether two volumes differ as the report shows them: a difference that rounds away is none.
bool DiffersAsShown(Extended a, Extended b);

// The paragraphs under the table: the window's figure, and beside it the figures that differ
// from it as shown.
struct TotalFindings {
    Extended WindowVolume = 0;  // m3
    // What of it the flow held across gaps makes, where there is any.
    std::optional<Extended> HeldVolume;
    // Over the real elapsed time (gaps held), where it differs; then the rows in which it differs.
    std::optional<Extended> RealVolume;
    std::vector<const Bucket*> RealRows;
    // The real and the corrected figures lie beyond the range of numbers: the causes are listed
    // without their effects.
    bool CorrectionsBeyondRange = false;
    // Without every cause in the data-quality list, where it differs; with the causes counted.
    std::optional<Extended> CorrectedVolume;
    int ZoneChanges = 0;  // changes of summer or winter time
    int StepsBack = 0;    // steps back of the clock that are none
    int ImplausibleRuns = 0;
    int HeldEdges = 0;               // ends of the period held to from the samples beyond them
    int Estimated = 0;               // stretches that no valid sample measures, estimated
    int NotEstimated = 0;            // and left out
    bool ValidationLeftOut = false;  // stuck runs, spikes or stamps after now left out
    // The period spans more than one calendar year, while the window loads one year at a time:
    // its figure is the window's rule applied over the period.
    bool AcrossYears = false;
};
TotalFindings FindTotals(const Report& report);

// Whether the period [from, to] spans more than one calendar year (a year's period ends at the
// next year's first instant).
bool SpansYears(Milliseconds from, Milliseconds to);

// The logger's clock at the period's changes of the zone's offset: how many there are, and how
// many of them it made and did not make (the data cannot tell the rest).
struct ClockAtChanges {
    int Changes = 0;
    int Followed = 0;
    int NotFollowed = 0;
};
ClockAtChanges ClockAtChangesOf(const Report& report);

// A flow far beyond the period's flows: above this many times the median of their sizes, and
// above FarFlowFloor litres per second.
inline constexpr Extended FarFlowFactor = 100;
inline constexpr Extended FarFlowFloor = 1000;
// The most runs of negative or of far flows listed one by one; the rest are summed in one entry.
inline constexpr int MostFlowRunsListed = 20;

// One entry of the data-quality list. Its texts are views into the report and the series.
struct Finding {
    enum class Kind {
        Gap,
        NoSampleBefore,  // the period's start (or the whole period) has no sample
        NoSampleAfter,   // nor its end, up to now where it reaches past now
        SummerTime,
        WinterTime,
        ClockBack,
        ClockKept,            // the logger's clock made none of the period's changes of summer time
        ClockNotFollowed,     // it did not make this change, though it made others
        ClockUnknown,         // the data cannot tell whether it made this change
        LooksLikeSummerTime,  // a gap or a step back as a change of European summer time makes
        Implausible,
        HeldAtStart,   // the flow of the sample before the period held to its first sample
        HeldAtEnd,     // the last sample's flow held to the period's end, up to the next sample
        NegativeFlow,  // a run of samples whose flow is below zero
        FarFlow,       // a run of samples whose flow lies far beyond the period's flows
        Stuck,         // a run of one flow far longer than the point's flow stays still otherwise
        Spike,         // one sample far from its neighbours and from the flow around it
        AfterNow,      // the samples stamped later than now
        Estimated,     // a stretch that the corrected figure estimates, and how
        NotEstimated,  // one that it leaves out, too long or without a profile to go by
        Skipped,
        NotLoggerFile,  // a file of which no line reads as a sample: its lines are not listed
        Unread,         // a file that looks like the logger's and is not read
        Note
    };
    Kind What = Kind::Note;
    // A gap's or a clock jump's two times; the earliest and latest times of a run of samples
    // that the corrected figure does not count.
    Milliseconds From = 0;
    Milliseconds To = 0;
    Milliseconds Length = 0;     // of a gap, over the real elapsed time
    bool UpToNow = false;        // a stretch without samples that runs up to now
    std::string_view File = {};  // where it stands, but for gaps and notes
    int Line = 0;
    // Implausible, stuck, after now: the samples after the first of the run; clock kept: the
    // changes it did not make; not a logger file: its lines.
    int More = 0;
    bool Forward = false;  // a change of the zone's offset that summer time begins with
    // Implausible: why the corrected figure does not count the run.
    Implausible::Kind Cause = Implausible::Kind::GoesBack;
    // m3: what the held flow puts into a gap; what the window's figure holds beyond the real
    // volume across a change of summer or winter time (negative when less), for a step back of
    // the clock or for a run of implausible samples; what the held flow of a run of negative or
    // far flows, of a stuck run, a spike or the samples after now puts into the window's figure
    // over the intervals that start at them; what an unread file holds. None where the corrections
    // lie beyond the range of numbers (never for gaps and steps back, which the window's figure
    // holds), or where a file's samples are none or their volume lies beyond it.
    std::optional<Extended> Effect = {};
    std::string_view Text = {};    // a skipped line, or the note
    std::string_view Reason = {};  // why the line was skipped
    // Negative and far flows: the least and the most flow of the run, L/s (its flow, where they
    // are one); for far flows, the flow beyond which a flow is far. Runs: where more than one,
    // the entry sums the runs of its kind after those listed one by one (More + 1 samples).
    // Stuck: the flow it is stuck at. Spike: its flow, and the median flow around it (FlowTo).
    Extended Flow = 0;
    Extended FlowTo = 0;
    Extended FarBeyond = 0;
    int Runs = 0;
    const UnreadFile* Unread = nullptr;  // the file not read
    // Stuck: the longest that the point's flow stays still on a usual day. After now: now, in
    // civil time.
    Milliseconds UsualStill = 0;
    Milliseconds NowAt = 0;
    // Estimated: how; where Runs is above 0, the entry sums that many stretches after those
    // listed one by one (From is the first's start, To the last's end, Length their lengths).
    // Not estimated: whether no day around it holds one of its hours (else it is too long).
    Estimate::Method How = Estimate::Method::None;
    bool NoProfile = false;
};

// What a row's coverage is measured over: its real elapsed time; none, for an hour that the
// logger's clock skipped; none yet, for a row that lies after now.
enum class RowTime { Measured, Skipped, NotYet };
RowTime RowTimeOf(const Report& report, const Bucket& bucket);

// The data-quality list in its order: gaps and the stretches without samples, clock jumps, the
// changes of the zone's offset that the logger's clock did not make or that the data cannot tell,
// implausible samples, runs of negative flows and of flows far beyond the rest among the samples
// that the corrected figure counts, the skipped lines among the period's samples, the files that
// look like the logger's and are not read (those whose time stamps reach into the period, or
// none of whose lines converts), the notes on the files.
std::vector<Finding> QualityFindings(const Report& report, const Series& series);

}  // namespace strivan
