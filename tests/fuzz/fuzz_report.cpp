// The report against the window. The input describes a small tree of year folders: a few month
// files (or the running-month file) of a few lines each, whose time stamps step on, repeat, go
// back, leave gaps or leave their file's month, with flows from ordinary to beyond the extended
// range, and bad lines among them; then a period, a row size, a gap limit and maybe a time zone
// with summer time. The tree is written into one scratch folder of the process, and then:
//
//   - the report's total for the period (LoadSeries + MakeReport) is what the window shows for
//     it (LoadYearFiles + SelectPeriod + CalcVolume), or both fail with the same message. The
//     report skips the lines that do not convert and notes a missing running-month file where the
//     window stops with an error, so the window is given the lines that the report reads; when
//     the window takes the tree as it is, its figure must be the same too. A period with samples
//     before and after it but none inside is the one place where they part by design: the
//     window's empty selection fails, the report shows an empty period;
//   - the rows add up to the total, also over the real elapsed time; no row covers more time than
//     it lasts; the rows count the period's samples;
//   - no figure is infinite or not a number, in the report or in its text and CSV; figures over
//     the real elapsed time or without implausible samples that lie beyond the extended range
//     where the window's figure does not are left out, and the text says so;
//   - the figure over the real elapsed time differs from the window's by the effects of the
//     changes of summer and winter time, and the corrected figure by those and the implausible
//     samples' effects;
//   - the report's text shows the window's figure;
//   - the report made in one walk with those of the other row sizes (MakeReports, as the page
//     makes them) is the same in every figure and text, or one of the others overflows.
//
// What input is left after the first tree makes a second point's tree over the same period, and
// a night; the two points then go the several-point path (BalanceOf on their reports, and by day
// AddNightFlows), where each point's checks above hold too, and:
//
//   - the balance "first - second" per row and in total is exactly the first point's volume less
//     the second's, and so too its real and corrected volumes;
//   - each point's night flow of a day, where it has one, lies between the least and greatest
//     flow of the point's samples that its night's hours can hold: those in the night and the
//     last one before it; its hour starts at one of the point's samples, inside the night;
//   - the text and the CSV of the two points show no night flow or figure that is no number.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc_volume.h"
#include "district.h"
#include "district_text.h"
#include "errors.h"
#include "findings.h"
#include "fuzz_support.h"
#include "line_samples.h"
#include "night_flow.h"
#include "options.h"
#include "period.h"
#include "report.h"
#include "report_text.h"
#include "validation.h"
#include "volume.h"
#include "year_data.h"

using namespace strivan;

namespace {

constexpr int ThisYear = 2026;  // the tree holds 2025 and this year, with its running month

// The input's bytes one at a time; zeros once they are used up.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    bool Left() const { return at_ < size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One folder for the process's trees, emptied before each tree and removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/fuzz_report.XXXXXX";
        if (mkdtemp(pattern) == nullptr) fuzz::Fail("mkdtemp failed", {});
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::string& Root() const { return root_; }
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(root_))
            std::filesystem::remove_all(entry.path());
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = root_ + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) fuzz::Fail("cannot write the tree", relative);
    }

  private:
    std::string root_;
};

// "dd-mm-yy hh:mm", as the logger writes a time.
std::string Stamp(Milliseconds time) {
    const std::string iso = IsoText(time);  // "yyyy-mm-dd hh:mm"
    return iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(2, 2) + " " +
           iso.substr(11, 5);
}

// A sample line as the logger writes it: the time stamp at 10-23, the flow right-aligned at
// 25-30.
std::string SampleLine(const std::string& stamp, const std::string& flow) {
    std::string line = "RYX00001 " + stamp + " ";
    if (flow.size() < 6) line.append(6 - flow.size(), ' ');
    return line + flow + " L/s";
}

// A flow text: multiples of 1/8 (exact in binary), decimals that are not, and texts at the
// edges: beyond the extended range in one interval or in a few, tiny, negative, malformed.
std::string FlowText(std::uint8_t b) {
    static const char* const Edges[32] = {
        "0",      "-1.5",   "9.999",  "1E4928", "9E4931", "1E4930", "-9E999", "1E-999",
        "123456", "-0",     " 1.5",   "1.5e3",  ".5",     "5.",     "1,5",    "x.y",
        "2E4928", "5E4927", "1E4929", "-99999", "1E4931", "0.001",  "+1.0",   "",
        "8E4928", "3E4928", "-1E999", "1e4928", "99999",  "   ",    "-0.001", "4E4928",
    };
    char text[16];
    if (b < 112) {
        std::snprintf(text, sizeof text, "%.3f", b / 8.0);
    } else if (b < 224) {
        std::snprintf(text, sizeof text, "%.2f", (b - 112) * 0.37);
    } else {
        return Edges[b - 224];
    }
    return text;
}

// How a line's time steps on from the line before, and lines that are no samples.
constexpr Milliseconds Minute = MillisecondsPerMinute, Hour = MillisecondsPerHour,
                       Day = MillisecondsPerDay;
constexpr Milliseconds Backs[8] = {10 * Minute, 50 * Minute, Hour,     61 * Minute,
                                   2 * Hour,    Day,         40 * Day, 400 * Day};
constexpr Milliseconds Gaps[8] = {30 * Minute, Hour,    70 * Minute, 3 * Hour,
                                  Day,         5 * Day, 40 * Day,    400 * Day};
constexpr Milliseconds Smalls[4] = {Minute, 5 * Minute, 20 * Minute, 59 * Minute};

// The lines of one file and the time of its last sample.
std::string FileLines(Bytes& in, Milliseconds& time) {
    std::string text;
    const int count = in.Next() % 7;
    for (int n = 0; n < count; ++n) {
        const std::uint8_t step = in.Next();
        const std::string flow = FlowText(in.Next());
        const int choice = step >> 3;
        std::string line;
        switch (step & 7) {
            case 0:
            case 1:
            case 2:
                time += 10 * Minute;
                break;
            case 3:  // the same time again
                break;
            case 4:
                time -= Backs[choice & 7];
                break;
            case 5:
                time += Gaps[choice & 7];
                break;
            case 6:
                time += Smalls[choice & 3];
                break;
            case 7: {  // no sample, or one the logger's text makes odd
                const std::string stamp = Stamp(time);
                switch (choice & 7) {
                    case 0:
                        line = "short line";
                        break;
                    case 1:
                        line = "";
                        break;
                    case 2:
                        line = SampleLine("99-99-99 99:99", flow);
                        break;
                    case 3:  // a year written with one digit: 2002
                        line = SampleLine(
                            stamp.substr(0, 6) + stamp.substr(7, 1) + " " + stamp.substr(8), flow);
                        break;
                    case 4:  // a blank time: midnight
                        line = SampleLine(stamp.substr(0, 8) + "      ", flow);
                        break;
                    case 5:  // a byte 0 ends the file's text
                        line = SampleLine(stamp, flow);
                        line[20] = '\0';
                        break;
                    case 6:  // a lone CR inside: two lines
                        line = SampleLine(stamp, flow);
                        line[8] = '\r';
                        break;
                    case 7:
                        line = SampleLine(stamp, flow).substr(0, 27);
                        break;
                }
                text += line + "\r\n";
                continue;
            }
        }
        text += SampleLine(Stamp(time), flow) + ((step >> 6) == 3 ? "\n" : "\r\n");
    }
    return text;
}

// A zone of one hour's offset, two in summer time: it begins at `spring` (the clocks go from
// 02:00 to 03:00) and ends at `autumn` (from 03:00 back to 02:00), wall-clock times of 02:00.
struct SummerTime {
    Milliseconds Spring = 0;
    Milliseconds Autumn = 0;
    std::vector<int> operator()(Milliseconds wall) const {
        if (wall < Spring) return {3600};
        if (wall < Spring + Hour) return {};
        if (wall < Autumn) return {7200};
        if (wall < Autumn + Hour) return {7200, 3600};
        return {3600};
    }
};

struct Outcome {
    std::optional<Extended> Volume;
    std::string VolumeText;  // as the window shows it
    std::string Error;
};

// The window's calculation of [from, to] over `lines`, as Button1Click does it.
Outcome WindowFigure(const TStringList& lines, Milliseconds from, Milliseconds to) {
    Outcome outcome;
    try {
        TStringList range;
        SelectPeriod(lines, DateTimeOf(from), DateTimeOf(to), range);
        // The figure itself, for the checks below, walked as CalcVolume walks it.
        const LineSamples samples(range);
        struct Results : ResultTexts {
            void SetPeriodText(std::string_view) override {}
            void SetVolumeText(std::string_view text) override { Volume = text; }
            std::string Volume;
        } results;
        CalcVolume(range, results);
        IntervalWalk walk(samples, 0);
        for (int i = 1; i < range.Count(); ++i) walk.Step();
        outcome.Volume = walk.Sum().CubicMetres();
        outcome.VolumeText = results.Volume;
    } catch (const Exception& error) {
        outcome.Error = error.Message();
    }
    return outcome;
}

bool Converts(std::string_view line) {
    try {
        LineTime(line);
        LineFlow(line);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

std::string Text(Extended value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", value);
    return text;
}

// Values that come from the same terms summed in another order, or split at row ends, differ by
// rounding only: each of the at most `operations` additions, products and divisions in between
// rounds by half an epsilon of a value no larger than `magnitude` (m3, the sum of every term's
// size), so together they stay within `operations` epsilons of it.
void ExpectClose(Extended a, Extended b, Extended magnitude, std::size_t operations,
                 const char* what, const std::string& tree) {
    if (!std::isfinite(magnitude)) return;  // terms beyond the range bound no rounding
    const Extended tolerance =
        static_cast<Extended>(operations) * std::numeric_limits<Extended>::epsilon() * magnitude;
    if (!(std::fabs(a - b) <= tolerance))
        fuzz::Fail(what, tree, Text(a) + " / " + Text(b) + ", tolerance " + Text(tolerance));
}

// One input read: the rows, the gap limit and the zone, the period, the files.
struct Case {
    BucketSize By = BucketSize::Hour;
    Milliseconds GapLimit = 0;
    bool Zoned = false;
    int ThisMonth = 1;
    Milliseconds From = 0;
    Milliseconds To = 0;
    SummerTime Summer;
    std::map<std::string, std::string> Files;  // by name under the scratch folder
    // The second point's, from the input left after the first's; none where nothing is left.
    std::map<std::string, std::string> SecondFiles;
    Night NightHours;
};

// The files of one point: a month of the two years or the running month, lines from a time in
// it.
std::map<std::string, std::string> ReadFiles(Bytes& in, int thisMonth) {
    std::map<std::string, std::string> files;
    const int fileCount = in.Next() % 4 + 1;
    for (int f = 0; f < fileCount && in.Left(); ++f) {
        const int which = in.Next() % 26;
        const int year = which < 24 ? 2025 + which / 12 : ThisYear;
        const int month = which < 24 ? which % 12 + 1 : thisMonth;
        char name[64];
        if (which < 24)
            std::snprintf(name, sizeof name, "Data%d/RYX%02d%02dm.dat", year, year % 100, month);
        else
            std::snprintf(name, sizeof name, "Data%d/RYX%02d000.dat", year, year % 100);
        Milliseconds time =
            TimeOf(year, month, in.Next() % 28 + 1, in.Next() % 24, in.Next() % 6 * 10);
        files[name] += FileLines(in, time);
    }
    return files;
}

Case ReadCase(Bytes& in) {
    Case c;
    const std::uint8_t settings = in.Next();
    c.By = static_cast<BucketSize>((settings & 3) % 3);
    static constexpr Milliseconds GapLimits[4] = {0, 15 * Minute, 2 * Hour, Day};
    c.GapLimit = GapLimits[(settings >> 2) & 3];
    c.Zoned = (settings >> 4) & 1;
    c.ThisMonth = in.Next() % 12 + 1;

    // The period: from a time of the two years, for one of a few lengths.
    const int fromMonth = in.Next() % 24;
    c.From = TimeOf(2025 + fromMonth / 12, fromMonth % 12 + 1, in.Next() % 28 + 1, in.Next() % 24,
                    in.Next() % 6 * 10);
    static constexpr Milliseconds Lengths[8] = {0,       10 * Minute, 6 * Hour, Day,
                                                3 * Day, 31 * Day,    92 * Day, 731 * Day};
    c.To = c.From + Lengths[in.Next() & 7];
    // At most about a hundred rows, which keeps a run short.
    if (c.By == BucketSize::Hour && c.To - c.From > 4 * Day) c.By = BucketSize::Day;
    if (c.By == BucketSize::Day && c.To - c.From > 92 * Day) c.By = BucketSize::Month;

    // Summer time from a 02:00 of the two years to a later one.
    const int springDay = in.Next() % 240, autumnDays = in.Next() % 240 + 1;
    c.Summer = {TimeOf(2025, 1, 1, 2) + springDay * Day,
                TimeOf(2025, 1, 1, 2) + (springDay + autumnDays) * Day};

    c.Files = ReadFiles(in, c.ThisMonth);
    // The night: the default, one across midnight, one shorter than an hour (no hour fits in
    // it), a long one.
    static const char* const Nights[4] = {"00:00-06:00", "23:00-04:00", "01:00-01:30",
                                          "20:00-08:00"};
    c.NightHours = *ParseNight(Nights[in.Next() % 4]);
    if (in.Left()) c.SecondFiles = ReadFiles(in, c.ThisMonth);
    return c;
}

// Writes a point's files into the emptied scratch folder; returns them and the case's period as
// a finding's text.
std::string WriteTree(const ScratchFolder& scratch, const Case& c,
                      const std::map<std::string, std::string>& files) {
    scratch.Empty();
    std::string tree;
    for (const auto& [name, text] : files) {
        scratch.Write(name, text);
        tree += "[" + name + "]" + text;
    }
    return tree + "[period " + IsoText(c.From) + " to " + IsoText(c.To) + "]";
}

// Each year of the period loaded as the window loads it, into one list.
TStringList WindowLines(const ScratchFolder& scratch, const Case& c) {
    TStringList asLoaded;
    for (int year = YearOf(c.From); year <= std::min(YearOf(c.To), ThisYear); ++year) {
        TStringList yearLines;
        try {
            LoadYearFiles(
                YearFolderName(std::to_string(year)),
                {scratch.Root(), "RYX", ThisYear, static_cast<std::uint16_t>(c.ThisMonth)},
                yearLines);
        } catch (const EFOpenError&) {
            // The running-month file is missing: the window stops with the months before it,
            // which the report reads, noting the missing file.
        }
        asLoaded.AddStrings(yearLines);
    }
    return asLoaded;
}

// The report's total against the window's figure; false where both fail alike, which ends the
// checks.
bool CheckTotalAgainstWindow(const Report& report, const std::string& reportError,
                             const Outcome& window, int readable, const std::string& tree) {
    if (!reportError.empty() || !window.Error.empty()) {
        const bool emptyPeriod = reportError.empty() &&
                                 window.Error == "List index out of bounds (0)" && readable > 0 &&
                                 report.First > report.Last;
        if (!emptyPeriod) {
            if (reportError != window.Error)
                fuzz::Fail("the report and the window fail differently", tree,
                           "report: " + reportError + "; window: " + window.Error);
            return false;
        }
        // Nothing in the period: nothing counted.
        if (report.Total.Volume != 0 || report.Total.Samples != 0 ||
            report.Total.CorrectedVolume != 0)
            fuzz::Fail("an empty period counts something", tree);
    } else if (VolumeText(report.Total.Volume) != window.VolumeText) {
        fuzz::Fail("the report's total is not the window's figure", tree,
                   VolumeText(report.Total.Volume) + " / " + window.VolumeText);
    } else if (report.Total.Volume != *window.Volume) {
        fuzz::Fail("the report's total is not the window's sum", tree,
                   Text(report.Total.Volume) + " / " + Text(*window.Volume));
    }
    return true;
}

void CheckFiguresAreNumbers(const Report& report, const std::string& tree) {
    std::vector<Extended> figures = {report.Total.Volume, report.Total.RealVolume,
                                     report.Total.CorrectedVolume};
    for (const Bucket& bucket : report.Buckets) {
        figures.push_back(bucket.Volume);
        figures.push_back(bucket.RealVolume);
        figures.push_back(bucket.CorrectedVolume);
        figures.push_back(bucket.HeldVolume);
    }
    for (const Gap& gap : report.Gaps) figures.push_back(gap.Volume);
    for (const ClockJump& jump : report.Jumps) figures.push_back(jump.Effect);
    for (const Implausible& run : report.Implausibles) figures.push_back(run.Effect);
    for (const Extended figure : figures) {
        if (!std::isfinite(figure)) fuzz::Fail("a figure is not finite", tree, Text(figure));
    }
}

// The rows lie end to end over the period, each covered no longer than it lasts, and count the
// period's samples.
void CheckRows(const Series& series, const Report& report, const std::string& tree) {
    const std::vector<Bucket>& buckets = report.Buckets;
    if (buckets.empty() || buckets.front().Start != report.From || buckets.back().End != report.To)
        fuzz::Fail("the rows do not span the period", tree);
    int inPeriod = 0;
    const Stamps stamps = LoggerStampsOf(report);
    for (int i = report.First; i <= report.Last; ++i) {
        const Milliseconds time = series.Samples[static_cast<std::size_t>(i)].Time;
        if (time >= stamps.From && time <= stamps.To) ++inPeriod;
    }
    if (report.Total.Samples != inPeriod)
        fuzz::Fail("the rows count other samples than the period's", tree);
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        const Bucket& bucket = buckets[k];
        // A row lasts its real time: a civil hour that the zone skips none, one that it
        // repeats two.
        const Milliseconds length = bucket.Measured;
        if (k > 0 && bucket.Start != buckets[k - 1].End)
            fuzz::Fail("the rows do not lie end to end", tree);
        if (bucket.Covered < 0 || bucket.Covered > length || bucket.LongestGap < 0 ||
            bucket.LongestGap > length)
            fuzz::Fail("a row covers more than it lasts", tree,
                       IsoText(bucket.Start) + ": covered " + std::to_string(bucket.Covered) +
                           ", longest gap " + std::to_string(bucket.LongestGap));
    }
    const Milliseconds period = report.Total.Measured;
    if (report.Total.Covered > period || report.Total.LongestGap > period)
        fuzz::Fail("the total covers more than the period lasts", tree);
}

// The samples of the series by their file and line, and those of the implausible runs.
class SampleIndex {
  public:
    SampleIndex(const Series& series, const Report& report, const std::string& tree)
        : series_(series), tree_(tree), implausible_(series.Samples.size(), false) {
        for (std::size_t i = 0; i < series.Samples.size(); ++i)
            indexOf_[{series.Samples[i].File, series.Samples[i].Line}] = static_cast<int>(i);
        for (const Implausible& run : report.Implausibles) {
            const int start = Of(run.File, run.Line);
            for (int i = start; i < start + run.Samples; ++i)
                implausible_[static_cast<std::size_t>(i)] = true;
        }
        // The samples that the validation leaves out are part of the estimate in their place.
        if (report.Validated) {
            for (const int i : report.Validated->LeftOut)
                implausible_[static_cast<std::size_t>(i)] = true;
        }
    }
    int Of(const std::string& file, int line) const {
        for (std::size_t f = 0; f < series_.Files.size(); ++f) {
            if (series_.Files[f] == file) {
                const auto found = indexOf_.find({static_cast<int>(f), line});
                if (found != indexOf_.end()) return found->second;
            }
        }
        fuzz::Fail("a listed sample is not in the series", tree_, file);
    }
    bool IsImplausible(int index) const { return implausible_[static_cast<std::size_t>(index)]; }

  private:
    const Series& series_;
    const std::string& tree_;
    std::map<std::pair<int, int>, int> indexOf_;  // (file, line) -> sample
    std::vector<bool> implausible_;
};

// The size of every term that any figure sums, m3, and how many there are: each interval's flow
// over its seconds by the wall clock and by the real time (which differs by an hour at most),
// and each bridge of the corrected figure over implausible samples, no longer than the
// wall-clock time it spans and an hour.
struct Terms {
    Extended Magnitude = 0;
    std::size_t Count = 0;
};
Terms TermsOf(const Series& series, const Report& report, const SampleIndex& samples) {
    Terms terms;
    const auto add = [&](int from, int to, int times) {
        const Sample& a = series.Samples[static_cast<std::size_t>(from)];
        const Sample& b = series.Samples[static_cast<std::size_t>(to)];
        const Extended seconds =
            static_cast<Extended>(std::llabs(b.Time - a.Time) / MillisecondsPerSecond + 3600);
        terms.Magnitude += times * std::fabs(a.Flow) * seconds / 1000;
        ++terms.Count;
    };
    for (int i = report.First + 1; i <= report.Last; ++i) add(i - 1, i, 2);
    int previous = -1;
    for (int i = report.First; i <= report.Last; ++i) {
        if (samples.IsImplausible(i)) continue;
        if (previous >= 0) add(previous, i, 1);
        previous = i;
    }
    for (const HeldEdge& edge : report.Edges) {
        terms.Magnitude += 2 * std::fabs(edge.Effect);
        ++terms.Count;
    }
    return terms;
}

// The rows add up to the total. The real figure is the window's without the changes of summer
// and winter time; the corrected one without those and the implausible samples, and with each
// estimate in place of the flow held across its stretch. A change inside a run of implausible
// samples is part of the run's effect, which replaces the whole stretch from the plausible sample
// before the run to the one after it.
void CheckSums(const Series& series, const Report& report, bool zoned, const std::string& tree) {
    const SampleIndex samples(series, report, tree);
    const Terms terms = TermsOf(series, report, samples);
    const std::size_t operations = 4 * (terms.Count + report.Buckets.size() + report.Jumps.size() +
                                        report.Implausibles.size() + report.Edges.size() + 4);
    const auto expectClose = [&](Extended a, Extended b, const char* what) {
        ExpectClose(a, b, terms.Magnitude, operations, what, tree);
    };
    Extended volumes = 0, realVolumes = 0;
    for (const Bucket& bucket : report.Buckets) {
        volumes += bucket.Volume;
        realVolumes += bucket.RealVolume;
    }
    expectClose(volumes, report.Total.Volume, "the rows do not add up to the total");
    expectClose(realVolumes, report.Total.RealVolume,
                "the rows' real volumes do not add up to the total's");

    Extended changes = 0, changesOutsideRuns = 0, runs = 0, edges = 0, estimates = 0;
    for (const Implausible& run : report.Implausibles) runs += run.Effect;
    for (const Estimate& estimate : report.Estimates) estimates += estimate.Volume - estimate.Held;
    // The flow held across the period's ends, which the window's figure does not count.
    for (const HeldEdge& edge : report.Edges) edges += edge.Effect;
    for (const ClockJump& jump : report.Jumps) {
        if (jump.What == ClockJump::Kind::Backwards) continue;
        changes += jump.Effect;
        const int b = samples.Of(jump.File, jump.Line);
        // The interval from b - 1 to b lies in a run's stretch when either end is implausible.
        if (!samples.IsImplausible(b) && !samples.IsImplausible(b - 1))
            changesOutsideRuns += jump.Effect;
    }
    if (!zoned && changes != 0) fuzz::Fail("a change of summer time without a zone", tree);
    if (!zoned && report.Total.RealVolume != report.Total.Volume)
        fuzz::Fail("a real figure of its own without a zone", tree);
    expectClose(report.Total.RealVolume, report.Total.Volume - changes,
                "the real figure is not the window's less the changes' effects");
    expectClose(report.Total.CorrectedVolume,
                report.Total.Volume - changesOutsideRuns - runs + edges + estimates,
                "the corrected figure is not the window's less the listed effects");

    // The corrected figure counts each real instant of the period once: no more than the
    // largest flow of the period's samples over the period's real length (which differs from
    // the wall clock's by an hour at each change of the zone's offset).
    Extended largestFlow = 0;
    for (int i = report.First; i <= report.Last; ++i)
        largestFlow = std::max<Extended>(
            largestFlow, std::fabs(series.Samples[static_cast<std::size_t>(i)].Flow));
    for (const HeldEdge& edge : report.Edges)
        largestFlow = std::max<Extended>(largestFlow, std::fabs(edge.Flow));
    const Extended seconds =
        static_cast<Extended>((report.To - report.From) / MillisecondsPerSecond +
                              3600 * (static_cast<std::int64_t>(report.ClockChanges.size()) + 1));
    const Extended most = largestFlow * seconds / 1000;
    Extended corrected = 0;
    for (const Bucket& bucket : report.Buckets) corrected += bucket.CorrectedVolume;
    expectClose(corrected, report.Total.CorrectedVolume,
                "the rows' corrected volumes do not add up to the total's");
    // The estimated part of each row adds up to the total's, which is the listed estimates'; an
    // estimate's flows lie between those around it or follow the profile, which may go beyond
    // the period's largest flow: what they count is bounded by their own sizes.
    Extended estimatedRows = 0, estimatedListed = 0, estimatedSizes = 0;
    for (const Bucket& bucket : report.Buckets) estimatedRows += bucket.EstimatedVolume;
    for (const Estimate& estimate : report.Estimates) {
        estimatedListed += estimate.Volume;
        estimatedSizes += std::fabs(estimate.Volume);
    }
    expectClose(estimatedRows, report.Total.EstimatedVolume,
                "the rows' estimated volumes do not add up to the total's");
    expectClose(estimatedListed, report.Total.EstimatedVolume,
                "the listed estimates do not add up to the total's estimated volume");
    if (std::isfinite(most) &&
        std::fabs(report.Total.CorrectedVolume) > (most + estimatedSizes) * (1 + 1e-12))
        fuzz::Fail("the corrected figure holds more than the period can", tree,
                   Text(report.Total.CorrectedVolume) + " > " + Text(most));
}

// The text shows the window's figure, and neither it nor the CSV a figure that is no number.
void CheckTexts(const Series& series, const Report& report, const Outcome& window,
                const std::string& tree) {
    const std::string text = ReportText(report, series);
    std::string shown = window.VolumeText.empty() ? "0.0" : window.VolumeText;
    shown.erase(0, shown.find_first_not_of(' '));
    // Over more than one calendar year the window shows no figure of its own: the report calls
    // it the window's rule over the period.
    const std::string label = SpansYears(report.From, report.To)
                                  ? "The operator's rule over the period: "
                                  : "The operator's figure for the period: ";
    if (text.find(label + shown + " m3 (") == std::string::npos)
        fuzz::Fail("the report's text does not show the window's figure", tree, text);
    if (text.find("INF m3") != std::string::npos || text.find("NAN m3") != std::string::npos)
        fuzz::Fail("the report's text shows a figure that is no number", tree, text);
    if (report.CorrectionsBeyondRange &&
        text.find("beyond the range of numbers") == std::string::npos)
        fuzz::Fail("the report's text hides that figures lie beyond the range", tree, text);
    const std::string csv = ReportCsv(report, ',');
    if (csv.find("INF") != std::string::npos || csv.find("NAN") != std::string::npos)
        fuzz::Fail("the CSV shows a figure that is no number", tree, csv);
}

// The report of `c.By` made in one walk with the reports of the other sizes (those that hold
// few rows) is the one made alone: the same text, the same figures in every row. Only an
// overflow in a row of another size may make the walk fail where the report alone does not.
void CheckTogether(const Series& series, const Report& report, const std::string& reportError,
                   const ReportTerms& terms, const Case& c, const std::string& tree) {
    std::vector<BucketSize> sizes;
    std::size_t own = 0;
    for (const BucketSize size : {BucketSize::Month, BucketSize::Day, BucketSize::Hour}) {
        if (size == c.By) own = sizes.size();
        if (size == c.By || BucketCount(c.From, c.To, size) <= 2000) sizes.push_back(size);
    }
    std::vector<Report> together;
    std::string error;
    try {
        together = MakeReports(series, c.From, c.To, sizes, terms);
    } catch (const Exception& failure) {
        error = failure.Message();
    }
    if (!error.empty()) {
        if (error != reportError && error != "Floating point overflow")
            fuzz::Fail("the reports in one walk fail otherwise", tree, error + " / " + reportError);
        return;
    }
    if (!reportError.empty()) fuzz::Fail("the reports in one walk do not fail", tree, reportError);
    const Report& same = together[own];
    if (ReportText(same, series) != ReportText(report, series))
        fuzz::Fail("the report in one walk has another text", tree);
    const auto equal = [](Extended a, Extended b) {
        return a == b || (std::isnan(a) && std::isnan(b));
    };
    const auto sameRow = [&equal](const Bucket& a, const Bucket& b) {
        return a.Start == b.Start && a.End == b.End && a.Samples == b.Samples &&
               a.Measured == b.Measured && a.Covered == b.Covered && a.LongestGap == b.LongestGap &&
               equal(a.Volume, b.Volume) && equal(a.RealVolume, b.RealVolume) &&
               equal(a.HeldVolume, b.HeldVolume) && equal(a.CorrectedVolume, b.CorrectedVolume);
    };
    bool rows = same.Buckets.size() == report.Buckets.size() && sameRow(same.Total, report.Total);
    for (std::size_t k = 0; rows && k < report.Buckets.size(); ++k)
        rows = sameRow(same.Buckets[k], report.Buckets[k]);
    if (!rows) fuzz::Fail("the report in one walk has other rows", tree);
}

// Makes a point's report from `files` in `scratch` and checks it against the window; returns the
// point where its report is made and holds samples, as the several-point path takes it.
std::optional<PointReport> CheckPoint(const ScratchFolder& scratch, const Case& c,
                                      const std::map<std::string, std::string>& files,
                                      std::string& tree) {
    tree = WriteTree(scratch, c, files);

    // The window, given the lines that the report reads as samples.
    const TStringList asLoaded = WindowLines(scratch, c);
    TStringList readable;
    for (int i = 0; i < asLoaded.Count(); ++i) {
        if (Converts(asLoaded[i])) readable.Add(asLoaded[i]);
    }
    // The report.
    Series series = LoadSeries(scratch.Root(), YearOf(c.From), YearOf(c.To), ThisYear, c.ThisMonth);
    Report report;
    std::string reportError;
    const ReportTerms terms{.GapLimit = c.GapLimit,
                            .Zone = c.Zoned ? TimeZone(c.Summer) : TimeZone()};
    try {
        report = MakeReport(series, c.From, c.To, c.By, terms);
    } catch (const Exception& error) {
        reportError = error.Message();
    }
    CheckTogether(series, report, reportError, terms, c, tree);
    // The window's figure for the stamps that the logger's clock shows at the period's ends.
    const Stamps stamps = reportError.empty() ? LoggerStampsOf(report) : Stamps{c.From, c.To};
    const Outcome window = WindowFigure(readable, stamps.From, stamps.To);
    if (series.Samples.size() != static_cast<std::size_t>(readable.Count()))
        fuzz::Fail("the report reads other samples than the window", tree);

    // The window on the tree as it is: where it takes it, it shows the same.
    const Outcome raw = WindowFigure(asLoaded, stamps.From, stamps.To);
    if (raw.Error.empty() && raw.VolumeText != window.VolumeText)
        fuzz::Fail("the operator's figure depends on lines that do not convert", tree,
                   raw.VolumeText + " / " + window.VolumeText);

    if (!CheckTotalAgainstWindow(report, reportError, window, readable.Count(), tree)) return {};
    CheckFiguresAreNumbers(report, tree);
    CheckRows(series, report, tree);
    CheckSums(series, report, c.Zoned, tree);
    CheckTexts(series, report, window, tree);
    // The several-point path stops where a point has no sample or its report fails.
    if (!reportError.empty() || series.Samples.empty()) return {};
    PointReport point;
    point.Folder = scratch.Root();
    point.Data = std::move(series);
    point.Rows = std::move(report);
    return point;
}

// Equal, or both not a number.
bool Same(Extended a, Extended b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The balance of the first point less the second, row by row and in total.
void CheckBalance(const std::vector<PointReport>& points, const BalanceReport& balance,
                  const std::string& tree) {
    const Report& first = points[0].Rows;
    const Report& second = points[1].Rows;
    if (balance.Rows.Buckets.size() != first.Buckets.size() ||
        second.Buckets.size() != first.Buckets.size())
        fuzz::Fail("the balance has other rows than its points", tree);
    for (std::size_t k = 0; k <= first.Buckets.size(); ++k) {
        const bool total = k == first.Buckets.size();
        const Bucket& a = total ? first.Total : first.Buckets[k];
        const Bucket& b = total ? second.Total : second.Buckets[k];
        const Bucket& sum = total ? balance.Rows.Total : balance.Rows.Buckets[k];
        const std::string row = total ? "total" : IsoText(sum.Start);
        if (sum.Start != a.Start || sum.End != a.End)
            fuzz::Fail("a balance's row is not its points' row", tree, row);
        if (!Same(sum.Volume, a.Volume - b.Volume))
            fuzz::Fail(
                "the balance's volume is not the first point's less the second's", tree,
                row + ": " + Text(sum.Volume) + " / " + Text(a.Volume) + " - " + Text(b.Volume));
        if (!Same(sum.RealVolume, a.RealVolume - b.RealVolume))
            fuzz::Fail("the balance's real volume is not the first point's less the second's", tree,
                       row);
        if (!Same(sum.CorrectedVolume, a.CorrectedVolume - b.CorrectedVolume))
            fuzz::Fail("the balance's corrected volume is not the first point's less the second's",
                       tree, row);
        if (sum.Samples != a.Samples + b.Samples)
            fuzz::Fail("the balance's samples are not its points'", tree, row);
    }
}

// The night that ends on the civil day of `dayStart`, on the real timeline.
std::pair<Milliseconds, Milliseconds> RealNight(const ZoneCalendar& calendar, Milliseconds dayStart,
                                                const Night& night) {
    const Milliseconds day = DayStart(dayStart);
    const Milliseconds end = day + night.EndMinute * MillisecondsPerMinute;
    const Milliseconds start = day + night.StartMinute * MillisecondsPerMinute -
                               (night.StartMinute < night.EndMinute ? 0 : Day);
    return {calendar.RealOf(start), calendar.RealOf(end)};
}

// A point's night flow of each day: none, or a mean of the flows its night's hours can hold,
// over a real hour that starts at one of its samples inside the night.
void CheckNights(const PointReport& point, const Night& night, const std::string& tree) {
    const Report& report = point.Rows;
    if (point.Nights.size() != report.Buckets.size())
        fuzz::Fail("a point has not a night flow for each day", tree);
    for (std::size_t k = 0; k < report.Buckets.size(); ++k) {
        const NightFlow& found = point.Nights[k];
        if (found.What != NightFlow::Kind::Found) continue;
        const auto [start, end] = RealNight(report.Calendar, report.Buckets[k].Start, night);
        // The samples as the night flow takes them, where their real time runs forward: those
        // in the night and the last before it, which holds its flow into it.
        std::optional<Extended> before, least, greatest;
        bool startsAtASample = false;
        Milliseconds previous = std::numeric_limits<Milliseconds>::min();
        for (int i = report.First; i <= report.Last; ++i) {
            const Sample& sample = point.Data.Samples[static_cast<std::size_t>(i)];
            const Milliseconds real = report.Offsets.RealOf(i, sample.Time);
            if (real <= previous) continue;
            previous = real;
            if (real < start) {
                before = sample.Flow;
                continue;
            }
            if (real > end) break;
            startsAtASample = startsAtASample || real == found.RealFrom;
            const Extended flow = sample.Flow;
            least = std::min(least.value_or(flow), flow);
            greatest = std::max(greatest.value_or(flow), flow);
        }
        if (before) {
            least = std::min(least.value_or(*before), *before);
            greatest = std::max(greatest.value_or(*before), *before);
        }
        const std::string detail = IsoText(report.Buckets[k].Start) + ": " + Text(found.Flow) +
                                   " from " + IsoText(found.From);
        // One real hour, inside the night's real stretch, named by its civil start.
        if (!startsAtASample || found.RealFrom < start || found.RealFrom + Hour > end ||
            found.From != report.Calendar.CivilOf(found.RealFrom))
            fuzz::Fail("a night's hour does not start at a sample inside the night", tree, detail);
        // The mean sums each flow times its share of the hour: within a few roundings of the
        // flows' size of the least and greatest.
        const Extended size = std::max(std::fabs(*least), std::fabs(*greatest));
        const Extended tolerance = 64 * std::numeric_limits<Extended>::epsilon() * size;
        if (!std::isfinite(found.Flow) || found.Flow < *least - tolerance ||
            found.Flow > *greatest + tolerance)
            fuzz::Fail("a night flow lies outside the flows of the night", tree,
                       detail + ", flows " + Text(*least) + " to " + Text(*greatest));
    }
}

// The night flows found are those of every hour tried one by one: each hour that starts at a
// sample of a term inside the night, counts for every term, and has the least mean, the earliest
// of equal means; its mean summed as MeanFlow sums it.
void CheckNightsOneByOne(const std::vector<NightTerm>& terms, const std::vector<Bucket>& days,
                         const std::vector<NightFlow>& found, const std::string& what,
                         const std::string& tree) {
    const Night& night = terms.front().Timeline->NightOf();
    for (std::size_t k = 0; k < days.size() && k < found.size(); ++k) {
        const auto [start, end] =
            RealNight(terms.front().Timeline->Calendar(), days[k].Start, night);
        NightFlow least;
        for (const NightTerm& term : terms) {
            for (const Milliseconds from : term.Timeline->Times()) {
                if (from < start || from + Hour > end) continue;
                if (least.What == NightFlow::Kind::NoSample)
                    least.What = NightFlow::Kind::NoWholeHour;
                Extended mean = 0;
                bool counts = true;
                for (const NightTerm& other : terms) {
                    counts = counts && other.Timeline->Counts(from, from + Hour);
                    if (counts) mean += other.Sign * other.Timeline->MeanFlow(from, from + Hour);
                }
                if (counts && (least.What != NightFlow::Kind::Found || mean < least.Flow ||
                               (mean == least.Flow && from < least.RealFrom)))
                    least = {NightFlow::Kind::Found, mean, 0, from};
            }
        }
        const NightFlow& got = found[k];
        const bool same = got.What == least.What &&
                          (least.What != NightFlow::Kind::Found ||
                           (Same(got.Flow, least.Flow) && got.RealFrom == least.RealFrom));
        if (!same)
            fuzz::Fail("a night flow is not the least of its hours tried one by one", tree,
                       what + " " + IsoText(days[k].Start) + ": " + Text(got.Flow) + " from " +
                           IsoText(got.RealFrom) + " / " + Text(least.Flow) + " from " +
                           IsoText(least.RealFrom));
    }
}

// The two points the several-point path takes, and their balance.
void CheckPoints(std::vector<PointReport>& points, const Case& c, const std::string& tree) {
    const std::vector<BalanceTerm> terms = {{0, 1}, {1, -1}};
    points[0].Name = "one";
    points[1].Name = "two";
    std::optional<BalanceReport> balance = BalanceOf(points, terms, "one - two");
    CheckBalance(points, *balance, tree);
    if (c.By == BucketSize::Day) {
        AddNightFlows(points, balance, terms, c.NightHours);
        for (const PointReport& point : points) CheckNights(point, c.NightHours, tree);
        if (balance->Nights.size() != balance->Rows.Buckets.size())
            fuzz::Fail("the balance has not a night flow for each day", tree);
        for (const PointReport& point : points)
            CheckNightsOneByOne({{&*point.NightSamples, 1}}, point.Rows.Buckets, point.Nights,
                                point.Name, tree);
        CheckNightsOneByOne({{&*points[0].NightSamples, 1}, {&*points[1].NightSamples, -1}},
                            balance->Rows.Buckets, balance->Nights, "the balance", tree);
    }
    const std::string text = DistrictText(points, balance, c.By, {});
    for (const char* noNumber : {"inf", "nan", "INF", "NAN"}) {
        if (text.find(noNumber) != std::string::npos)
            fuzz::Fail("the points' text shows a figure that is no number", tree, text);
    }
    std::vector<CsvPoint> rows;
    for (const PointReport& point : points)
        rows.push_back({&point.Rows, point.Name, point.Nights.empty() ? nullptr : &point.Nights});
    rows.push_back(
        {&balance->Rows, balance->Text, balance->Nights.empty() ? nullptr : &balance->Nights});
    const std::string csv = ReportCsv(rows, '.');
    for (const char* noNumber : {"inf", "nan", "INF", "NAN"}) {
        if (csv.find(noNumber) != std::string::npos)
            fuzz::Fail("the points' CSV shows a figure that is no number", tree, csv);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch, secondScratch;
    static const bool settled = [] {
        FormatSettings() = LoggerConversionSettings(DateOrder::DayMonthYear);
        fuzz::SetClockYear(ThisYear);
        return true;
    }();
    (void)settled;

    Bytes in(data, size);
    const Case c = ReadCase(in);
    std::string tree, secondTree;
    std::optional<PointReport> first = CheckPoint(scratch, c, c.Files, tree);
    if (c.SecondFiles.empty()) return 0;
    std::optional<PointReport> second = CheckPoint(secondScratch, c, c.SecondFiles, secondTree);
    if (!first || !second) return 0;
    std::vector<PointReport> points;
    points.push_back(std::move(*first));
    points.push_back(std::move(*second));
    CheckPoints(points, c, tree + "[second point]" + secondTree);
    return 0;
}
