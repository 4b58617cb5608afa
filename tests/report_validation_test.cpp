// The validation of a point's samples: stuck sensors, spikes, stamps after now and files that are
// no logger files, each put into a known daily cycle of flows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "danish_settings.h"
#include "findings.h"
#include "night_flow.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "temp_tree.h"
#include "validation.h"

namespace {

using Kind = Finding::Kind;

// The true flow: 1 L/s at 03:00 rising to 6 L/s at 15:00 and back, with a little noise; with a
// weekly cycle, a quarter more on two days of each week.
struct DailyCycle {
    bool Weekly = false;
    std::mt19937 noise{20260518};
    std::normal_distribution<double> spread{0.0, 0.05};
    double operator()(Milliseconds time) {
        const double hour = static_cast<double>(time % MillisecondsPerDay) / MillisecondsPerHour;
        const double week = Weekly && DayNumberOf(time) % 7 < 2 ? 1.25 : 1.0;
        return week * (3.5 - 2.5 * std::cos(2 * 3.14159265358979 * (hour - 3) / 24)) +
               spread(noise);
    }
};

// Samples every `step` from `from` up to `to`, their flows as the logger writes them: from the
// daily cycle, or where `fault` gives one, its flow.
struct Samples {
    std::vector<std::string> Times, Flows;

    // A fault gives no flow where it gives a negative one: the sample is missing.
    Samples(const std::string& from, const std::string& to, Milliseconds step,
            const std::function<std::optional<double>(Milliseconds, double)>& fault,
            bool weekly = false) {
        DailyCycle cycle{weekly};
        for (Milliseconds time = At(from); time < At(to); time += step) {
            const double flow = cycle(time);
            const double written = fault(time, flow).value_or(flow);
            if (written < 0) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", written);
            Times.push_back(IsoText(time));
            Flows.push_back(text);
        }
    }
    std::vector<Point> Points() const {
        std::vector<Point> points;
        for (std::size_t i = 0; i < Times.size(); ++i)
            points.push_back({Times[i], Flows[i].c_str()});
        return points;
    }
    // The lines of one file that holds them all.
    Lines FileLines() const {
        Lines lines;
        for (std::size_t i = 0; i < Times.size(); ++i)
            lines.push_back(SampleLine(LoggerStamp(Times[i]), Flows[i].c_str()));
        return lines;
    }
};

const auto NoFault = [](Milliseconds, double) { return std::optional<double>(); };

constexpr Milliseconds FiveMinutes = 5 * MillisecondsPerMinute;

bool Between(Milliseconds time, const char* from, const char* to) {
    return time >= At(from) && time <= At(to);
}

std::vector<Finding> Of(const std::vector<Finding>& findings, Kind kind) {
    std::vector<Finding> found;
    for (const Finding& finding : findings) {
        if (finding.What == kind) found.push_back(finding);
    }
    return found;
}

}  // namespace

TEST(ReportValidation, StuckSensorsAndSpikesInADailyCycle) {
    struct Case {
        const char* name;
        Milliseconds step;
        std::function<std::optional<double>(Milliseconds, double)> fault;
        std::optional<std::pair<const char*, const char*>> stuck;  // its first and last stamp
        std::optional<const char*> spike;
    };
    const Case cases[] = {
        {"no fault", FiveMinutes, NoFault, {}, {}},
        {"a sensor stuck at 5.470 L/s for three days",
         FiveMinutes,
         [](Milliseconds time, double) {
             return Between(time, "2020-05-10 08:00", "2020-05-13 08:00") ? std::optional(5.47)
                                                                          : std::nullopt;
         },
         std::pair{"2020-05-10 08:00", "2020-05-13 08:00"},
         {}},
        // A closed valve every night is no stuck sensor.
        {"0 L/s every night",
         FiveMinutes,
         [](Milliseconds time, double) {
             return time % MillisecondsPerDay < 6 * MillisecondsPerHour ? std::optional(0.0)
                                                                        : std::nullopt;
         },
         {},
         {}},
        // A night flow that stays at one value for two hours every night, at one-minute samples,
        // is the point's own stillness.
        {"two still hours every night",
         MillisecondsPerMinute,
         [](Milliseconds time, double) {
             const Milliseconds ofDay = time % MillisecondsPerDay;
             return ofDay >= 2 * MillisecondsPerHour && ofDay < 4 * MillisecondsPerHour
                        ? std::optional(1.012)
                        : std::nullopt;
         },
         {},
         {}},
        {"one sample of 500 times the flow",
         FiveMinutes,
         [](Milliseconds time, double flow) {
             return time == At("2020-05-12 03:00") ? std::optional(500 * flow) : std::nullopt;
         },
         {},
         "2020-05-12 03:00"},
        // A storm of five times the flow that rises and falls over two hours is flow.
        {"a storm over two hours",
         FiveMinutes,
         [](Milliseconds time, double flow) {
             if (!Between(time, "2020-05-12 10:00", "2020-05-12 12:00"))
                 return std::optional<double>();
             const double into = static_cast<double>(time - At("2020-05-12 10:00")) /
                                 static_cast<double>(2 * MillisecondsPerHour);
             return std::optional(flow * (1 + 4 * std::sin(3.14159265358979 * into)));
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSettings settings(Today);
        TempTree tree;
        const Samples samples("2020-05-01", "2020-06-01", c.step, c.fault);
        const Series series = Load(tree, samples.Points());
        const Report report =
            MakeReport(series, At("2020-05-01"), At("2020-06-01"), BucketSize::Day);
        const std::vector<Finding> findings = QualityFindings(report, series);
        const std::vector<Finding> stuck = Of(findings, Kind::Stuck);
        ASSERT_EQ(stuck.size(), c.stuck ? 1u : 0u);
        if (c.stuck) {
            EXPECT_EQ(IsoText(stuck[0].From), c.stuck->first);
            EXPECT_EQ(IsoText(stuck[0].To), c.stuck->second);
            const int samplesStuck = 3 * 24 * 12 + 1;
            EXPECT_EQ(stuck[0].More + 1, samplesStuck);
            // What the operator's figure holds for them: each sample's five minutes.
            EXPECT_NEAR(static_cast<double>(*stuck[0].Effect), samplesStuck * 300 * 5.47 / 1000,
                        1e-6);
            EXPECT_NE(
                ReportText(report, findings)
                    .find("  stuck at 5.47 L/s: 865 samples at " + std::string(stuck[0].File) +
                          " line 2689 stamped 2020-05-10 08:00 to 2020-05-13 08:00 (3 d), far "
                          "longer than the flow stays still on a usual day (at most "),
                std::string::npos)
                << ReportText(report, findings);
        }
        const std::vector<Finding> spikes = Of(findings, Kind::Spike);
        ASSERT_EQ(spikes.size(), c.spike ? 1u : 0u);
        if (c.spike) {
            EXPECT_EQ(IsoText(spikes[0].From), *c.spike);
            // The flow around it is the night's, about 1 L/s.
            EXPECT_NEAR(static_cast<double>(spikes[0].FlowTo), 1.0, 0.1);
            EXPECT_NE(ReportText(report, findings).find("  spike at "), std::string::npos);
        }
        EXPECT_TRUE(Of(findings, Kind::FarFlow).empty());
        // What is flow (a storm, a closed valve, the night's stillness) is measured, not
        // estimated; what the validation names is estimated in its place.
        EXPECT_EQ(report.Estimates.size(), c.stuck || c.spike ? 1u : 0u);
    }
}

TEST(ReportValidation, StampsAfterNowAreNamed) {
    FixedSettings settings(Today);
    TempTree tree;
    // The running month's file of today, 15 December 2026, written up to 23:55 at 19:57.
    tree.File("Data2026/RYX26000.dat",
              FileText(Samples("2026-12-15", "2026-12-16", FiveMinutes, NoFault).FileLines()));
    const Series series = LoadSeries(tree.Root(), 2026, 2026, Today.Year, Today.Month);
    const Report report = MakeReport(series, At("2026-12-15"), At("2026-12-16"), BucketSize::Hour,
                                     {.Now = At("2026-12-15 19:57")});
    const std::vector<Finding> findings = QualityFindings(report, series);
    const std::vector<Finding> after = Of(findings, Kind::AfterNow);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].More + 1, 48);
    EXPECT_EQ(IsoText(after[0].From), "2026-12-15 20:00");
    EXPECT_EQ(IsoText(after[0].To), "2026-12-15 23:55");
    EXPECT_NE(
        ReportText(report, findings)
            .find("48 samples at " + std::string(after[0].File) +
                  " line 241 stamped 2026-12-15 20:00 to 2026-12-15 23:55: after now "
                  "(2026-12-15 19:57); both figures count them, the operator's figure holds "),
        std::string::npos)
        << ReportText(report, findings);
}

TEST(ReportValidation, AFileThatIsNoLoggerFileIsNamedOnceAndNoControlByteIsShown) {
    FixedSettings settings(Today);
    TempTree tree;
    Lines mayLines = Samples("2020-05-01", "2020-05-02", FiveMinutes, NoFault).FileLines();
    // A line of the logger's file with an escape sequence in it, which no terminal may receive.
    mayLines.insert(mayLines.begin() + 5,
                    "RYX\x1B[31m 01-05-20 00:25 \x9B"
                    "2J\x7F");
    tree.File("Data2020/RYX2005m.dat", FileText(mayLines));
    // A PDF renamed as June's file: no line of it reads as a sample.
    tree.File("Data2020/RYX2006m.dat",
              "%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n1 0 obj\x1B\r\n<< /Type /Catalog >>\r\nendobj\r\n");
    const Series series = LoadSeries(tree.Root(), 2020, 2020, Today.Year, Today.Month);
    const Report report = MakeReport(series, At("2020-05-01"), At("2020-07-01"), BucketSize::Month);
    const std::vector<Finding> findings = QualityFindings(report, series);
    const std::vector<Finding> notLogger = Of(findings, Kind::NotLoggerFile);
    ASSERT_EQ(notLogger.size(), 1u);
    EXPECT_EQ(notLogger[0].More, 5);
    const std::vector<Finding> skipped = Of(findings, Kind::Skipped);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].File, series.Files[0]);
    for (const PageLanguage language : {PageLanguage::English, PageLanguage::Danish}) {
        const std::string text = ReportText(report, findings, nullptr, language);
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 || c == '\n') << "byte " << int(byte) << " in\n" << text;
        }
        EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << text;
        EXPECT_EQ(text.find("PDF"), std::string::npos) << text;
        EXPECT_NE(text.find(language == PageLanguage::English
                                ? "not a logger file: " + series.Files[1] +
                                      " (5 lines, none of which reads as a sample; its lines "
                                      "are not listed)"
                                : "ikke en loggerfil: " + series.Files[1] +
                                      " (5 linjer, ingen af dem kan læses som en måling; dens "
                                      "linjer vises ikke)"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\"RYX\\x1B[31m 01-05-20 00:25 \xE2\x80\xBA"
                            "2J\\x7F\""),
                  std::string::npos)
            << text;
    }
}

// Each stretch that no valid sample measures, estimated in a daily and weekly cycle of flows, and
// the estimate against the truth: what the logger measures where nothing goes wrong (the same
// samples without the fault). Beside it, the flow held across the stretch as before.
TEST(ReportEstimation, EachStretchAgainstTheTruth) {
    const auto missing = [](const char* from, const char* to) {
        return [from, to](Milliseconds time, double) {
            return time > At(from) && time < At(to) ? std::optional(-1.0) : std::nullopt;
        };
    };
    struct Case {
        const char* name;
        std::function<std::optional<double>(Milliseconds, double)> fault;
        Estimate::Method how;
        double within;  // the estimate's error at most, as a share of the truth
    };
    const Case cases[] = {
        {"a gap of 40 minutes", missing("2020-05-12 07:00", "2020-05-12 07:40"),
         Estimate::Method::Linear, 0.05},
        {"a gap of 3 hours", missing("2020-05-12 07:00", "2020-05-12 10:00"),
         Estimate::Method::WeeklyProfile, 0.03},
        {"a gap of 2 days", missing("2020-05-12 07:00", "2020-05-14 07:00"),
         Estimate::Method::WeeklyProfile, 0.03},
        {"a gap of 5 days", missing("2020-05-12 07:00", "2020-05-17 07:00"),
         Estimate::Method::WeeklyProfile, 0.03},
        {"a gap of 10 days", missing("2020-05-12 07:00", "2020-05-22 07:00"),
         Estimate::Method::None, 0},
        {"a sensor stuck for three days",
         [](Milliseconds time, double) {
             return Between(time, "2020-05-10 08:00", "2020-05-13 08:00") ? std::optional(5.47)
                                                                          : std::nullopt;
         },
         Estimate::Method::WeeklyProfile, 0.03},
        {"a spike of 500 times the flow",
         [](Milliseconds time, double flow) {
             return time == At("2020-05-12 03:00") ? std::optional(500 * flow) : std::nullopt;
         },
         Estimate::Method::Linear, 0.05},
    };
    std::printf("%-32s %-14s %12s %12s %12s %9s %9s\n", "fault", "method", "truth m3",
                "estimate m3", "held m3", "error", "held's");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSettings settings(Today);
        TempTree clean, faulty;
        const Series truth =
            Load(clean, Samples("2020-04-01", "2020-07-01", FiveMinutes, NoFault, true).Points());
        const Series series =
            Load(faulty, Samples("2020-04-01", "2020-07-01", FiveMinutes, c.fault, true).Points());
        const Milliseconds from = At("2020-05-01"), to = At("2020-06-01");
        const Report measured = MakeReport(truth, from, to, BucketSize::Day);
        const Report report = MakeReport(series, from, to, BucketSize::Day);
        ASSERT_TRUE(measured.Estimates.empty());
        ASSERT_EQ(report.Estimates.size(), 1u);
        const Estimate& estimate = report.Estimates.front();
        EXPECT_EQ(estimate.How, c.how);
        // The rest of the corrected figure is measured alike in both: the truth of the stretch
        // is what the clean samples put where the estimate stands.
        const Extended stretchTruth =
            measured.Total.CorrectedVolume - (report.Total.CorrectedVolume - estimate.Volume);
        const auto share = [&](Extended volume) {
            return static_cast<double>((volume - stretchTruth) / stretchTruth);
        };
        std::printf("%-32s %-14s %12.3f %12.3f %12.3f %8.1f%% %8.1f%%\n", c.name,
                    c.how == Estimate::Method::Linear          ? "linear"
                    : c.how == Estimate::Method::WeeklyProfile ? "weekly profile"
                    : c.how == Estimate::Method::DailyProfile  ? "daily profile"
                                                               : "not estimated",
                    static_cast<double>(stretchTruth), static_cast<double>(estimate.Volume),
                    static_cast<double>(estimate.Held), 100 * share(estimate.Volume),
                    100 * share(estimate.Held));
        // Each row's corrected figure is what it measures and what it estimates.
        Extended estimatedRows = 0;
        for (const Bucket& day : report.Buckets) estimatedRows += day.EstimatedVolume;
        EXPECT_NEAR(static_cast<double>(estimatedRows), static_cast<double>(estimate.Volume), 1e-9);
        const std::string text = ReportText(report, QualityFindings(report, series));
        if (c.how == Estimate::Method::None) {
            EXPECT_EQ(estimate.Volume, 0);
            EXPECT_EQ(report.Total.NotEstimated, estimate.Length);
            EXPECT_NE(text.find("not estimated 2020-05-12 07:00 to 2020-05-22 07:00 (10 d): longer "
                                "than a week; the corrected figure leaves it out"),
                      std::string::npos)
                << text;
            continue;
        }
        // A night whose least hour meets the estimate has no measured night flow.
        const NightTimeline timeline(series, report, Night{});
        const std::vector<NightFlow> nights = NightFlows({{&timeline, 1}}, report.Buckets);
        for (std::size_t k = 0; k < nights.size(); ++k) {
            const Milliseconds hour = report.Calendar.RealOf(nights[k].From);
            EXPECT_EQ(nights[k].Estimated, nights[k].What == NightFlow::Kind::Found &&
                                               estimate.RealFrom < hour + MillisecondsPerHour &&
                                               hour < estimate.RealFrom + estimate.Length)
                << k;
        }
        EXPECT_LT(std::fabs(share(estimate.Volume)), c.within);
        EXPECT_LT(std::fabs(share(estimate.Volume)), std::fabs(share(estimate.Held)));
        EXPECT_NE(text.find("  estimated " + IsoText(estimate.From) + " to "), std::string::npos)
            << text;
    }
}

// A stretch too long for a line whose days around hold none of its hours is not estimated; a
// storm that rises and falls over two hours is flow, measured.
TEST(ReportEstimation, NothingIsInventedWhereNothingGoesBy) {
    FixedSettings settings(Today);
    TempTree tree;
    const Samples samples(
        "2020-05-12 00:00", "2020-05-12 12:00", FiveMinutes, [](Milliseconds time, double) {
            return Between(time, "2020-05-12 04:05", "2020-05-12 06:55") ? std::optional(-1.0)
                                                                         : std::nullopt;
        });
    const Series series = Load(tree, samples.Points());
    const Report report = MakeReport(series, At("2020-05-12"), At("2020-05-13"), BucketSize::Hour);
    ASSERT_EQ(report.Estimates.size(), 1u);
    EXPECT_EQ(report.Estimates[0].How, Estimate::Method::None);
    EXPECT_TRUE(report.Estimates[0].NoProfile);
    EXPECT_NEAR(static_cast<double>(report.Total.CorrectedVolume + report.Estimates[0].Held),
                static_cast<double>(report.Total.RealVolume), 1e-9);
    EXPECT_NE(ReportText(report, QualityFindings(report, series))
                  .find("no day around it holds its hours; the corrected figure leaves it out"),
              std::string::npos);
}
