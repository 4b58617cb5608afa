#pragma once
// The main window as designed: its caption, place, size and font, and its controls in tab order
// with their places, texts and fonts. Both windows build their controls from this table; the tests
// and tools/screenshot.sh read it too. Texts are Windows-1252 bytes; a control's place is in pixels
// of the window's client area.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace strivan {

struct WindowLayout {
    const char* Name;
    const char* Caption;
    int Left;  // of the window's frame on the screen
    int Top;
    int ClientWidth;
    int ClientHeight;
    const char* FontFace;  // of every control; the bold ones are marked in their rows
    int FontPixelHeight;
};

inline constexpr WindowLayout MainWindowLayout{
    .Name = "Form1",
    .Caption = "Beregn Strivan  ver. 1.0 - m\xE5ling af vandm\xE6ngde",
    .Left = 359,
    .Top = 193,
    .ClientWidth = 511,
    .ClientHeight = 219,
    .FontFace = "MS Sans Serif",
    .FontPixelHeight = 11,  // 8 pt at 96 dpi
};

enum class ControlKind {
    Edit,        // single-line edit
    ResultEdit,  // single-line edit that the user reads but cannot change
    Button,      // push button
    YearList,    // editable drop-down list
    Label,       // takes the width of its text; its left edge stays
    Caption,     // a label that takes the width of its text; its right edge stays
};

constexpr bool IsLabel(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Caption;
}

struct ControlLayout {
    const char* Name;
    ControlKind Kind;
    int Left;
    int Top;
    int Width;  // a label's until it takes the width of its text
    int Height;
    const char* Text;  // at creation
    bool Bold;
    // What a screen reader calls the control. Null: the text it shows, whatever that is at the
    // time; empty: nothing, the control only draws part of another's text.
    const char* AccessibleName = nullptr;
};

// In tab order: Tab walks from the result edit, where the focus starts, through every control
// that is not a label, and back. The captions end 8 pixels before their edits. A screen reader
// names the edits by their captions without the colon, the result edit and the year list by what
// they hold, and reads the unit, drawn as "m" and a raised "3", as one "m\xB3".
inline constexpr ControlLayout Controls[] = {
    {"Edit1", ControlKind::ResultEdit, 326, 125, 89, 21, "Strivan i m3", true,
     "Strivan i kubikmeter"},
    {"Button1", ControlKind::Button, 24, 176, 113, 25, "Beregn Strivan", true, "Beregn Strivan"},
    {"Button3", ControlKind::Button, 328, 176, 75, 25, "EXIT", true, "EXIT"},
    {"DataBox", ControlKind::YearList, 28, 24, 77, 21, "DataBox", false, "\xC5rets datamappe"},
    {"StartTid", ControlKind::Edit, 161, 65, 104, 21, "StartTid", false, "Beregn Strivan fra"},
    {"SlutTid", ControlKind::Edit, 161, 95, 104, 21, "SlutTid", false, "Til"},
    {"Label1", ControlKind::Label, 29, 129, 5, 13, "", true},
    {"Label2", ControlKind::Caption, 29, 69, 124, 13, "Beregn Strivan fra :", true},
    {"Label3", ControlKind::Label, 424, 129, 10, 13, "m", true, "m\xB3"},
    {"Label4", ControlKind::Label, 435, 127, 8, 13, "3", true, ""},
    {"Label5", ControlKind::Caption, 130, 99, 23, 13, "Til :", true},
};

// Whether a screen reader is told of the control at all.
constexpr bool IsSpoken(const ControlLayout& row) {
    return !row.AccessibleName || row.AccessibleName[0] != '\0';
}

// The open year list shows this many entries of this height before it scrolls.
inline constexpr int YearListEntriesShown = 8;
inline constexpr int YearListEntryHeight = 13;

// The row of the control `name`; a name not in the table does not compile where a constant is
// needed, and throws otherwise.
constexpr std::size_t ControlIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(Controls); ++i) {
        if (Controls[i].Name == name) return i;
    }
    throw std::out_of_range("no control of that name in the layout");
}

constexpr const ControlLayout& ControlNamed(std::string_view name) {
    return Controls[ControlIndex(name)];
}

}  // namespace strivan
