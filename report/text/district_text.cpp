/*
 * Lays out the report of several measuring points as one text: a heading, a table with a column
 * per point, lists of what is missing, the leak watch and then a section for each point.
 * DistrictText drives it and calls the other functions for their parts. The points, and the
 * balance if there is one, are read side by side by bucket index, so their buckets and nights must
 * line up with those of the first point. The point list must not be empty. A point or balance
 * without data keeps its columns and shows "-", and its reason is listed below the table.
 */
#include "district_text.h"

#include <algorithm>

#include "figure_text.h"
#include "report_text.h"
#include "sentences.h"
#include "terms.h"
#include "volume_text.h"

namespace strivan {

namespace {

// The characters of a UTF-8 text, for its width in a table.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "læk" has 4 bytes
        // and a width of 3.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(const std::string& text, std::size_t width) {
    // Pads by characters, since padding by bytes would shift each column that holds a Danish
    // letter. Text that is too wide stays whole.
    const std::size_t shown = Width(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

}  // namespace

std::string NightsWithoutFlowLines(const std::string& name, const std::vector<Bucket>& days,
                                   const std::vector<NightFlow>& nights, const Words& words) {
    std::string lines;
    // Day k and night k belong together; if the lists differ in length, the surplus of the longer
    // one is ignored.
    for (std::size_t k = 0; k < days.size() && k < nights.size(); ++k) {
        if (nights[k].What == NightFlow::Kind::Found) continue;
        lines += "  " + (name.empty() ? "" : Utf8Of(name) + " ") +
                 IsoText(days[k].Start).substr(0, 10) + ": " + NoNightFlowText(nights[k], words) +
                 "\n";
    }
    return lines;
}

// Runs the leak watch over the nights before the period and those of the period as one series, so
// that the first nights of the period already have earlier nights to be compared with. An empty
// name leaves the lines without a prefix.
std::string LeakLines(const std::string& name, const WatchedNights& watched,
                      PageLanguage language) {
    const Phrasing phrasing = TextPhrasing(language);
    // Days and nights are joined in the same order, so that one index means the same date in both.
    std::vector<Bucket> days = watched.HistoryDays;
    days.insert(days.end(), watched.Days.begin(), watched.Days.end());
    std::vector<NightFlow> nights = watched.HistoryNights;
    nights.insert(nights.end(), watched.Nights.begin(), watched.Nights.end());
    // Index of the period's first night in the joined lists. It is counted in days but compared
    // with night numbers, so the history must hold as many days as nights.
    const int periodStart = static_cast<int>(watched.HistoryDays.size());
    LeakWatch watch = WatchForLeaks(MeasuredNights(nights));
    // Alarms that ended before the period are not the period's.
    std::erase_if(watch.Alarms, [periodStart](const LeakAlarm& alarm) {
        // With 14 days of history an alarm that ends at night 13 goes and one that ends at night
        // 14 stays. An alarm without an end is still open and stays, however early it began.
        return alarm.EndNight && *alarm.EndNight < periodStart;
    });
    const std::string named = "  " + (name.empty() ? "" : Utf8Of(name) + ": ");
    if (watch.Alarms.empty()) return named + NoLeakText(watch, phrasing) + "\n";
    const std::vector<std::optional<Extended>> measured = MeasuredNights(nights);
    // Searches from the back for the last night that has a measured flow.
    const auto last = std::find_if(measured.rbegin(), measured.rend(),
                                   [](const auto& night) { return night.has_value(); });
    // The distance from the reverse end is the index after that night: with 5 nights and the last
    // measured one at index 3 this gives 4. Without any measured night it is 0.
    const int end = static_cast<int>(measured.rend() - last);
    std::string lines;
    for (const LeakAlarm& alarm : watch.Alarms)
        lines += named + LeakAlarmText(alarm, days, end, phrasing) + "\n";
    return lines;
}

// The numbers in the explanation are fixed text in both languages; if the rules of the watch
// change, both must be changed by hand.
std::string LeakWatchText(const std::string& lines, const Words& words) {
    return words(
               "\nLeak watch (each night flow against the median of the 14 measured nights "
               "before it; a new leak is two nights in a row above 2.5 times their spread, "
               "3.5 on average):\n",
               "\nLækovervågning (hvert natflow mod medianen af de 14 målte nætter før det; et "
               "nyt læk er to nætter i træk over 2,5 gange deres spredning, 3,5 i gennemsnit):\n") +
           lines;
}

std::string WithoutDataText(const std::vector<PointReport>& points,
                            const std::optional<BalanceReport>& balance, const Words& words) {
    std::string text;
    for (const PointReport& point : points) {
        if (point.Missing)
            text += "  " + Utf8Of(point.Name) + ": " + NoDataText(*point.Missing, words) + "\n";
    }
    // The heading is added only after the loop, so that a report in which every point has data
    // gets no empty section.
    if (text.empty()) return "";
    text = "\n" + Capitalised(words(term::NoData)) + " (\"-\"):\n" + text;
    // The balance comes after the points, as its lack of data is explained by theirs.
    if (balance && !balance->WithoutData.empty()) {
        text += "  " + Utf8Of(balance->Text) + ": " +
                BalanceWithoutDataText(balance->WithoutData, words) + "\n";
    }
    return text;
}

std::string NightsWithoutFlowText(const std::string& lines, const Words& words) {
    // Without lines there is no heading either, and the caller can append the result as it is.
    return lines.empty() ? std::string()
                         : words("\nNights without a night flow (\"-\"):\n",
                                 "\nNætter uden natflow (\"-\"):\n") +
                               lines;
}

std::string PointsHeading(const std::vector<PointReport>& points, BucketSize by,
                          const ZoneInUse& zone, PageLanguage language) {
    const Phrasing phrasing = TextPhrasing(language);
    const Words& words = phrasing.Say;
    std::string names;
    for (const PointReport& point : points)
        names += (names.empty() ? "" : ", ") + Utf8Of(point.Name);
    const auto withData = std::find_if(points.begin(), points.end(),
                                       [](const PointReport& point) { return !point.Missing; });
    // The period is taken from the first point that has data; if none has, the first point must
    // serve, so its rows have to be present even then.
    const Report& period = (withData == points.end() ? points.front() : *withData).Rows;
    std::string heading = std::string(words(term::Report)) + words(" of ", " for ") +
                          std::to_string(points.size()) + words(" points (", " målepunkter (") +
                          names + "): " + PeriodText(period, by, phrasing) + "\n";
    // Without a named zone there is nothing to say about clocks, and the heading ends here.
    if (zone.Name.empty()) return heading;
    const std::string zoneName =
        Capitalised(words(term::TimeZone)) + " " + ZoneNameText(zone, words);
    // One line where the points' clocks meet no change; else each point's clock on a line.
    const std::string first = ClockAtChangesText(points.front().Rows, words);
    const bool allAlike = std::all_of(points.begin(), points.end(), [&](const auto& point) {
        return ClockAtChangesText(point.Rows, words) == first;
    });
    // Remarks on a point's logger stamps or clock need a line of their own, so a single one rules
    // out the short form.
    const bool stampsAlike = std::all_of(points.begin(), points.end(), [&](const auto& point) {
        return LoggerStampsText(point.Rows, words).empty() &&
               ClockUntoldText(point.Rows, words).empty();
    });
    // The short form needs all three: the same clock text for each point, no remarks, and no
    // change of the clock. Points that share a change are still listed one by one.
    if (allAlike && stampsAlike && ClockAtChangesOf(points.front().Rows).Changes == 0)
        return heading + zoneName + ": " + first + "\n";
    heading += zoneName + ":\n";
    for (const PointReport& point : points) {
        heading += "  " + Utf8Of(point.Name) + ": " +
                   (point.Missing ? std::string(words(term::NoData))
                                  : ClockAtChangesText(point.Rows, words)) +
                   "\n";
        // Up to two further lines, indented under their point; an empty text means that there is
        // nothing to remark.
        for (const std::string& line :
             {ClockUntoldText(point.Rows, words), LoggerStampsText(point.Rows, words)}) {
            if (!line.empty()) heading += "    " + line + "\n";
        }
    }
    return heading;
}

std::string DistrictText(const std::vector<PointReport>& points,
                         const std::optional<BalanceReport>& balance, BucketSize by,
                         const ZoneInUse& zone, PageLanguage language) {
    const Words words(language);
    // The first point answers for all: if it has nights, every point with data and the balance get
    // a night column.
    const bool nights = !points.front().Nights.empty();
    const std::string nightHead = " " + std::string(words(term::Night)) + " L/s";
    // The order of the columns: volumes of the points, balance and its uncertainty, nights of the
    // points, night of the balance. The cells of each row are filled in this same order and
    // matched to the widths by position, so both must change together.
    std::vector<std::string> heads;
    for (const PointReport& point : points) heads.push_back(Utf8Of(point.Name) + " m3");
    if (balance) {
        heads.push_back(Utf8Of(balance->Text) + " m3");
        heads.push_back(std::string(words(term::Uncertain)) + " m3");
    }
    if (nights) {
        for (const PointReport& point : points) heads.push_back(Utf8Of(point.Name) + nightHead);
        if (balance) heads.push_back(Utf8Of(balance->Text) + nightHead);
    }
    std::vector<std::size_t> widths;
    // At least 12 characters, so that a short point name does not leave the numbers too little
    // room.
    for (const std::string& head : heads) widths.push_back(std::max<std::size_t>(Width(head), 12));
    // The counterpart of Padded for text at the left edge; it too counts characters and cuts
    // nothing.
    const auto left = [](std::string text, std::size_t width) {
        return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
    };
    std::string text = PointsHeading(points, by, zone, language) + "\n";
    // 18 is the 16 characters of a time and the two spaces that each row puts after it.
    text += left(words(term::Start), 18) + left(words(term::End), 16);
    for (std::size_t c = 0; c < heads.size(); ++c) text += "  " + Padded(heads[c], widths[c]);
    text += "\n";
    // An index one past the last bucket asks for the total row: with 31 buckets, 0 to 30 are the
    // buckets and 31 is the total.
    const auto row = [&](const std::string& start, const std::string& end, std::size_t k) {
        const bool total = k == points.front().Rows.Buckets.size();
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // bucket.
        const auto bucketOf = [&](const Report& report) -> const Bucket& {
            return total ? report.Total : report.Buckets[k];
        };
        std::vector<std::string> cells;
        for (const PointReport& point : points)
            cells.push_back(point.Missing ? "-" : ReportVolume(bucketOf(point.Rows).Volume));
        // One point without data is enough to withhold the balance's figures, as a sum that lacks
        // a point would mislead.
        const bool balanceFigures = balance && balance->WithoutData.empty();
        if (balance) {
            // Read even when the figures are withheld, so the balance's rows must hold every
            // bucket in either case.
            const Bucket& rowOfBalance = bucketOf(balance->Rows);
            cells.push_back(balanceFigures ? ReportVolume(rowOfBalance.Volume) : "-");
            // Blank where the estimate would print as zero, so that the rows with a real
            // uncertainty stand out.
            cells.push_back(balanceFigures && DiffersAsShown(rowOfBalance.EstimatedVolume, 0)
                                ? ReportVolume(rowOfBalance.EstimatedVolume)
                                : "");
        }
        // Nights belong to single buckets, so the total row stays blank here. The test for the
        // total comes first because the index would then lie past the last night.
        if (nights) {
            for (const PointReport& point : points)
                cells.push_back(total ? "" : point.Missing ? "-" : NightCell(point.Nights[k]));
            if (balance)
                cells.push_back(total ? "" : balanceFigures ? NightCell(balance->Nights[k]) : "-");
        }
        std::string line = start + "  " + end;
        for (std::size_t c = 0; c < cells.size(); ++c) line += "  " + Padded(cells[c], widths[c]);
        return line + "\n";
    };
    const std::vector<Bucket>& buckets = points.front().Rows.Buckets;
    for (std::size_t k = 0; k < buckets.size(); ++k)
        text += row(IsoText(buckets[k].Start), IsoText(buckets[k].End), k);
    text += row(left(words(term::Total), 16), std::string(16, ' '), buckets.size());
    if (nights) {
        std::string missing;
        for (const PointReport& point : points) {
            if (!point.Missing)
                missing += NightsWithoutFlowLines(point.Name, buckets, point.Nights, words);
        }
        // Only a balance with figures has nights to explain; otherwise its reason is given in the
        // list of missing data.
        if (balance && balance->WithoutData.empty())
            missing += NightsWithoutFlowLines(balance->Text, buckets, balance->Nights, words);
        text += NightsWithoutFlowText(missing, words);
        std::string leaks;
        for (const PointReport& point : points) {
            if (!point.Missing) {
                leaks += LeakLines(point.Name,
                                   {point.HistoryDays, point.HistoryNights, buckets, point.Nights},
                                   language);
            }
        }
        // The balance passes its own earlier nights but the first point's earlier days, so the two
        // must cover the same dates.
        if (balance && balance->WithoutData.empty()) {
            leaks += LeakLines(
                balance->Text,
                {points.front().HistoryDays, balance->HistoryNights, buckets, balance->Nights},
                language);
        }
        text += LeakWatchText(leaks, words);
    }
    text += WithoutDataText(points, balance, words);
    // The explanation appears only if the total's uncertainty prints as something other than zero.
    if (balance && balance->WithoutData.empty() &&
        DiffersAsShown(balance->Rows.Total.EstimatedVolume, 0)) {
        text += words(
            "\nThe balance is uncertain by the estimates of its points (column \"uncertain\"): "
            "what their corrected figures estimate where no valid sample measures.\n",
            "\nBalancen er usikker med dens målepunkters anslåede mængder (kolonnen \"usikker\"): "
            "hvad deres korrigerede tal anslår, hvor ingen gyldig måling dækker.\n");
    }
    // Each point's own report follows in full; a point without data gets its reason instead, so
    // its section is never missing.
    for (const PointReport& point : points) {
        text +=
            "\n== " + Utf8Of(point.Name) + " ==\n" +
            (point.Missing ? Capitalised(words(term::NoData)) + ": " +
                                 NoDataText(*point.Missing, words) + "\n"
                           : ReportHeading(point.Folder, point.Rows, by, zone, language) + "\n" +
                                 ReportText(point.Rows, point.Quality, nullptr, language));
    }
    return text;
}

}  // namespace strivan
