#pragma once
// What both windows' tests expect: the designed layout, the tab order, the data of the scenarios
// and the texts the program shows. The Qt tests and the Windows tests read the same table.

#include <string>

#include "local_clock.h"
#include "sample_lines.h"
#include "temp_tree.h"

namespace scenarios {

inline const LocalDate Today{2026, 12, 15};
inline const std::string StartNotice = "Fejl i dato og/eller tid -Ret og pr\xF8v igen";
inline const std::string SlutNotice = "Fejl i dato og/eller tid ";

// A designed control. A label's width follows its text: `width` 0 says so, and a caption
// (`keepsRightEdge`) ends where the layout ends it, 8 pixels before its edit.
struct DesignedControl {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    const char* text;  // at creation; the year list's is emptied by the year scan
    bool bold;
    bool keepsRightEdge = false;
};

inline constexpr DesignedControl Layout[] = {
    {"DataBox", 28, 24, 77, 21, "", false},
    {"Label2", 29, 69, 0, 13, "Beregn Strivan fra :", true, true},
    {"StartTid", 161, 65, 104, 21, "StartTid", false},
    {"Label5", 130, 99, 0, 13, "Til :", true, true},
    {"SlutTid", 161, 95, 104, 21, "SlutTid", false},
    {"Label1", 29, 129, 0, 13, "", true},
    {"Edit1", 326, 125, 89, 21, "Strivan i m3", true},
    {"Label3", 424, 129, 0, 13, "m", true},
    {"Label4", 435, 127, 0, 13, "3", true},
    {"Button1", 24, 176, 113, 25, "Beregn Strivan", true},
    {"Button3", 328, 176, 75, 25, "EXIT", true},
};
inline constexpr int CaptionsEndAt = 161 - 8;
inline constexpr int ClientWidth = 511;
inline constexpr int ClientHeight = 219;

// Tab walks from the result edit, where the focus starts, through these and back.
inline constexpr const char* TabOrder[] = {"Edit1",   "Button1",  "Button3",
                                           "DataBox", "StartTid", "SlutTid"};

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

}  // namespace scenarios
