/*
 * Builds the whole HTML page that sets several measuring points side by side, with an optional
 * balance. DistrictPage joins the heading, a summary table, two empty chart sections, a section
 * for each point, and last the charts' data as JSON followed by the script. The first point's
 * reports give the period, the rows and the time axis, and the other points and the balance are
 * read by the same bucket index. So there must be at least one point, and their month and day
 * reports must have the same buckets. The names of points are escaped on their way into the
 * markup.
 */
#include "district_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "figure_text.h"
#include "html_text.h"
#include "page_assets.h"
#include "page_data.h"
#include "page_parts.h"
#include "sentences.h"
#include "terms.h"

namespace strivan {

using namespace page;

namespace {

// A day's night flow and the start of its hour, or why the night has none, as markup.
std::string NightCell(const NightFlow& night, const Forms& forms, const Words& words) {
    // Both kinds without a flow leave the switch and share the return below it, where
    // NoNightFlowText words the reason.
    switch (night.What) {
        case NightFlow::Kind::Found:
            return Html(forms.NightFlow(night.Flow)) + " <span class=\"from\">" +
                   Html(forms.Time(night.From)) + "</span>";
        case NightFlow::Kind::NoSample:
        case NightFlow::Kind::NoWholeHour:
            break;
    }
    return words("none: ", "ingen: ") + NoNightFlowText(night, words);
}

// The night flows as JSON numbers in l/s, null where a day has none: each as the tables write it,
// so that the chart's readout shows the tables' figure.
std::string NightsJson(const std::vector<NightFlow>& nights) {
    return JsonArray(nights, [](const NightFlow& night) {
        // JSON has no way to write an infinity or a not-a-number, so a flow that is not finite
        // becomes null too.
        const bool shown = night.What == NightFlow::Kind::Found && std::isfinite(night.Flow);
        return shown ? NightFlowText(night.Flow) : std::string("null");
    });
}

// Whether a point or the balance has figures: not where a point has no data.
bool HasFigures(const PointOnPage& point) {
    // An absent WithoutData and an empty one mean the same here: nothing is lacking.
    return !point.Missing && !(point.WithoutData && !point.WithoutData->empty());
}

// The volumes as JSON numbers, null where there is no figure.
std::string VolumesJson(const Report& report, bool figures) {
    // Without figures the array still has an entry for each bucket, so that it stays in step with
    // the times from TimesJson.
    return JsonArray(report.Buckets, [figures](const Bucket& bucket) {
        return figures ? JsonNumber(bucket.Volume) : std::string("null");
    });
}

// Why a point, or the balance, has no figure, as a paragraph; none where it has figures.
std::string NoFigureText(const PointOnPage& point, const Words& words) {
    // A point's own lack of data is told first, with its reason; the balance is told by the names
    // of the points it lacks.
    if (point.Missing) {
        return "<p class=\"no-data\">" + std::string(words("No data for ", "Ingen data for ")) +
               Html(point.Name) + ": " + Html(NoDataText(*point.Missing, words)) + "</p>";
    }
    // Past this line WithoutData is set and not empty, which makes the loop's dereference valid.
    if (HasFigures(point)) return "";
    std::string names;
    for (const std::string& name : *point.WithoutData)
        names += (names.empty() ? "" : ", ") + Html(name);
    return "<p class=\"no-data\">" +
           std::string(words("The balance has no figure: no data for ",
                             "Balancen har intet tal: ingen data for ")) +
           names + "</p>";
}

// The middle of each bucket, moved from the reports' time scale to the Unix epoch: a bucket from
// 00:00 to 24:00 is placed at 12:00.
std::string TimesJson(const Report& report) {
    return JsonArray(report.Buckets, [](const Bucket& bucket) {
        return std::to_string((bucket.Start + bucket.End) / 2 - UnixEpochOnScale);
    });
}

// The table of the points side by side, by `size`: each point's volume, the balance and by how
// much it is uncertain, and on day rows each one's night flow.
std::string SummaryTable(const std::vector<PointOnPage>& points,
                         const std::optional<PointOnPage>& balance, BucketSize size,
                         const Forms& forms, const Words& words) {
    const bool days = size == BucketSize::Day;
    const auto reportOf = [days](const PointOnPage& point) -> const Report& {
        return days ? *point.ByDay : *point.ByMonth;
    };
    // Pointers to the caller's points, in their order, with the balance last. The head and the
    // rows both walk this list, so that the columns agree.
    std::vector<const PointOnPage*> all;
    for (const PointOnPage& point : points) all.push_back(&point);
    if (balance) all.push_back(&*balance);

    std::string table = "<table class=\"buckets summary\"><thead><tr><th scope=\"col\">" +
                        std::string(words("Period", "Periode")) + "</th>";
    for (const PointOnPage* point : all)
        table += "<th scope=\"col\">" + Html(point->Name) + " m³</th>";
    if (balance)
        table += "<th scope=\"col\">" +
                 std::string(words("Balance uncertain by m³", "Balancen usikker med m³")) + "</th>";
    if (days) {
        for (const PointOnPage* point : all)
            table += "<th scope=\"col\">" + Html(point->Name) +
                     words(" night l/s, hour from", " nat l/s, time fra") + "</th>";
    }
    table += "</tr></thead><tbody>";
    // Makes one row for the body and the foot alike. `bucketOf` picks the bucket of a point, and
    // `nightOf` gives the night cell as finished markup, which is not escaped again; the label is
    // plain text and is escaped here. A point without figures gets a dash in place of both.
    const auto row = [&](const std::string& label, const auto& bucketOf, const auto& nightOf) {
        std::string line = "<tr><th scope=\"row\">" + Html(label) + "</th>";
        for (const PointOnPage* point : all) {
            line += "<td>" +
                    (HasFigures(*point) ? Html(forms.Volume(bucketOf(*point).Volume)) : "–") +
                    "</td>";
        }
        if (balance) {
            // The balance's bucket is read even when the balance has no figures, so its reports
            // need their buckets then too. The cell stays empty where the estimate would show no
            // difference from 0.
            const Extended held = bucketOf(*balance).EstimatedVolume;
            const bool shown = HasFigures(*balance) && DiffersAsShown(held, 0);
            line += "<td>" + (shown ? Html(forms.Volume(held)) : "") + "</td>";
        }
        if (days) {
            for (const PointOnPage* point : all)
                line += "<td>" + (HasFigures(*point) ? nightOf(*point) : "–") + "</td>";
        }
        return line + "</tr>";
    };
    // The first point's buckets set the number of rows and their labels. The same k then indexes
    // the other points' buckets and, on day rows, their Nights, so a shorter list in one of them
    // would be read past its end.
    const std::vector<Bucket>& buckets = reportOf(points.front()).Buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        table += row(
            forms.Bucket(buckets[k].Start, size),
            [&](const PointOnPage& point) -> const Bucket& { return reportOf(point).Buckets[k]; },
            [&](const PointOnPage& point) { return NightCell((*point.Nights)[k], forms, words); });
    }
    // The total has no night flow. Its night cells are still written on day rows, empty for points
    // with figures, so that the foot has as many columns as the head.
    table += "</tbody><tfoot>" +
             row(
                 words("Total", "I alt"),
                 [&](const PointOnPage& point) -> const Bucket& { return reportOf(point).Total; },
                 [](const PointOnPage&) { return std::string(); }) +
             "</tfoot></table>";
    return table;
}

// Buttons that switch the views of their section, each named by `data-view`.
std::string ViewButtons(const std::vector<std::pair<std::string, std::string>>& views,
                        const std::string& label) {
    // The label is escaped here, but the names and texts of the views go in as they stand: a
    // caller with a point's name escapes it first. The first button starts as pressed, so the
    // caller must show the first view.
    std::string nav = "<nav class=\"views\" aria-label=\"" + Html(label) + "\">";
    for (std::size_t i = 0; i < views.size(); ++i) {
        nav += "<button type=\"button\" data-view=\"" + views[i].first + "\" aria-pressed=\"" +
               (i == 0 ? "true" : "false") + "\">" + views[i].second + "</button>";
    }
    return nav + "</nav>";
}

// `name` has to equal the data-view of the button that belongs to it. `content` is markup. A view
// not shown is still on the page in full, only hidden.
std::string View(const std::string& name, bool shown, const std::string& content) {
    return "<div class=\"view\" data-view=\"" + name + "\"" + (shown ? "" : " hidden") + ">" +
           content + "</div>";
}

// Month and day, the view shown first first.
std::vector<std::pair<BucketSize, std::string>> Sizes(BucketSize first, const Words& words) {
    std::vector<std::pair<BucketSize, std::string>> sizes = {
        {BucketSize::Month, Capitalised(words(term::ByMonth))},
        {BucketSize::Day, Capitalised(words(term::ByDay))}};
    // ViewButtons presses the first button while the callers show the view whose size equals
    // `first`; the swap makes these the same one.
    if (first == BucketSize::Day) std::swap(sizes[0], sizes[1]);
    return sizes;
}

std::string SummarySection(const std::vector<PointOnPage>& points,
                           const std::optional<PointOnPage>& balance, BucketSize first,
                           const Forms& forms, const Words& words) {
    std::vector<std::pair<std::string, std::string>> buttons;
    std::string views;
    // Both tables are made in advance, so switching between month and day needs no new data.
    for (const auto& [size, title] : Sizes(first, words)) {
        buttons.emplace_back(BucketSizeName(size), title);
        views += View(BucketSizeName(size), size == first,
                      SummaryTable(points, balance, size, forms, words));
    }
    std::string section =
        "<section id=\"summary\"><h2>" +
        std::string(words("The points side by side", "Målepunkterne side om side")) + "</h2>" +
        ViewButtons(buttons, words("Rows", "Rækker")) + views;
    // These paragraphs explain the dashes in the tables above; a point with figures adds an empty
    // string.
    for (const PointOnPage& point : points) section += NoFigureText(point, words);
    if (balance) section += NoFigureText(*balance, words);
    // Judged by the total of the whole period, so the hint is left out when that total shows as 0.
    if (balance && HasFigures(*balance) &&
        DiffersAsShown(balance->ByMonth->Total.EstimatedVolume, 0)) {
        section += "<p class=\"hint\">" +
                   std::string(words("The balance is uncertain by the estimates of its points: "
                                     "what their corrected figures estimate where no valid "
                                     "sample measures.",
                                     "Balancen er usikker med dens målepunkters anslåede "
                                     "mængder: hvad deres korrigerede tal anslår, hvor ingen "
                                     "gyldig måling dækker.")) +
                   "</p>";
    }
    return section + "</section>";
}

// Title and hint are inserted unescaped. The id names two elements: "night" gives the section
// night-chart and, inside it, the empty div night-plot where the chart goes.
std::string ChartSection(const char* id, const char* title, const char* hint) {
    return std::string("<section id=\"") + id + "-chart\"><h2>" + title +
           "</h2><p class=\"hint\">" + hint + "</p><div class=\"plot\" id=\"" + id +
           "-plot\"></div></section>";
}

// Each point's figures, tables and data-quality list, one point shown at a time.
std::string PointsSection(const std::vector<PointOnPage>& points, BucketSize first,
                          const ZoneInUse& zone, const Forms& forms, const Words& words) {
    std::vector<std::pair<std::string, std::string>> buttons;
    std::string views;
    for (std::size_t p = 0; p < points.size(); ++p) {
        const PointOnPage& point = points[p];
        // Made from the index rather than the point's name, so that two points of the same name
        // keep separate views and the attribute needs no escaping.
        const std::string name = "point-" + std::to_string(p);
        buttons.emplace_back(name, Html(point.Name));
        // A point without data keeps its button and its view, with the reason in place of the
        // figures. Its Quality is not read, so only the other points must have one.
        if (point.Missing) {
            views += View(name, p == 0,
                          "<h3>" + Html(point.Name) + "</h3><p class=\"folder\">" +
                              words("Data folder ", "Datamappe ") + Html(point.Folder) + "</p>" +
                              NoFigureText(point, words));
            continue;
        }
        std::vector<std::pair<std::string, std::string>> sizeButtons;
        std::string tables;
        for (const auto& [size, title] : Sizes(first, words)) {
            // The month and day names are the same for each point and in the summary: they tell
            // views apart only within the view that encloses them, not on the page as a whole.
            sizeButtons.emplace_back(BucketSizeName(size), title);
            tables += View(BucketSizeName(size), size == first,
                           BucketTable(size == BucketSize::Day ? *point.ByDay : *point.ByMonth,
                                       size, forms, words));
        }
        // The total, the zone text and the data quality come from the day report whichever rows
        // are shown; only the tables lie inside the inner views.
        views += View(name, p == 0,
                      "<h3>" + Html(point.Name) + "</h3><p class=\"folder\">" +
                          words("Data folder ", "Datamappe ") + Html(point.Folder) + "</p>" +
                          (zone.Name.empty() ? std::string()
                                             : "<p class=\"zone\">" +
                                                   std::string(words("Time zone ", "Tidszone ")) +
                                                   ZoneText(zone, *point.ByDay, words) + "</p>") +
                          TotalSection(*point.ByDay, forms, words, "") +
                          ViewButtons(sizeButtons, point.Name + words(": rows", ": rækker")) +
                          tables + QualitySection(*point.ByDay, *point.Quality, forms, words, ""));
    }
    return "<section id=\"points\"><h2>" + std::string(words("Each point", "Hvert målepunkt")) +
           "</h2>" + ViewButtons(buttons, words("Measuring points", "Målepunkter")) + views +
           "</section>";
}

// The charts' data: each line's name, volumes by month and by day, and night flows by day.
std::string DataJson(const std::vector<PointOnPage>& points,
                     const std::optional<PointOnPage>& balance, const PageFormat& format,
                     const Words& words) {
    // Also used for the balance, and for points without data: their volumes turn to null, but both
    // reports and Nights are still dereferenced and so must be set.
    const auto line = [](const PointOnPage& point) {
        const bool figures = HasFigures(point);
        return "{\"name\":" + Json(point.Name) +
               ",\"month\":" + VolumesJson(*point.ByMonth, figures) +
               ",\"day\":" + VolumesJson(*point.ByDay, figures) +
               ",\"night\":" + NightsJson(*point.Nights) + "}";
    };
    // The times are written once, from the first point, and serve as the axis of each line. Entry
    // k of a line's "day" and "night" belongs to entry k of the outer "day".
    const Report& shape = *points.front().ByDay;
    std::string json = "{\"from\":" + std::to_string(shape.From - UnixEpochOnScale) +
                       ",\"to\":" + std::to_string(shape.To - UnixEpochOnScale) +
                       ",\"month\":" + TimesJson(*points.front().ByMonth) +
                       ",\"day\":" + TimesJson(shape) + ",\"points\":" + JsonArray(points, line);
    if (balance) json += ",\"balance\":" + line(*balance);
    // Gives the charts the page's own date order and separators. Each separator is one character,
    // made into a string so that Json can quote it.
    json += ",\"format\":{\"date\":" + DateTokensJson(format) +
            ",\"time\":" + Json(std::string(1, format.TimeSeparator)) +
            ",\"decimal\":" + Json(std::string(1, format.DecimalSeparator)) + "}";
    // The two braces at the end close "texts" and the whole object.
    json += ",\"texts\":{\"volume\":" + Json(words("Volume m³", "Volumen m³")) +
            ",\"night\":" + Json(words("Night flow l/s", "Natteflow l/s")) +
            ",\"time\":" + Json(words("Time", "Tid")) + "}}";
    return json;
}

std::string NightHoursText(const Night& night, const Forms& forms) {
    // A minute of the day is turned into a time on the scale's first day, of which only the time
    // of day is written: 120 becomes 7,200,000 ms, two hours past midnight.
    const auto at = [&forms](int minute) { return forms.Time(minute * MillisecondsPerMinute); };
    return at(night.StartMinute) + "–" + at(night.EndMinute);
}

}  // namespace

// The points must not be empty, since the period and Now are taken from the first one's day
// report. The text is built in the order of the page, in the language of `format`.
std::string DistrictPage(const std::vector<PointOnPage>& points,
                         const std::optional<PointOnPage>& balance, const DistrictHeading& heading,
                         const PageFormat& format) {
    const Words words(format.Language);
    const Forms forms(format);
    const Report& report = *points.front().ByDay;
    const std::string period =
        forms.DateTime(report.From) + words(" to ", " til ") + forms.DateTime(report.To);
    std::string page = PageHead(period, words, DistrictScriptHash);
    page += "<header><h1>" + std::string(Title(words)) + "</h1><dl>";
    std::string names;
    // Joined as plain names and escaped once below; NoFigureText instead escapes each name,
    // because its result goes straight into markup.
    for (const PointOnPage& point : points) names += (names.empty() ? "" : ", ") + point.Name;
    page += Definition(words("Measuring points", "Målepunkter"), "points", Html(names));
    if (balance) page += Definition(words("Balance", "Balance"), "balance", Html(balance->Name));
    page += Definition(words("Period", "Periode"), "period", Html(period));
    // The line is left out when the report has no Now.
    if (report.Now) {
        page += Definition(words("Measured up to now", "Målt til nu"), "now",
                           "<time>" + Html(forms.DateTime(*report.Now)) + "</time>");
    }
    page += Definition(words("Night", "Nat"), "night",
                       Html(NightHoursText(heading.NightHours, forms)) +
                           words(" by the zone's calendar", " efter zonens kalender"));
    if (!heading.Zone.Name.empty())
        page += Definition(words("Time zone", "Tidszone"), "zone", Html(heading.Zone.Name));
    page += Definition(words("Made", "Lavet"), "made",
                       "<time>" + Html(forms.DateTime(heading.Made)) + "</time>");
    page += "</dl></header>\n<main>\n";
    // The summary and the points get the same first view, so the page opens with months or days in
    // both.
    page += SummarySection(points, balance, heading.View, forms, words) + "\n";
    page += ChartSection("volume", words("Volume", "Volumen"),
                         words("A line for each point, the balance as bars; choose a name below "
                               "the chart to hide or show it.",
                               "En linje for hvert målepunkt, balancen som søjler; vælg et navn "
                               "under grafen for at skjule eller vise det.")) +
            "\n";
    page += ChartSection("night", words("Night flow", "Natteflow"),
                         words("The least mean flow of an hour in each day's night.",
                               "Det mindste middelflow i en time i hvert døgns nat.")) +
            "\n";
    page += PointsSection(points, heading.View, heading.Zone, forms, words) + "\n</main>\n";
    // The type keeps the browser from running this element as code. It stands before the script
    // because an inline script runs as soon as it is parsed and would not find elements that come
    // after it.
    page += "<script type=\"application/json\" id=\"strivan-data\">" +
            DataJson(points, balance, format, words) + "</script>\n<script>";
    // Inserted with nothing around it: PageHead was given DistrictScriptHash, and even a line
    // break added between the tags would make the content differ from DistrictScript alone.
    page += DistrictScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace strivan
