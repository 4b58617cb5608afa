/*
 * Puts the report's figures and findings into sentences, in English or Danish. A Phrasing carries
 * what differs between outputs: the language's words, the forms of dates, durations and numbers,
 * and the units; the sentence functions take it, or just its words, and keep nothing between
 * calls. FindingSentence chooses by the finding's kind and passes the longer kinds to helpers of
 * their own, while FigureLines builds the lines about the total from FindTotals. The rest words
 * the period, the zone and the logger's clock, the leak watch, and nights or points that have no
 * figure.
 */
#include "sentences.h"

#include <algorithm>

#include "estimation.h"
#include "figure_text.h"
#include "terms.h"

namespace strivan {

// For plain text: the format is the default one but for its language, and the units are in ASCII
// letters.
Phrasing TextPhrasing(PageLanguage language) {
    PageFormat format;
    format.Language = language;
    return {Words(language), Forms(format), "m3", "L/s"};
}

// For a page: Forms gets the caller's whole format, where TextPhrasing sets no more than the
// language. The units differ in spelling alone, so the same sentence functions serve both.
Phrasing PagePhrasing(const PageFormat& format) {
    return {Words(format.Language), Forms(format), "m³", "l/s"};
}

// How the other sentences name the operator's total. It is put into the middle of a sentence, so
// it starts in lower case. Over several years the total is called a rule and not a figure, since
// the operator's program shows one year at a time (see FigureLines).
std::string OperatorsFigure(bool acrossYears, const Words& words) {
    return acrossYears
               ? words("the operator's rule over the period", "operatørens regel over perioden")
               : words("the operator's figure", "operatørens tal");
}

namespace {

// "X to Y" of a finding's two times.
std::string FromTo(const Finding& finding, const Phrasing& phrasing) {
    // Joining words bring their own spaces, here and below; a new piece needs them in both
    // languages, or words run together.
    return phrasing.Write.DateTime(finding.From) + phrasing.Say(" to ", " til ") +
           phrasing.Write.DateTime(finding.To);
}

// Its one time, or its two.
std::string Stamped(const Finding& finding, const Phrasing& phrasing) {
    // Equal times, as a single sample has, are written once and not as "X to X".
    return finding.From == finding.To ? phrasing.Write.DateTime(finding.From)
                                      : FromTo(finding, phrasing);
}

// "./Data2020/RYX2005m.dat line 3"; a file's name from the file system as UTF-8.
std::string Where(const Finding& finding, const Words& words) {
    return Utf8Of(finding.File) + words(" line ", " linje ") + std::to_string(finding.Line);
}

// "1 sample", "3 samples".
std::string SamplesText(int samples, const Words& words) {
    return samples == 1 ? std::string(words("1 sample", "1 måling"))
                        : std::to_string(samples) + words(" samples", " målinger");
}

// `forward` means that the clock jumps ahead, which is the change to summer time; the way back
// leads to winter time.
std::string SummerOrWinter(bool forward, const Words& words) {
    return forward ? words("summer time", "sommertid") : words("winter time", "vintertid");
}

// Why the corrected figure does not count a run of samples.
const char* NotCountedText(Implausible::Kind cause, const Words& words) {
    // The texts say "their" and "them" for a single sample too, as FindingSentence puts them after
    // the count and the time stamps without regard to the number. Each carries what becomes of the
    // samples, so a new kind needs both its cause and its consequence.
    switch (cause) {
        case Implausible::Kind::GoesBack:
            return words(
                "their time goes back before the samples around them; left out of the "
                "corrected figure",
                "tiden går tilbage før målingerne omkring dem; udeladt af det korrigerede tal");
        case Implausible::Kind::Repeats:
            return words("their time repeats the one before them; left out of the corrected figure",
                         "tiden gentager den før dem; udeladt af det korrigerede tal");
        case Implausible::Kind::RunsAhead:
            return words(
                "their time runs ahead of the samples after them; left out of the corrected "
                "figure",
                "tiden løber foran målingerne efter dem; udeladt af det korrigerede tal");
        // The one kind here whose cause lies in the flow; the others lie in the time stamps. Hence
        // "missing data": the sample's time holds, but it measured nothing.
        case Implausible::Kind::ErrorCode:
            return words("their flow is the logger's error code; taken as missing data",
                         "flowet er loggerens fejlkode; regnet som manglende data");
        // Leaves the switch for the text after it, so that each path through the function returns
        // a text.
        case Implausible::Kind::OutsidePeriod:
            break;
    }
    return words(
        "they lie outside the period; the operator's program selects them by their place in the "
        "files",
        "de ligger uden for perioden; operatørens program udvælger dem ved deres plads i filerne");
}

// Why a file that looks like the logger's is not read.
std::string NotReadText(const UnreadFile& file, const Words& words) {
    // Each reason goes inside the parentheses of UnreadSentence, so it has neither a capital nor a
    // full stop.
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
                "a running-month file of a past year, left unrenamed: the operator's program "
                "reads a past year's month files only",
                "en løbende månedsfil fra et tidligere år, ikke omdøbt: operatørens program "
                "læser kun et tidligere års månedsfiler");
        case UnreadFile::Why::MonthNotClosed:
            return words(
                "a month file of the current month or a later one: the operator's program reads "
                "this year's months before the current one and the running-month file",
                "en månedsfil for den aktuelle eller en senere måned: operatørens program læser "
                "årets måneder før den aktuelle og den løbende månedsfil");
        // The reason that needs the name to be read, file.ReadName, beside the file's own: its
        // text is put together after the switch.
        case UnreadFile::Why::OtherCase:
            break;
    }
    return words("its name is ", "navnet er ") + Utf8Of(file.ReadName) +
           words(
               " with letters in another case: read on Windows, where names ignore case, not "
               "here",
               " med bogstaver i en anden størrelse: læst på Windows, hvor navne ikke skelner "
               "mellem store og små bogstaver, ikke her");
}

// That both figures count `samples` samples, and what the operator's figure holds for them.
std::string BothCount(const Finding& finding, int samples, const Phrasing& phrasing,
                      const std::string& figure) {
    // A tail for the sentences on stuck, spiking, far, negative and future samples. It opens with
    // "; ", so the text before it must end without a stop. These samples stay in both figures,
    // which is what sets them apart from the runs that NotCountedText explains.
    const Words& words = phrasing.Say;
    // `samples` decides the pronoun and nothing else: the number itself has been written by the
    // caller.
    const char* them = samples == 1 ? words("it", "den") : words("them", "dem");
    std::string text = words("; both figures count ", "; begge tal tæller ") + std::string(them);
    // Without an effect the tail ends after the count: "; both figures count them". With one it
    // goes on with ", the operator's figure holds", the volume and "for them".
    if (finding.Effect) {
        text += ", " + figure + words(" holds ", " rummer ") + phrasing.Volume(*finding.Effect) +
                words(" for ", " for ") + them;
    }
    return text;
}

// A run of one flow far longer than the flow stays still otherwise.
std::string StuckSentence(const Finding& finding, const Phrasing& phrasing,
                          const std::string& figure) {
    const Words& words = phrasing.Say;
    // For a run of samples, More counts those after the first, so a run of 12 has More = 11. Other
    // kinds use the field differently: for ClockKept and NotLoggerFile it is the whole number of
    // changes or lines, and adding 1 there would be wrong.
    const int samples = finding.More + 1;
    // The run's own length is set beside UsualStill, the longest that the flow stays still on a
    // usual day, so that the reader sees what "far longer" was measured against.
    return words("stuck at ", "hængt fast på ") + phrasing.Flow(finding.Flow) + ": " +
           SamplesText(samples, words) + words(" at ", " i ") + Where(finding, words) +
           words(" stamped ", " med tiden ") + FromTo(finding, phrasing) + " (" +
           phrasing.Write.Duration(finding.Length) +
           words("), far longer than the flow stays still on a usual day (at most ",
                 "), langt længere end flowet står stille på en almindelig dag (højst ") +
           phrasing.Write.Duration(finding.UsualStill) + ")" +
           BothCount(finding, samples, phrasing, figure);
}

// One sample far from its neighbours and from the flow around it.
std::string SpikeSentence(const Finding& finding, const Phrasing& phrasing,
                          const std::string& figure) {
    // For a spike, Flow is the sample's own flow and FlowTo the flow around it. FlowSentence reads
    // the same two fields as the ends of a run's range, so they must not be taken for a range
    // here.
    const Words& words = phrasing.Say;
    return words("spike at ", "spids i ") + Where(finding, words) +
           words(" stamped ", " med tiden ") + phrasing.Write.DateTime(finding.From) + ": " +
           phrasing.Flow(finding.Flow) +
           words(" where the flow around it is ", ", hvor flowet omkring den er ") +
           phrasing.Flow(finding.FlowTo) + BothCount(finding, 1, phrasing, figure);
}

// The samples stamped later than now.
std::string AfterNowSentence(const Finding& finding, const Phrasing& phrasing,
                             const std::string& figure) {
    // NowAt is the time that the stamps were compared with. It is written out because a text read
    // later would otherwise leave "now" open.
    const Words& words = phrasing.Say;
    const int samples = finding.More + 1;
    return SamplesText(samples, words) + words(" at ", " i ") + Where(finding, words) +
           words(" stamped ", " med tiden ") + Stamped(finding, phrasing) +
           words(": after now (", ": efter nu (") + phrasing.Write.DateTime(finding.NowAt) + ")" +
           BothCount(finding, samples, phrasing, figure);
}

// A file of which no line reads as a sample.
std::string NotLoggerFileSentence(const Finding& finding, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // More is the number of lines here, with nothing added.
    return words("not a logger file: ", "ikke en loggerfil: ") + Utf8Of(finding.File) + " (" +
           (finding.More == 1 ? std::string(words("1 line", "1 linje"))
                              : std::to_string(finding.More) + words(" lines", " linjer")) +
           words(", none of which reads as a sample; its lines are not listed)",
                 ", ingen af dem kan læses som en måling; dens linjer vises ikke)");
}

// A run of negative or far flows, or the sum of the runs of its kind past those listed.
std::string FlowSentence(const Finding& finding, const Phrasing& phrasing,
                         const std::string& figure) {
    const Words& words = phrasing.Say;
    const int samples = finding.More + 1;
    // FindingSentence sends two kinds here, so what is not NegativeFlow is FarFlow.
    const bool negative = finding.What == Finding::Kind::NegativeFlow;
    // Flow and FlowTo are the ends of the run's range. Where they are equal the sentence has one
    // value and the singular "flow"; otherwise "flows" and both values.
    const bool one = finding.Flow == finding.FlowTo;
    const char separator = phrasing.Write.DecimalSeparator();
    // With Runs above 0 the finding sums up the runs past those listed. It then opens with the
    // number of runs and names no file or line, since it has no single place; More + 1 is the
    // samples of them all.
    std::string text = finding.Runs > 0
                           ? std::to_string(finding.Runs) +
                                 (negative ? words(" more runs of negative flows, ",
                                                   " rækker mere med negativt flow, ")
                                           : words(" more runs of far flows, ",
                                                   " rækker mere med flow langt over resten, ")) +
                                 SamplesText(samples, words) + words(" stamped ", " med tiden ")
                           : SamplesText(samples, words) + words(" at ", " i ") +
                                 Where(finding, words) + words(" stamped ", " med tiden ");
    text += Stamped(finding, phrasing) + ": ";
    // ReportFlow gives the bare number, so that a range has its unit once, at its end: "negative
    // flows -2 to -1 L/s" in form. phrasing.Flow would write the unit after each value.
    text +=
        std::string(negative ? words(one ? "negative flow " : "negative flows ", "negativt flow ")
                             : words(one ? "flow " : "flows ", "flow ")) +
        ReportFlow(finding.Flow, separator) +
        (one ? "" : words(" to ", " til ") + ReportFlow(finding.FlowTo, separator)) + " " +
        phrasing.LitresPerSecond;
    // A negative flow is told by its sign. A far flow needs the limit that it passed, FarBeyond,
    // to make sense to the reader.
    if (!negative) {
        text +=
            words(", far beyond the period's flows (above ", ", langt over periodens flow (over ") +
            phrasing.Flow(finding.FarBeyond) + ")";
    }
    text += BothCount(finding, samples, phrasing, figure);
    // The hint is for one run of one value, since an error code is a single number: a range, or a
    // sum of several runs, has no one value to give the option. The flow is written without
    // `separator`, as it is here an argument to type and not a figure in the page's format.
    if (one && finding.Runs == 0) {
        text += " (--error-code " + ReportFlow(finding.Flow) +
                words(" takes such a flow as missing)", " regner sådant flow som manglende)");
    }
    return text;
}

// A file that looks like the logger's and is not read: why, and what it holds.
std::string UnreadSentence(const Finding& finding, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // Read without a check: a finding of kind Unread must come with its file.
    const UnreadFile& file = *finding.Unread;
    std::string text = words("not read: ", "ikke læst: ") + Utf8Of(file.File) + " (" +
                       NotReadText(file, words) + "): ";
    // The order of these endings matters. An error comes first, as a file that cannot be opened or
    // read has no contents to tell of; then a file without a time stamp; what is left has samples,
    // and times for FromTo.
    if (!file.Error.empty())
        return text + words("it cannot be read either (", "den kan heller ikke læses (") +
               Utf8Of(file.Error) + ")";
    if (!file.First)
        return text + words("no time stamp in it converts", "intet tidsstempel i den kan læses");
    text += SamplesText(file.Samples, words) + words(" stamped ", " med tiden ") +
            FromTo(finding, phrasing);
    // The volume is what the file would add by the operator's rule. Where it is not known, the
    // sentence goes straight to its end, which says that the file is in neither figure.
    if (finding.Effect) {
        text += ", " + phrasing.Volume(*finding.Effect) +
                words(" as the operator's program integrates them",
                      " som operatørens program integrerer dem");
    }
    return text + words("; neither figure includes it", "; intet af tallene medtager den");
}

// A finding on the logger's clock at the period's changes of summer and winter time.
std::string ClockSentence(const Finding& finding, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // Used by the two kinds that concern one change. ClockKept concerns all the changes of the
    // period and gives their number instead.
    const std::string between = words(" between ", " mellem ") +
                                phrasing.Write.DateTime(finding.From) + words(" and ", " og ") +
                                phrasing.Write.DateTime(finding.To);
    switch (finding.What) {
        // More is the number of changes, not of those after the first. It also decides the last
        // word, "it" or "them".
        case Finding::Kind::ClockKept:
            return words(
                       "the logger's clock keeps one time (such as standard time or UTC) "
                       "across the period's ",
                       "loggerens ur holder samme tid (som normaltid eller UTC) hen over "
                       "periodens ") +
                   (finding.More == 1
                        ? std::string(words("change", "skift"))
                        : std::to_string(finding.More) + words(" changes", " skift")) +
                   words(" of summer and winter time: nothing to correct for ",
                         " mellem sommer- og vintertid: intet at korrigere for ") +
                   (finding.More == 1 ? words("it", "det") : words("them", "dem"));
        case Finding::Kind::ClockNotFollowed:
            return words("the logger's clock did not follow the change to ",
                         "loggerens ur fulgte ikke skiftet til ") +
                   SummerOrWinter(finding.Forward, words) + between +
                   words(": nothing corrected for it", ": intet korrigeret for det");
        // Differs from ClockNotFollowed in that the data gives no answer at all, so this text
        // names the option by which the user can give one. In both cases nothing is corrected.
        case Finding::Kind::ClockUnknown:
            return words("no sample near the change to ", "ingen måling nær skiftet til ") +
                   SummerOrWinter(finding.Forward, words) + between +
                   words(
                       ": the data cannot tell whether the logger's clock changed; nothing "
                       "corrected for it (--logger-clock follows or keeps says which)",
                       ": data kan ikke vise, om loggerens ur skiftede; intet korrigeret for "
                       "det (--logger-clock follows eller keeps siger hvilket)");
        // LooksLikeSummerTime, the last of the four kinds that FindingSentence passes here, is
        // worded after the switch.
        default:
            break;
    }
    // A clock put forward leaves a gap in the stamps, as from 02:00 to 03:00; one put back makes
    // them step back. Forward therefore picks both the opening and the name of the season.
    return (finding.Forward ? words("the gap from ", "hullet fra ")
                            : words("the step back from ", "tilbagegangen fra ")) +
           FromTo(finding, phrasing) + words(" looks like the change to ", " ligner skiftet til ") +
           SummerOrWinter(finding.Forward, words) +
           words(
               " of European summer time: in the logger's time zone (the system's, or "
               "--time-zone Europe/Copenhagen) the report counts it in real time",
               " i europæisk sommertid: i loggerens tidszone (systemets, eller --time-zone "
               "Europe/Copenhagen) tæller rapporten det i reel tid");
}

// The flow held across an end of the period, from the sample beyond it.
std::string HeldEdgeSentence(const Finding& finding, const Phrasing& phrasing,
                             const std::string& figure) {
    const Words& words = phrasing.Say;
    // The place named at the end, by Where, is the sample beyond the period in both cases, but its
    // part differs. At the start it is the sample whose flow is held into the period; at the end
    // the flow is the last sample's, and the place is the next sample, up to which it would hold.
    const bool start = finding.What == Finding::Kind::HeldAtStart;
    return std::string(start ? words("from the period's start to its first sample, ",
                                     "fra periodens start til dens første måling, ")
                             : words("from the last sample to the period's end, ",
                                     "fra sidste måling til periodens slutning, ")) +
           FromTo(finding, phrasing) + " (" + phrasing.Write.Duration(finding.Length) +
           "): " + figure +
           words(" counts nothing, the corrected figure holds the flow of ",
                 " tæller intet, det korrigerede tal holder flowet fra ") +
           (start
                ? words("the sample before it at ", "målingen før den i ")
                : words("the last sample, up to the next at ", "sidste måling, til den næste i ")) +
           Where(finding, words) +
           (finding.Effect ? ": " + phrasing.Volume(*finding.Effect) : std::string());
}

// How the corrected figure estimates a stretch.
std::string MethodText(Estimate::Method how, const Words& words) {
    // The text follows "estimated" and a stretch in EstimatedSentence, so each one starts with a
    // preposition, "by" or "from".
    switch (how) {
        case Estimate::Method::Linear:
            return words("by linear interpolation between the samples around it",
                         "ved lineær interpolation mellem målingerne omkring det");
        case Estimate::Method::DailyProfile:
            return words(
                "from the point's profile: the same hours of the days around it, scaled "
                "to the flow at both ends",
                "fra målestedets profil: de samme timer på dagene omkring det, skaleret "
                "til flowet i begge ender");
        case Estimate::Method::WeeklyProfile:
            return words(
                "from the point's profile: the same hours of the same weekday in the "
                "weeks around it, scaled to the flow at both ends",
                "fra målestedets profil: de samme timer på samme ugedag i ugerne omkring "
                "det, skaleret til flowet i begge ender");
        // No method has no words. A finding of kind Estimated needs one of the others, or its
        // sentence stops short after the length.
        case Estimate::Method::None:
            break;
    }
    return {};
}

// A stretch that the corrected figure estimates, or several interpolated ones summed.
std::string EstimatedSentence(const Finding& finding, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // Both forms of the sentence end with this volume, or with nothing where the effect is not
    // known.
    const std::string volume = finding.Effect
                                   ? ": " + phrasing.Volume(*finding.Effect) +
                                         words(" in the corrected figure", " i det korrigerede tal")
                                   : std::string();
    // A sum of several stretches: From and To enclose them all, while Length is their time added
    // up, hence "together". It can be much shorter than the span from From to To. One method is
    // named for all of them.
    if (finding.Runs > 0) {
        return std::to_string(finding.Runs) +
               words(" more stretches estimated ", " stræk mere anslået ") +
               MethodText(finding.How, words) + words(", from ", ", fra ") +
               FromTo(finding, phrasing) + " (" + words("together ", "i alt ") +
               phrasing.Write.Duration(finding.Length) + ")" + volume;
    }
    return words("estimated ", "anslået ") + FromTo(finding, phrasing) + " (" +
           phrasing.Write.Duration(finding.Length) + ") " + MethodText(finding.How, words) + volume;
}

// A stretch that the corrected figure leaves out.
std::string NotEstimatedSentence(const Finding& finding, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // The reasons are tried in order and the first that fits is given. NoProfile is a mark on the
    // finding and goes before the length; what is neither marked nor too long is put down to a
    // missing sample after it. "Longer than a week" is written out, so the words must change if
    // ProfileAtMost does.
    return words("not estimated ", "ikke anslået ") + FromTo(finding, phrasing) + " (" +
           phrasing.Write.Duration(finding.Length) + "): " +
           (finding.NoProfile
                ? words("no day around it holds its hours", "ingen dag omkring det har dets timer")
            : finding.Length > ProfileAtMost
                ? words("longer than a week", "længere end en uge")
                : words("no sample after it to go by", "ingen måling efter det at gå ud fra")) +
           words("; the corrected figure leaves it out", "; det korrigerede tal udelader det");
}

}  // namespace

// Apart from FindingSentence, so that a caller can give the place of a skipped line without its
// text and reason.
std::string SkippedPlace(const Finding& finding, const Phrasing& phrasing) {
    return phrasing.Say("skipped ", "sprunget over: ") + Where(finding, phrasing.Say);
}

// `figure` is the name that OperatorsFigure gives for the same period and language. The sentence
// has no full stop, and no indent or line break: the caller adds what its output needs.
std::string FindingSentence(const Finding& finding, const Phrasing& phrasing,
                            const std::string& figure) {
    const Words& words = phrasing.Say;
    // These pieces are made before the switch for whichever kinds use them. `length` ends in "):
    // ", so what is joined to it must go on with the sentence.
    const std::string at = words(" at ", " i ") + Where(finding, words);
    const std::string fromTo = FromTo(finding, phrasing);
    const std::string length = " (" + phrasing.Write.Duration(finding.Length) + "): ";
    const std::string countsNothing =
        figure + words(" counts nothing for it", " tæller intet for det");
    // A clause for an effect that may be missing; without one it is empty and the sentence ends
    // before it. `what` is built by the caller before Effect is looked at here, so callers must
    // not read the effect unchecked.
    const auto holds = [&](const std::string& what) {
        return finding.Effect ? "; " + figure + words(" holds ", " rummer ") + what : std::string();
    };
    switch (finding.What) {
        // A gap's effect is read without a check, as is ClockBack's below: whoever makes such a
        // finding has to set it.
        case Finding::Kind::Gap:
            return words("gap ", "hul ") + fromTo + length +
                   words("the held flow puts ", "det holdte flow lægger ") +
                   phrasing.Volume(*finding.Effect) + words(" into it", " i hullet");
        case Finding::Kind::NoSampleBefore:
            return words("no sample from ", "ingen måling fra ") + fromTo + length + countsNothing;
        // Two endings of the same stretch. Up to now, the end is not written as a time, since the
        // period goes on past it; otherwise both times are given and the second is called the
        // period's end.
        case Finding::Kind::NoSampleAfter:
            return (finding.UpToNow ? words("no sample since ", "ingen måling siden ") +
                                          phrasing.Write.DateTime(finding.From) +
                                          words(", up to now", " og til nu")
                                    : words("no sample from ", "ingen måling fra ") + fromTo +
                                          words(", the period's end", ", periodens slutning")) +
                   length + countsNothing;
        case Finding::Kind::SummerTime:
        case Finding::Kind::WinterTime: {
            // The 0 never shows: where the effect is missing, `holds` drops the clause.
            const Extended effect = finding.Effect.value_or(0);
            // The sign chooses the words, and the volume is written without it. At a steady 10 L/s
            // an hour is 36 m3. When the clock skips an hour, the wall clock counts 36 m3 that did
            // not flow; when an hour comes twice, the effect is -36 and the text says 36 m3 "less
            // than flowed".
            return SummerOrWinter(finding.What == Finding::Kind::SummerTime, words) +
                   words(" begins: the clock goes from ", " begynder: uret går fra ") + fromTo +
                   at +
                   holds(effect < 0 ? phrasing.Volume(-effect) +
                                          words(" less than flowed", " mindre end der flød")
                                    : phrasing.Volume(effect) +
                                          words(" that did not flow", ", der ikke flød"));
        }
        // A step back that is not put down to a change of summer or winter time: the sentence
        // gives the volume it makes in the total and names no season.
        case Finding::Kind::ClockBack:
            return words("the clock goes back from ", "uret går tilbage fra ") + fromTo + at +
                   ": " + phrasing.Volume(*finding.Effect) + words(" in the total", " i summen");
        case Finding::Kind::ClockKept:
        case Finding::Kind::ClockNotFollowed:
        case Finding::Kind::ClockUnknown:
        case Finding::Kind::LooksLikeSummerTime:
            return ClockSentence(finding, phrasing);
        // One sentence for all the causes: count, place and stamps come first, then the cause from
        // NotCountedText. As in the other runs of samples, More leaves out the first one.
        case Finding::Kind::Implausible:
            return SamplesText(finding.More + 1, words) + at + words(" stamped ", " med tiden ") +
                   Stamped(finding, phrasing) + ": " + NotCountedText(finding.Cause, words) +
                   holds(phrasing.Volume(finding.Effect.value_or(0)) +
                         words(" for them", " for dem"));
        case Finding::Kind::HeldAtStart:
        case Finding::Kind::HeldAtEnd:
            return HeldEdgeSentence(finding, phrasing, figure);
        case Finding::Kind::NegativeFlow:
        case Finding::Kind::FarFlow:
            return FlowSentence(finding, phrasing, figure);
        case Finding::Kind::Stuck:
            return StuckSentence(finding, phrasing, figure);
        case Finding::Kind::Spike:
            return SpikeSentence(finding, phrasing, figure);
        case Finding::Kind::AfterNow:
            return AfterNowSentence(finding, phrasing, figure);
        case Finding::Kind::NotLoggerFile:
            return NotLoggerFileSentence(finding, phrasing);
        case Finding::Kind::Estimated:
            return EstimatedSentence(finding, phrasing);
        case Finding::Kind::NotEstimated:
            return NotEstimatedSentence(finding, phrasing);
        // The line's text and the reason it was skipped both go through ShownText before they are
        // put into the sentence.
        case Finding::Kind::Skipped:
            return SkippedPlace(finding, phrasing) + ": \"" + Utf8Of(ShownText(finding.Text)) +
                   "\" (" + Utf8Of(ShownText(finding.Reason)) + ")";
        case Finding::Kind::Unread:
            return UnreadSentence(finding, phrasing);
        // A note is a text made beforehand: it is written as it stands after the switch, so it is
        // not translated here, only its opening word.
        case Finding::Kind::Note:
            break;
    }
    return words("note: ", "bemærk: ") + Utf8Of(finding.Text);
}

std::string StepText(const Report& report, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    const Forms& forms = phrasing.Write;
    const std::string gaps = words(", gaps longer than ", ", huller længere end ");
    // A step of 0 or less means that none could be told. A limit for gaps can still exist then,
    // and is named if it is above 0; otherwise the text says nothing of gaps.
    if (report.Step <= 0) {
        return words("too few samples to tell a usual step",
                     "for få målinger til at vise et normalt trin") +
               (report.GapLimit > 0 ? gaps + forms.Duration(report.GapLimit) : std::string());
    }
    // A limit that was named is one fixed length. Otherwise it moves with the steps near each gap,
    // and the length in parentheses is its value at the usual step. "Three steps" is written out
    // here, so these words and the rule behind GapLimit must change together.
    return words("usual step ", "normalt trin ") + forms.Duration(report.Step) + gaps +
           (report.GapLimitNamed ? forms.Duration(report.GapLimit)
                                 : words("three steps around them (", "tre trin omkring dem (") +
                                       forms.Duration(report.GapLimit) +
                                       words(" at the usual step)", " ved det normale trin)"));
}

namespace {

// The causes that make the corrected figure differ from the operator's, counted.
std::string Causes(const TotalFindings& found, const Words& words) {
    // Collected first and joined last, because the word between two causes depends on how many
    // there are. They appear in the order in which they are counted here.
    std::vector<std::string> causes;
    // A cause that did not occur adds nothing. The number decides between the two wordings, so
    // both have to be given even where Danish uses the same word for one and for several.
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
    // A yes or no and not a number, so it goes into the list without `count`.
    if (found.ValidationLeftOut)
        causes.push_back(words("the samples that the validation names left out",
                               "de målinger, som valideringen nævner, udeladt"));
    count(found.Estimated, words("stretch estimated", "stræk anslået"),
          words("stretches estimated", "stræk anslået"));
    count(found.NotEstimated, words("stretch not estimated", "stræk ikke anslået"),
          words("stretches not estimated", "stræk ikke anslået"));
    std::string text;
    // Commas between the causes and "and" before the last: three give "a, b and c", two "a and b",
    // one "a". With three, i = 1 gets the comma, and i = 2, where i + 1 equals the size, gets
    // "and".
    for (std::size_t i = 0; i < causes.size(); ++i)
        text += (i == 0 ? "" : i + 1 == causes.size() ? words(" and ", " og ") : ", ") + causes[i];
    return text;
}

}  // namespace

// The lines that explain the total, from the operator's figure to the corrected one. The first is
// always there; each of the others appears when FindTotals has set its value. Each line has a
// kind, a lead, a figure and a tail; a caller prints the last three in a row, so leads end and
// tails begin with a space. The kinds are names that callers go by: ReportText indents "real-row".
std::vector<FigureLine> FigureLines(const Report& report, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    const TotalFindings found = FindTotals(report);
    std::vector<FigureLine> lines;
    // Both wordings show the same value, WindowVolume. Within one year it is a number that the
    // operator can read off the program; across years it is the sum by the same rule, which no
    // single view of the program shows, and the tail says so.
    lines.push_back(
        found.AcrossYears
            ? FigureLine{"figure",
                         words("The operator's rule over the period: ",
                               "Operatørens regel over perioden: "),
                         phrasing.Volume(found.WindowVolume),
                         words(" (the sum of the Strivan program at the measuring point by the "
                               "logger's clock, which it shows a year at a time)",
                               " (summen efter Strivan-programmet ved målepunktet efter loggerens "
                               "ur, som det viser et år ad gangen)")}
            : FigureLine{
                  "figure",
                  words("The operator's figure for the period: ", "Operatørens tal for perioden: "),
                  phrasing.Volume(found.WindowVolume),
                  words(" (what the Strivan program at the measuring point shows, by the "
                        "logger's clock)",
                        " (det Strivan-programmet ved målepunktet viser, efter loggerens "
                        "ur)")});
    // A part of the first line's figure and not an addition to it.
    if (found.HeldVolume) {
        lines.push_back({"held",
                         words("Of it, flow held across gaps (no sample measured it): ",
                               "Heraf flow holdt over huller (ingen måling målte det): "),
                         phrasing.Volume(*found.HeldVolume), ""});
    }
    // The rows come under this line and are not looked at without it. Each one sets its volume by
    // the wall clock beside the real one, so the reader can see which rows make the difference.
    if (found.RealVolume) {
        lines.push_back({"real",
                         words("Volume over the real elapsed time, gaps held: ",
                               "Volumen over den reelt forløbne tid, huller holdt: "),
                         phrasing.Volume(*found.RealVolume),
                         words(" (the changes of summer and winter time make the difference)",
                               " (skiftene mellem sommer- og vintertid giver forskellen)")});
        for (const Bucket* bucket : found.RealRows) {
            lines.push_back({"real-row",
                             phrasing.Write.DateTime(bucket->Start) + words(" to ", " til ") +
                                 phrasing.Write.DateTime(bucket->End) + ": ",
                             phrasing.Volume(bucket->Volume),
                             words(" by the wall clock, ", " efter vægurets tid, ") +
                                 phrasing.Volume(bucket->RealVolume) + words(" really", " reelt")});
        }
    }
    // Takes the place of numbers that cannot be given: figure and tail are empty, and the whole
    // message stands in the lead.
    if (found.CorrectionsBeyondRange) {
        lines.push_back({"beyond",
                         words("The volume over the real elapsed time and the corrected volume lie "
                               "beyond the range of numbers: the causes in the data-quality list "
                               "are given without their effects",
                               "Volumen over den reelt forløbne tid og det korrigerede volumen "
                               "ligger uden for talområdet: årsagerne i listen over datakvalitet "
                               "står uden deres virkning"),
                         "", ""});
    }
    // The parentheses list the causes from the same `found`, so the figure and its explanation
    // agree.
    if (found.CorrectedVolume) {
        lines.push_back(
            {"corrected",
             words("Corrected volume, without every cause in the data-quality list: ",
                   "Korrigeret volumen, uden alle årsager i listen over datakvalitet: "),
             phrasing.Volume(*found.CorrectedVolume), " (" + Causes(found, words) + ")"});
    }
    return lines;
}

std::string PeriodText(const Report& report, BucketSize by, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // Anything but hours and days is taken as months, so a new BucketSize would need its own term
    // here.
    const Term rows = by == BucketSize::Hour  ? term::ByHour
                      : by == BucketSize::Day ? term::ByDay
                                              : term::ByMonth;
    // Now is set where the measuring stops short of the period's end. The period is still written
    // in full, and the time up to which it was measured follows.
    return phrasing.Write.DateTime(report.From) + words(" to ", " til ") +
           phrasing.Write.DateTime(report.To) + ", " + words(rows) +
           (report.Now ? words(", measured up to now (", ", målt indtil nu (") +
                             phrasing.Write.DateTime(*report.Now) + ")"
                       : std::string());
}

std::string ZoneNameText(const ZoneInUse& zone, const Words& words) {
    // Says where the zone came from: the option, whose name is the same in both languages, or the
    // system.
    return Utf8Of(zone.Name) +
           (zone.Given ? std::string(" (--time-zone)") : words(" (the system's)", " (systemets)"));
}

std::string ClockAtChangesText(const Report& report, const Words& words) {
    const ClockAtChanges clock = ClockAtChangesOf(report);
    // Must come first. With no change at all, Followed and Changes are both 0, and the next test
    // would claim that the clock follows its changes.
    if (clock.Changes == 0) {
        return words("no change of summer or winter time in the period",
                     "intet skift mellem sommer- og vintertid i perioden");
    }
    if (clock.Followed == clock.Changes) {
        return words("the logger's clock follows its changes of summer and winter time",
                     "loggerens ur følger dens skift mellem sommer- og vintertid");
    }
    // "Keeps one time" is said only when each change was seen not to be followed; changes that the
    // data cannot tell of do not count as such.
    if (clock.NotFollowed == clock.Changes) {
        return words("the logger's clock keeps one time across its changes",
                     "loggerens ur holder samme tid hen over dens skift");
    }
    // The mixed rest, including changes that are not known. With 2 changes, none followed and 1
    // not followed, neither test above holds and the text reads "follows 0 of its 2 changes",
    // pointing to the data quality for the details.
    return words("the logger's clock follows ", "loggerens ur følger ") +
           std::to_string(clock.Followed) + words(" of its ", " af dens ") +
           std::to_string(clock.Changes) +
           words(" changes of summer and winter time in the period (see data quality)",
                 " skift mellem sommer- og vintertid i perioden (se datakvalitet)");
}

std::string LoggerStampsText(const Report& report, const Words& words) {
    // Empty where the logger's stamps are not given apart from the period; ReportHeading leaves
    // out an empty line.
    if (!report.LoggerStamps) return "";
    const Stamps stamps = *report.LoggerStamps;
    // How far the logger's clock is from the zone's, read at the start, or at the end where the
    // starts agree. A logger on standard time, in a period from winter into summer, has equal
    // starts but an end stamped an hour earlier: the difference is -1 hour, written as one hour
    // "behind".
    const Milliseconds ahead =
        stamps.From != report.From ? stamps.From - report.From : stamps.To - report.To;
    return words("its clock is ", "dens ur går ") +
           DurationText(ahead < 0 ? -ahead : ahead, "d", words("h", "t")) +
           (ahead < 0 ? words(" behind", " bagefter") : words(" ahead", " foran")) +
           words(": the operator's figure is for its stamps ",
                 ": operatørens tal er for dens tider ") +
           LoggerStampText(stamps.From) + words(" to ", " til ") + LoggerStampText(stamps.To);
}

std::string ClockUntoldText(const Report& report, const Words& words) {
    // Empty unless the report is marked so, like the text above. It warns that following the zone
    // is an assumption here and not something read from the data.
    if (!report.ClockUntold) return "";
    return words(
        "no change of summer or winter time in its data tells the logger's clock: read "
        "as following the zone (--logger-clock POINT=standard or =utc says otherwise)",
        "intet skift mellem sommer- og vintertid i dens data viser loggerens ur: læst "
        "som det følger zonen (--logger-clock PUNKT=standard eller =utc siger andet)");
}

// The alarm's nights are indexes into `days`, which must reach at least as far as each night
// named. `measured` is one past the last measured night, so that night is measured - 1.
std::string LeakAlarmText(const LeakAlarm& alarm, const std::vector<Bucket>& days, int measured,
                          const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    const auto day = [&](int night) {
        return phrasing.Write.Date(days[static_cast<std::size_t>(night)].Start);
    };
    // The first day that no longer counts as leaking: the night of the repair, or one past the
    // last measured night. A rise of 40 m3 a day from night 10 has lost 160 m3 if it ended on
    // night 14 (4 days), and 200 m3 if it still stands with 15 nights measured (nights 10 to 14, 5
    // days).
    const int lastDay = alarm.EndNight ? *alarm.EndNight : measured;
    const Extended lost =
        CubicMetresADay(alarm.Rise) * static_cast<Extended>(lastDay - alarm.FirstNight);
    // Two nights are given, as the rise begins before enough nights have confirmed it: the loss is
    // counted from FirstNight, not from RaisedNight. The volume a day assumes that the rise at
    // night lasts all day, and the volume lost rests on the same assumption.
    return words("new leak from the night of ", "nyt læk fra natten til ") + day(alarm.FirstNight) +
           words(" (raised on the night of ", " (meldt natten til ") + day(alarm.RaisedNight) +
           "): " + phrasing.Write.NightFlow(alarm.Rise) + " " + phrasing.LitresPerSecond +
           words(" over the baseline ", " over grundniveauet ") +
           phrasing.Write.NightFlow(alarm.Baseline) + " " + phrasing.LitresPerSecond + ", " +
           phrasing.Volume(CubicMetresADay(alarm.Rise)) +
           words(" a day if it runs all day, ", " i døgnet, hvis det løber hele døgnet, ") +
           phrasing.Volume(lost) + words(" lost ", " tabt ") +
           (alarm.EndNight
                ? words("up to the night of ", "til natten til ") + day(*alarm.EndNight) +
                      words(", when it was back within the band (a repair)",
                            ", da det var tilbage i båndet (en reparation)")
                : words("up to the night of ", "til natten til ") + day(measured - 1) +
                      words(", the last measured, where it still stands",
                            ", den sidste målte, hvor det stadig står"));
}

std::string NoLeakText(const LeakWatch& watch, const Phrasing& phrasing) {
    const Words& words = phrasing.Say;
    // Searched from the end, so the answer is that of the latest night that has a least rise, not
    // the smallest of them all. Nights without a value, which have too little before them, are
    // passed over.
    const auto least = std::find_if(watch.LeastRise.rbegin(), watch.LeastRise.rend(),
                                    [](const auto& rise) { return rise.has_value(); });
    // No night has a value, so "no new leak" would claim more than was watched. The 14 and 28 are
    // written out in both languages and must be kept in step with the leak watch's own rules.
    if (least == watch.LeastRise.rend()) {
        return words(
            "too few measured nights to watch for a new leak (a baseline needs 14 and "
            "a spread 28 before a night)",
            "for få målte nætter til at holde øje med et nyt læk (et grundniveau kræver "
            "14 og en spredning 28 før en nat)");
    }
    // The least rise tells how much the statement is worth: a smaller leak would not have been
    // seen. The first star is for the iterator, the second for the optional, which the search
    // above made sure is set.
    return words("no new leak; the least rise it can see: ",
                 "intet nyt læk; den mindste stigning, den kan se: ") +
           phrasing.Write.NightFlow(**least) + " " + phrasing.LitresPerSecond;
}

std::string NoNightFlowText(const NightFlow& night, const Words& words) {
    // A night flow that was found has nothing to explain and gives an empty text. The two others
    // differ in what is missing: samples within the night at all, or an hour that is whole.
    switch (night.What) {
        case NightFlow::Kind::Found:
            break;
        case NightFlow::Kind::NoSample:
            return words("no sample starts an hour inside the night",
                         "ingen måling begynder en time inden for natten");
        case NightFlow::Kind::NoWholeHour:
            return words("every hour of the night meets a gap or lies outside the samples",
                         "hver time af natten rammer et hul eller ligger uden for målingerne");
    }
    return "";
}

std::string NoDataText(const NoData& missing, const Words& words) {
    // A Danish text falls back on the other wording where no Danish one was given, so a reason is
    // not lost for want of a translation.
    return Utf8Of(words.Danish() && !missing.Danish.empty() ? missing.Danish : missing.Reason);
}

// For a balance that cannot be made up because points in it lack data. It needs at least one name,
// or the sentence has no subject. Names are joined with commas alone, and their number changes the
// verb in English but nothing in Danish.
std::string BalanceWithoutDataText(const std::vector<std::string>& names, const Words& words) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + Utf8Of(name);
    return words("no figure, as ", "intet tal, da ") + list +
           (names.size() == 1 ? words(" has no data", " ingen data har")
                              : words(" have no data", " ingen data har"));
}

}  // namespace strivan
