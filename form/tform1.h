#pragma once
// The main window's state and handlers, free of any toolkit. A window creates its controls, hands
// them to TForm1 through the interfaces of form_controls.h and forwards their events:
//
//   DataBox  --user change-->  DataBoxChange: LoadYearFiles fills DataLines, the first and last
//                              time stamps go into StartTid/SlutTid and StartTime/SlutTime
//   StartTid/SlutTid --exit--> StartTidExit/SlutTidExit: ParseDateTime into StartTime/SlutTime
//   Button1  --click-->        Button1Click: SelectPeriod picks RangeLines out of DataLines (a
//                              view of the period's lines, no copy), CalcVolume writes the
//                              period and volume texts
//   Button3  --click-->        Button3Click: the program ends
//   the window --close-->      Close: FormClose, once
//
// Every handler runs through Dispatch, which shows what it lets out in the error box.

#include <cstdint>
#include <memory>
#include <string>

#include "conversion_settings.h"
#include "datetime.h"
#include "form_controls.h"
#include "line_samples.h"
#include "string_list.h"

namespace strivan {

class TForm1 {
  public:
    explicit TForm1(const FormControls& controls);

    // Controls.
    YearListControl& DataBox;
    EditControl& StartTid;
    EditControl& SlutTid;

    // State.
    std::unique_ptr<TStringList> DataLines;
    std::unique_ptr<LineRange> RangeLines;
    std::unique_ptr<TStringList> FileLines;
    std::string BaseDir;
    std::string FilePrefix;
    std::uint16_t ThisMonth = 0;
    std::uint16_t ThisYear = 0;
    SavedSeparators Saved;  // SavedDecimalSeparator, SavedDateSeparator, SavedTimeSeparator
    TDateTime StartTime = 0;
    TDateTime SlutTime = 0;

    // Handlers. An error ends a handler where it occurs; whatever it changed before stays.
    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button3Click();
    void DataBoxChange();
    void StartTidExit();
    void SlutTidExit();

    // Runs a handler; an error that it lets out is shown in the error box. Once the window has
    // closed no handler runs.
    void Dispatch(void (TForm1::*handler)());
    // The window is closing: FormClose runs, the first time only.
    void Close();

  private:
    void ScanYearFolders();

    ResultTexts& results_;
    WindowServices& services_;
    bool closed_ = false;
};

}  // namespace strivan
