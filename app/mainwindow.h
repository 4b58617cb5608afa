#pragma once
// The Qt window: it creates and places the controls, hands them to the toolkit-free TForm1 (the
// state and the handlers) and forwards their events to it:
//
//   DataBox UserChanged -> DataBoxChange     StartTid/SlutTid Exited -> StartTidExit/SlutTidExit
//   Button1 clicked     -> Button1Click      Button3 clicked         -> Button3Click
//   the window's close  -> FormClose, once
//
// Texts cross into the widgets as Windows-1252 bytes converted at the edge.

#include <QLabel>
#include <QWidget>

#include "controls.h"
#include "tform1.h"

namespace strivan {

class MainWindow : public QWidget, private ResultTexts, private WindowServices {
  public:
    MainWindow();

    // Controls, created in tab order, then the labels.
    QLineEdit* const Edit1;
    TButton* const Button1;
    TButton* const Button3;
    TYearListBox* const DataBox;
    TPeriodEdit* const StartTid;
    TPeriodEdit* const SlutTid;
    QLabel* const Label1;
    QLabel* const Label2;
    QLabel* const Label3;
    QLabel* const Label4;
    QLabel* const Label5;

    // The window's state and handlers.
    TForm1 Form1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // ResultTexts: Label1 shows the period, Edit1 the volume.
    void SetPeriodText(std::string_view text) override;
    void SetVolumeText(std::string_view text) override;
    // WindowServices.
    void ShowErrorBox(const BoxText& text) override;
    void ShowNoticeBox(std::string_view message) override;
    void Terminate() override;
};

}  // namespace strivan
