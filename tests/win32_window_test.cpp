// The native Windows window under Wine, driven by real input: layout, focus and tab order, the
// boxes, the year list's events, typed and rejected periods, a press that opens a notice,
// calculation errors, EXIT and the close box, and a data file that another program is writing.

#include <gtest/gtest.h>

#include <string>

#include "conversion_settings.h"
#include "regional_settings.h"
#include "win32_window_support.h"
#include "window_scenarios.h"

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
    EXPECT_EQ(s.Text(Edit1), "Strivan i m3");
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
    EXPECT_TRUE(s.watcher.Boxes().empty());
    const HWND list = s.window.Control(DataBox);
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(s.Text(DataBox), "Data2026");
    EXPECT_EQ(s.window.Form().DataLines->Count(), 4);
    EXPECT_EQ(s.Text(StartTid), YearStart);
    EXPECT_EQ(s.Text(SlutTid), YearEnd);
    EXPECT_EQ(s.Text(Label1), "");
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Label1), YearPeriodText);
    EXPECT_EQ(s.Text(Edit1), YearVolumeText);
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
    EXPECT_EQ(boxes[0].text, "'' is not a valid integer value.");
    EXPECT_EQ(boxes[0].title, L"win32_window_test");
    EXPECT_TRUE(boxes[0].icon);
    EXPECT_TRUE(boxes[0].disabledOwner);
    MainWindow& window = *started.window;
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_EQ(SendMessageW(window.Control(DataBox), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text1252(window.Control(StartTid)), "StartTid");
    EXPECT_EQ(Text1252(window.Control(SlutTid)), "SlutTid");
    EXPECT_EQ(Text1252(window.Control(Label1)), "");
    EXPECT_EQ(Text1252(window.Control(Edit1)), "Strivan i m3");
}

TEST(Win32Window, PickingAndTypingYearsLoadsThem) {
    StartedOnYears s;
    // Up with the list closed chooses the entry before and loads it once.
    s.user.Click(DataBox);
    s.user.Key(VK_UP);
    EXPECT_EQ(s.Text(DataBox), "Data2011");
    EXPECT_EQ(s.Text(StartTid), "01-01-11 00:00");
    EXPECT_EQ(s.Text(SlutTid), "01-01-11 00:20");
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Edit1), "        2.1");
    EXPECT_TRUE(s.watcher.Boxes().empty());

    // Typing a year loads after every character: "D".."Data" are no numbers, "Data2".."Data201"
    // name folders without month files, "Data2026" loads.
    s.user.TypeInto(DataBox, "");
    EXPECT_EQ(s.watcher.Boxes().size(), 1u);  // the emptied text is no number either
    s.watcher.Clear();
    s.user.Type("Data2026");
    const std::vector<std::string> texts = TextsOf(s.watcher.Boxes());
    const std::string notANumber = "'' is not a valid integer value.";
    const std::string noLines = "List index out of bounds (0)";
    EXPECT_EQ(texts, (std::vector<std::string>{notANumber, notANumber, notANumber, notANumber,
                                               noLines, noLines, noLines}));
    EXPECT_EQ(s.Text(StartTid), YearStart);
    EXPECT_EQ(s.window.Form().DataLines->Count(), 4);
    // Leaving the list with the text of an entry is no choice of it: nothing loads again.
    s.user.Key(VK_TAB);
    EXPECT_EQ(s.watcher.Boxes().size(), 7u);
    EXPECT_EQ(s.Text(Edit1), "        2.1");
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Edit1), YearVolumeText);
}

TEST(Win32Window, KeysInTheOpenListChooseAndLoadEachEntry) {
    StartedOnYears s;
    s.user.Click(DataBox);
    s.user.AltKey(VK_DOWN);  // opens the list
    ASSERT_TRUE(SendMessageW(s.window.Control(DataBox), CB_GETDROPPEDSTATE, 0, 0));
    s.user.Key(VK_UP);
    EXPECT_EQ(s.Text(DataBox), "Data2011");
    EXPECT_EQ(s.Text(StartTid), "01-01-11 00:00");
    s.user.Key(VK_DOWN);
    EXPECT_EQ(s.Text(StartTid), YearStart);
    s.user.Key(VK_RETURN);  // closes the list on the chosen entry, loading nothing more
    EXPECT_FALSE(SendMessageW(s.window.Control(DataBox), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(s.Text(DataBox), "Data2026");
    EXPECT_TRUE(s.watcher.Boxes().empty());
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
    // Typed, then the calculate button pressed at once: the press converts the text first.
    s.user.TypeInto(StartTid, "01-11-26 01:00");
    s.user.Click(Button1);
    EXPECT_TRUE(s.watcher.Boxes().empty());
    EXPECT_EQ(FocusedControl(s.window), Button1);
    EXPECT_EQ(s.Text(Label1), "Strivan fra : 01-11-26 01:00 til 01-12-26 00:30 = ");
    EXPECT_EQ(s.Text(Edit1), "     2592.0");

    // The same with the keyboard: Tab to the button, Space.
    s.user.TypeInto(StartTid, "01-12-26 00:00");
    EXPECT_EQ(FocusedControl(s.window), StartTid);
    s.user.Key(VK_TAB);
    EXPECT_EQ(FocusedControl(s.window), SlutTid);
    s.user.Key(VK_TAB);
    EXPECT_EQ(FocusedControl(s.window), Edit1);
    s.user.Key(VK_TAB);
    EXPECT_EQ(FocusedControl(s.window), Button1);
    s.user.Key(VK_SPACE);
    EXPECT_EQ(s.Text(Edit1), "        3.6");
    // Enter clicks the focused button too.
    s.user.TypeInto(StartTid, "01-11-26 00:00");
    s.user.Click(Button1);
    s.user.TypeInto(StartTid, "01-12-26 00:00");
    for (ControlId back : {DataBox, Button3, Button1}) {
        s.user.ShiftKey(VK_TAB);
        EXPECT_EQ(FocusedControl(s.window), back);
    }
    s.user.Key(VK_RETURN);
    EXPECT_EQ(s.Text(Edit1), "        3.6");
    EXPECT_TRUE(s.watcher.Boxes().empty());
}

TEST(Win32Window, RejectedTextKeepsThePreviousValueAndAsksAgain) {
    StartedOnYears s;
    const TDateTime startBefore = s.window.Form().StartTime;
    s.user.TypeInto(StartTid, "");
    s.user.Key(VK_TAB);
    std::vector<SeenBox> boxes = s.watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, StartNotice);
    EXPECT_FALSE(boxes[0].icon);
    EXPECT_EQ(boxes[0].title, L"win32_window_test");
    EXPECT_TRUE(boxes[0].disabledOwner);
    EXPECT_EQ(s.window.Form().StartTime, startBefore);
    EXPECT_EQ(s.Text(StartTid), "");
    EXPECT_EQ(FocusedControl(s.window), SlutTid);

    // Leaving again with the same text asks again; the end edit has its own message.
    s.user.ShiftKey(VK_TAB);
    EXPECT_EQ(FocusedControl(s.window), StartTid);
    s.user.Key(VK_TAB);
    EXPECT_EQ(TextsOf(s.watcher.Boxes()), (std::vector<std::string>{StartNotice, StartNotice}));
    s.user.TypeInto(SlutTid, "05.03.11 12:30");
    s.user.Key(VK_TAB);
    EXPECT_EQ(TextsOf(s.watcher.Boxes()).back(), SlutNotice);
    EXPECT_EQ(FocusedControl(s.window), Edit1);

    // A calculation uses the values in force, not the rejected texts.
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Label1), YearPeriodText);
    EXPECT_EQ(s.Text(Edit1), YearVolumeText);
}

TEST(Win32Window, APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown) {
    StartedOnYears s;
    s.user.TypeInto(StartTid, "not a time");
    s.user.Click(Button1);
    EXPECT_EQ(TextsOf(s.watcher.Boxes()), std::vector<std::string>{StartNotice});
    EXPECT_EQ(s.Text(Label1), "");  // no calculation
    EXPECT_EQ(FocusedControl(s.window), Button1);
    EXPECT_EQ(SendMessageW(s.window.Control(Button1), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The next press clicks as usual.
    s.user.Click(Button1);
    EXPECT_EQ(s.Text(Edit1), YearVolumeText);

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
        const std::size_t before = s.watcher.Boxes().size();
        s.user.TypeInto(SlutTid, "24:00");
        s.user.Key(VK_TAB);
        EXPECT_EQ(s.watcher.Boxes().size(), before + 1);
        EXPECT_EQ(FocusedControl(s.window), Edit1);
    }
}

TEST(Win32Window, CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable) {
    TempTree tree;
    tree.File("Data2011/RYX1101m.dat",
              FileText({SampleLine("01-01-11 00:00", "1.5"), SampleLine("01-01-11 00:10", "bad"),
                        SampleLine("01-01-11 00:20", "9.9")}));
    BoxWatcher watcher;
    StartedWindow started(tree.Root(), Today);
    MainWindow& window = *started.window;
    User& user = *started.user;
    user.Click(Button1);
    std::vector<SeenBox> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'   bad' is not a valid floating point value.");
    EXPECT_TRUE(boxes[0].icon);
    EXPECT_EQ(Text1252(window.Control(Label1)), "Strivan fra : 01-01-11 00:00");
    EXPECT_EQ(Text1252(window.Control(Edit1)), "Strivan i m3");

    // A period between two samples selects nothing.
    user.TypeInto(StartTid, "01-01-11 00:01");
    user.TypeInto(SlutTid, "01-01-11 00:02");
    user.Click(Button1);
    boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "List index out of bounds (0)");
    EXPECT_EQ(Text1252(window.Control(Edit1)), "Strivan i m3");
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
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &logger));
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
