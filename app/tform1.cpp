/*
 * Builds the form with its controls at fixed pixel places and runs its handlers. Signals and exits
 * reach them through Dispatch, until the form has closed. DataBoxChange loads the lines for the
 * list's text and sets both period edits and both times from the first and last line; the exit
 * handlers parse the times again after an edit. Button1Click then narrows DataLines to RangeLines
 * and hands this object to CalcVolume. FormCreate has to run before the other handlers, since it
 * makes the lists they use, and FormClose frees them.
 */
#include "tform1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QRect>
#include <unistd.h>

#include <cerrno>

#include "application.h"
#include "local_clock.h"
#include "message_boxes.h"
#include "period.h"
#include "sample_line.h"
#include "windows1252.h"
#include "year_data.h"

namespace {

// "MS Sans Serif" 8 pt is 11 pixels high; Liberation Sans has the metrics nearest to it here.
QFont WindowFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

template <typename Control>
Control* Place(Control* control, const char* name, QRect geometry, bool bold) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    if (bold) control->setFont(WindowFont(true));
    return control;
}

constexpr int LabelHeight = 13;

// A label takes the width of its text; `anchor` is the edge that stays where the layout put it.
void FitLabel(QLabel* label, Qt::AlignmentFlag anchor = Qt::AlignLeft) {
    const int width = label->sizeHint().width();
    const int left = anchor == Qt::AlignRight ? label->geometry().right() + 1 - width : label->x();
    label->setGeometry(left, label->y(), width, LabelHeight);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect designed,
                  Qt::AlignmentFlag anchor = Qt::AlignLeft) {
    // The text and the bold font are in place before FitLabel, which measures with both.
    auto* label = Place(new QLabel(text, parent), name, designed, true);
    label->setTextFormat(Qt::PlainText);  // data texts are shown as they stand, never as markup
    FitLabel(label, anchor);
    return label;
}

// The process's current folder as the system reports it; empty when it can't be read.
std::string CurrentFolder() {
    std::string path(4096, '\0');
    // getcwd reports ERANGE when the buffer is too small, so it doubles, 4096 to 8192 and on,
    // until the path fits; another error gives the empty text.
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    // Cuts the buffer at the terminating zero, or the text would keep its full size with zeros
    // behind the path.
    path.resize(path.find('\0'));
    return path;
}

// Windows-1252 bytes, as ShowNoticeBox expects: \xF8 is "ø", and the escape ends there because "v"
// is no hex digit.
const char* const StartTidMessage = "Fejl i dato og/eller tid -Ret og pr\xF8v igen";
const char* const SlutTidMessage = "Fejl i dato og/eller tid ";

}  // namespace

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Beregn Strivan  ver. 1.0 - m\u00E5ling af vandm\u00E6ngde"));
    setFont(WindowFont(false));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    move(359, 193);
    resize(511, 219);

    // Created in tab order: Edit1, Button1, Button3, DataBox, StartTid, SlutTid.
    Edit1 = Place(new QLineEdit(QStringLiteral("Strivan i m3"), this), "Edit1", {326, 125, 89, 21}, true);
    Edit1->setReadOnly(true);
    Button1 = Place(new TButton(QStringLiteral("Beregn Strivan"), this), "Button1", {24, 176, 113, 25}, true);
    Button3 = Place(new TButton(QStringLiteral("EXIT"), this), "Button3", {328, 176, 75, 25}, true);
    DataBox = Place(new TYearListBox(this), "DataBox", {28, 24, 77, 21}, false);
    DataBox->setEditText(QStringLiteral("DataBox"));
    StartTid = Place(new TPeriodEdit(QStringLiteral("StartTid"), this), "StartTid", {161, 65, 104, 21}, false);
    SlutTid = Place(new TPeriodEdit(QStringLiteral("SlutTid"), this), "SlutTid", {161, 95, 104, 21}, false);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, DataBox);
    setTabOrder(DataBox, StartTid);
    setTabOrder(StartTid, SlutTid);

    // The captions keep their right edges 8 pixels before their edits whatever the font's widths.
    Label1 = MakeLabel(this, "Label1", QString(), {29, 129, 5, LabelHeight});
    // Both captions end at 153 (29 + 124 and 130 + 23), and their edits start at 161. If the text
    // is 110 wide, FitLabel moves this one to 43.
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Beregn Strivan fra :"), {29, 69, 124, LabelHeight},
                       Qt::AlignRight);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("m"), {424, 129, 10, LabelHeight});
    Label4 = MakeLabel(this, "Label4", QStringLiteral("3"), {435, 127, 8, LabelHeight});
    Label5 = MakeLabel(this, "Label5", QStringLiteral("Til :"), {130, 99, 23, LabelHeight},
                       Qt::AlignRight);
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::Button1Click, Button1); });
    connect(Button3, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::Button3Click, Button3); });
    connect(DataBox, &TYearListBox::UserChanged, this, [this] { Dispatch(&TForm1::DataBoxChange, DataBox); });
    StartTid->OnExit = [this] { Dispatch(&TForm1::StartTidExit, StartTid); };
    SlutTid->OnExit = [this] { Dispatch(&TForm1::SlutTidExit, SlutTid); };
}

TForm1::~TForm1() = default;

void TForm1::Dispatch(void (TForm1::*handler)(QObject*), QObject* sender) {
    // After FormClose the lists are null, so an event that still arrives, such as an edit losing
    // the focus, must not reach a handler.
    if (closed_) return;
    RunHandler([&] { (this->*handler)(sender); });
}

// The order matters: BaseDir and ThisYear feed the folder scan, the scan fills the list whose text
// DataBoxChange loads, and the three line lists must exist by then. The handlers are called
// directly here, so an error from DataBoxChange leaves FormCreate and skips the two exits.
void TForm1::FormCreate(QObject*) {
    ApplySeparators(Saved);
    FilePrefix = "RYX";
    BaseDir = CurrentFolder();
    const LocalDate today = LocalToday();
    ThisYear = static_cast<std::uint16_t>(today.Year);
    ThisMonth = static_cast<std::uint16_t>(today.Month);
    ScanYearFolders();
    DataLines = std::make_unique<TStringList>();
    RangeLines = std::make_unique<TStringList>();
    FileLines = std::make_unique<TStringList>();
    DataBoxChange(this);
    StartTidExit(this);
    SlutTidExit(this);
}

void TForm1::ScanYearFolders() {
    DataBox->ClearAll();
    for (const std::string& entry : FindYearFolders(BaseDir, ThisYear)) {
        DataBox->AppendEntry(FromWindows1252(entry));
        // Each entry is selected as it is added, so the last one found stays selected: after
        // three, index 2.
        DataBox->SelectEntry(DataBox->count() - 1);
    }
}

void TForm1::FormClose(QObject*) {
    DataLines.reset();
    RangeLines.reset();
    FileLines.reset();
    RestoreSeparators(Saved);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A window can get more than one close event; the flag keeps the separators from being
    // restored twice.
    if (!closed_) {
        FormClose(this);
        closed_ = true;
    }
    event->accept();
}

void TForm1::Button3Click(QObject*) { QCoreApplication::exit(0); }

void TForm1::DataBoxChange(QObject*) {
    const YearLoadSettings settings{BaseDir, FilePrefix, ThisYear, ThisMonth};
    LoadYearFiles(ToWindows1252(DataBox->currentText()), settings, *DataLines, *FileLines);
    // Needs at least one line in DataLines: with a count of 0 the indexes here and below would be
    // 0 and -1.
    const std::string first(SampleTimeText((*DataLines)[0]));
    const std::string last(SampleTimeText((*DataLines)[DataLines->Count() - 1]));
    StartTid->setText(FromWindows1252(first));
    SlutTid->setText(FromWindows1252(last));
    StartTime = ParseDateTime(first);
    SlutTime = ParseDateTime(last);
}

void TForm1::StartTidExit(QObject*) {
    try {
        // When the parse throws, the assignment is not reached and StartTime keeps its earlier
        // value. The notice replaces the error box, as nothing leaves the handler.
        StartTime = ParseDateTime(ToWindows1252(StartTid->text()));
    } catch (...) {
        ShowNoticeBox(StartTidMessage);
    }
}

void TForm1::SlutTidExit(QObject*) {
    try {
        SlutTime = ParseDateTime(ToWindows1252(SlutTid->text()));
    } catch (...) {
        ShowNoticeBox(SlutTidMessage);
    }
}

void TForm1::Button1Click(QObject*) {
    // Works from the parsed times, not from the edits' texts, so after a rejected text the period
    // still runs from or to the last time that parsed.
    SelectPeriod(*DataLines, StartTime, SlutTime, *RangeLines);
    CalcVolume(*RangeLines, *this);
}

void TForm1::SetLabel1Text(std::string_view text) {
    Label1->setText(FromWindows1252(text));
    FitLabel(Label1);
}

// The edit is read-only for the user alone; the program can still write it.
void TForm1::SetEdit1Text(std::string_view text) { Edit1->setText(FromWindows1252(text)); }
