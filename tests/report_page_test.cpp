// The report's page as text: the user's date form, the language, and what the data and the file
// system put into it (always escaped). The page in a browser is tried by report_page.sh.

#include "report_page.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "district_page.h"
#include "report_text.h"

using namespace strivan;

namespace {

// The search resumes one character after each match, not after its end, so overlapping matches
// count too. "<script" and "</script" do not match each other, so "<script></script>" counts one
// of each, which lets a test compare opened and closed elements.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A date alone means its midnight, so a period's end is written as the day after its last day.
Milliseconds At(int year, int month, int day, int hour = 0, int minute = 0) {
    return TimeOf(year, month, day, hour, minute);
}

// Two samples an hour apart in May 2020, and what else a test puts in.
Series TwoSamples() {
    // The page's figures follow from these two samples: 2.5 L/s held from 10:30 to 11:30 is 2.5 *
    // 3600 = 9000 L, or 9.0 m³, and the second flow of 0 adds nothing after it. Tests that state
    // 9.0 depend on both flows and on the hour between them.
    Series series;
    series.Files = {"data/Data2020/RYX2005m.dat"};
    // One entry for each entry of Files; a test that replaces the file name's month replaces this
    // too.
    series.FileMonths = {{2020, 5, 1}};
    for (const auto& [time, flow, line] :
         {std::tuple{At(2020, 5, 1, 10, 30), 2.5L, 1}, std::tuple{At(2020, 5, 1, 11, 30), 0.0L, 3}})
        series.Samples.push_back({DateTimeOf(time), time, flow, 0, line});
    return series;
}

// Builds the whole page from one series. The three reports must cover the same period, since they
// are views of one page. The heading names no zone here, so tests of the zone make their own
// heading.
std::string PageOf(const Series& series, const PageFormat& format,
                   const std::string& folder = "data") {
    // One day, the end being the first instant after it. Month, day and hour rows thus all cover
    // 24 hours, and the month's row has the same volume as the day's.
    const Milliseconds from = At(2020, 5, 1), to = At(2020, 5, 2);
    // The order is month, day, hour. The hour report is optional: other tests pass std::nullopt
    // for it.
    const PageReports reports{MakeReport(series, from, to, BucketSize::Month),
                              MakeReport(series, from, to, BucketSize::Day),
                              MakeReport(series, from, to, BucketSize::Hour)};
    // The page's time is fixed rather than taken from the clock, so that a test can look for it as
    // text: 15-12-2026 09:05 in the Danish form.
    return ReportPage(series, reports, {folder, At(2026, 12, 15, 9, 5), BucketSize::Day}, format);
}

}  // namespace

// Each format is split into fields and the text between them, and the fields come out in one
// spelling whatever the user wrote. A format that does not name day, month and year gives the ISO
// order instead.
TEST(ReportPage, TheUsersShortDateFormatGivesTheDatesFields) {
    struct Case {
        const char* format;
        char separator;
        // Fields alternate with the literal text between them; a separator of two characters, as
        // after the quoted point, comes as two tokens.
        std::vector<std::string> tokens;
    };
    // The separator matters only where the format has "/": "dd/MM/yy" with '.' gives points, while
    // "dd-MM-yyyy" keeps its own hyphens. A lowercase "m" is the month in "m/d/yy", but "HH:mm"
    // names no day or year and so falls back, as does "dd-MM" for want of a year.
    const Case cases[] = {
        {"dd-MM-yyyy", '-', {"dd", "-", "MM", "-", "yyyy"}},
        {"M/d/yyyy", '/', {"M", "/", "d", "/", "yyyy"}},
        {"dd/MM/yy", '.', {"dd", ".", "MM", ".", "yy"}},  // "/" is the date separator
        {"yyyy.MM.dd", '.', {"yyyy", ".", "MM", ".", "dd"}},
        {"d'.' MMMM yyyy", '.', {"d", ".", " ", "MM", " ", "yyyy"}},  // names become numbers
        {"m/d/yy", '/', {"M", "/", "d", "/", "yy"}},
        {"HH:mm", ':', {"yyyy", "-", "MM", "-", "dd"}},  // no date in it: ISO
        {"dd-MM", '-', {"yyyy", "-", "MM", "-", "dd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Fresh settings for each case, so that no format or separator carries over from the case
        // before.
        ConversionSettings user;
        user.ShortDateFormat = c.format;
        user.DateSeparator = c.separator;
        EXPECT_EQ(PageFormatOf(user, "en").Date, c.tokens);
    }
    // The C locale's month-first dates belong to no country: the page writes ISO dates.
    ConversionSettings c;
    // Compare "m/d/yy" with the language "en" above, which keeps its month-first order: here the
    // format has two-digit fields and the language is empty.
    c.ShortDateFormat = "MM/dd/yy";
    EXPECT_EQ(PageFormatOf(c, "").Date, (std::vector<std::string>{"yyyy", "-", "MM", "-", "dd"}));
    // Of these only "da" gives Danish; an empty language and one without texts of its own, such as
    // "sv", give English.
    for (const auto& [language, expected] :
         {std::pair{"da", PageLanguage::Danish}, std::pair{"en", PageLanguage::English},
          std::pair{"", PageLanguage::English}, std::pair{"sv", PageLanguage::English}})
        EXPECT_EQ(PageFormatOf({}, language).Language, expected) << language;
}

// The same two samples in two forms. The hour from 10:00 has flow only from 10:30, so its row
// shows 2.5 * 1800 = 4500 L, 4.5 m³, and 50 % covered; the other half of the 9.0 m³ falls in the
// hour from 11:00.
TEST(ReportPage, FiguresAndDatesInTheUsersFormAndLanguage) {
    // The members are set by position: the decimal symbol, the date separator, the time separator,
    // the short date format, then the AM and PM texts. A change of their order would silently
    // change what this test asks for.
    ConversionSettings danishSettings{',', '-', ':', "dd-MM-yyyy", "", ""};
    const std::string danish = PageOf(TwoSamples(), PageFormatOf(danishSettings, "da"));
    EXPECT_NE(danish.find("<html lang=\"da\">"), std::string::npos);
    EXPECT_NE(danish.find("Operatørens tal for perioden: <strong>9,0 m³</strong>"),
              std::string::npos);
    EXPECT_NE(danish.find("<th scope=\"row\">maj 2020</th>"), std::string::npos);
    // One covered hour of 24 is 4.2 %. The 12 h 30 min run from the last sample at 11:30 to the
    // day's end, longer than the 10 h 30 min before the first sample.
    EXPECT_NE(danish.find(
                  "<th scope=\"row\">01-05-2020</th><td>2</td><td>9,0</td><td>9,0</td><td>0,0</td>"
                  "<td>0,0</td><td>9,0</td><td>4,2 %</td><td>12 t 30 min</td>"),
              std::string::npos);
    EXPECT_NE(danish.find("<time>15-12-2026 09:05</time>"), std::string::npos);
    // The hours of the day for the page's script: texts, not numbers to compute with.
    EXPECT_NE(
        danish.find("[\"01-05-2020 10:00\",\"1\",\"4,5\",\"4,5\",\"0,0\",\"0,0\",\"4,5\",\"50,0 "
                    "%\",\"30 min\"]"),
        std::string::npos);

    ConversionSettings englishSettings{'.', '/', ':', "M/d/yyyy", "AM", "PM"};
    const std::string english = PageOf(TwoSamples(), PageFormatOf(englishSettings, "en"));
    EXPECT_NE(english.find("<html lang=\"en\">"), std::string::npos);
    // The apostrophe is expected as an entity: the page's own sentences are escaped like the
    // data's.
    EXPECT_NE(english.find("The operator&#39;s figure for the period: <strong>9.0 m³</strong>"),
              std::string::npos);
    EXPECT_NE(english.find("<th scope=\"row\">May 2020</th>"), std::string::npos);
    // "M/d/yyyy" has single letters, so neither the month nor the day gets a leading zero.
    EXPECT_NE(english.find("<th scope=\"row\">5/1/2020</th>"), std::string::npos);
}

// Markup is put in by every way the test has into the page: the file name, the skipped lines'
// text, a note and the folder. Each must come out readable but as text, so the test both counts
// elements and looks for the escaped forms.
TEST(ReportPage, TextFromTheDataAndTheFileSystemStaysText) {
    Series series = TwoSamples();
    series.Files[0] = "data/Data2020/<b>RYX2005m.dat";
    // The second text is not valid UTF-8, so it must be read as Windows-1252. In the third, the
    // space after \x01 ends the escape: without it the "c" of "control" would be taken as a
    // further hexadecimal digit.
    for (const char* text : {"</script><script>alert(1)</script>", "\xE6\xF8\xE5 \x80",
                             "tab\tand\x01 control", "\"quoted\" & 'single'"})
        series.Skipped.push_back({series.Files[0], 2, 0, text, "'x' is not a valid number"});
    series.Notes.push_back("No running-month file <i>");
    const std::string page = PageOf(series, {}, "<script>alert(\"folder\")</script>");

    // The page's own two scripts, and nothing from the data that ends or starts an element.
    EXPECT_EQ(Count(page, "<script"), 2u);
    // As many ends as starts: an end tag from the data would close the page's script early and
    // leave the rest of it as markup.
    EXPECT_EQ(Count(page, "</script"), 2u);
    EXPECT_EQ(Count(page, "<b>"), 0u);
    EXPECT_EQ(Count(page, "<i>"), 0u);
    // The tab stays a tab while \x01 becomes the four visible characters \x01. The quotes are
    // escaped too, since the same text could otherwise end an attribute.
    for (const char* shown :
         {"&lt;script&gt;alert(&quot;folder&quot;)&lt;/script&gt;",
          "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;",
          "æøå €",                  // the logger's Windows-1252 in UTF-8
          "tab\tand\\x01 control",  // a control character shown by its code
          "&quot;quoted&quot; &amp; &#39;single&#39;", "data/Data2020/&lt;b&gt;RYX2005m.dat",
          "No running-month file &lt;i&gt;"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    // A UTF-8 name stays as it is.
    EXPECT_NE(PageOf(TwoSamples(), {}, "målinger").find("målinger"), std::string::npos);
}

// The page must sort times and flows together. Sorting the times alone would pass for the times
// but give 2.0 L/s to the wrong minute, so whole stretches of the chart's data are compared, not
// the times only.
TEST(ReportPage, TheChartsSamplesGoInTheOrderOfTheirTimes) {
    // A clock set back puts samples out of order in the file; the chart gets them in time order,
    // each flow with its own time: the same as from the samples in that order.
    const auto chartData = [](const std::vector<std::tuple<int, Extended>>& samples) {
        // The file and its month are kept from the usual series; only the samples are replaced.
        Series series = TwoSamples();
        series.Samples.clear();
        // Lines are numbered in the order given, as a logger would write them, so they rise even
        // where the times go back.
        int line = 0;
        for (const auto& [minute, flow] : samples) {
            const Milliseconds time = At(2020, 5, 1, 10, minute);
            series.Samples.push_back({DateTimeOf(time), time, flow, 0, ++line});
        }
        const std::string page = PageOf(series, {});
        // Only the stretch from the times up to the gaps is compared, which holds the flows and
        // their number of decimals. Were the first marker absent, substr would throw and the test
        // would fail rather than compare empty texts.
        const auto from = page.find("\"time\":"), to = page.find(",\"gaps\":");
        return page.substr(from, to - from);
    };
    // 0.25 needs two decimals, so all the flows share a scale of 100: 1.5 goes as 150 and 0.25 as
    // 25.
    const std::string inOrder = chartData({{0, 1.5L}, {5, 2.0L}, {8, 0.25L}, {10, 3.0L}});
    EXPECT_NE(inOrder.find("\"decimals\":2"), std::string::npos) << inOrder;
    // One sample out of place, as after a small step back of the clock; the next line has the
    // order wholly reversed.
    EXPECT_EQ(chartData({{0, 1.5L}, {10, 3.0L}, {5, 2.0L}, {8, 0.25L}}), inOrder);
    EXPECT_EQ(chartData({{10, 3.0L}, {8, 0.25L}, {5, 2.0L}, {0, 1.5L}}), inOrder);
    // A flow that no power of ten makes whole goes as its double.
    EXPECT_NE(chartData({{0, 1.5L}, {5, 1.0L / 3}}).find("\"doubles\":"), std::string::npos);
}

// The policy denies all loading by default and admits an inline script only by the SHA-256 of its
// text. A script whose text differs by one byte from the hashed one would not run in the browser,
// which this test of the text cannot show.
TEST(ReportPage, ThePageLoadsNothingAndRunsOnlyItsOwnScript) {
    const std::string page = PageOf(TwoSamples(), {});
    const auto policy = page.find("http-equiv=\"Content-Security-Policy\"");
    // An assertion that stops the test, since the searches below start from this position.
    ASSERT_NE(policy, std::string::npos);
    EXPECT_LT(policy, page.find("<style"));  // in force before anything else
    // Searched from the policy's own element on, so that the same words earlier in the page would
    // not count.
    EXPECT_NE(page.find("default-src 'none'; script-src 'sha256-", policy), std::string::npos);
    // Nothing in the markup and the style refers to another file (the chart library's code names
    // its home page in a comment).
    const std::string markup = page.substr(0, page.rfind("<script>"));
    // Attributes that load or link, the two ways a style sheet refers to another file, and the two
    // schemes of an absolute address.
    for (const char* reference : {"src=", "href=", "url(", "@import", "http://", "https://"})
        EXPECT_EQ(Count(markup, reference), 0u) << reference;
}

// The message and the folder go through the same escaping as the report's data. With the default
// format and an empty Danish text, the English message is shown.
TEST(ReportPage, AMessagePageForNoReport) {
    const std::string page =
        MessagePage("<data>", {"no year folder Data<year> with data files in <data>", ""}, {});
    EXPECT_NE(page.find("<p class=\"message\">no year folder Data&lt;year&gt; with data files in "
                        "&lt;data&gt;</p>"),
              std::string::npos);
    // A message page has nothing to draw, so it must come without any script.
    EXPECT_EQ(Count(page, "<script"), 0u);
    // The name depends on the language as well as on the year, so the Danish and the English page
    // of one year are two files.
    EXPECT_EQ(PageFileName(2025, PageLanguage::Danish), "strivan-rapport-2025.html");
    EXPECT_EQ(PageFileName(2025, PageLanguage::English), "strivan-report-2025.html");
}

// The language chooses both the page's own terms and which half of the message is shown. Where the
// Danish half is empty, the terms are still Danish and the message is the English one.
TEST(ReportPage, AMessagePageInThePagesLanguage) {
    const PageText noYear{"no year folder Data<year> with data files in .",
                          "ingen årsmappe Data<år> med datafiler i ."};
    // A reason without Danish words, such as the system's on a file, stays as it is.
    const PageText systems{"Cannot open file Data2025/RYX2501m.dat", ""};
    // The language is the one asked for, lang the one the page declares: they differ for "sv",
    // whose page must declare "en" as its text is English.
    struct Case {
        const char* language;
        PageText message;
        const char* lang;
        const char* term;
        const char* shown;
    };
    const Case cases[] = {
        {"da", noYear, "da", "<dt>Datamappe</dt>",
         "ingen årsmappe Data&lt;år&gt; med datafiler i ."},
        {"en", noYear, "en", "<dt>Data folder</dt>",
         "no year folder Data&lt;year&gt; with data files in ."},
        {"sv", noYear, "en", "<dt>Data folder</dt>",
         "no year folder Data&lt;year&gt; with data files in ."},
        {"da", systems, "da", "<dt>Datamappe</dt>", "Cannot open file Data2025/RYX2501m.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ": " + c.shown);
        const std::string page = MessagePage("/data", c.message, PageFormatOf({}, c.language));
        EXPECT_NE(page.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos);
        EXPECT_NE(page.find(c.term), std::string::npos);
        EXPECT_NE(page.find(std::string("<p class=\"message\">") + c.shown + "</p>"),
                  std::string::npos)
            << page;
    }
}

// One sample leaves the page without a step between samples to report, and the heading's texts are
// checked in both languages. The later part changes only what the reports know of the logger's
// clock.
TEST(ReportPage, TheHeadingNamesTheZoneAndTheEdgesAreSaid) {
    const ConversionSettings danishSettings{',', '-', ':', "dd-MM-yyyy", "", ""};
    struct Case {
        PageFormat format;
        const char* zone;
        const char* coverage;
    };
    const Case cases[] = {
        {PageFormatOf(danishSettings, "da"),
         "<dt>Tidszone</dt><dd class=\"zone\">Europe/Copenhagen (systemets); intet skift mellem "
         "sommer- og vintertid i perioden</dd>",
         "(1 målinger; for få målinger til at vise et normalt trin)"},
        {{},
         "<dt>Time zone</dt><dd class=\"zone\">Europe/Copenhagen (the system&#39;s); no change "
         "of summer or winter time in the period</dd>",
         "(1 samples; too few samples to tell a usual step)"},
    };
    Series series = TwoSamples();
    // A step needs two samples, so with one left the page must say that there are too few.
    series.Samples.resize(1);
    const Milliseconds from = At(2020, 5, 1), to = At(2020, 5, 2);
    const PageReports reports{MakeReport(series, from, to, BucketSize::Month),
                              MakeReport(series, from, to, BucketSize::Day), std::nullopt};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // With the flag false the page is expected to call the zone the system's.
        const PageHeading heading{
            "data", At(2026, 12, 15, 9, 5), BucketSize::Day, {"Europe/Copenhagen", false}};
        const std::string page = ReportPage(series, reports, heading, c.format);
        EXPECT_NE(page.find(c.zone), std::string::npos);
        EXPECT_NE(page.find(c.coverage), std::string::npos);
        // A step that cannot be told must not be printed as 0 minutes; both languages are searched
        // on both pages.
        EXPECT_EQ(page.find("trin 0 min"), std::string::npos);
        EXPECT_EQ(page.find("step 0 min"), std::string::npos);
    }
    // Without a zone's name, no term for it.
    EXPECT_EQ(PageOf(TwoSamples(), {}).find("class=\"zone\""), std::string::npos);
    // A clock that nothing tells, and the logger's stamps of the period where they are not the
    // calendar's.
    PageReports told = reports;
    // Set on a copy, and in the day report alone: the heading's sentence on the clock must
    // therefore come from that report.
    told.ByDay.ClockUntold = true;
    // The period is 1 May 00:00 to 2 May 00:00, so stamps from 30 April 23:00 to 1 May 23:00 make
    // the logger's clock 1 h behind. The page shows them in the logger's short form, 30-04-20
    // 23:00, not in the page's ISO form.
    told.ByDay.LoggerStamps = Stamps{At(2020, 4, 30, 23, 0), At(2020, 5, 1, 23, 0)};
    const std::string page = ReportPage(
        series, told,
        {"data", At(2026, 12, 15, 9, 5), BucketSize::Day, {"Europe/Copenhagen", false}}, {});
    EXPECT_NE(
        page.find("in the period; no change of summer or winter time in its data tells the "
                  "logger&#39;s clock: read as following the zone (--logger-clock POINT=standard "
                  "or =utc says otherwise); its clock is 1 h behind: the operator&#39;s "
                  "figure is for its stamps 30-04-20 23:00 to 01-05-20 23:00</dd>"),
        std::string::npos)
        << page.substr(page.find("class=\"zone\""), 400);
}

// The period crosses a year's end, so the page speaks of the operator's rule over the period
// instead of the operator's figure for it, the wording of the one-year pages above.
TEST(ReportPage, UnreadFilesFarFlowsAndAPeriodAcrossYearsInDanish) {
    const ConversionSettings danishSettings{',', '-', ':', "dd-MM-yyyy", "", ""};
    Series series = TwoSamples();
    // Samples in December 2020 and January 2021, one of them far beyond the rest.
    series.Samples.clear();
    series.Files = {"data/Data2020/RYX2012m.dat"};
    series.FileMonths = {{2020, 12, 1}};
    int line = 0;
    for (const auto& [time, flow] :
         {std::pair{At(2020, 12, 31, 23, 0), 10.0L}, std::pair{At(2020, 12, 31, 23, 10), 999999.0L},
          std::pair{At(2020, 12, 31, 23, 20), 10.0L}, std::pair{At(2021, 1, 1, 0, 0), 0.0L}})
        series.Samples.push_back({DateTimeOf(time), time, flow, 0, ++line});
    // The page only reports these figures: no sample of the unread file is in the series, so
    // count, times and volume are given here directly.
    UnreadFile unread;
    unread.File = "data/Data2020/<b>RYX20000.dat";
    unread.Reason = UnreadFile::Why::PastRunningFile;
    unread.Samples = 2;
    unread.First = At(2020, 12, 1);
    unread.Last = At(2020, 12, 1, 0, 10);
    unread.Volume = 0.6L;
    series.Unread.push_back(unread);
    const Milliseconds from = At(2020, 12, 1), to = At(2021, 1, 31);
    const PageReports reports{MakeReport(series, from, to, BucketSize::Month),
                              MakeReport(series, from, to, BucketSize::Day), std::nullopt};
    const std::string page = ReportPage(series, reports, {"data", At(2026, 12, 15, 9, 5)},
                                        PageFormatOf(danishSettings, "da"));
    for (const char* shown :
         {"Operatørens regel over perioden: <strong>",
          "Spids i data/Data2020/RYX2012m.dat linje 2 med tiden 31-12-2020 23:10: 999999 l/s, "
          "hvor flowet omkring den er 10 l/s; begge tal tæller den, operatørens regel over "
          "perioden rummer 599999,4 m³ for den",
          "Ikke læst: data/Data2020/&lt;b&gt;RYX20000.dat (en løbende månedsfil fra et tidligere "
          "år, ikke omdøbt: operatørens program læser kun et tidligere års månedsfiler): 2 "
          "målinger med tiden 01-12-2020 00:00 til 01-12-2020 00:10, 0,6 m³ som operatørens "
          "program integrerer dem; intet af tallene medtager den"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    // The file name's markup must be escaped in the unread files' sentence as well as in the
    // skipped lines of the earlier test.
    EXPECT_EQ(Count(page, "<b>"), 0u);
}

// The table and the chart's data are searched for the same three decimals, so a chart that rounded
// on its own from a shortened number would fail.
TEST(ReportPage, TheNightChartsFiguresAreTheTables) {
    // A night flow whose shortest decimal form is 0.6535 but that lies above it: the table
    // rounds it up, and the chart's readout, from the same figure, must not round it down.
    const Series series = TwoSamples();
    const Milliseconds from = At(2020, 5, 1), to = At(2020, 5, 2);
    const Report byMonth = MakeReport(series, from, to, BucketSize::Month);
    const Report byDay = MakeReport(series, from, to, BucketSize::Day);
    const std::vector<Finding> quality;
    // The second flow is negative, as a balance's can be: -0.0224 rounds towards zero to -0.022
    // and keeps its sign.
    for (const auto& [flow, shown] :
         {std::pair{0.6535000001L, "0.654"}, std::pair{-0.0224L, "-0.022"}}) {
        SCOPED_TRACE(shown);
        const std::vector<NightFlow> nights = {
            {NightFlow::Kind::Found, flow, At(2020, 5, 1, 2, 40)}};
        // The point holds addresses of the reports, nights and findings, so these must live until
        // DistrictPage returns.
        const PointOnPage point{"A", "data", &byMonth, &byDay, &nights, &quality};
        const std::string page = DistrictPage({point}, std::nullopt, {}, {});
        EXPECT_NE(page.find(std::string(shown) + " <span class=\"from\">02:40</span>"),
                  std::string::npos);
        EXPECT_NE(page.find(std::string("\"night\":[") + shown + "]"), std::string::npos);
    }
}

// A missing point must show no figure at all: a 0 would read as a measured volume. The same holds
// for a balance that names it.
TEST(ReportPage, APointWithoutDataHasNoFigureNorDoesItsBalance) {
    const Series series = TwoSamples();
    const Milliseconds from = At(2020, 5, 1), to = At(2020, 5, 2);
    const Report byMonth = MakeReport(series, from, to, BucketSize::Month);
    const Report byDay = MakeReport(series, from, to, BucketSize::Day);
    // Rows over the same period as A's, so that the missing point's rows line up with A's in the
    // summary and in the chart.
    const Report noMonth = RowsWithoutData(from, to, BucketSize::Month);
    const Report noDay = RowsWithoutData(from, to, BucketSize::Day);
    const std::vector<Finding> quality;
    // One default night for the period's one day, shared by both points and the balance.
    const std::vector<NightFlow> nights(1);
    // The English reason first, then the Danish; the page picks by its language.
    const NoData why{"there is no folder B", "der er ingen mappe B"};
    const std::vector<std::string> withoutData{"B"};
    const PointOnPage a{"A", "data", &byMonth, &byDay, &nights, &quality};
    const PointOnPage b{"B", "B", &noMonth, &noDay, &nights, &quality, &why};
    // The balance is given A's reports, which do hold figures. The blanks expected below can
    // therefore come only from its list of points without data, not from empty rows.
    const PointOnPage balance{"A - B", {},      &byMonth, &byDay,
                              &nights, nullptr, nullptr,  &withoutData};
    const std::string english = DistrictPage({a, b}, balance, {}, {});
    // In the chart's data the missing values are null, neither 0 nor left out, so each series
    // keeps one value for each row.
    for (const char* shown : {"<p class=\"no-data\">No data for B: there is no folder B</p>",
                              "<p class=\"no-data\">The balance has no figure: no data for B</p>",
                              "\"name\":\"B\",\"month\":[null],\"day\":[null]",
                              "\"name\":\"A - B\",\"month\":[null],\"day\":[null]"})
        EXPECT_NE(english.find(shown), std::string::npos) << shown;
    // Each row of the summary: A's figure, then no figure for B and the balance.
    EXPECT_NE(english.find("</td><td>–</td><td>–</td><td></td>"), std::string::npos);
    // Only the language is set; the other members of the format keep their defaults.
    const std::string danish =
        DistrictPage({a, b}, balance, {}, {.Language = PageLanguage::Danish});
    EXPECT_NE(danish.find("Ingen data for B: der er ingen mappe B"), std::string::npos);
}
