#pragma once
// The use scripts that both windows' tests run: a user's steps (typing into an edit, pressing keys,
// clicking a button) and what the window shows after them, written once over a small driver that
// each toolkit's test gives. A script records every check that fails and goes on; the test
// program fails the case when any did, and checks what only its toolkit shows besides.

#include <cstddef>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tform1.h"
#include "window_scenarios.h"

namespace strivan::scripts {

using namespace scenarios;

// What a script asks of a window. Controls go by their names in the layout ("StartTid").
class WindowDriver {
  public:
    enum class Key { Tab, BackTab, Up, Down, Space, Return };

    virtual ~WindowDriver() = default;
    // Clicks into the edit (the year list's edit field for "DataBox"), selects its text and types
    // over it; an empty text deletes it. False when the edit did not take the focus.
    virtual bool TypeInto(std::string_view edit, const std::string& text) = 0;
    // Types `text` (ASCII) into the control that has the focus, a key for each character.
    virtual void Type(const std::string& text) = 0;
    // A key pressed and let go in the control that has the focus.
    virtual void Press(Key key) = 0;
    // A left click at the middle of the control.
    virtual void Click(std::string_view control) = 0;
    // The control's text as the program's Windows-1252 bytes.
    virtual std::string Text(std::string_view control) = 0;
    // The name of the control that has the focus, once the toolkit's pending events have run
    // (a toolkit that moves the focus later waits until it has come to `awaited`).
    virtual std::string Focus(std::string_view awaited) = 0;
    // Opens the year list as a user does, from its edit field by the keyboard.
    virtual void OpenYearList() = 0;
    // Whether the year list is open, once the toolkit's pending events have run (a toolkit that
    // opens or closes it later waits until it is `awaited`).
    virtual bool YearListOpen(bool awaited) = 0;
    // Whether the button is still held down: shown pressed, or holding the mouse.
    virtual bool ButtonDown(std::string_view button) = 0;
    // The texts of the boxes shown so far, in their order; ClearBoxes forgets them.
    virtual std::vector<std::string> BoxTexts() = 0;
    virtual void ClearBoxes() = 0;
    // The window's state behind the controls.
    virtual TForm1& Form() = 0;
};
using Key = WindowDriver::Key;

inline std::string Shown(const std::string& text) { return '"' + text + '"'; }
inline std::string Shown(bool value) { return value ? "true" : "false"; }
template <class Number>
requires std::is_arithmetic_v<Number> std::string Shown(Number number) {
    return std::to_string(number);
}
inline std::string Shown(const std::vector<std::string>& texts) {
    std::string shown = "{";
    for (std::size_t i = 0; i < texts.size(); ++i) shown += (i ? ", " : "") + Shown(texts[i]);
    return shown + "}";
}

// The failed checks of a script, one line each, named by the script and its line.
class Checks {
  public:
    template <class T>
    bool Equal(const T& actual, const std::type_identity_t<T>& expected,
               std::source_location where = std::source_location::current()) {
        if (actual == expected) return true;
        std::ostringstream failure;
        failure << where.function_name() << " line " << where.line() << ": " << Shown(actual)
                << ", expected " << Shown(expected) << "\n";
        failures_ += failure.str();
        return false;
    }
    const std::string& Failures() const { return failures_; }

  private:
    std::string failures_;
};

using Script = void (*)(WindowDriver&, Checks&);

// Typing over an edit, which must take the focus for it.
inline void TypeInto(WindowDriver& window, Checks& check, std::string_view edit,
                     const std::string& text,
                     std::source_location where = std::source_location::current()) {
    check.Equal(window.TypeInto(edit, text), true, where);
}

// Started on the years of WriteYears: the newest year is chosen and loaded whole, without a box,
// and the focus is in the result; calculating gives the whole year's volume.
inline void StartsOnTheNewestYearWithTheWholeYearAsPeriod(WindowDriver& window, Checks& check) {
    check.Equal(window.BoxTexts(), {});
    check.Equal(window.Form().DataBox.Count(), 2);
    check.Equal(window.Text("DataBox"), "Data2026");
    check.Equal(window.Form().DataLines->Count(), 4);
    check.Equal(window.Text("StartTid"), YearStart);
    check.Equal(window.Text("SlutTid"), YearEnd);
    check.Equal(window.Text("Label1"), "");
    check.Equal(window.Text("Edit1"), ResultCaption);
    check.Equal(window.Focus("Edit1"), "Edit1");

    window.Click("Button1");
    check.Equal(window.Text("Label1"), YearPeriodText);
    check.Equal(window.Text("Edit1"), YearVolumeText);
}

// The year list on the years of WriteYears: a key chooses and loads an entry; a typed year loads
// after every character, with a box for every text that names no year with data.
inline void PickingAndTypingYearsLoadsThem(WindowDriver& window, Checks& check) {
    // Up with the list closed chooses the entry before and loads it once.
    window.Click("DataBox");
    window.Press(Key::Up);
    check.Equal(window.Text("DataBox"), "Data2011");
    check.Equal(window.Text("StartTid"), Year2011Start);
    check.Equal(window.Text("SlutTid"), Year2011End);
    window.Click("Button1");
    check.Equal(window.Text("Edit1"), Year2011VolumeText);
    check.Equal(window.BoxTexts(), {});

    // Typing a year loads after every character: "D".."Data" are no numbers, "Data2".."Data201"
    // name folders without month files, "Data2026" loads.
    const std::vector<std::string> typedYearBoxes = {NoYearNotice, NoYearNotice,  NoYearNotice,
                                                     NoYearNotice, NoLinesNotice, NoLinesNotice,
                                                     NoLinesNotice};
    TypeInto(window, check, "DataBox", "");
    check.Equal(window.BoxTexts(), {NoYearNotice});  // the emptied text is no number either
    window.ClearBoxes();
    window.Type("Data2026");
    check.Equal(window.BoxTexts(), typedYearBoxes);
    check.Equal(window.Text("StartTid"), YearStart);
    check.Equal(window.Form().DataLines->Count(), 4);
    // Leaving the list with the text of an entry is no choice of it: nothing loads again.
    window.Press(Key::Tab);
    check.Equal(window.BoxTexts().size(), typedYearBoxes.size());
    // The previous result stays until the next calculation.
    check.Equal(window.Text("Edit1"), Year2011VolumeText);
    window.Click("Button1");
    check.Equal(window.Text("Edit1"), YearVolumeText);

    // The first four characters are not looked at.
    TypeInto(window, check, "DataBox", "");
    window.ClearBoxes();
    window.Type("year2011");
    check.Equal(window.BoxTexts(), typedYearBoxes);
    check.Equal(window.Text("StartTid"), Year2011Start);
}

// On the years of WriteYears: in the open year list each key chooses and loads the entry it moves
// to; Enter closes the list on the chosen entry without a box.
inline void KeysInTheOpenListChooseAndLoadEachEntry(WindowDriver& window, Checks& check) {
    window.OpenYearList();
    if (!check.Equal(window.YearListOpen(true), true)) return;
    window.Press(Key::Up);
    check.Equal(window.Text("DataBox"), "Data2011");
    check.Equal(window.Text("StartTid"), Year2011Start);
    window.Press(Key::Down);
    check.Equal(window.Text("StartTid"), YearStart);
    window.Press(Key::Return);
    check.Equal(window.YearListOpen(false), false);
    check.Equal(window.Text("DataBox"), "Data2026");
    check.Equal(window.BoxTexts(), {});
}

// A typed start takes effect when the edit is left, by a click on calculate or by Tab.
inline void TypedStartTakesEffectWhenTheEditIsLeft(WindowDriver& window, Checks& check) {
    // Typed, then the calculate button pressed at once: the press converts the text first.
    TypeInto(window, check, "StartTid", "01-11-26 01:00");
    window.Click("Button1");
    check.Equal(window.BoxTexts(), {});
    check.Equal(window.Focus("Button1"), "Button1");
    check.Equal(window.Text("Label1"), "Strivan fra : 01-11-26 01:00 til 01-12-26 00:30 = ");
    check.Equal(window.Text("Edit1"), "     2592.0");

    // The same with the keyboard: Tab to the button, Space.
    TypeInto(window, check, "StartTid", DecemberStart);
    for (const char* next : {"SlutTid", "Edit1", "Button1"}) {
        window.Press(Key::Tab);
        check.Equal(window.Focus(next), next);
    }
    window.Press(Key::Space);
    check.Equal(window.Text("Edit1"), DecemberVolumeText);
    check.Equal(window.BoxTexts(), {});
}

// A period text that does not convert keeps the value before and asks again at every exit; the
// calculation uses the values in force.
inline void RejectedTextKeepsThePreviousValueAndAsksAgain(WindowDriver& window, Checks& check) {
    const TDateTime startBefore = window.Form().StartTime;
    TypeInto(window, check, "StartTid", "");
    window.Press(Key::Tab);
    check.Equal(window.BoxTexts(), {StartNotice});
    check.Equal(window.Form().StartTime, startBefore);
    check.Equal(window.Text("StartTid"), "");
    check.Equal(window.Focus("SlutTid"), "SlutTid");

    // Leaving again with the same text asks again; the end edit has its own message.
    window.Press(Key::BackTab);
    check.Equal(window.Focus("StartTid"), "StartTid");
    window.Press(Key::Tab);
    check.Equal(window.BoxTexts(), {StartNotice, StartNotice});
    TypeInto(window, check, "SlutTid", "05.03.11 12:30");
    window.Press(Key::Tab);
    check.Equal(window.BoxTexts(), {StartNotice, StartNotice, SlutNotice});
    check.Equal(window.Focus("Edit1"), "Edit1");

    // The calculation uses the values in force, not the rejected texts.
    window.Click("Button1");
    check.Equal(window.Text("Label1"), YearPeriodText);
    check.Equal(window.Text("Edit1"), YearVolumeText);
    check.Equal(window.Text("StartTid"), "");
}

// A click on calculate whose press opens a notice (the start edit left with a bad text) is dropped
// and leaves the button up; the next click is an ordinary one.
inline void APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown(WindowDriver& window,
                                                                 Checks& check) {
    TypeInto(window, check, "StartTid", "not a time");
    window.Click("Button1");
    check.Equal(window.BoxTexts(), {StartNotice});
    check.Equal(window.ButtonDown("Button1"), false);
    check.Equal(window.Text("Label1"), "");  // no calculation
    check.Equal(window.Text("Edit1"), ResultCaption);
    check.Equal(window.Focus("Button1"), "Button1");

    window.Click("Button1");
    check.Equal(window.Text("Edit1"), YearVolumeText);
    check.Equal(window.BoxTexts(), {StartNotice});
}

// A notice, however it is closed, leaves the focus where the exit was going.
inline void ANoticeLetsTheFocusMoveOn(WindowDriver& window, Checks& check) {
    const std::size_t before = window.BoxTexts().size();
    TypeInto(window, check, "SlutTid", "24:00");
    window.Press(Key::Tab);
    check.Equal(window.BoxTexts().size(), before + 1);
    check.Equal(window.Focus("Edit1"), "Edit1");
}

// Started on WriteBadFlow: calculating shows the flow that does not convert and no volume; a
// period between two samples selects nothing, which shows its own box.
inline void CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable(WindowDriver& window,
                                                                    Checks& check) {
    window.Click("Button1");
    check.Equal(window.BoxTexts(), {BadFlowNotice});
    check.Equal(window.Text("Label1"), "Strivan fra : " + Year2011Start);
    check.Equal(window.Text("Edit1"), ResultCaption);

    // A period between two samples selects nothing.
    TypeInto(window, check, "StartTid", "01-01-11 00:01");
    TypeInto(window, check, "SlutTid", "01-01-11 00:02");
    window.Click("Button1");
    check.Equal(window.BoxTexts(), {BadFlowNotice, NoLinesNotice});
    check.Equal(window.Text("Edit1"), ResultCaption);
}

}  // namespace strivan::scripts
