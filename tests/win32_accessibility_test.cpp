// The native window as a screen reader meets it through MSAA under Wine: each control's name,
// role and state from AccessibleObjectFromWindow, and the events that tell the reader of the
// period and the volume that a calculation writes.

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "win32_window_support.h"
#include "window_scenarios.h"

using namespace strivan;
using namespace scenarios;

namespace {

// COM on the test's thread, as a screen reader has it.
struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

// What MSAA tells of a control's own client object.
struct Told {
    HRESULT result = E_FAIL;
    std::wstring name;
    bool hasName = false;
    LONG role = 0;
    LONG state = 0;
    std::wstring value;
};

Told Ask(HWND control) {
    Told told;
    IAccessible* object = nullptr;
    told.result =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    if (FAILED(told.result) || !object) return told;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text) {
        told.name.assign(text, SysStringLen(text));
        told.hasName = true;
    }
    SysFreeString(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text)) && text)
        told.value.assign(text, SysStringLen(text));
    SysFreeString(text);
    VARIANT answer;
    VariantInit(&answer);
    if (SUCCEEDED(object->get_accRole(self, &answer)) && answer.vt == VT_I4)
        told.role = answer.lVal;
    VariantClear(&answer);
    if (SUCCEEDED(object->get_accState(self, &answer)) && answer.vt == VT_I4)
        told.state = answer.lVal;
    VariantClear(&answer);
    object->Release();
    return told;
}

// The WinEvents of this process that tell of a changed name or value.
struct Event {
    DWORD type;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Event> events;

void CALLBACK Record(HWINEVENTHOOK, DWORD type, HWND window, LONG object, LONG child, DWORD,
                     DWORD) {
    events.push_back({type, window, object, child});
}

std::size_t EventsOf(DWORD type, HWND window) {
    std::size_t count = 0;
    for (const Event& e : events)
        if (e.type == type && e.window == window) ++count;
    return count;
}

struct YearsTree : TempTree {
    YearsTree() { WriteYears(*this); }
};

struct StartedOnYears {
    Com com;
    YearsTree tree;
    BoxWatcher watcher;
    StartedWindow started{tree.Root(), Today};
    MainWindow& window = *started.window;
    Pump& pump = *started.pump;
};

}  // namespace

TEST(Win32Accessibility, EveryControlHasANameOfItsOwnInDanish) {
    StartedOnYears s;
    // The roles are the system's. Windows gives a button's object ROLE_SYSTEM_PUSHBUTTON, a combo
    // box's ROLE_SYSTEM_COMBOBOX and a label's ROLE_SYSTEM_STATICTEXT; Wine 8 knows the edit
    // alone and gives the others ROLE_SYSTEM_CLIENT. The test holds what Wine gives.
    const struct {
        ControlId id;
        const wchar_t* name;
        LONG role;
    } rows[] = {
        {Edit1, L"Strivan i kubikmeter", ROLE_SYSTEM_TEXT},
        {Button1, L"Beregn Strivan", ROLE_SYSTEM_CLIENT},
        {Button3, L"EXIT", ROLE_SYSTEM_CLIENT},
        {DataBox, L"\u00C5rets datamappe", ROLE_SYSTEM_CLIENT},
        {StartTid, L"Beregn Strivan fra", ROLE_SYSTEM_TEXT},
        {SlutTid, L"Til", ROLE_SYSTEM_TEXT},
        {Label2, L"Beregn Strivan fra :", ROLE_SYSTEM_CLIENT},
        {Label3, L"m\u00B3", ROLE_SYSTEM_CLIENT},
        {Label5, L"Til :", ROLE_SYSTEM_CLIENT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.id));
        const Told told = Ask(s.window.Control(row.id));
        ASSERT_EQ(told.result, S_OK);
        EXPECT_TRUE(told.hasName);
        EXPECT_EQ(told.name, row.name);
        EXPECT_EQ(told.role, row.role);
        EXPECT_FALSE(told.state & STATE_SYSTEM_INVISIBLE);
    }
    // Windows gives the year list's text ("Data2026") as its value; Wine's client object has none.
    EXPECT_EQ(Ask(s.window.Control(DataBox)).value, L"");
    // The period label, empty until a calculation, is named by what it shows.
    EXPECT_EQ(Ask(s.window.Control(Label1)).name, L"");
}

TEST(Win32Accessibility, TheUnitReadsAsOneMCubedNotAsMAndThree) {
    StartedOnYears s;
    const Told three = Ask(s.window.Control(Label4));
    ASSERT_EQ(three.result, S_OK);
    EXPECT_TRUE(three.state & STATE_SYSTEM_INVISIBLE);
    EXPECT_FALSE(three.hasName);
    // Drawn as before.
    EXPECT_TRUE(IsWindowVisible(s.window.Control(Label4)));
    EXPECT_EQ(Text1252(s.window.Control(Label3)), "m");
    EXPECT_EQ(Text1252(s.window.Control(Label4)), "3");
}

TEST(Win32Accessibility, ACalculationTellsTheReaderOfThePeriodAndTheVolume) {
    StartedOnYears s;
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Record,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    const HWND label = s.window.Control(Label1);
    const HWND edit = s.window.Control(Edit1);
    // Again with the same period: the texts stay, and the reader hears them again.
    for (int calculation = 1; calculation <= 2; ++calculation) {
        SCOPED_TRACE(calculation);
        events.clear();
        SendMessageW(s.window.Control(Button1), BM_CLICK, 0, 0);
        s.pump();
        ASSERT_EQ(Text1252(label), YearPeriodText);
        ASSERT_EQ(Text1252(edit), YearVolumeText);
        // The form may write a text more than once; Wine itself tells of no such change.
        EXPECT_GE(EventsOf(EVENT_OBJECT_NAMECHANGE, label), 1u);
        EXPECT_GE(EventsOf(EVENT_OBJECT_VALUECHANGE, edit), 1u);
        EXPECT_EQ(Ask(label).name, FromWindows1252(YearPeriodText));
        const Told volume = Ask(edit);
        EXPECT_EQ(volume.value, FromWindows1252(YearVolumeText));
        EXPECT_EQ(volume.name, L"Strivan i kubikmeter");
    }
    UnhookWinEvent(hook);
    EXPECT_TRUE(s.watcher.Boxes().empty());
}
