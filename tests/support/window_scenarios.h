#pragma once
// What both windows' tests expect besides the window's layout table: the design rules they check
// it by, the data of the scenarios and the texts the program shows.

#include <string>
#include <vector>

#include "local_clock.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "window_layout.h"

namespace strivan {

namespace scenarios {

inline const LocalDate Today{2026, 12, 15};
inline const std::string StartNotice = "Fejl i dato og/eller tid -Ret og pr\xF8v igen";
inline const std::string SlutNotice = "Fejl i dato og/eller tid ";
// The error boxes of a year text that is no number and of a calculation without lines.
inline const std::string NoYearNotice = "'' is not a valid integer value.";
inline const std::string NoLinesNotice = "List index out of bounds (0)";
// The result edit before the first calculation.
inline const std::string ResultCaption = "Strivan i m3";

// The edits' captions end 8 pixels before the edits, whatever the font's widths.
inline constexpr int CaptionsEndAt = ControlNamed("StartTid").Left - 8;

// The controls that Tab walks, in the layout's order, from the result edit where the focus starts.
inline std::vector<std::string> TabOrder() {
    std::vector<std::string> names;
    for (const ControlLayout& control : Controls) {
        if (!IsLabel(control.Kind)) names.emplace_back(control.Name);
    }
    return names;
}

// 2011: one month of three samples; 2026, the current year: November and the running month.
inline void WriteYears(const TempTree& tree) {
    tree.File("Data2011/RYX1101m.dat",
              FileText({SampleLine("01-01-11 00:00", "1.5"), SampleLine("01-01-11 00:10", "2.0"),
                        SampleLine("01-01-11 00:20", "9.9")}));
    tree.File("Data2026/RYX2611m.dat",
              FileText({SampleLine("01-11-26 00:00", "1.0"), SampleLine("01-11-26 01:00", "1.0")}));
    tree.File("Data2026/RYX26000.dat",
              FileText({SampleLine("01-12-26 00:00", "2.0"), SampleLine("01-12-26 00:30", "0.0")}));
}

// After WriteYears: the whole of 2026, and what calculating it shows.
inline const std::string YearStart = "01-11-26 00:00";
inline const std::string YearEnd = "01-12-26 00:30";
inline const std::string YearPeriodText = "Strivan fra : 01-11-26 00:00 til 01-12-26 00:30 = ";
inline const std::string YearVolumeText = "     2595.6";
// After WriteYears: the running month alone, from its first sample.
inline const std::string DecemberStart = "01-12-26 00:00";
inline const std::string DecemberVolumeText = "        3.6";
// After WriteYears: the whole of 2011, and the volume that calculating it shows.
inline const std::string Year2011Start = "01-01-11 00:00";
inline const std::string Year2011End = "01-01-11 00:20";
inline const std::string Year2011VolumeText = "        2.1";

// 2011 alone, whose second sample's flow is no number.
inline void WriteBadFlow(const TempTree& tree) {
    tree.File("Data2011/RYX1101m.dat",
              FileText({SampleLine("01-01-11 00:00", "1.5"), SampleLine("01-01-11 00:10", "bad"),
                        SampleLine("01-01-11 00:20", "9.9")}));
}
inline const std::string BadFlowNotice = "'   bad' is not a valid floating point value.";

}  // namespace scenarios

}  // namespace strivan
