#pragma once
// The page of several measuring points: the points side by side with their balance and night
// flows, one chart of their volumes with the balance's bars, one of their night flows, and each
// point's figures, tables and data-quality list, one point shown at a time.

#include <optional>
#include <string>
#include <vector>

#include "district.h"
#include "findings.h"
#include "night_flow.h"
#include "report.h"
#include "report_page.h"

namespace strivan {

// A point, or the balance, as the page shows it: its rows by month and by day, the night flow of
// each day, and for a point its folder and the data-quality list of its days.
struct PointOnPage {
    std::string Name;
    std::string Folder;  // none for the balance
    const Report* ByMonth = nullptr;
    const Report* ByDay = nullptr;
    const std::vector<NightFlow>* Nights = nullptr;
    const std::vector<Finding>* Quality = nullptr;
    const NoData* Missing = nullptr;  // a point without data: why
    // The balance: its points that have no data, so that it has no figure.
    const std::vector<std::string>* WithoutData = nullptr;
};

struct DistrictHeading {
    Milliseconds Made = 0;                // when the page was made, by the local clock
    BucketSize View = BucketSize::Month;  // the table shown first
    ZoneInUse Zone = {};
    Night NightHours = {};
};

// The page, in UTF-8. Names and folders are escaped as every text from outside is.
std::string DistrictPage(const std::vector<PointOnPage>& points,
                         const std::optional<PointOnPage>& balance, const DistrictHeading& heading,
                         const PageFormat& format);

}  // namespace strivan
