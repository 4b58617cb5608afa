/*
 * Builds the whole HTML page as one string from reports that are already summed by month, by day
 * and, where there is one, by hour. ReportPage writes the head, the heading, the totals, the
 * chart's place, the tables and the quality list in that order, then the same reports once more as
 * JSON, and last the script. The by-day report stands for the period: its ends, gaps, jumps and
 * totals are the ones shown. MessagePage shares the head and the heading but writes neither data
 * nor script.
 */
#include "report_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "figure_text.h"
#include "findings.h"
#include "html_text.h"
#include "page_assets.h"
#include "page_data.h"
#include "page_parts.h"

namespace strivan::page {
namespace {

// The page of one point's own parts: the data of its chart and the tables that its script
// switches. The parts that the page of several points shares are page_parts.h's.

// The chart's buckets of one size: their times, volumes and row texts.
std::string LevelJson(const Report& report, BucketSize size, const Forms& forms,
                      const Words& words) {
    // Takes a pointer to member, so that one lambda serves both the starts and the ends. The
    // quotes are put on by hand and not by Json, so the encoded text must hold no quote or
    // backslash.
    const auto times = [&report](auto field) {
        std::string out = "\"";
        AppendSecondDifferences(out, report.Buckets.size(), [&](std::size_t k) {
            // The page's times count from the Unix epoch. The period's ends, the gaps and the
            // jumps are shifted by the same amount in AppendDataJson, and all must stay on one
            // scale.
            return report.Buckets[k].*field - UnixEpochOnScale;
        });
        return out + "\"";
    };
    // The four arrays run side by side: index k is the same bucket in each, so none may skip or
    // reorder a bucket.
    return "{\"start\":" + times(&Bucket::Start) + ",\"end\":" + times(&Bucket::End) + ",\"m3\":" +
           JsonArray(report.Buckets,
                     [](const Bucket& bucket) { return JsonNumber(bucket.Volume); }) +
           ",\"rows\":" +
           JsonArray(report.Buckets,
                     [&report, &forms, &words, size](const Bucket& bucket) {
                         const auto texts = RowTexts(
                             report, bucket, forms.Bucket(bucket.Start, size), forms, words);
                         // While the row is only "[", its size is 1 and no comma is due; two texts
                         // a and b give ["a","b"].
                         std::string row = "[";
                         for (const std::string& text : texts)
                             row += (row.size() > 1 ? "," : "") + Json(text);
                         return row + "]";
                     }) +
           "}";
}

// The keys are written as they stand, so they must need no escaping; only the texts pass through
// Json. The keys summer, winter and back are also the kinds that AppendDataJson gives the jumps,
// so change them together.
std::string ChartTexts(const Words& words) {
    std::string texts = "{";
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"time", words("Time", "Tid")},
             {"flow", words("Flow", "Flow")},
             {"flowAxis", words("Flow l/s", "Flow l/s")},
             {"volume", words("Volume m³", "Volumen m³")},
             {"gap", words("Gap", "Hul")},
             {"summer", words("Summer time", "Sommertid")},
             {"winter", words("Winter time", "Vintertid")},
             {"back", words("Clock back", "Uret tilbage")}})
        texts += std::string(texts.size() > 1 ? "," : "") + "\"" + key + "\":" + Json(text);
    return texts + "}";
}

// The page's data as JSON, appended to `json`.
void AppendDataJson(std::string& json, std::string_view chartSamples, const PageReports& reports,
                    const PageFormat& format, const Forms& forms, const Words& words) {
    // The ends, gaps and jumps are taken from the by-day report alone; the other reports give only
    // their level.
    const Report& report = reports.ByDay;
    json += "{\"from\":" + std::to_string(report.From - UnixEpochOnScale) +
            ",\"to\":" + std::to_string(report.To - UnixEpochOnScale) + ",";
    // The samples go in as they are, between two commas written here, so they must be whole JSON
    // members with no comma at either end.
    json += chartSamples;
    // A gap becomes [start,end,flag], where the flag is 1 for Kind::Between and 0 for any other
    // kind.
    json += ",\"gaps\":" + JsonArray(report.Gaps, [](const Gap& gap) {
                return "[" + std::to_string(gap.Start - UnixEpochOnScale) + "," +
                       std::to_string(gap.End - UnixEpochOnScale) + "," +
                       (gap.Where == Gap::Kind::Between ? "1" : "0") + "]";
            });
    json += ",\"jumps\":" + JsonArray(report.Jumps, [](const ClockJump& jump) {
                // Any kind but the two named ones becomes "back", so a kind added to ClockJump
                // needs a branch here.
                const char* kind = jump.What == ClockJump::Kind::SummerTime   ? "summer"
                                   : jump.What == ClockJump::Kind::WinterTime ? "winter"
                                                                              : "back";
                return "[" + std::to_string(jump.To - UnixEpochOnScale) + ",\"" + kind + "\"]";
            });
    json +=
        ",\"levels\":{\"month\":" + LevelJson(reports.ByMonth, BucketSize::Month, forms, words) +
        ",\"day\":" + LevelJson(reports.ByDay, BucketSize::Day, forms, words);
    // Without a by-hour report the level is left out, as TablesSection leaves out its button and
    // its view.
    if (reports.ByHour)
        json += ",\"hour\":" + LevelJson(*reports.ByHour, BucketSize::Hour, forms, words);
    // The first brace closes "levels". Json takes a text, so each separator, a single character,
    // is made a string of length 1.
    json += "},\"format\":{\"date\":" + DateTokensJson(format) +
            ",\"time\":" + Json(std::string(1, format.TimeSeparator)) +
            ",\"decimal\":" + Json(std::string(1, format.DecimalSeparator)) + "}";
    json += ",\"texts\":" + ChartTexts(words) + "}";
}

// A button and its view are tied by BucketSizeName: data-view holds the name and the view's id is
// "view-" and that name. `view` may be Hour only when there is a by-hour report; otherwise no
// button would be pressed and each view would be hidden.
std::string TablesSection(const PageReports& reports, BucketSize view, const Forms& forms,
                          const Words& words) {
    std::string section = "<section id=\"tables\"><nav class=\"views\">";
    const auto button = [&section, view](BucketSize size, const char* text) {
        section += std::string("<button type=\"button\" data-view=\"") + BucketSizeName(size) +
                   "\" aria-pressed=\"" + (size == view ? "true" : "false") + "\">" + text +
                   "</button>";
    };
    button(BucketSize::Month, words("By month", "Pr. måned"));
    button(BucketSize::Day, words("By day", "Pr. dag"));
    if (reports.ByHour) button(BucketSize::Hour, words("By hour", "Pr. time"));
    section += "</nav>";
    // Every view is written into the page, and all but the chosen one carry the hidden attribute.
    const auto view_ = [&section, view](BucketSize size, const std::string& content) {
        section += std::string("<div class=\"view\" id=\"view-") + BucketSizeName(size) + "\"" +
                   (size == view ? "" : " hidden") + ">" + content + "</div>";
    };
    view_(BucketSize::Month, BucketTable(reports.ByMonth, BucketSize::Month, forms, words));
    view_(BucketSize::Day, "<p class=\"hint\">" +
                               std::string(words("Choose a day to see its hours.",
                                                 "Vælg en dag for at se dens timer.")) +
                               "</p>" + BucketTable(reports.ByDay, BucketSize::Day, forms, words));
    // The table by hour gets only its head here; its body and foot are left empty under ids of
    // their own, for the page's script to fill.
    if (reports.ByHour) {
        std::string days =
            "<label>" + std::string(words("Day ", "Dag ")) + "<select id=\"hour-day\">";
        // An option's value is the day's index in ByDay.Buckets, which is also its index in the
        // arrays of the "day" level: the first day is 0.
        int index = 0;
        for (const Bucket& bucket : reports.ByDay.Buckets) {
            days += "<option value=\"" + std::to_string(index++) + "\">" +
                    Html(forms.Date(bucket.Start)) + "</option>";
        }
        view_(BucketSize::Hour, days + "</select></label><table class=\"buckets\">" +
                                    TableHead(words) +
                                    "<tbody id=\"hour-rows\"></tbody><tfoot id=\"hour-total\">"
                                    "</tfoot></table>");
    }
    return section + "</section>";
}

}  // namespace
}  // namespace strivan::page

namespace strivan {

using namespace page;

std::string MessagePage(const std::string& folder, const PageText& message,
                        const PageFormat& format) {
    const Words words(format.Language);
    const std::string& said =
        message.Danish.empty() ? message.English : words(message.English, message.Danish);
    // Definition takes its value as markup, so the folder is escaped before it goes in.
    return PageHead(folder, words, PageScriptHash) + "<header><h1>" + Title(words) + "</h1><dl>" +
           Definition(words("Data folder", "Datamappe"), "folder", Html(folder)) +
           "</dl></header>\n<main><p class=\"message\">" + Html(said) +
           "</p></main>\n</body>\n</html>\n";
}

// The year 2026 gives strivan-rapport-2026.html in Danish and strivan-report-2026.html otherwise.
std::string PageFileName(int year, PageLanguage language) {
    return std::string(language == PageLanguage::Danish ? "strivan-rapport-" : "strivan-report-") +
           std::to_string(year) + ".html";
}

std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format) {
    // What ChartSamples returns lives until the whole return statement is done, so the view of it
    // holds throughout the call.
    return ReportPage(series, reports, heading, format,
                      ChartSamples(series, reports.ByDay.First, reports.ByDay.Last));
}

std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format, std::string_view chartSamples) {
    const Words words(format.Language);
    const Forms forms(format);
    const Report& report = reports.ByDay;
    const std::string period =
        forms.DateTime(report.From) + words(" to ", " til ") + forms.DateTime(report.To);
    // Room for the whole page at once, so that it never moves as it grows: a few characters a
    // sample, the tables and the script; room that the page does not fill is never touched.
    std::string page;
    // 2 << 20 is 2 MiB, or 2,097,152 bytes. It is no limit: a longer page makes the string grow.
    page.reserve(chartSamples.size() + PageScript.size() + (std::size_t{2} << 20));
    page += PageHead(period, words, PageScriptHash);
    page += "<header><h1>" + std::string(Title(words)) + "</h1><dl>";
    page += Definition(words("Data folder", "Datamappe"), "folder", Html(heading.Folder));
    page += Definition(words("Period", "Periode"), "period", Html(period));
    if (report.Now) {
        page += Definition(words("Measured up to now", "Målt til nu"), "now",
                           "<time>" + Html(forms.DateTime(*report.Now)) + "</time>");
    }
    if (!heading.Zone.Name.empty())
        page += Definition(words("Time zone", "Tidszone"), "zone",
                           ZoneText(heading.Zone, report, words));
    page += Definition(words("Made", "Lavet"), "made",
                       "<time>" + Html(forms.DateTime(heading.Made)) + "</time>");
    page += "</dl></header>\n";
    page += "<main>\n" + TotalSection(report, forms, words, " id=\"total\"") + "\n";
    page +=
        "<section id=\"chart\"><h2>" + std::string(words("Flow and volume", "Flow og volumen")) +
        "</h2><p class=\"hint\">" +
        words("Drag across the chart to zoom in; double-click to see the whole period again.",
              "Træk hen over grafen for at zoome ind; dobbeltklik for at se hele perioden igen.") +
        "</p><div id=\"plot\"></div><p id=\"readout\" aria-live=\"polite\"></p></section>\n";
    page += TablesSection(reports, heading.View, forms, words) + "\n";
    page +=
        QualitySection(report, QualityFindings(report, series), forms, words, " id=\"quality\"") +
        "\n</main>\n";
    // The data stands before the script because a browser runs an inline script as soon as it has
    // read it, and the elements and data must be there by then. Entities are not decoded inside a
    // script element, so texts here go through Json and not Html, and none may contain a closing
    // script tag.
    page += "<script type=\"application/json\" id=\"strivan-data\">";
    AppendDataJson(page, chartSamples, reports, format, forms, words);
    page += "</script>\n<script>";
    // The script goes in byte for byte, with no line break after its tag: the security policy's
    // hash covers all that stands between the tags, and one more character would keep the script
    // from running.
    page += PageScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace strivan
