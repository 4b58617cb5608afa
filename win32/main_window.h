#pragma once
// The native Windows window: it creates the controls of the layout, adapts them to the form's
// interfaces and forwards their notifications to Form1. The handlers themselves live in TForm1.
//
// Focus: a period edit's exit handler runs when another control of this window takes the focus
// (Tab, Shift+Tab, a mouse press), never when the focus goes to a box or another program. A mouse
// press whose focus change opened a box is dropped: the box took the release, so the press would
// otherwise leave a button drawn down or a list open.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

#include "form_controls.h"
#include "tform1.h"
#include "window_layout.h"

namespace strivan {

class Win32Edit final : public EditControl {
  public:
    HWND Handle = nullptr;
    std::string Text() const override;
    void SetText(std::string_view text) override;
};

class Win32YearList final : public YearListControl {
  public:
    HWND Handle = nullptr;
    void Clear() override;
    void Append(std::string_view entry) override;
    int Count() const override;
    void Select(int index) override;
    std::string Text() const override;
};

// The controls by their layout names; a control's identifier follows from its row of the layout.
constexpr int FirstControlId = 101;
constexpr int ControlIdOf(std::string_view name) {
    return FirstControlId + static_cast<int>(ControlIndex(name));
}
enum ControlId : int {
    Edit1 = ControlIdOf("Edit1"),
    Button1 = ControlIdOf("Button1"),
    Button3 = ControlIdOf("Button3"),
    DataBox = ControlIdOf("DataBox"),
    StartTid = ControlIdOf("StartTid"),
    SlutTid = ControlIdOf("SlutTid"),
    Label1 = ControlIdOf("Label1"),
    Label2 = ControlIdOf("Label2"),
    Label3 = ControlIdOf("Label3"),
    Label4 = ControlIdOf("Label4"),
    Label5 = ControlIdOf("Label5"),
};

class MainWindow final : private ResultTexts, private WindowServices {
  public:
    // Builds the window and its controls, hidden; FormCreate has not run yet.
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Runs FormCreate; an error it lets out is shown in the error box before the window is shown.
    void Create();
    void Show(int showCommand);

    // The keys the window handles itself before a message is dispatched: Tab and Shift+Tab walk
    // the controls; Enter clicks a focused button; Enter and Esc press nothing anywhere else.
    // Returns true when the message was taken.
    bool PreTranslate(const MSG& message);

    // True once the program has been asked to end (EXIT, or the window was closed).
    bool Ending() const { return ending_; }

    HWND Handle() const { return window_; }
    HWND Control(ControlId id) const { return GetDlgItem(window_, id); }
    TForm1& Form() { return Form1; }

  private:
    void SetPeriodText(std::string_view text) override;
    void SetVolumeText(std::string_view text) override;
    void ShowErrorBox(const BoxText& text) override;
    void ShowNoticeBox(std::string_view message) override;
    void Terminate() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Command(int id, int code);
    void FocusArrived(int id);
    void YearChosen();
    void Run(void (TForm1::*handler)());
    HWND AddControl(const ControlLayout& row);
    void FitLabel(HWND label, ControlKind kind);
    void Subclass(HWND control);
    void ShowBox(const std::wstring& text, UINT icon);

    HWND window_ = nullptr;
    HFONT regularFont_ = nullptr;
    HFONT boldFont_ = nullptr;
    Win32YearList dataBox_;
    Win32Edit startTid_;
    Win32Edit slutTid_;
    TForm1 Form1;

    int focused_ = 0;                // the control that had the focus last
    HWND focusBeforeBox_ = nullptr;  // given back when the window is activated again
    int boxesShown_ = 0;
    bool ending_ = false;
};

}  // namespace strivan
