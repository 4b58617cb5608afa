/*
 * Builds the pieces of HTML that a report page is put together from: the head, the table of
 * buckets, the sections of totals and data quality, and single definitions. Figures pass as plain
 * text from RowTexts to TableRow, which escapes them, and the sections escape their sentences as
 * they write them. Attributes are pasted as they come, so a caller passes them ready for the
 * markup with a leading space. The functions share no state; wording comes from Words and number
 * formats from Forms.
 */
#include "page_parts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "figure_text.h"
#include "findings.h"
#include "html_text.h"
#include "page_assets.h"
#include "page_data.h"
#include "sentences.h"
#include "terms.h"

namespace strivan::page {

// The plain texts of one row, in the column order of TableHead; a column added or moved here must
// change there too. TableRow escapes them, so nothing is escaped here.
std::array<std::string, RowColumns> RowTexts(const Report& report, const Bucket& bucket,
                                             const std::string& label, const Forms& forms,
                                             const Words& words) {
    // When corrections are beyond range, the estimated, held and real-time cells stay empty, while
    // the corrected volume is still written.
    const bool corrected = !report.CorrectionsBeyondRange;
    std::array<std::string, RowColumns> texts = {
        label,
        std::to_string(bucket.Samples),
        forms.Volume(bucket.Volume),
        forms.Volume(bucket.CorrectedVolume),
        corrected ? forms.Volume(bucket.EstimatedVolume) : std::string(),
        corrected ? forms.Volume(bucket.HeldVolume) : std::string(),
        corrected ? forms.Volume(bucket.RealVolume) : std::string(),
        "-",
        {}};
    // Only a measured row gets a share covered. The others keep the "-" set above and use the last
    // column, otherwise the longest gap, to say why.
    switch (RowTimeOf(report, bucket)) {
        case RowTime::Measured:
            texts[7] = forms.Percent(bucket.Covered, bucket.Measured);
            texts[8] = forms.Duration(bucket.LongestGap);
            // A row whose corrected figure leaves a stretch out says how much.
            if (bucket.NotEstimated > 0) {
                texts[8] +=
                    "; " + forms.Duration(bucket.NotEstimated) + " " + words(term::NotEstimated);
            }
            break;
        case RowTime::Skipped:
            texts[8] = Capitalised(words(term::SkippedHour));
            break;
        case RowTime::NotYet:
            texts[8] = Capitalised(words(term::NotYet));
            break;
    }
    return texts;
}

// The titles stand in the order of RowTexts and go in unescaped, so a term holding "<" or "&"
// would need Html here.
std::string TableHead(const Words& words) {
    std::string head = "<thead><tr>";
    const auto said = [&words](Term term) { return Capitalised(words(term)); };
    for (const std::string& title :
         {said(term::Period), said(term::Samples), said(term::Volume) + " m³",
          said(term::Corrected) + " m³", said(term::Estimated) + " m³",
          said(term::HeldAcrossGaps) + " m³",
          said(term::OverRealTime) + " m³ (" + words(term::GapsHeld) + ")", said(term::Covered),
          said(term::LongestGap)})
        head += "<th scope=\"col\">" + title + "</th>";
    return head + "</tr></thead>";
}

// The first text becomes the row's heading and the rest its cells. Texts must arrive unescaped: an
// "&amp;" passed in would show as those five characters instead of "&".
std::string TableRow(const std::array<std::string, RowColumns>& texts,
                     const std::string& attributes) {
    std::string row = "<tr" + attributes + "><th scope=\"row\">" + Html(texts[0]) + "</th>";
    for (std::size_t i = 1; i < texts.size(); ++i) row += "<td>" + Html(texts[i]) + "</td>";
    return row + "</tr>";
}

std::string BucketTable(const Report& report, BucketSize size, const Forms& forms,
                        const Words& words) {
    std::string table = "<table class=\"buckets\">" + TableHead(words) + "<tbody>";
    int index = 0;
    for (const Bucket& bucket : report.Buckets) {
        // Rows by day carry their position in report.Buckets, from 0, and skipped or future days
        // count too, so the number is an index into the buckets and not a day of the month.
        const std::string attributes =
            size == BucketSize::Day ? " data-day=\"" + std::to_string(index++) + "\"" : "";
        table += TableRow(RowTexts(report, bucket, forms.Bucket(bucket.Start, size), forms, words),
                          attributes);
    }
    table += "</tbody><tfoot>" +
             TableRow(RowTexts(report, report.Total, Capitalised(words(term::Total)), forms, words),
                      "") +
             "</tfoot>";
    return table + "</table>";
}

std::string DateTokensJson(const PageFormat& format) {
    return JsonArray(format.Date, [](const std::string& token) { return Json(token); });
}

// The markup of a finding in the data-quality list; `figure` is what it calls the operator's
// figure. A skipped line's text stands in a quotation of its own.
std::string QualityItem(const Finding& finding, const Phrasing& phrasing,
                        const std::string& figure) {
    if (finding.What == Finding::Kind::Skipped) {
        // Each piece is escaped by itself, as escaping the whole sentence would turn the q element
        // into visible text.
        return Html(Capitalised(SkippedPlace(finding, phrasing))) + ": <q class=\"line\">" +
               Html(ShownText(finding.Text)) + "</q> (" + Html(ShownText(finding.Reason)) + ")";
    }
    return Html(Capitalised(FindingSentence(finding, phrasing, figure)));
}

std::string TotalSection(const Report& report, const Forms& forms, const Words& words,
                         const std::string& attributes) {
    std::string section = "<section class=\"total\"" + attributes + ">";
    // The line's kind becomes a class name and is not escaped, unlike its three texts. A line
    // without a figure gets no strong element.
    for (const FigureLine& line : FigureLines(report, PagePhrasing(forms.Format()))) {
        section += "<p class=\"" + line.Kind + "\">" + Html(line.Lead) +
                   (line.Figure.empty() ? "" : "<strong>" + Html(line.Figure) + "</strong>") +
                   Html(line.Tail) + "</p>";
    }
    const Bucket& total = report.Total;
    section +=
        std::string("<p class=\"coverage\">") + words("Coverage: ", "Dækning: ") +
        Html(forms.Percent(total.Covered, total.Measured)) +
        (report.Now ? words(" of the period up to now holds samples (",
                            " af perioden indtil nu har målinger (")
                    : words(" of the period holds samples (", " af perioden har målinger (")) +
        std::to_string(total.Samples) + " " + words(term::Samples) + "; " +
        Html(StepText(report, PagePhrasing(forms.Format()))) + ")</p>";
    return section + "</section>";
}

std::string QualitySection(const Report& report, const std::vector<Finding>& findings,
                           const Forms& forms, const Words& words, const std::string& attributes) {
    std::string section = "<section class=\"quality\"" + attributes + "><h2>" +
                          Capitalised(words(term::DataQuality)) + "</h2><ul>";
    const Phrasing phrasing = PagePhrasing(forms.Format());
    // Worked out once, since the name depends on the report's period and not on the finding.
    const std::string figure = OperatorsFigure(SpansYears(report.From, report.To), words);
    for (const Finding& finding : findings)
        section += "<li>" + QualityItem(finding, phrasing, figure) + "</li>";
    if (findings.empty())
        section += "<li class=\"none\">" + Capitalised(words(term::NothingToReport)) + "</li>";
    return section + "</ul></section>";
}

const char* Title(const Words& words) { return words(term::Report); }

// Opens the page and leaves body and html for the caller to close. The policy blocks whatever it
// does not list, so scriptHash must be that of the very script the caller embeds, or the browser
// will not run it. The style likewise stands between its tags without added space, because the
// hash covers every character there.
std::string PageHead(const std::string& subject, const Words& words, std::string_view scriptHash) {
    return std::string("<!DOCTYPE html>\n<html lang=\"") + words("en", "da") +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "script-src '" +
           std::string(scriptHash) + "'; style-src '" + std::string(PageStyleHash) +
           "'; base-uri 'none'; form-action 'none'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           Html(std::string(Title(words)) + " " + subject) + "</title>\n<style>" +
           std::string(PageStyle) + "</style>\n</head>\n<body>\n";
}

std::string ZoneText(const ZoneInUse& zone, const Report& report, const Words& words) {
    std::string text = ZoneNameText(zone, words) + "; " + ClockAtChangesText(report, words);
    // Either text may be empty, and is then left out together with its separator.
    for (const std::string& part :
         {ClockUntoldText(report, words), LoggerStampsText(report, words)}) {
        if (!part.empty()) text += "; " + part;
    }
    return Html(text);
}

// The value goes in as markup, so plain text must be escaped first, as ZoneText does with its
// result.
std::string Definition(const char* term, const char* name, const std::string& value) {
    return std::string("<dt>") + term + "</dt><dd class=\"" + name + "\">" + value + "</dd>";
}

}  // namespace strivan::page
