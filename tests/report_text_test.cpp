// The text report's heading and the CSV: the CSV in both regional forms, the user's decimal symbol
// and date order, and the heading's zone with what the logger's clock did at its changes.

#include "report_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "regional_settings.h"
#include "report.h"
#include "report_fixtures.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

// Pins the report's output wording: the CSV and the heading are compared as whole strings, while
// the longer Danish text is searched for phrases. The CSV and Danish tests load small series of
// stamped flows and pass them through MakeReport before rendering, so their figures also depend on
// how flow is held between samples. The heading test fills in Report fields by hand and needs no
// samples. The locale test stands apart, checking what ReadRegionalSettings takes from the
// environment.
TEST(Report, CsvInBothRegionalForms) {
    FixedSettings settings(Today);
    TempTree tree;
    // A flow in L/s holds until the next sample. 2.5 L/s from 10:30 to 11:30 puts 1800 s in each
    // hour, so each bucket gets 4500 L, or 4.500 m3. Nothing is held before the first sample or
    // after the last, which leaves each hour 50 % covered with a longest gap of 30 minutes.
    const Series series = Load(tree, {{"2020-05-01 10:30", "2.5"}, {"2020-05-01 11:30", "0.0"}});
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 12:00"), BucketSize::Hour);
    // The second argument is the decimal symbol, not the field separator. With a decimal comma the
    // fields are split by semicolons, so 4,500 stays one field.
    EXPECT_EQ(
        ReportCsv(report, ','),
        "row;start;end;samples;volume_m3;real_volume_m3;covered_percent;longest_gap_minutes;"
        "held_volume_m3;corrected_volume_m3;point;night_flow_ls;night_from;estimated_volume_m3;"
        "not_estimated_minutes\r\n"
        "bucket;2020-05-01 10:00;2020-05-01 11:00;1;4,500;4,500;50,0;30;0,000;4,500;;;;0,000;0\r\n"
        "bucket;2020-05-01 11:00;2020-05-01 12:00;1;4,500;4,500;50,0;30;0,000;4,500;;;;0,000;0\r\n"
        "total;2020-05-01 10:00;2020-05-01 12:00;2;9,000;9,000;50,0;30;0,000;9,000;;;;0,000;0\r\n");
    // The same report with a decimal point uses commas between fields. Only the punctuation
    // differs: dates, row order and CRLF line ends stay the same, and a figure that does not apply
    // is still an empty field, so the columns keep their places.
    EXPECT_EQ(
        ReportCsv(report, '.'),
        "row,start,end,samples,volume_m3,real_volume_m3,covered_percent,longest_gap_minutes,"
        "held_volume_m3,corrected_volume_m3,point,night_flow_ls,night_from,estimated_volume_m3,"
        "not_estimated_minutes\r\n"
        "bucket,2020-05-01 10:00,2020-05-01 11:00,1,4.500,4.500,50.0,30,0.000,4.500,,,,0.000,0\r\n"
        "bucket,2020-05-01 11:00,2020-05-01 12:00,1,4.500,4.500,50.0,30,0.000,4.500,,,,0.000,0\r\n"
        "total,2020-05-01 10:00,2020-05-01 12:00,2,9.000,9.000,50.0,30,0.000,9.000,,,,0.000,0\r\n");
}

#ifndef _WIN32
// Left out on Windows, because setenv and unsetenv are POSIX calls.
TEST(Report, TheUsersLocaleGivesTheDecimalSymbolAndTheDateOrder) {
    struct Case {
        const char* locale;
        char decimal;
        DateOrder order;
    };
    const Case cases[] = {
        {"da_DK.UTF-8", ',', DateOrder::DayMonthYear},
        {"C.UTF-8", '.', DateOrder::MonthDayYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // LC_ALL outranks LANG and the other LC_ variables, so the case decides the result
        // whatever locale the machine runs in. It has to be set before the settings are read, and
        // it is removed straight afterwards so the checks run without it.
        setenv("LC_ALL", c.locale, 1);
        const ConversionSettings settings = ReadRegionalSettings();
        unsetenv("LC_ALL");
        EXPECT_EQ(settings.DecimalSeparator, c.decimal);
        EXPECT_EQ(DateOrderOf(settings.ShortDateFormat), c.order);
        // Read without being made the process's own: the program's numbers keep ".".
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    }
}
#endif

TEST(Report, TheHeadingNamesTheZoneAndWhatTheLoggersClockDidAtItsChanges) {
    using Kind = ClockChange::Kind;
    struct Case {
        std::vector<Kind> changes;
        // The flag tells where the zone came from: true prints "(--time-zone)", false prints "(the
        // system's)".
        ZoneInUse zone;
        const char* line;
    };
    // One case for each wording: no changes, all followed, none followed, and a mix. In the mix, a
    // change that cannot be told counts towards the total but not as followed, hence "1 of its 2".
    const Case cases[] = {
        {{},
         {"UTC", false},
         "Time zone UTC (the system's): no change of summer or winter time "
         "in the period\n"},
        {{Kind::Followed, Kind::Followed},
         {"Europe/Copenhagen", true},
         "Time zone Europe/Copenhagen (--time-zone): the logger's clock follows its changes of "
         "summer and winter time\n"},
        {{Kind::NotFollowed, Kind::NotFollowed},
         {"Europe/Copenhagen", false},
         "Time zone Europe/Copenhagen (the system's): the logger's clock keeps one time across "
         "its changes\n"},
        {{Kind::Followed, Kind::CannotTell},
         {"Europe/Copenhagen", false},
         "Time zone Europe/Copenhagen (the system's): the logger's clock follows 1 of its 2 "
         "changes of summer and winter time in the period (see data quality)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Report report;
        report.From = At("2020-01-01 00:00");
        report.To = At("2021-01-01 00:00");
        // Only the kind of each change is set; the heading's line is built here from the kinds and
        // their number.
        for (const Kind kind : c.changes) report.ClockChanges.push_back({.What = kind});
        const std::string first =
            "Strivan report of data: 2020-01-01 00:00 to 2021-01-01 00:00, by month\n";
        EXPECT_EQ(ReportHeading("data", report, BucketSize::Month, c.zone), first + c.line);
        // Without a zone the heading is its first line alone, even when the report holds clock
        // changes.
        EXPECT_EQ(ReportHeading("data", report, BucketSize::Month), first);
    }
    // A clock that nothing tells, and one whose stamps are not the calendar's, are said under it.
    Report report;
    // A single July day has no change of summer or winter time, so ClockChanges stays empty and
    // each note below follows the "no change" line.
    report.From = At("2020-07-01 00:00");
    report.To = At("2020-07-02 00:00");
    report.ClockUntold = true;
    EXPECT_EQ(ReportHeading("data", report, BucketSize::Day, {"Europe/Copenhagen", false}),
              "Strivan report of data: 2020-07-01 00:00 to 2020-07-02 00:00, by day\n"
              "Time zone Europe/Copenhagen (the system's): no change of summer or winter time in "
              "the period\n"
              "  no change of summer or winter time in its data tells the logger's clock: read as "
              "following the zone (--logger-clock POINT=standard or =utc says otherwise)\n");
    // The same report is used again, so the flag is cleared to keep the untold-clock note out of
    // the next heading.
    report.ClockUntold = false;
    // The logger's own stamps for the period's two ends. 23:00 on 30 June against 00:00 on 1 July
    // gives "1 h behind", and the stamps are printed in the short day-month-year form, unlike the
    // period above them.
    report.LoggerStamps = Stamps{At("2020-06-30 23:00"), At("2020-07-01 23:00")};
    EXPECT_EQ(
        ReportHeading("data", report, BucketSize::Day, {"Europe/Copenhagen", false}),
        "Strivan report of data: 2020-07-01 00:00 to 2020-07-02 00:00, by day\n"
        "Time zone Europe/Copenhagen (the system's): no change of summer or winter time in "
        "the period\n"
        "  its clock is 1 h behind: the operator's figure is for its stamps 30-06-20 23:00 to "
        "01-07-20 23:00\n");
}

TEST(Report, TheTextInDanishSaysNothingInEnglish) {
    FixedSettings settings(Today);
    TempTree tree;
    // A gap of 90 minutes, a negative flow and a period that starts before the first sample.
    const Series series = Load(tree, {{"2020-05-01 10:30", "2.5"},
                                      {"2020-05-01 12:00", "-1.0"},
                                      {"2020-05-01 12:10", "1.0"},
                                      {"2020-05-01 12:20", "1.0"}});
    // The steps are 90, 10 and 10 minutes, so the normal step is 10 and the gap limit 30. The
    // 90-minute gap holds 2.5 L/s for 5400 s, which is 13.5 m3; the negative flow lasts 600 s at
    // -1 L/s, which is -0.6 m3.
    const Report report =
        MakeReport(series, At("2020-05-01 10:00"), At("2020-05-01 13:00"), BucketSize::Hour);
    const std::string english = ReportHeading("data", report, BucketSize::Hour, {"UTC", false}) +
                                ReportText(report, series);
    // Both texts come from one report and series, so they differ by language alone. The nullptr
    // fills the third parameter only to reach the language after it.
    const std::string danish =
        ReportHeading("data", report, BucketSize::Hour, {"UTC", false}, PageLanguage::Danish) +
        ReportText(report, series, nullptr, PageLanguage::Danish);
    // The leading line breaks tie a phrase to the start of its line, and the spaces in the table
    // heading check its column widths too.
    for (const char* said :
         {"Strivan-rapport for data: 2020-05-01 10:00 til 2020-05-01 13:00, pr. time\n",
          "Tidszone UTC (systemets): intet skift mellem sommer- og vintertid i perioden\n",
          "start             slut              målinger    volumen m3    holdt m3    anslået m3   "
          "dækket  længste hul\n",
          "\ni alt      ", "\nOperatørens tal for perioden: ",
          "\nHeraf flow holdt over huller (ingen måling målte det): ",
          "\nDatakvalitet (normalt trin 10 min, huller længere end tre trin omkring dem (30 min "
          "ved det normale trin)):\n",
          "\n  hul 2020-05-01 10:30 til 2020-05-01 12:00 (1 t 30 min): det holdte flow lægger "
          "13.5 m3 i hullet\n",
          "\n  ingen måling fra 2020-05-01 10:00 til 2020-05-01 10:30 (30 min): operatørens tal "
          "tæller intet for det\n",
          ": negativt flow -1 L/s; begge tal tæller den, operatørens tal rummer -0.6 m3 for den "
          "(--error-code -1 regner sådant flow som manglende)\n"})
        EXPECT_NE(danish.find(said), std::string::npos) << said << "\n" << danish;
    // Every English word of the text is said in Danish: none of them is left.
    for (const char* word : {" to ", "samples", "volume m3", "held", "covered", "gap", "total",
                             "Time zone", "figure", "Data quality", "sample", "negative"}) {
        // The word must first be found in the English text. Otherwise a reworded English report
        // would leave the Danish check below passing without testing anything.
        EXPECT_NE(english.find(word), std::string::npos) << word;
        EXPECT_EQ(danish.find(word), std::string::npos) << word << "\n" << danish;
    }
}
