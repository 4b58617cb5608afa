#include "district_text.h"

#include <algorithm>

#include "figure_text.h"
#include "report_text.h"
#include "volume_text.h"

namespace strivan {

namespace {

// The characters of a UTF-8 text, for its width in a table.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t shown = Width(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

}  // namespace

std::string NightsWithoutFlowLines(const std::string& name, const std::vector<Bucket>& days,
                                   const std::vector<NightFlow>& nights) {
    std::string lines;
    for (std::size_t k = 0; k < days.size() && k < nights.size(); ++k) {
        if (nights[k].What == NightFlow::Kind::Found) continue;
        lines += "  " + (name.empty() ? "" : name + " ") + IsoText(days[k].Start).substr(0, 10) +
                 (nights[k].What == NightFlow::Kind::NoSample
                      ? ": no sample starts an hour inside the night\n"
                      : ": every hour of the night meets a gap or lies outside the samples\n");
    }
    return lines;
}

std::string WithoutDataText(const std::vector<PointReport>& points,
                            const std::optional<BalanceReport>& balance) {
    std::string text;
    for (const PointReport& point : points) {
        if (point.Missing) text += "  " + point.Name + ": " + point.Missing->Reason + "\n";
    }
    if (text.empty()) return "";
    text = "\nNo data (\"-\"):\n" + text;
    if (balance && !balance->WithoutData.empty()) {
        std::string names;
        for (const std::string& name : balance->WithoutData)
            names += (names.empty() ? "" : ", ") + name;
        text += "  " + balance->Text + ": no figure, as " + names +
                (balance->WithoutData.size() == 1 ? " has" : " have") + " no data\n";
    }
    return text;
}

std::string NightsWithoutFlowText(const std::string& lines) {
    return lines.empty() ? std::string() : "\nNights without a night flow (\"-\"):\n" + lines;
}

std::string PointsHeading(const std::vector<PointReport>& points, BucketSize by,
                          const ZoneInUse& zone) {
    std::string names;
    for (const PointReport& point : points) names += (names.empty() ? "" : ", ") + point.Name;
    const auto withData = std::find_if(points.begin(), points.end(),
                                       [](const PointReport& point) { return !point.Missing; });
    const Report& period = (withData == points.end() ? points.front() : *withData).Rows;
    std::string heading = "Strivan report of " + std::to_string(points.size()) + " points (" +
                          names + "): " + HeadingPeriod(period, by) + "\n";
    if (zone.Name.empty()) return heading;
    // One line where the points' clocks meet no change; else each point's clock on a line.
    const std::string first = ClockAtChangesText(points.front().Rows);
    const bool allAlike = std::all_of(points.begin(), points.end(), [&first](const auto& point) {
        return ClockAtChangesText(point.Rows) == first;
    });
    const bool stampsAlike = std::all_of(points.begin(), points.end(), [](const auto& point) {
        return LoggerStampsText(point.Rows).empty() && ClockUntoldText(point.Rows).empty();
    });
    if (allAlike && stampsAlike && ClockAtChangesOf(points.front().Rows).Changes == 0)
        return heading + HeadingZone(zone) + ": " + first + "\n";
    heading += HeadingZone(zone) + ":\n";
    for (const PointReport& point : points) {
        heading += "  " + point.Name + ": " +
                   (point.Missing ? "no data" : ClockAtChangesText(point.Rows)) + "\n";
        for (const std::string& line :
             {ClockUntoldText(point.Rows), LoggerStampsText(point.Rows)}) {
            if (!line.empty()) heading += "    " + line + "\n";
        }
    }
    return heading;
}

std::string DistrictText(const std::vector<PointReport>& points,
                         const std::optional<BalanceReport>& balance, BucketSize by,
                         const ZoneInUse& zone) {
    const bool nights = !points.front().Nights.empty();
    std::vector<std::string> heads;
    for (const PointReport& point : points) heads.push_back(point.Name + " m3");
    if (balance) {
        heads.push_back(balance->Text + " m3");
        heads.push_back("uncertain m3");
    }
    if (nights) {
        for (const PointReport& point : points) heads.push_back(point.Name + " night L/s");
        if (balance) heads.push_back(balance->Text + " night L/s");
    }
    std::vector<std::size_t> widths;
    for (const std::string& head : heads) widths.push_back(std::max<std::size_t>(Width(head), 12));
    std::string text = PointsHeading(points, by, zone) + "\n";
    text += "start             end             ";
    for (std::size_t c = 0; c < heads.size(); ++c) text += "  " + Padded(heads[c], widths[c]);
    text += "\n";
    const auto row = [&](const std::string& start, const std::string& end, std::size_t k) {
        const bool total = k == points.front().Rows.Buckets.size();
        const auto bucketOf = [&](const Report& report) -> const Bucket& {
            return total ? report.Total : report.Buckets[k];
        };
        std::vector<std::string> cells;
        for (const PointReport& point : points)
            cells.push_back(point.Missing ? "-" : ReportVolume(bucketOf(point.Rows).Volume));
        const bool balanceFigures = balance && balance->WithoutData.empty();
        if (balance) {
            const Bucket& rowOfBalance = bucketOf(balance->Rows);
            cells.push_back(balanceFigures ? ReportVolume(rowOfBalance.Volume) : "-");
            cells.push_back(balanceFigures && DiffersAsShown(rowOfBalance.HeldVolume, 0)
                                ? ReportVolume(rowOfBalance.HeldVolume)
                                : "");
        }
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
    text += row("total           ", "                ", buckets.size());
    if (nights) {
        std::string missing;
        for (const PointReport& point : points) {
            if (!point.Missing)
                missing += NightsWithoutFlowLines(point.Name, buckets, point.Nights);
        }
        if (balance && balance->WithoutData.empty())
            missing += NightsWithoutFlowLines(balance->Text, buckets, balance->Nights);
        text += NightsWithoutFlowText(missing);
    }
    text += WithoutDataText(points, balance);
    if (balance && balance->WithoutData.empty() &&
        DiffersAsShown(balance->Rows.Total.HeldVolume, 0)) {
        text +=
            "\nThe balance is uncertain by the flow that its points hold across their gaps "
            "(column \"uncertain\").\n";
    }
    for (const PointReport& point : points) {
        text += "\n== " + point.Name + " ==\n" +
                (point.Missing ? "No data: " + point.Missing->Reason + "\n"
                               : ReportHeading(point.Folder, point.Rows, by, zone) + "\n" +
                                     ReportText(point.Rows, point.Quality));
    }
    return text;
}

}  // namespace strivan
