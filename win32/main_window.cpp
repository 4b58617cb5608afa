/*
 * Builds the window and its controls from the layout table and turns what the user does into calls
 * of the form's handlers. Key presses pass PreTranslate before they are dispatched, messages to
 * the window go through WindowProc to OnMessage, and ControlProc sees a control's messages before
 * the control does. The handlers start through Run, which does nothing once ending_ is set. The
 * form's texts are Windows-1252 and the controls' UTF-16, so they are converted here in both
 * directions. The constructor must have finished before Create, and Create comes before Show.
 */
#include "main_window.h"

#include <commctrl.h>

#include <iterator>

#include "accessible_name.h"
#include "texts.h"

namespace strivan {

namespace {

constexpr wchar_t WindowClass[] = L"TForm1";
constexpr wchar_t OriginalProc[] = L"StrivanOriginalProc";

// A negative height asks for the height of the characters in pixels; a positive one would include
// the leading. The caller owns the font: MainWindow deletes both in its destructor.
HFONT WindowFont(bool bold) {
    return CreateFontW(-MainWindowLayout.FontPixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                       FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       FromWindows1252(MainWindowLayout.FontFace).c_str());
}

// The direct child of `parent` that holds `window` (the combo box for its edit field).
HWND ChildOf(HWND parent, HWND window) {
    while (window && GetParent(window) != parent) window = GetParent(window);
    return window;
}

// The layout's row of a control of `window`; null for the parts of a control (the year list's
// edit field).
const ControlLayout* RowOf(HWND window, HWND control) {
    // The edit field inside the combo box has an id of its own, which must not be taken for a row
    // number.
    if (GetParent(control) != window) return nullptr;
    // Ids count up from FirstControlId in the order of Controls, so the id FirstControlId + 2
    // means Controls[2].
    const int index = GetDlgCtrlID(control) - FirstControlId;
    if (index < 0 || index >= static_cast<int>(std::size(Controls))) return nullptr;
    return &Controls[index];
}

// Null until the constructor has stored the object, and again once the destructor has cleared it;
// callers have to test for it.
MainWindow* WindowOf(HWND window) {
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance, WindowClass, &windowClass)) return;
    // The class starts with the default procedure because no object is attached while
    // CreateWindowExW sends its first messages. The constructor puts WindowProc in place
    // afterwards.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    if (!windowClass.hIcon)
        windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // A system colour stands in for a brush as its index plus one, so that index 0 is not read as
    // no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

std::string Win32Edit::Text() const { return ToWindows1252(WindowText(Handle)); }

void Win32Edit::SetText(std::string_view text) {
    SetWindowTextW(Handle, FromWindows1252(text).c_str());
}

void Win32YearList::Clear() {
    SendMessageW(Handle, CB_RESETCONTENT, 0, 0);
    SetWindowTextW(Handle, L"");
}

void Win32YearList::Append(std::string_view entry) {
    // The list is made without CBS_SORT, so entries stay in the order they are appended.
    SendMessageW(Handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromWindows1252(entry).c_str()));
}

int Win32YearList::Count() const {
    return static_cast<int>(SendMessageW(Handle, CB_GETCOUNT, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so a selection made by the program does not run YearChosen.
void Win32YearList::Select(int index) { SendMessageW(Handle, CB_SETCURSEL, index, 0); }

std::string Win32YearList::Text() const { return ToWindows1252(WindowText(Handle)); }

// The form is constructed while the controls do not exist yet: the handles of dataBox_, startTid_
// and slutTid_ are filled in at the end. No handler may run before that, which is why FormCreate
// waits for Create.
MainWindow::MainWindow(HINSTANCE instance)
    : regularFont_(WindowFont(false)),
      boldFont_(WindowFont(true)),
      Form1({dataBox_, startTid_, slutTid_, *this, *this}) {
    RegisterWindowClass(instance);
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The layout gives the client area, and the frame is added around it. With borders of 8 and 31
    // pixels above, a client area of 400 by 300 becomes -8, -31, 408, 308, a window of 416 by 339.
    RECT outer{0, 0, MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    window_ =
        CreateWindowExW(0, WindowClass, FromWindows1252(MainWindowLayout.Caption).c_str(), style,
                        MainWindowLayout.Left, MainWindowLayout.Top, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(regularFont_), FALSE);

    // Created in the tab order: Tab walks the controls in the order they were made. Every
    // control is subclassed, the labels for the names that a screen reader reads.
    for (const ControlLayout& row : Controls) {
        const HWND control = AddControl(row);
        if (IsLabel(row.Kind)) FitLabel(control, row.Kind);
        Subclass(control);
    }
    dataBox_.Handle = Control(DataBox);
    startTid_.Handle = Control(StartTid);
    slutTid_.Handle = Control(SlutTid);
    SendMessageW(dataBox_.Handle, CB_SETITEMHEIGHT, 0, YearListEntryHeight);
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    // Clicks on the text of the year list go to the edit field inside the combo box, a window of
    // its own, so ControlProc must be attached there too.
    if (GetComboBoxInfo(dataBox_.Handle, &combo)) Subclass(combo.hwndItem);
}

MainWindow::~MainWindow() {
    ending_ = true;
    // After WM_CLOSE the window is already gone.
    if (IsWindow(window_)) {
        // The object going is no request to end the program: no WM_QUIT for whoever runs next.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // The controls use the fonts without owning them, so the fonts go after the window.
    DeleteObject(regularFont_);
    DeleteObject(boldFont_);
}

// A control of the layout, with the window class and styles of its kind.
HWND MainWindow::AddControl(const ControlLayout& row) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD edit = child | WS_TABSTOP | ES_AUTOHSCROLL;
    const wchar_t* type = L"STATIC";
    DWORD style = child | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    DWORD extendedStyle = 0;
    int height = row.Height;
    switch (row.Kind) {
        case ControlKind::Edit:
        case ControlKind::ResultEdit:
            type = L"EDIT";
            // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, which OnMessage
            // answers.
            style = row.Kind == ControlKind::ResultEdit ? edit | ES_READONLY : edit;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            type = L"BUTTON";
            // Without BS_NOTIFY a button does not send BN_SETFOCUS, and FocusArrived would miss
            // it.
            style = child | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
            break;
        case ControlKind::YearList:
            type = L"COMBOBOX";
            style = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
            // A combo box's height includes its dropped list: 5 entries of 16 pixels would add 5 *
            // 16 + 2 = 82.
            height += YearListEntriesShown * YearListEntryHeight + 2;  // with its open list
            break;
        case ControlKind::Label:
        case ControlKind::Caption:
            break;
    }
    const HWND control = CreateWindowExW(
        extendedStyle, type, FromWindows1252(row.Text).c_str(), style, row.Left, row.Top, row.Width,
        height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(row.Name))),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(row.Bold ? boldFont_ : regularFont_),
                 FALSE);
    return control;
}

// A label takes the width of its text; a caption keeps its right edge where the layout put it.
void MainWindow::FitLabel(HWND label, ControlKind kind) {
    const std::wstring text = WindowText(label);
    SIZE size{};
    const HDC dc = GetDC(label);
    // A fresh device context holds the system font, so the label's own has to be selected before
    // measuring, and the old one put back before the release.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    // With a right edge at 100 and a text 64 wide, a caption starts at 100 - 64 = 36; a label
    // keeps its left edge.
    const int left = kind == ControlKind::Caption ? place.right - size.cx : place.left;
    MoveWindow(label, left, place.top, size.cx, place.bottom - place.top, TRUE);
}

void MainWindow::Subclass(HWND control) {
    // The old procedure is stored before the new one is set, because ControlProc looks it up for
    // each message. Call this once per control: a second call would store ControlProc as its own
    // original and make it call itself without end.
    SetPropW(control, OriginalProc,
             reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
}

void MainWindow::Create() { Run(&TForm1::FormCreate); }

void MainWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    // A control remembered when the window lost activation keeps its claim to the focus.
    if (!focusBeforeBox_) SetFocus(Control(Edit1));  // the first control of the tab order
}

// The gate for the form's event handlers: messages that still arrive after the program began to
// end start none. Only Close is called past it, in OnMessage.
void MainWindow::Run(void (TForm1::*handler)()) {
    if (!ending_) Form1.Dispatch(handler);
}

// True means that the key is used up: RunMessageLoop then neither translates nor dispatches it, so
// no character message follows and an edit does not beep at Tab, Return or Escape.
bool MainWindow::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || !IsChild(window_, message.hwnd)) return false;
    const bool listOpen = SendMessageW(dataBox_.Handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
    const HWND focus = ChildOf(window_, GetFocus());
    switch (message.wParam) {
        case VK_TAB: {
            if (listOpen) SendMessageW(dataBox_.Handle, CB_SHOWDROPDOWN, FALSE, 0);
            const bool backwards = GetKeyState(VK_SHIFT) < 0;
            const HWND next = GetNextDlgTabItem(window_, focus, backwards);
            if (!next) return true;
            // The focus notification reaches FocusArrived before SetFocus returns, so an exit
            // handler may have shown a box or moved the focus. That is why the focus is read again
            // before any text is selected.
            SetFocus(next);
            // Tabbing into an edit selects its text, as in a dialog.
            if (GetFocus() && ChildOf(window_, GetFocus()) == next) {
                if (next == dataBox_.Handle)
                    SendMessageW(next, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
                else if (GetDlgCtrlID(next) == Edit1 || GetDlgCtrlID(next) == StartTid ||
                         GetDlgCtrlID(next) == SlutTid)
                    SendMessageW(next, EM_SETSEL, 0, -1);
            }
            return true;
        }
        case VK_RETURN:
        case VK_ESCAPE:
            if (listOpen) return false;  // the open list takes them: choose or cancel
            if (message.wParam == VK_RETURN && focus == Control(Button1))
                Run(&TForm1::Button1Click);
            if (message.wParam == VK_RETURN && focus == Control(Button3))
                Run(&TForm1::Button3Click);
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindow* self = WindowOf(window);
    return self ? self->OnMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            // The read-only result edit keeps the colours of an edit.
            if (reinterpret_cast<HWND>(lParam) == Control(Edit1)) {
                const HDC dc = reinterpret_cast<HDC>(wParam);
                // The brush returned below belongs to the system and must not be deleted.
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_ACTIVATE:
            // A window that is not a dialog forgets its focused control when a box takes over.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(window_, focus)) focusBeforeBox_ = focus;
            } else if (focusBeforeBox_ && IsWindow(focusBeforeBox_)) {
                // Returning here skips DefWindowProcW, which would give the focus to the window
                // itself. FocusArrived sees the same id as before and runs no exit handler.
                SetFocus(focusBeforeBox_);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Close is called at most once: after Terminate or an earlier WM_CLOSE the window is
            // only destroyed.
            if (!ending_) {
                Form1.Close();
                ending_ = true;
            }
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            ending_ = true;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Notification codes overlap between kinds of control, so they are told apart by the control.
void MainWindow::Command(int id, int code) {
    // The value 5, for instance, is CBN_EDITCHANGE from a combo box and BN_DOUBLECLICKED from a
    // button.
    switch (id) {
        case Button1:
        case Button3:
            if (code == BN_SETFOCUS) FocusArrived(id);
            if (code == BN_CLICKED)
                Run(id == Button1 ? &TForm1::Button1Click : &TForm1::Button3Click);
            break;
        case DataBox:
            if (code == CBN_SETFOCUS) FocusArrived(id);
            // At CBN_SELCHANGE the edit field still shows the old text, so YearChosen copies the
            // entry there first.
            if (code == CBN_SELCHANGE) YearChosen();
            if (code == CBN_EDITCHANGE) Run(&TForm1::DataBoxChange);
            break;
        case Edit1:
        case StartTid:
        case SlutTid:
            if (code == EN_SETFOCUS) FocusArrived(id);
            break;
        default:
            break;
    }
}

// The user chose an entry of the year list: its text goes into the edit field, then the year loads.
void MainWindow::YearChosen() {
    const LRESULT index = SendMessageW(dataBox_.Handle, CB_GETCURSEL, 0, 0);
    const LRESULT length = SendMessageW(dataBox_.Handle, CB_GETLBTEXTLEN, index, 0);
    if (index >= 0 && length >= 0) {
        // The length leaves out the closing null that CB_GETLBTEXT writes: "2011" has length 4,
        // needs 5 characters, and is cut back to 4.
        std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(dataBox_.Handle, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(length));
        SetWindowTextW(dataBox_.Handle, entry.c_str());
    }
    Run(&TForm1::DataBoxChange);
}

// Runs the exit handler of a time field when another control gets the focus, not when the field
// loses it, so switching to another program or opening a box does not count as leaving. focused_
// is updated before the handler runs: when StartTidExit shows a box on the way to Button1, the
// focus coming back to Button1 finds the same id and the handler does not run again.
void MainWindow::FocusArrived(int id) {
    const int left = focused_;
    focused_ = id;
    if (left == id || ending_) return;
    if (left == StartTid) Run(&TForm1::StartTidExit);
    if (left == SlutTid) Run(&TForm1::SlutTidExit);
}

LRESULT CALLBACK MainWindow::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(control, OriginalProc));
    // The root and not the parent, since the year list's edit field lies one level deeper.
    const HWND window = GetAncestor(control, GA_ROOT);
    MainWindow* self = WindowOf(window);
    if (self && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) {
        const HWND target = ChildOf(window, control);
        if (ChildOf(window, GetFocus()) != target) {
            // Moving the focus first lets the exit handler finish before the click acts. If the
            // handler showed a box, the count has changed: the focus is set once more, as the box
            // took it, and the click is dropped so that the control does not begin a press long
            // after the mouse button went down.
            const int boxesBefore = self->boxesShown_;
            SetFocus(target);  // the left edit's exit handler runs here
            if (self->boxesShown_ != boxesBefore) {
                SetFocus(target);
                return 0;
            }
        }
    }
    // A screen reader asks for the control's object: the system's, named as the layout says.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        const ControlLayout* row = RowOf(window, control);
        if (row && row->AccessibleName) {
            const LRESULT object = NamedClientObject(control, FromWindows1252(row->AccessibleName),
                                                     IsSpoken(*row), wParam);
            if (object) return object;
        }
    }
    // WM_NCDESTROY is the last message of a window, and its properties must be removed by then.
    // The original procedure was read above, so it can still be called below.
    if (message == WM_NCDESTROY) RemovePropW(control, OriginalProc);
    return CallWindowProcW(original, control, message, wParam, lParam);
}

// A calculation's period and volume are told to a screen reader after every calculation, also
// when they read as before: the label's name (its text) and the result edit's value changed.
void MainWindow::SetPeriodText(std::string_view text) {
    SetWindowTextW(Control(Label1), FromWindows1252(text).c_str());
    // The new text has another width, so the label is measured again after it is set.
    FitLabel(Control(Label1), ControlNamed("Label1").Kind);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Control(Label1), OBJID_CLIENT, CHILDID_SELF);
}

void MainWindow::SetVolumeText(std::string_view text) {
    SetWindowTextW(Control(Edit1), FromWindows1252(text).c_str());
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Control(Edit1), OBJID_CLIENT, CHILDID_SELF);
}

void MainWindow::ShowBox(const std::wstring& text, UINT icon) {
    // Counted before the box opens, so that ControlProc can tell after SetFocus that one was
    // shown. MessageBoxW runs its own message loop, so OnMessage can be entered while this call
    // waits.
    ++boxesShown_;
    MessageBoxW(window_, text.c_str(), ApplicationTitle().c_str(), MB_OK | icon);
}

void MainWindow::ShowErrorBox(const BoxText& text) { ShowBox(ShownText(text), MB_ICONSTOP); }

void MainWindow::ShowNoticeBox(std::string_view message) { ShowBox(FromWindows1252(message), 0); }

// Only posts the request: the handler that called this runs to its end, and the loop stops when it
// takes WM_QUIT. The window stays until the destructor destroys it.
void MainWindow::Terminate() {
    ending_ = true;
    PostQuitMessage(0);
}

}  // namespace strivan
