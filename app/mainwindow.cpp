/*
 * Builds the window from the rows of the layout and joins its controls to Form1. The constructor
 * places each control by name, chains the tab order and connects the signals, which then run
 * Form1's handlers through Dispatch. Form1 answers through this object, given to it both as the
 * place for results and as the window's services. The creation handler runs later, from main, when
 * all of this is in place.
 */
#include "mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>

#include "accessible_controls.h"
#include "message_boxes.h"
#include "window_layout.h"
#include "windows1252.h"

namespace strivan {

namespace {

// The layout's font: Liberation Sans has the metrics nearest to "MS Sans Serif" here.
QFont WindowFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(MainWindowLayout.FontPixelHeight);
    font.setBold(bold);
    return font;
}

// A label takes the width of its text; a caption keeps its right edge where the layout put it.
void FitLabel(QLabel* label, ControlKind kind) {
    const int width = label->sizeHint().width();
    // QRect's right() is the last pixel inside, hence the + 1: a caption at 20 that is 50 wide has
    // right() 69 and edge 70, so a text 42 wide starts at 28.
    const int left =
        kind == ControlKind::Caption ? label->geometry().right() + 1 - width : label->x();
    label->setGeometry(left, label->y(), width, label->height());
}

// Gives the control its row of the layout: name, place, font, text and the name a screen reader
// reads.
void Place(QWidget* control, const char* name) {
    const ControlLayout& row = ControlNamed(name);
    // The tab order loop in the constructor finds the control again by this name.
    control->setObjectName(QString::fromLatin1(row.Name));
    if (auto* label = qobject_cast<QLabel*>(control); label && !IsSpoken(row))
        MarkNotSpoken(label);
    else if (row.AccessibleName)
        control->setAccessibleName(FromWindows1252(row.AccessibleName));
    // Place and font come before the text, as FitLabel measures with the font and starts from this
    // geometry.
    control->setGeometry(row.Left, row.Top, row.Width, row.Height);
    if (row.Bold) control->setFont(WindowFont(true));
    const QString text = FromWindows1252(row.Text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setTextFormat(Qt::PlainText);  // data texts are shown as they stand, never as markup
        label->setText(text);
        FitLabel(label, row.Kind);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        edit->setReadOnly(row.Kind == ControlKind::ResultEdit);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setEditText(text);
    }
}

}  // namespace

// Members are set up in the header's order, so the controls exist when Form1 is given them. As
// their parent the window deletes the controls in its base class's destructor, after Form1 is
// gone.
MainWindow::MainWindow()
    : Edit1(new QLineEdit(this)),
      Button1(new TButton(this)),
      Button3(new TButton(this)),
      DataBox(new TYearListBox(this)),
      StartTid(new TPeriodEdit(this)),
      SlutTid(new TPeriodEdit(this)),
      Label1(new QLabel(this)),
      Label2(new QLabel(this)),
      Label3(new QLabel(this)),
      Label4(new QLabel(this)),
      Label5(new QLabel(this)),
      Form1({*DataBox, *StartTid, *SlutTid, *this, *this}) {
    InstallAccessibleControls();
    setObjectName(QString::fromLatin1(MainWindowLayout.Name));
    setWindowTitle(FromWindows1252(MainWindowLayout.Caption));
    setFont(WindowFont(false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(MainWindowLayout.Left, MainWindowLayout.Top);
    resize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);

    Place(Edit1, "Edit1");
    Place(Button1, "Button1");
    Place(Button3, "Button3");
    Place(DataBox, "DataBox");
    Place(StartTid, "StartTid");
    Place(SlutTid, "SlutTid");
    Place(Label1, "Label1");
    Place(Label2, "Label2");
    Place(Label3, "Label3");
    Place(Label4, "Label4");
    Place(Label5, "Label5");
    // The captions label their edits for a screen reader; with no "&" in their texts they draw
    // and take no shortcut.
    Label2->setBuddy(StartTid);
    Label5->setBuddy(SlutTid);
    QWidget* previous = nullptr;
    // Each row that is not a label needs a control placed above under its name. Rows A, B and C
    // give the links A to B and B to C.
    for (const ControlLayout& row : Controls) {
        if (IsLabel(row.Kind)) continue;
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(row.Name));
        if (previous) setTabOrder(previous, control);
        previous = control;
    }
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
    FitLabel(Label1, ControlNamed("Label1").Kind);
}

void MainWindow::SetVolumeText(std::string_view text) { Edit1->setText(FromWindows1252(text)); }

// Without the namespace the name would find this member again and call itself without end.
void MainWindow::ShowErrorBox(const BoxText& text) { strivan::ShowErrorBox(text); }

void MainWindow::ShowNoticeBox(std::string_view message) { strivan::ShowNoticeBox(message); }

// Only tells the event loop to end: the handler that called this still runs to its return, and
// main then returns 0.
void MainWindow::Terminate() { QCoreApplication::exit(0); }

}  // namespace strivan
