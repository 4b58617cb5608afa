#pragma once
// What the window's logic needs of its controls and of the toolkit. Each window implements these
// with its own controls; texts cross as 8-bit Windows-1252 bytes.

#include <string>
#include <string_view>

#include "errors.h"

namespace strivan {

// Where the calculation puts its two result texts.
class ResultTexts {
  public:
    virtual ~ResultTexts() = default;
    // "Strivan fra : <first> til <last> = ", written twice: first up to <first>, then whole.
    virtual void SetPeriodText(std::string_view text) = 0;
    // The volume in cubic metres, padded in front to 11 characters.
    virtual void SetVolumeText(std::string_view text) = 0;
};

// The year list: an editable drop-down list. None of these changes counts as one of the user's.
class YearListControl {
  public:
    virtual ~YearListControl() = default;
    // Removes every entry, the selection and the edit text.
    virtual void Clear() = 0;
    virtual void Append(std::string_view entry) = 0;
    virtual int Count() const = 0;
    // Selects the entry, which puts its text into the edit field.
    virtual void Select(int index) = 0;
    // The text of the edit field.
    virtual std::string Text() const = 0;
};

// A single-line edit. Setting its text runs no handler.
class EditControl {
  public:
    virtual ~EditControl() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

// The text of a box: Windows-1252 bytes, except a file-system name in it, which is in the system's
// own encoding for file names.
struct BoxText {
    std::string Text;
    NameSpan FileSystemName;
};

// The toolkit's services: the two boxes and the end of the program. Both boxes are modal for the
// whole application and return once the user has closed them.
class WindowServices {
  public:
    virtual ~WindowServices() = default;
    // Stop icon, one "OK", the application title as caption.
    virtual void ShowErrorBox(const BoxText& text) = 0;
    // No icon, one "OK", the application title as caption.
    virtual void ShowNoticeBox(std::string_view message) = 0;
    // Asks the application to end once the running handler has returned.
    virtual void Terminate() = 0;
};

struct FormControls {
    YearListControl& DataBox;
    EditControl& StartTid;
    EditControl& SlutTid;
    ResultTexts& Results;  // the period text goes into Label1, the volume into Edit1
    WindowServices& Services;
};

}  // namespace strivan
