#include "mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QRect>

#include "message_boxes.h"
#include "windows1252.h"

namespace {

// "MS Sans Serif" 8 pt is 11 pixels high; Liberation Sans has the metrics nearest to it here.
QFont WindowFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void Place(QWidget* control, const char* name, QRect geometry, bool bold) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    if (bold) control->setFont(WindowFont(true));
}

constexpr int LabelHeight = 13;

// A label takes the width of its text; `anchor` is the edge that stays where the layout put it.
void FitLabel(QLabel* label, Qt::AlignmentFlag anchor = Qt::AlignLeft) {
    const int width = label->sizeHint().width();
    const int left = anchor == Qt::AlignRight ? label->geometry().right() + 1 - width : label->x();
    label->setGeometry(left, label->y(), width, LabelHeight);
}

void PlaceLabel(QLabel* label, const char* name, const QString& text, QRect designed,
                Qt::AlignmentFlag anchor = Qt::AlignLeft) {
    Place(label, name, designed, true);
    label->setTextFormat(Qt::PlainText);  // data texts are shown as they stand, never as markup
    label->setText(text);
    FitLabel(label, anchor);
}

}  // namespace

MainWindow::MainWindow()
    : Edit1(new QLineEdit(QStringLiteral("Strivan i m3"), this)),
      Button1(new TButton(QStringLiteral("Beregn Strivan"), this)),
      Button3(new TButton(QStringLiteral("EXIT"), this)),
      DataBox(new TYearListBox(this)),
      StartTid(new TPeriodEdit(QStringLiteral("StartTid"), this)),
      SlutTid(new TPeriodEdit(QStringLiteral("SlutTid"), this)),
      Label1(new QLabel(this)),
      Label2(new QLabel(this)),
      Label3(new QLabel(this)),
      Label4(new QLabel(this)),
      Label5(new QLabel(this)),
      Form1({*DataBox, *StartTid, *SlutTid, *this, *this}) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Beregn Strivan  ver. 1.0 - m\u00E5ling af vandm\u00E6ngde"));
    setFont(WindowFont(false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(359, 193);
    resize(511, 219);

    Place(Edit1, "Edit1", {326, 125, 89, 21}, true);
    Edit1->setReadOnly(true);
    Place(Button1, "Button1", {24, 176, 113, 25}, true);
    Place(Button3, "Button3", {328, 176, 75, 25}, true);
    Place(DataBox, "DataBox", {28, 24, 77, 21}, false);
    DataBox->setEditText(QStringLiteral("DataBox"));
    Place(StartTid, "StartTid", {161, 65, 104, 21}, false);
    Place(SlutTid, "SlutTid", {161, 95, 104, 21}, false);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, DataBox);
    setTabOrder(DataBox, StartTid);
    setTabOrder(StartTid, SlutTid);

    // The captions keep their right edges 8 pixels before their edits whatever the font's widths.
    PlaceLabel(Label1, "Label1", QString(), {29, 129, 5, LabelHeight});
    PlaceLabel(Label2, "Label2", QStringLiteral("Beregn Strivan fra :"), {29, 69, 124, LabelHeight},
               Qt::AlignRight);
    PlaceLabel(Label3, "Label3", QStringLiteral("m"), {424, 129, 10, LabelHeight});
    PlaceLabel(Label4, "Label4", QStringLiteral("3"), {435, 127, 8, LabelHeight});
    PlaceLabel(Label5, "Label5", QStringLiteral("Til :"), {130, 99, 23, LabelHeight},
               Qt::AlignRight);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this,
            [this] { Form1.Dispatch(&TForm1::Button1Click); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { Form1.Dispatch(&TForm1::Button3Click); });
    connect(DataBox, &TYearListBox::UserChanged, this,
            [this] { Form1.Dispatch(&TForm1::DataBoxChange); });
    connect(StartTid, &TPeriodEdit::Exited, this,
            [this] { Form1.Dispatch(&TForm1::StartTidExit); });
    connect(SlutTid, &TPeriodEdit::Exited, this, [this] { Form1.Dispatch(&TForm1::SlutTidExit); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Form1.Close();
    event->accept();
}

void MainWindow::SetPeriodText(std::string_view text) {
    Label1->setText(FromWindows1252(text));
    FitLabel(Label1);
}

void MainWindow::SetVolumeText(std::string_view text) { Edit1->setText(FromWindows1252(text)); }

void MainWindow::ShowErrorBox(const BoxText& text) { ::ShowErrorBox(text); }

void MainWindow::ShowNoticeBox(std::string_view message) { ::ShowNoticeBox(message); }

void MainWindow::Terminate() { QCoreApplication::exit(0); }
