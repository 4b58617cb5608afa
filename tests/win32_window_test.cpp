// The native Windows window under Wine, driven by real input: layout, focus and tab order, the
// boxes, the year list's events, typed and rejected periods, a press that opens a notice,
// calculation errors, EXIT and the close box, and a data file that another program is writing. The
// scripts that the Qt window's test runs too come from window_scripts.h, driven here by real input.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion_settings.h"
#include "regional_settings.h"
#include "win32_window_support.h"
#include "window_scenarios.h"
#include "window_scripts.h"

using namespace strivan;

using namespace scenarios;

namespace {

ControlId IdOf(std::string_view name) { return static_cast<ControlId>(ControlIdOf(name)); }

RECT PlaceOf(const MainWindow& window, ControlId id) {
    RECT place{};
    GetWindowRect(window.Control(id), &place);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

int TextWidth(HWND control) {
    const std::wstring text = WindowText(control);
    const HDC dc = GetDC(control);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// The native window for the use scripts: real input through User, the watcher's boxes.
class Win32Driver : public scripts::WindowDriver {
  public:
    Win32Driver(StartedWindow& started, BoxWatcher& watcher)
        : window_(*started.window), user_(*started.user), pump_(*started.pump), watcher_(watcher) {}

    bool TypeInto(std::string_view edit, const std::string& text) override {
        user_.TypeInto(IdOf(edit), text);
        return FocusedControl(window_) == IdOf(edit);
    }
    void Type(const std::string& text) override { user_.Type(text); }
    void Press(Key key) override {
        if (key == Key::BackTab) return user_.ShiftKey(VK_TAB);
        static constexpr std::pair<Key, WORD> keys[] = {{Key::Tab, VK_TAB},
                                                        {Key::Up, VK_UP},
                                                        {Key::Down, VK_DOWN},
                                                        {Key::Space, VK_SPACE},
                                                        {Key::Return, VK_RETURN}};
        for (const auto& [ours, virtualKey] : keys) {
            if (ours == key) user_.Key(virtualKey);
        }
    }
    void Click(std::string_view control) override { user_.Click(IdOf(control)); }
    std::string Text(std::string_view control) override {
        return Text1252(window_.Control(IdOf(control)));
    }
    std::string Focus(std::string_view) override {
        pump_();
        const int focused = FocusedControl(window_);
        for (const ControlLayout& control : Controls) {
            if (ControlIdOf(control.Name) == focused) return std::string(control.Name);
        }
        return "";
    }
    void OpenYearList() override {
        user_.Click(DataBox);
        user_.AltKey(VK_DOWN);
    }
    bool YearListOpen(bool) override {
        pump_();
        return SendMessageW(window_.Control(DataBox), CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    // Shown pressed, or the mouse still captured, as a press on a button captures it.
    bool ButtonDown(std::string_view button) override {
        const LRESULT state = SendMessageW(window_.Control(IdOf(button)), BM_GETSTATE, 0, 0);
        return (state & BST_PUSHED) != 0 || GetCapture() != nullptr;
    }
    std::vector<std::string> BoxTexts() override { return TextsOf(watcher_.Boxes()); }
    void ClearBoxes() override { watcher_.Clear(); }
    TForm1& Form() override { return window_.Form(); }

  private:
    MainWindow& window_;
    User& user_;
    Pump& pump_;
    BoxWatcher& watcher_;
};

// Runs the use script on the started window; every check of it that fails fails the test.
void RunScript(scripts::Script script, StartedWindow& started, BoxWatcher& watcher) {
    Win32Driver driver(started, watcher);
    scripts::Checks checks;
    script(driver, checks);
    EXPECT_EQ(checks.Failures(), "");
}

struct YearsTree : TempTree {
    YearsTree() { WriteYears(*this); }
};

// The window on the years of WriteYears, its boxes answered and recorded.
struct StartedOnYears {
    YearsTree tree;
    BoxWatcher watcher;
    StartedWindow started{tree.Root(), Today};
    MainWindow& window = *started.window;
    User& user = *started.user;
    Pump& pump = *started.pump;
    std::string Text(ControlId id) const { return Text1252(window.Control(id)); }
    void Run(scripts::Script script) { RunScript(script, started, watcher); }
};

}  // namespace

TEST(Win32Window, ControlsStandWhereTheLayoutPutsThem) {
    TempTree empty;  // no year: the period edits keep their texts of creation
    BoxWatcher watcher;
    StartedWindow started(empty.Root(), Today);
    struct {
        MainWindow& window;
        std::string Text(ControlId id) const { return Text1252(window.Control(id)); }
    } s{*started.window};
    RECT client{};
    GetClientRect(s.window.Handle(), &client);
    EXPECT_EQ(client.right, MainWindowLayout.ClientWidth);
    EXPECT_EQ(client.bottom, MainWindowLayout.ClientHeight);
    EXPECT_EQ(WindowText(s.window.Handle()).rfind(L"Beregn Strivan  ver. 1.0 ", 0), 0u);
    EXPECT_EQ(WindowText(s.window.Handle()), FromWindows1252(MainWindowLayout.Caption));

    for (const ControlLayout& c : Controls) {
        SCOPED_TRACE(c.Name);
        const HWND control = s.window.Control(IdOf(c.Name));
        const RECT place = PlaceOf(s.window, IdOf(c.Name));
        if (c.Kind != ControlKind::Caption) {
            EXPECT_EQ(place.left, c.Left);
        }
        EXPECT_EQ(place.top, c.Top);
        if (!IsLabel(c.Kind)) {
            EXPECT_EQ(place.right - place.left, c.Width);
        }
        // A combo box's window reaches down over its list; its closed height is the edit's.
        if (IdOf(c.Name) != DataBox) {
            EXPECT_EQ(place.bottom - place.top, c.Height);
        }
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
        EXPECT_EQ(std::wstring(font.lfFaceName), FromWindows1252(MainWindowLayout.FontFace));
        EXPECT_EQ(font.lfHeight, -MainWindowLayout.FontPixelHeight);
        EXPECT_EQ(font.lfWeight, c.Bold ? FW_BOLD : FW_NORMAL);
        if (IdOf(c.Name) == DataBox) {
            COMBOBOXINFO combo{};
            combo.cbSize = sizeof combo;
            ASSERT_TRUE(GetComboBoxInfo(control, &combo));
            RECT closed{};
            GetWindowRect(control, &closed);
            EXPECT_EQ(combo.rcItem.bottom + 3, c.Height);  // the edit field and its frame
            EXPECT_EQ(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0), YearListEntryHeight);
            continue;
        }
        if (IdOf(c.Name) != Edit1) {
            EXPECT_EQ(Text1252(control), c.Text);
        }
        if (IsLabel(c.Kind)) {
            EXPECT_GE(place.right - place.left, TextWidth(control));
        }
        if (c.Kind == ControlKind::Caption) {
            EXPECT_EQ(place.right, CaptionsEndAt);
        }
    }
    EXPECT_EQ(s.Text(Edit1), ResultCaption);
    EXPECT_TRUE(GetWindowLongW(s.window.Control(Edit1), GWL_STYLE) & ES_READONLY);
    // The unit reads "m" with a raised "3" right after it (Wine's bitmap "m" is a pixel narrower
    // than the designed label).
    EXPECT_LE(PlaceOf(s.window, Label4).left - PlaceOf(s.window, Label3).right, 2);
    EXPECT_EQ(PlaceOf(s.window, Label4).top, PlaceOf(s.window, Label3).top - 2);
    // Neither button is a default button.
    for (ControlId id : {Button1, Button3})
        EXPECT_EQ(GetWindowLongW(s.window.Control(id), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
}

TEST(Win32Window, FocusStartsInTheResultAndTabWalksTheControls) {
    StartedOnYears s;
    EXPECT_EQ(FocusedControl(s.window), Edit1);
    const std::vector<std::string> tabOrder = TabOrder();
    for (std::size_t i = 1; i <= tabOrder.size(); ++i) {
        s.user.Key(VK_TAB);
        EXPECT_EQ(FocusedControl(s.window), IdOf(tabOrder[i % tabOrder.size()])) << i;
    }
    s.user.ShiftKey(VK_TAB);
    EXPECT_EQ(FocusedControl(s.window), SlutTid);
    // A click on a label or the background moves no focus.
    s.user.Click(Label2);
    s.user.ClickAt({480, 20});
    EXPECT_EQ(FocusedControl(s.window), SlutTid);
    // The texts converted on every exit: no box.
    EXPECT_TRUE(s.watcher.Boxes().empty());
}

TEST(Win32Window, StartsOnTheNewestYearWithTheWholeYearAsPeriod) {
    StartedOnYears s;
    s.Run(&scripts::StartsOnTheNewestYearWithTheWholeYearAsPeriod);
    // The result label grew with its text.
    EXPECT_GE(PlaceOf(s.window, Label1).right - PlaceOf(s.window, Label1).left,
              TextWidth(s.window.Control(Label1)));
}

TEST(Win32Window, TheUsersRegionalSettingsAreReadAndTheSeparatorsFixed) {
    // Wine gives the Unix locale as the user's: LC_ALL=da_DK.UTF-8 is Danish.
    const ConversionSettings danish = ReadRegionalSettings();
    EXPECT_EQ(danish.DecimalSeparator, ',');
    EXPECT_EQ(DateOrderOf(danish.ShortDateFormat), DateOrder::DayMonthYear);
    StartedOnYears s;
    EXPECT_EQ(s.window.Form().Saved.SavedDecimalSeparator, ',');
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings().DateSeparator, '-');
    EXPECT_EQ(FormatSettings().TimeSeparator, ':');
}

TEST(Win32Window, NoYearFolderGivesOneErrorBoxAndTheWindowOpensAllTheSame) {
    TempTree tree;
    BoxWatcher watcher;
    StartedWindow started(tree.Root(), Today);
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, NoYearNotice);
    EXPECT_EQ(boxes[0].title, L"win32_window_test");
    EXPECT_TRUE(boxes[0].icon);
    EXPECT_TRUE(boxes[0].disabledOwner);
    MainWindow& window = *started.window;
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_EQ(SendMessageW(window.Control(DataBox), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text1252(window.Control(StartTid)), "StartTid");
    EXPECT_EQ(Text1252(window.Control(SlutTid)), "SlutTid");
    EXPECT_EQ(Text1252(window.Control(Label1)), "");
    EXPECT_EQ(Text1252(window.Control(Edit1)), ResultCaption);
}

TEST(Win32Window, PickingAndTypingYearsLoadsThem) {
    StartedOnYears s;
    s.Run(&scripts::PickingAndTypingYearsLoadsThem);
}

TEST(Win32Window, KeysInTheOpenListChooseAndLoadEachEntry) {
    StartedOnYears s;
    s.Run(&scripts::KeysInTheOpenListChooseAndLoadEachEntry);
}

TEST(Win32Window, ProgramChangesOfTheYearListLoadNothing) {
    StartedOnYears s;
    s.window.Form().DataBox.Select(0);
    s.window.Form().DataBox.Append("Data2099");
    s.pump();
    EXPECT_EQ(s.Text(StartTid), YearStart);  // nothing loaded
    EXPECT_TRUE(s.watcher.Boxes().empty());
}

TEST(Win32Window, TypedStartTakesEffectWhenTheEditIsLeft) {
    StartedOnYears s;
    s.Run(&scripts::TypedStartTakesEffectWhenTheEditIsLeft);
    // Enter clicks the focused button too.
    s.user.TypeInto(StartTid, YearStart);
    s.user.Click(Button1);
    s.user.TypeInto(StartTid, DecemberStart);
    for (ControlId back : {DataBox, Button3, Button1}) {
        s.user.ShiftKey(VK_TAB);
        EXPECT_EQ(FocusedControl(s.window), back);
    }
    s.user.Key(VK_RETURN);
    EXPECT_EQ(s.Text(Edit1), DecemberVolumeText);
    EXPECT_TRUE(s.watcher.Boxes().empty());
}

TEST(Win32Window, RejectedTextKeepsThePreviousValueAndAsksAgain) {
    StartedOnYears s;
    s.Run(&scripts::RejectedTextKeepsThePreviousValueAndAsksAgain);
    const std::vector<SeenBox> boxes = s.watcher.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_FALSE(boxes[0].icon);
    EXPECT_EQ(boxes[0].title, L"win32_window_test");
    EXPECT_TRUE(boxes[0].disabledOwner);
}

TEST(Win32Window, APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown) {
    StartedOnYears s;
    s.Run(&scripts::APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown);

    // A press on the year list's arrow leaves it closed.
    s.user.TypeInto(StartTid, "not a time");
    const RECT list = PlaceOf(s.window, DataBox);
    s.user.ClickAt({list.left + 77 - 8, list.top + 10});
    EXPECT_EQ(s.watcher.Boxes().size(), 2u);
    EXPECT_EQ(FocusedControl(s.window), DataBox);
    EXPECT_FALSE(SendMessageW(s.window.Control(DataBox), CB_GETDROPPEDSTATE, 0, 0));
}

TEST(Win32Window, NoticeClosesByEnterEscapeAndCloseBox) {
    StartedOnYears s;
    for (BoxWatcher::Close close :
         {BoxWatcher::Close::Enter, BoxWatcher::Close::Escape, BoxWatcher::Close::CloseBox}) {
        s.watcher.SetClose(close);
        s.Run(&scripts::ANoticeLetsTheFocusMoveOn);
    }
}

TEST(Win32Window, CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable) {
    TempTree tree;
    WriteBadFlow(tree);
    BoxWatcher watcher;
    StartedWindow started(tree.Root(), Today);
    RunScript(&scripts::CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable, started, watcher);
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes[0].icon);
}

TEST(Win32Window, ExitEndsWithoutFormClose) {
    StartedOnYears s;
    s.user.Click(Button3);
    EXPECT_TRUE(s.pump.quit);
    EXPECT_NE(s.window.Form().DataLines, nullptr);  // FormClose did not run
    // After the end no handler runs, whatever still arrives.
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Label1), "");
}

TEST(Win32Window, TheCloseKeyRunsFormCloseOnceAndEnds) {
    StartedOnYears s;
    s.user.TypeInto(StartTid, "not a time");  // a changed text runs no exit handler on closing
    s.user.AltKey(VK_F4);
    EXPECT_TRUE(s.pump.quit);
    EXPECT_EQ(s.window.Form().DataLines, nullptr);  // the lists were freed
    EXPECT_TRUE(s.watcher.Boxes().empty());
}

TEST(Win32Window, FileNamesInTheErrorBoxReadAsTheSystemNamesThem) {
    TempTree tree;
    const std::string folder = tree.Root() + "\\M\xE5linger \xE6\xF8\xE5";  // the ANSI code page
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\Data2026").c_str(), nullptr));
    const HANDLE month = CreateFileA((folder + "\\Data2026\\RYX2611m.dat").c_str(), GENERIC_WRITE,
                                     0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(month, INVALID_HANDLE_VALUE);
    CloseHandle(month);

    BoxWatcher watcher;
    StartedWindow started(folder, Today);
    const std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);  // no running-month file
    EXPECT_EQ(boxes[0].shown,
              L"Cannot open file " + FromAnsi(folder) + L"\\Data2026\\RYX26000.dat.");
    EXPECT_NE(boxes[0].shown.find(L"M\u00E5linger \u00E6\u00F8\u00E5"), std::wstring::npos);
}

TEST(Win32Window, AMonthFileThatAnotherProgramIsWritingFailsToLoad) {
    TempTree tree;
    WriteYears(tree);
    const std::string running = tree.Path("Data2026/RYX26000.dat");
    // The logger: another process of this Wine prefix holds the running month open for writing.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program(self);
    program = program.substr(0, program.find_last_of(L'\\') + 1) + L"hold_open_for_writing.exe";
    std::wstring command = L"\"" + program + L"\" \"" + FromAnsi(running) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION logger{};
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE holding = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    command += L" " + std::to_wstring(reinterpret_cast<std::uintptr_t>(holding));
    // Wine now and then refuses a process while its server is busy: a few tries.
    bool loggerStarted = false;
    for (int attempt = 0; attempt < 3 && !loggerStarted; ++attempt) {
        loggerStarted = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                       nullptr, nullptr, &startup, &logger);
        if (!loggerStarted) Sleep(500);
    }
    ASSERT_TRUE(loggerStarted) << "CreateProcessW: error " << GetLastError();
    ASSERT_EQ(WaitForSingleObject(holding, 10000), WAIT_OBJECT_0);

    {
        BoxWatcher watcher;
        StartedWindow started(tree.Root(), Today);
        MainWindow& window = *started.window;
        EXPECT_EQ(TextsOf(watcher.Boxes()),
                  std::vector<std::string>{"Cannot open file " + running + "."});
        EXPECT_EQ(window.Form().DataLines->Count(), 2);  // November
        EXPECT_EQ(Text1252(window.Control(StartTid)), "StartTid");
        EXPECT_EQ(Text1252(window.Control(SlutTid)), "SlutTid");
    }
    TerminateProcess(logger.hProcess, 0);
    WaitForSingleObject(logger.hProcess, 10000);
    CloseHandle(logger.hProcess);
    CloseHandle(logger.hThread);
    CloseHandle(holding);

    // Once the logger has let go, the year loads.
    BoxWatcher watcher;
    StartedWindow started(tree.Root(), Today);
    EXPECT_TRUE(watcher.Boxes().empty());
    EXPECT_EQ(Text1252(started.window->Control(SlutTid)), YearEnd);
}
