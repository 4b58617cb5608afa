/*
 * Turns the window's events into loading a year's logger lines and calculating over a chosen
 * period. FormCreate lists the year folders, makes the lists and loads the selected year;
 * DataBoxChange refills DataLines and resets both period ends. The two exit handlers then only
 * change StartTime and SlutTime, from which Button1Click picks the lines to calculate. FormClose
 * drops the lists, after which Dispatch runs nothing more.
 */
#include "tform1.h"

#include <algorithm>

#include "calc_volume.h"
#include "error_box.h"
#include "file_access.h"
#include "local_clock.h"
#include "period.h"
#include "sample_line.h"
#include "year_data.h"

namespace strivan {

namespace {

const char* const StartTidMessage = "Fejl i dato og/eller tid -Ret og pr\xF8v igen";
const char* const SlutTidMessage = "Fejl i dato og/eller tid ";

// The lists exist from FormCreate on; they are missing only when FormCreate failed before it
// made them, or after FormClose.
TStringList& Existing(const std::unique_ptr<TStringList>& list) {
    if (!list) throw Exception("The data lists do not exist: the program did not start completely");
    return *list;
}

}  // namespace

TForm1::TForm1(const FormControls& controls)
    : DataBox(controls.DataBox),
      StartTid(controls.StartTid),
      SlutTid(controls.SlutTid),
      results_(controls.Results),
      services_(controls.Services) {}

void TForm1::Dispatch(void (TForm1::*handler)()) {
    if (closed_) return;
    try {
        (this->*handler)();
    } catch (const std::exception&) {
        // The call takes no exception, so it has to stay inside this catch block, where the error
        // is still the current one.
        services_.ShowErrorBox(ErrorBoxTextOfCurrentError());
    }
}

void TForm1::Close() {
    if (closed_) return;
    FormClose();
    closed_ = true;
}

void TForm1::FormCreate() {
    ApplySeparators(Saved);
    FilePrefix = LoggerFilePrefix;
    BaseDir = CurrentFolder();
    const LocalDate today = LocalToday();
    ThisYear = static_cast<std::uint16_t>(today.Year);
    ThisMonth = static_cast<std::uint16_t>(today.Month);
    ScanYearFolders();
    DataLines = std::make_unique<TStringList>();
    FileLines = std::make_unique<TStringList>();
    // Filling the list in code does not count as a user's change, so the first load is called
    // here, after both lists exist.
    DataBoxChange();
    StartTidExit();
    SlutTidExit();
}

void TForm1::ScanYearFolders() {
    DataBox.Clear();
    for (const std::string& entry : FindYearFolders(BaseDir, ThisYear)) {
        DataBox.Append(entry);
        // Each entry replaces the selection before it, so the last folder found stays selected.
        DataBox.Select(DataBox.Count() - 1);
    }
}

void TForm1::FormClose() {
    DataLines.reset();
    RangeLines.reset();
    FileLines.reset();
    RestoreSeparators(Saved);
}

void TForm1::Button3Click() { services_.Terminate(); }

void TForm1::DataBoxChange() {
    TStringList& dataLines = Existing(DataLines);
    // The files go straight into DataLines; FileLines, the scratch list, is only emptied.
    Existing(FileLines).Clear();
    const YearLoadSettings settings{BaseDir, FilePrefix, ThisYear, ThisMonth};
    LoadYearFiles(DataBox.Text(), settings, dataLines);
    const std::string first(SampleTimeText(dataLines[0]));
    const std::string last(SampleTimeText(dataLines[dataLines.Count() - 1]));
    StartTid.SetText(first);
    SlutTid.SetText(last);
    // SetText runs no exit handler, so the times are set here too. If parsing fails, the edits
    // already show the new texts.
    StartTime = ParseDateTime(first);
    SlutTime = ParseDateTime(last);
}

void TForm1::StartTidExit() {
    try {
        // A failed parse throws before the assignment, so StartTime keeps its earlier value and
        // Button1Click calculates with that.
        StartTime = ParseDateTime(StartTid.Text());
    } catch (const EConvertError&) {
        services_.ShowNoticeBox(StartTidMessage);
    }
}

void TForm1::SlutTidExit() {
    try {
        SlutTime = ParseDateTime(SlutTid.Text());
    } catch (const EConvertError&) {
        services_.ShowNoticeBox(SlutTidMessage);
    }
}

void TForm1::Button1Click() {
    const TStringList& dataLines = Existing(DataLines);
    const PeriodIndexes period = SelectPeriod(dataLines, StartTime, SlutTime);
    // Both indexes are inclusive: 3 to 5 gives 3 lines, while 5 to 2 gives -2, raised to 0.
    RangeLines = std::make_unique<LineRange>(dataLines, period.First,
                                             std::max(period.Last - period.First + 1, 0));
    CalcVolume(*RangeLines, results_);
}

}  // namespace strivan
