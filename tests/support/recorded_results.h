#pragma once
// A sink for the calculation's result texts that keeps every text written, in order.

#include <string>
#include <string_view>
#include <vector>

#include "form_controls.h"

namespace strivan {

class RecordedResults : public ResultTexts {
  public:
    void SetPeriodText(std::string_view text) override { PeriodTexts.emplace_back(text); }
    void SetVolumeText(std::string_view text) override { VolumeTexts.emplace_back(text); }

    // The last text written, or the empty text when none was.
    std::string PeriodText() const { return PeriodTexts.empty() ? "" : PeriodTexts.back(); }
    std::string VolumeText() const { return VolumeTexts.empty() ? "" : VolumeTexts.back(); }

    std::vector<std::string> PeriodTexts, VolumeTexts;
};

}  // namespace strivan
