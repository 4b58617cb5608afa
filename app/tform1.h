#pragma once
// The main window. It holds the program's state and wires the controls' events to the core:
//
//   DataBox  --UserChanged-->  DataBoxChange: LoadYearFiles fills DataLines, the first and last
//                              time stamps go into StartTid/SlutTid and StartTime/SlutTime
//   StartTid/SlutTid --exit--> StartTidExit/SlutTidExit: ParseDateTime into StartTime/SlutTime
//   Button1  --clicked-->      Button1Click: SelectPeriod picks RangeLines out of DataLines,
//                              CalcVolume writes Label1 and Edit1 through ResultView
//
// Texts cross into the widgets as Windows-1252 bytes converted at the edge.

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "controls.h"
#include "conversion_settings.h"
#include "datetime.h"
#include "string_list.h"
#include "volume.h"

class TForm1 : public QWidget, public ResultView {
public:
    TForm1();
    ~TForm1() override;

    // Controls, created with the window.
    QLineEdit* Edit1;
    TButton* Button1;
    TButton* Button3;
    TYearListBox* DataBox;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    TPeriodEdit* StartTid;
    TPeriodEdit* SlutTid;
    QLabel* Label2;
    QLabel* Label5;

    // State.
    std::unique_ptr<TStringList> DataLines;
    std::unique_ptr<TStringList> RangeLines;
    std::unique_ptr<TStringList> FileLines;
    std::string BaseDir;
    std::string FilePrefix;
    std::uint16_t ThisMonth = 0;
    std::uint16_t ThisYear = 0;
    SavedSeparators Saved;  // SavedDecimalSeparator, SavedDateSeparator, SavedTimeSeparator
    TDateTime StartTime = 0;
    TDateTime SlutTime = 0;

    // Handlers. Each takes the object that raised the event and does not look at it.
    void FormCreate(QObject* sender);
    void FormClose(QObject* sender);
    void Button1Click(QObject* sender);
    void Button3Click(QObject* sender);
    void DataBoxChange(QObject* sender);
    void StartTidExit(QObject* sender);
    void SlutTidExit(QObject* sender);

    // ResultView: the calculation's two texts.
    void SetLabel1Text(std::string_view text) override;
    void SetEdit1Text(std::string_view text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ScanYearFolders();
    // Runs a handler of a control's event with the error box behind it; none once the window closed.
    void Dispatch(void (TForm1::*handler)(QObject*), QObject* sender);

    bool closed_ = false;
};
