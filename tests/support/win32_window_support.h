#pragma once
// Helpers of the Windows window tests, which run under Wine: real input through SendInput, a
// message pump that goes through the window's own key handling, a watcher that answers the
// program's message boxes and remembers them, and a window started in a data folder.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "application.h"
#include "local_clock.h"
#include "main_window.h"
#include "seen_box.h"
#include "temp_tree.h"
#include "texts.h"

namespace strivan {

// A control's text as the program's Windows-1252 bytes.
inline std::string Text1252(HWND window) { return ToWindows1252(WindowText(window)); }

// What a message box showed; `icon` says whether it showed one.
struct SeenBox : SeenBoxOf<std::wstring, bool> {
    bool disabledOwner = false;  // the main window took no input while the box was open
};

// The message boxes of the test's thread, answered as soon as they show: by Enter (real input),
// or by `close` when set. Each is recorded first.
class BoxWatcher {
  public:
    enum class Close { Enter, Escape, CloseBox };

    explicit BoxWatcher(Close close = Close::Enter)
        : close_(close), uiThread_(GetCurrentThreadId()), thread_([this] { Watch(); }) {}
    ~BoxWatcher() {
        stop_ = true;
        thread_.join();
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    std::vector<SeenBox> Boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        boxes_.clear();
    }
    void SetClose(Close close) { close_ = close; }

  private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found) {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (IsWindowVisible(window) && std::wstring(className) == L"#32770") {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    void Watch() {
        HWND answered = nullptr;
        while (!stop_) {
            HWND box = nullptr;
            EnumThreadWindows(uiThread_, &FindBox, reinterpret_cast<LPARAM>(&box));
            // A box of ours always has a caption; a box that is still being built or already
            // going has none yet or any more.
            if (box && box != answered && GetForegroundWindow() == box &&
                GetWindowTextLengthW(box) > 0 && GetDlgItem(box, IDOK)) {
                Record(box);
                Answer(box);
                answered = box;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void Record(HWND box) {
        constexpr int textId = 0xFFFF;  // the message's static control
        constexpr int iconId = 0x0440;  // the icon's static control
        SeenBox seen;
        seen.title = WindowText(box);
        seen.shown = WindowText(GetDlgItem(box, textId));
        seen.text = ToWindows1252(seen.shown);
        const HWND icon = GetDlgItem(box, iconId);
        seen.icon = icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        const HWND owner = GetWindow(box, GW_OWNER);
        seen.disabledOwner = owner && !IsWindowEnabled(owner);
        std::lock_guard lock(mutex_);
        boxes_.push_back(seen);
    }

    void Answer(HWND box) {
        switch (close_.load()) {
            case Close::Enter:
                PressKey(VK_RETURN);
                break;
            case Close::Escape:
                PressKey(VK_ESCAPE);
                break;
            case Close::CloseBox:
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
        }
    }

  public:
    static void PressKey(WORD key) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }

  private:
    std::atomic<Close> close_;
    DWORD uiThread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<SeenBox> boxes_;
    std::thread thread_;
};

// Runs the thread's messages through the window's key handling until none came for `quiet`.
// Remembers a request to end the program.
class Pump {
  public:
    explicit Pump(MainWindow& window) : window_(window) {}
    void operator()(std::chrono::milliseconds quiet = std::chrono::milliseconds(80)) {
        auto lastMessage = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - lastMessage < quiet) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(2);
                continue;
            }
            lastMessage = std::chrono::steady_clock::now();
            if (message.message == WM_QUIT) {
                quit = true;
                continue;
            }
            if (!window_.PreTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // A message may take long (a box, Wine waiting for a window manager): quiet counts
            // from its end.
            lastMessage = std::chrono::steady_clock::now();
        }
    }
    bool quit = false;

  private:
    MainWindow& window_;
};

// Keys and the mouse as a user works them, each followed by a pump.
class User {
  public:
    User(MainWindow& window, Pump& pump) : window_(window), pump_(pump) {}

    void Key(WORD key) {
        BoxWatcher::PressKey(key);
        pump_();
    }
    // A key pressed while `modifier` (VK_SHIFT, VK_MENU for Alt) is held.
    void Chord(WORD modifier, WORD key) {
        INPUT input[4] = {};
        for (INPUT& i : input) i.type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[3].ki.wVk = modifier;
        input[1].ki.wVk = input[2].ki.wVk = key;
        input[2].ki.dwFlags = input[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, input, sizeof(INPUT));
        pump_();
    }
    void ShiftKey(WORD key) { Chord(VK_SHIFT, key); }
    void AltKey(WORD key) { Chord(VK_MENU, key); }
    // Typed characters (ASCII), one key each.
    void Type(const std::string& text) {
        for (char c : text) {
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_KEYBOARD;
            input[0].ki.wScan = input[1].ki.wScan = static_cast<unsigned char>(c);
            input[0].ki.dwFlags = KEYEVENTF_UNICODE;
            input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
            pump_(std::chrono::milliseconds(40));
        }
        pump_();
    }
    // A left click at a point of the window's client area, or at the centre of a control.
    void ClickAt(POINT client) {
        ClientToScreen(window_.Handle(), &client);
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        INPUT input[3] = {};
        for (INPUT& i : input) {
            i.type = INPUT_MOUSE;
            i.mi.dx = client.x * 65535 / (width - 1);
            i.mi.dy = client.y * 65535 / (height - 1);
            i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
        }
        input[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
        input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        SendInput(3, input, sizeof(INPUT));
        pump_();
    }
    void Click(ControlId id) {
        RECT place{};
        GetWindowRect(window_.Control(id), &place);
        POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        ScreenToClient(window_.Handle(), &centre);
        ClickAt(centre);
    }
    // Clicks into the edit, selects its text and types over it (an empty text deletes it).
    void TypeInto(ControlId id, const std::string& text) {
        Click(id);
        Key(VK_END);
        ShiftKey(VK_HOME);
        Key(VK_DELETE);
        if (!text.empty()) Type(text);
    }

  private:
    MainWindow& window_;
    Pump& pump_;
};

// The control of this window that has the focus (the year list for its edit field), or 0.
inline int FocusedControl(const MainWindow& window) {
    HWND focus = GetFocus();
    while (focus && GetParent(focus) && GetParent(focus) != window.Handle())
        focus = GetParent(focus);
    return focus ? GetDlgCtrlID(focus) : 0;
}

// The window started as the program starts it: working folder `folder`, today fixed, the user's
// regional settings, FormCreate with its boxes answered by a BoxWatcher made before, then shown
// and active.
class StartedWindow {
  public:
    StartedWindow(const std::string& folder, LocalDate today) {
        if (!SetCurrentDirectoryA(folder.c_str())) throw std::runtime_error("no folder " + folder);
        SetLocalClock([today] { return today; });
        StartRuntime();
        window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr));
        window->Create();
        window->Show(SW_SHOWNORMAL);
        pump = std::make_unique<Pump>(*window);
        user = std::make_unique<User>(*window, *pump);
        (*pump)();
    }
    ~StartedWindow() {
        user.reset();
        pump.reset();
        window.reset();
        SetLocalClock({});
        SetCurrentDirectoryA("C:\\");  // lets the test remove its folder
    }
    StartedWindow(const StartedWindow&) = delete;
    StartedWindow& operator=(const StartedWindow&) = delete;

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Pump> pump;
    std::unique_ptr<User> user;
};

}  // namespace strivan
