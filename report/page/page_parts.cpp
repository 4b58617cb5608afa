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

namespace strivan::page {

std::array<std::string, RowColumns> RowTexts(const Report& report, const Bucket& bucket,
                                             const std::string& label, const Forms& forms,
                                             const Words& words) {
    const bool corrected = !report.CorrectionsBeyondRange;
    std::array<std::string, RowColumns> texts = {
        label,
        std::to_string(bucket.Samples),
        forms.Volume(bucket.Volume),
        forms.Volume(bucket.CorrectedVolume),
        corrected ? forms.Volume(bucket.HeldVolume) : std::string(),
        corrected ? forms.Volume(bucket.RealVolume) : std::string(),
        "-",
        {}};
    switch (RowTimeOf(report, bucket)) {
        case RowTime::Measured:
            texts[6] = forms.Percent(bucket.Covered, bucket.Measured);
            texts[7] = forms.Duration(bucket.LongestGap);
            break;
        case RowTime::Skipped:
            texts[7] = words("No such hour: the clock skipped it",
                             "Timen findes ikke: uret sprang den over");
            break;
        case RowTime::NotYet:
            texts[7] = words("Not yet", "Endnu ikke");
            break;
    }
    return texts;
}

std::string TableHead(const Words& words) {
    std::string head = "<thead><tr>";
    for (const char* title :
         {words("Period", "Periode"), words("Samples", "Målinger"),
          words("Volume m³", "Volumen m³"), words("Corrected m³", "Korrigeret m³"),
          words("Held across gaps m³", "Holdt over huller m³"),
          words("Over real time m³ (gaps held)", "Over reel tid m³ (huller holdt)"),
          words("Covered", "Dækket"), words("Longest gap", "Længste hul")})
        head += std::string("<th scope=\"col\">") + title + "</th>";
    return head + "</tr></thead>";
}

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
        const std::string attributes =
            size == BucketSize::Day ? " data-day=\"" + std::to_string(index++) + "\"" : "";
        table += TableRow(RowTexts(report, bucket, forms.Bucket(bucket.Start, size), forms, words),
                          attributes);
    }
    table += "</tbody><tfoot>" +
             TableRow(RowTexts(report, report.Total, words("Total", "I alt"), forms, words), "") +
             "</tfoot>";
    return table + "</table>";
}

std::string DateTokensJson(const PageFormat& format) {
    return JsonArray(format.Date, [](const std::string& token) { return Json(token); });
}

std::string Where(std::string_view file, int line, const Words& words) {
    return Html(file) + words(" line ", " linje ") + std::to_string(line);
}

// The markup of a finding on the logger's clock at a change of summer or winter time.
std::string ClockItem(const Finding& finding, const Forms& forms, const Words& words) {
    const std::string fromTo = Html(forms.DateTime(finding.From)) + words(" to ", " til ") +
                               Html(forms.DateTime(finding.To));
    switch (finding.What) {
        case Finding::Kind::ClockKept:
            return std::string(words("The logger's clock keeps one time (such as standard time or "
                                     "UTC) across the period's ",
                                     "Loggerens ur holder samme tid (som normaltid eller UTC) "
                                     "hen over periodens ")) +
                   (finding.More == 1
                        ? words("change", "skift")
                        : std::to_string(finding.More) + words(" changes", " skift")) +
                   words(" of summer and winter time: nothing to correct for ",
                         " mellem sommer- og vintertid: intet at korrigere for ") +
                   (finding.More == 1 ? words("it", "det") : words("them", "dem"));
        case Finding::Kind::ClockNotFollowed:
            return std::string(
                       finding.Forward
                           ? words("The logger's clock did not follow the change to summer "
                                   "time between ",
                                   "Loggerens ur fulgte ikke skiftet til sommertid mellem ")
                           : words("The logger's clock did not follow the change to winter "
                                   "time between ",
                                   "Loggerens ur fulgte ikke skiftet til vintertid mellem ")) +
                   Html(forms.DateTime(finding.From)) + words(" and ", " og ") +
                   Html(forms.DateTime(finding.To)) +
                   words(": nothing corrected for it", ": intet korrigeret for det");
        case Finding::Kind::ClockUnknown:
            return std::string(finding.Forward
                                   ? words("No sample near the change to summer time between ",
                                           "Ingen måling nær skiftet til sommertid mellem ")
                                   : words("No sample near the change to winter time between ",
                                           "Ingen måling nær skiftet til vintertid mellem ")) +
                   Html(forms.DateTime(finding.From)) + words(" and ", " og ") +
                   Html(forms.DateTime(finding.To)) +
                   words(
                       ": the data cannot tell whether the logger's clock changed; nothing "
                       "corrected for it",
                       ": data kan ikke vise, om loggerens ur skiftede; intet korrigeret for det");
        case Finding::Kind::LooksLikeSummerTime:
            return std::string(finding.Forward
                                   ? words("The gap from ", "Hullet fra ")
                                   : words("The step back from ", "Tilbagegangen fra ")) +
                   fromTo +
                   (finding.Forward ? words(" looks like the change to summer time",
                                            " ligner skiftet til sommertid")
                                    : words(" looks like the change to winter time",
                                            " ligner skiftet til vintertid")) +
                   words(
                       " of European summer time: in the logger's time zone the report counts it "
                       "in real time",
                       " i europæisk sommertid: i loggerens tidszone tæller rapporten det i reel "
                       "tid");
        default:
            break;
    }
    return {};
}

// Why the corrected figure does not count a run of samples.
const char* NotCountedText(Implausible::Kind cause, const Words& words) {
    switch (cause) {
        case Implausible::Kind::GoesBack:
            return words(
                "their time goes back before the samples around them; left out of the "
                "corrected figure",
                "tiden går tilbage før målingerne omkring dem; udeladt af det "
                "korrigerede tal");
        case Implausible::Kind::Repeats:
            return words("their time repeats the one before them; left out of the corrected figure",
                         "tiden gentager den før dem; udeladt af det korrigerede tal");
        case Implausible::Kind::RunsAhead:
            return words(
                "their time runs ahead of the samples after them; left out of the "
                "corrected figure",
                "tiden løber foran målingerne efter dem; udeladt af det korrigerede tal");
        case Implausible::Kind::ErrorCode:
            return words("their flow is the logger's error code; taken as missing data",
                         "flowet er loggerens fejlkode; regnet som manglende data");
        case Implausible::Kind::OutsidePeriod:
            break;
    }
    return words(
        "they lie outside the period; the window's selection reaches them by their "
        "place in the files",
        "de ligger uden for perioden; vinduets udvalg når dem ved deres plads i filerne");
}

// What the data-quality list calls the window's figure: over more than one calendar year, the
// window (which loads one year at a time) shows no such figure; it is its rule over the period.
std::string WindowsFigure(bool acrossYears, const Words& words) {
    return acrossYears ? words("the window's rule over the period", "vinduets regel over perioden")
                       : words("the window's figure", "vinduets tal");
}

// Why a file that looks like the logger's is not read.
std::string NotReadText(const UnreadFile& file, const Words& words) {
    switch (file.Reason) {
        case UnreadFile::Why::OtherPrefix:
            return words("its prefix is not the logger's ", "præfikset er ikke loggerens ") +
                   std::string(LoggerFilePrefix);
        case UnreadFile::Why::OtherYear:
            return words("its year is not its folder's", "året er ikke mappens");
        case UnreadFile::Why::NoSuchMonth:
            return words("no month has its number", "ingen måned har dens nummer");
        case UnreadFile::Why::PastRunningFile:
            return words(
                "a running-month file of a past year, left unrenamed: the window reads a "
                "past year's month files only",
                "en løbende månedsfil fra et tidligere år, ikke omdøbt: vinduet læser kun "
                "et tidligere års månedsfiler");
        case UnreadFile::Why::MonthNotClosed:
            return words(
                "a month file of the current month or a later one: the window reads this "
                "year's months before the current one and the running-month file",
                "en månedsfil for den aktuelle eller en senere måned: vinduet læser årets "
                "måneder før den aktuelle og den løbende månedsfil");
        case UnreadFile::Why::OtherCase:
            break;
    }
    return words("its name is ", "navnet er ") + file.ReadName +
           words(
               " with letters in another case: read on Windows, where names ignore case, not "
               "here",
               " med bogstaver i en anden størrelse: læst på Windows, hvor navne ikke skelner "
               "mellem store og små bogstaver, ikke her");
}

// "1 sample", "3 samples".
std::string SamplesText(int samples, const Words& words) {
    return samples == 1 ? std::string(words("1 sample", "1 måling"))
                        : std::to_string(samples) + words(" samples", " målinger");
}

// The markup of a run of negative or far flows, or of the sum of the runs of its kind past those
// listed.
std::string FlowItem(const Finding& finding, const Forms& forms, const Words& words,
                     const std::string& figure) {
    const int samples = finding.More + 1;
    const std::string stamped = finding.From == finding.To
                                    ? Html(forms.DateTime(finding.From))
                                    : Html(forms.DateTime(finding.From)) + words(" to ", " til ") +
                                          Html(forms.DateTime(finding.To));
    const bool negative = finding.What == Finding::Kind::NegativeFlow;
    const bool one = finding.Flow == finding.FlowTo;
    const auto flow = [&forms](Extended litresPerSecond) {
        return Html(forms.Flow(litresPerSecond));
    };
    std::string item;
    if (finding.Runs > 0) {
        item =
            std::to_string(finding.Runs) +
            (negative ? words(" more runs of negative flows, ", " rækker mere med negativt flow, ")
                      : words(" more runs of far flows, ",
                              " rækker mere med flow langt over resten, ")) +
            SamplesText(samples, words) + words(" stamped ", " med tiden ") + stamped + ": ";
    } else {
        item = SamplesText(samples, words) + words(" at ", " i ") +
               Where(finding.File, finding.Line, words) + words(" stamped ", " med tiden ") +
               stamped + ": ";
    }
    item +=
        std::string(negative ? words(one ? "negative flow " : "negative flows ", "negativt flow ")
                             : words(one ? "flow " : "flows ", "flow ")) +
        flow(finding.Flow) + (one ? std::string() : words(" to ", " til ") + flow(finding.FlowTo));
    if (!negative) {
        item +=
            words(", far beyond the period's flows (above ", ", langt over periodens flow (over ") +
            flow(finding.FarBeyond) + ")";
    }
    item += samples == 1 ? words("; both figures count it", "; begge tal tæller den")
                         : words("; both figures count them", "; begge tal tæller dem");
    if (finding.Effect) {
        item += ", " + figure + words(" holds ", " rummer ") + Html(forms.Volume(*finding.Effect)) +
                " m³" +
                (samples == 1 ? words(" for it", " for den") : words(" for them", " for dem"));
    }
    return item;
}

// The markup of a file that looks like the logger's and is not read: why, and what it holds.
std::string UnreadItem(const Finding& finding, const Forms& forms, const Words& words) {
    const UnreadFile& file = *finding.Unread;
    std::string item = words("Not read: ", "Ikke læst: ") + Html(file.File) + " (" +
                       Html(NotReadText(file, words)) + "): ";
    if (!file.Error.empty())
        return item + words("it cannot be read either (", "den kan heller ikke læses (") +
               Html(file.Error) + ")";
    if (!file.First)
        return item + words("no time stamp in it converts", "intet tidsstempel i den kan læses");
    item += SamplesText(file.Samples, words) + words(" stamped ", " med tiden ") +
            Html(forms.DateTime(finding.From)) + words(" to ", " til ") +
            Html(forms.DateTime(finding.To));
    if (finding.Effect) {
        item += ", " + Html(forms.Volume(*finding.Effect)) +
                words(" m³ as the window integrates them", " m³ som vinduet integrerer dem");
    }
    return item + words("; neither figure includes it", "; intet af tallene medtager den");
}

// The markup of a finding in the data-quality list; `figure` is what it calls the window's figure.
std::string QualityItem(const Finding& finding, const Forms& forms, const Words& words,
                        const std::string& figure) {
    const auto volume = [&forms](Extended cubicMetres) {
        return Html(forms.Volume(cubicMetres)) + " m³";
    };
    const std::string at = words(" at ", " i ") + Where(finding.File, finding.Line, words);
    const std::string fromTo = Html(forms.DateTime(finding.From)) + words(" to ", " til ") +
                               Html(forms.DateTime(finding.To));
    const auto holds = [&finding, &words, &figure](const std::string& what) {
        return finding.Effect ? "; " + figure + words(" holds ", " rummer ") + what : std::string();
    };
    switch (finding.What) {
        case Finding::Kind::Gap:
            return words("Gap ", "Hul ") + fromTo + " (" + Html(forms.Duration(finding.Length)) +
                   words("): the held flow puts ", "): det holdte flow lægger ") +
                   volume(*finding.Effect) + words(" into it", " i hullet");
        case Finding::Kind::NoSampleBefore:
        case Finding::Kind::NoSampleAfter:
            return (finding.UpToNow ? words("No sample since ", "Ingen måling siden ") +
                                          Html(forms.DateTime(finding.From)) +
                                          words(", up to now", " og til nu")
                                    : words("No sample from ", "Ingen måling fra ") + fromTo) +
                   " (" + Html(forms.Duration(finding.Length)) + "): " + figure +
                   words(" counts nothing for it", " tæller intet for det");
        case Finding::Kind::ClockBack:
            return std::string(words("The clock goes back", "Uret går tilbage")) +
                   words(" from ", " fra ") + fromTo + at + ": " + volume(*finding.Effect) +
                   words(" in the total", " i summen");
        case Finding::Kind::SummerTime:
        case Finding::Kind::WinterTime: {
            const Extended effect = finding.Effect.value_or(0);
            return std::string(finding.What == Finding::Kind::SummerTime
                                   ? words("Summer time begins", "Sommertid begynder")
                                   : words("Winter time begins", "Vintertid begynder")) +
                   words(": the clock goes", ": uret går") + words(" from ", " fra ") + fromTo +
                   at +
                   holds(effect < 0
                             ? volume(-effect) + words(" less than flowed", " mindre end der flød")
                             : volume(effect) + words(" that did not flow", ", der ikke flød"));
        }
        case Finding::Kind::ClockKept:
        case Finding::Kind::ClockNotFollowed:
        case Finding::Kind::ClockUnknown:
        case Finding::Kind::LooksLikeSummerTime:
            return ClockItem(finding, forms, words);
        case Finding::Kind::Implausible: {
            const int samples = finding.More + 1;
            const std::string stamped = finding.From == finding.To
                                            ? Html(forms.DateTime(finding.From))
                                            : Html(forms.DateTime(finding.From)) +
                                                  words(" to ", " til ") +
                                                  Html(forms.DateTime(finding.To));
            return (samples == 1 ? std::string(words("1 sample", "1 måling"))
                                 : std::to_string(samples) + words(" samples", " målinger")) +
                   at + words(" stamped ", " med tiden ") + stamped + ": " +
                   NotCountedText(finding.Cause, words) +
                   holds(volume(finding.Effect.value_or(0)) + words(" for them", " for dem"));
        }
        case Finding::Kind::NegativeFlow:
        case Finding::Kind::FarFlow:
            return FlowItem(finding, forms, words, figure);
        case Finding::Kind::Unread:
            return UnreadItem(finding, forms, words);
        case Finding::Kind::HeldAtStart:
        case Finding::Kind::HeldAtEnd: {
            const bool start = finding.What == Finding::Kind::HeldAtStart;
            return std::string(start ? words("From the period's start to its first sample, ",
                                             "Fra periodens start til dens første måling, ")
                                     : words("From the last sample to the period's end, ",
                                             "Fra sidste måling til periodens slutning, ")) +
                   fromTo + " (" + Html(forms.Duration(finding.Length)) + "): " + figure +
                   words(" counts nothing, the corrected figure holds the flow of ",
                         " tæller intet, det korrigerede tal holder flowet fra ") +
                   (start ? words("the sample before it", "målingen før den")
                          : words("the last sample, up to the next",
                                  "sidste måling, til den næste")) +
                   at + (finding.Effect ? ": " + volume(*finding.Effect) : std::string());
        }
        case Finding::Kind::Skipped:
            return words("Skipped ", "Sprunget over: ") + Where(finding.File, finding.Line, words) +
                   ": <q class=\"line\">" + Html(ShownText(finding.Text)) + "</q> (" +
                   Html(ShownText(finding.Reason)) + ")";
        case Finding::Kind::Note:
            break;
    }
    return words("Note: ", "Bemærk: ") + Html(finding.Text);
}

// The causes that make the corrected figure differ from the window's, counted.
std::string Causes(const TotalFindings& found, const Words& words) {
    std::vector<std::string> causes;
    const auto count = [&causes](int n, const char* one, const char* more) {
        if (n > 0) causes.push_back(std::to_string(n) + " " + (n == 1 ? one : more));
    };
    count(found.ZoneChanges,
          words("change of summer or winter time", "skift mellem sommer- og vintertid"),
          words("changes of summer or winter time", "skift mellem sommer- og vintertid"));
    count(found.StepsBack, words("step back of the clock", "tilbagegang af uret"),
          words("steps back of the clock", "tilbagegange af uret"));
    count(found.ImplausibleRuns,
          words("run of samples not counted", "række målinger, der ikke tælles med"),
          words("runs of samples not counted", "rækker målinger, der ikke tælles med"));
    count(found.HeldEdges, words("end of the period held to", "ende af perioden holdt til"),
          words("ends of the period held to", "ender af perioden holdt til"));
    std::string text;
    for (std::size_t i = 0; i < causes.size(); ++i)
        text += (i == 0 ? "" : i + 1 == causes.size() ? words(" and ", " og ") : ", ") + causes[i];
    return text;
}

std::string TotalSection(const Report& report, const Forms& forms, const Words& words,
                         const std::string& attributes) {
    const TotalFindings found = FindTotals(report);
    const auto figure = [&forms](Extended cubicMetres) {
        return "<strong>" + Html(forms.Volume(cubicMetres)) + " m³</strong>";
    };
    std::string section =
        "<section class=\"total\"" + attributes + "><p class=\"figure\">" +
        std::string(
            found.AcrossYears
                ? words("The window's rule over the period: ", "Vinduets regel over perioden: ")
                : words("The window's figure for the period: ", "Vinduets tal for perioden: ")) +
        figure(found.WindowVolume) + "</p>";
    if (found.HeldVolume) {
        section += std::string("<p class=\"held\">") +
                   words("Of it, flow held across gaps (no sample measured it): ",
                         "Heraf flow holdt over huller (ingen måling målte det): ") +
                   figure(*found.HeldVolume) + "</p>";
    }
    if (found.RealVolume) {
        section += std::string("<p class=\"real\">") +
                   words("Volume over the real elapsed time, gaps held: ",
                         "Volumen over den reelt forløbne tid, huller holdt: ") +
                   figure(*found.RealVolume) +
                   words(" (the changes of summer and winter time make the difference)",
                         " (skiftene mellem sommer- og vintertid giver forskellen)") +
                   "</p>";
    }
    if (found.CorrectionsBeyondRange) {
        section += std::string("<p class=\"corrected\">") +
                   words(
                       "The volume over the real elapsed time and the corrected volume lie "
                       "beyond the range of numbers: the causes in the data-quality list are "
                       "given without their effects.",
                       "Volumen over den reelt forløbne tid og det korrigerede volumen ligger "
                       "uden for talområdet: årsagerne i listen over datakvalitet står uden "
                       "deres virkning.") +
                   "</p>";
    }
    if (found.CorrectedVolume) {
        section += std::string("<p class=\"corrected\">") +
                   words("Corrected volume, without every cause in the data-quality list: ",
                         "Korrigeret volumen, uden alle årsager i listen over datakvalitet: ") +
                   figure(*found.CorrectedVolume) + " (" + Html(Causes(found, words)) + ")</p>";
    }
    const Bucket& total = report.Total;
    section +=
        std::string("<p class=\"coverage\">") + words("Coverage: ", "Dækning: ") +
        Html(forms.Percent(total.Covered, total.Measured)) +
        (report.Now ? words(" of the period up to now holds samples (",
                            " af perioden indtil nu har målinger (")
                    : words(" of the period holds samples (", " af perioden har målinger (")) +
        std::to_string(total.Samples) +
        (report.Step > 0 ? words(" samples, usual step ", " målinger, normalt trin ") +
                               Html(forms.Duration(report.Step))
                         : std::string(words(" samples, too few to tell a usual step",
                                             " målinger, for få til at vise et normalt trin"))) +
        (report.Step > 0 || report.GapLimit > 0
             ? words("; gaps are longer than ", "; huller er længere end ") +
                   (report.GapLimitNamed
                        ? Html(forms.Duration(report.GapLimit))
                        : words("three steps around them (", "tre trin omkring dem (") +
                              Html(forms.Duration(report.GapLimit)) +
                              words(" at the usual step)", " ved det normale trin)"))
             : std::string()) +
        ")</p>";
    return section + "</section>";
}

std::string QualitySection(const Report& report, const std::vector<Finding>& findings,
                           const Forms& forms, const Words& words, const std::string& attributes) {
    std::string section = "<section class=\"quality\"" + attributes + "><h2>" +
                          words("Data quality", "Datakvalitet") + "</h2><ul>";
    const std::string figure = WindowsFigure(SpansYears(report.From, report.To), words);
    for (const Finding& finding : findings)
        section += "<li>" + QualityItem(finding, forms, words, figure) + "</li>";
    if (findings.empty())
        section += "<li class=\"none\">" +
                   std::string(words("Nothing to report", "Intet at bemærke")) + "</li>";
    return section + "</ul></section>";
}

const char* Title(const Words& words) { return words("Strivan report", "Strivan-rapport"); }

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
    const ClockAtChanges clock = ClockAtChangesOf(report);
    std::string text = zone.Name + (zone.Given ? " (--time-zone); "
                                               : words(" (the system's); ", " (systemets); "));
    if (clock.Changes == 0) {
        text += words("no change of summer or winter time in the period",
                      "intet skift mellem sommer- og vintertid i perioden");
    } else if (clock.Followed == clock.Changes) {
        text += words("the logger's clock follows its changes of summer and winter time",
                      "loggerens ur følger dens skift mellem sommer- og vintertid");
    } else if (clock.NotFollowed == clock.Changes) {
        text += words("the logger's clock keeps one time across its changes",
                      "loggerens ur holder samme tid hen over dens skift");
    } else {
        text += words("the logger's clock follows ", "loggerens ur følger ") +
                std::to_string(clock.Followed) + words(" of its ", " af dens ") +
                std::to_string(clock.Changes) +
                words(" changes of summer and winter time in the period (see data quality)",
                      " skift mellem sommer- og vintertid i perioden (se datakvalitet)");
    }
    if (report.ClockUntold) {
        text += words(
            "; no change of summer or winter time in its data tells the logger's clock: "
            "read as following the zone",
            "; intet skift mellem sommer- og vintertid i dens data viser loggerens ur: "
            "læst som det følger zonen");
    }
    if (report.LoggerStamps) {
        text += words("; the window's figure is for the logger's stamps ",
                      "; vinduets tal er for loggerens tider ") +
                LoggerStampText(report.LoggerStamps->From) + words(" to ", " til ") +
                LoggerStampText(report.LoggerStamps->To);
    }
    return Html(text);
}

std::string Term(const char* term, const char* name, const std::string& value) {
    return std::string("<dt>") + term + "</dt><dd class=\"" + name + "\">" + value + "</dd>";
}

}  // namespace strivan::page
