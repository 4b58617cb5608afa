// The main window as the user meets it: controls, texts, places, fonts, tab order and focus; the
// error box and the application title; the two ways of ending the program.

#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "application.h"
#include "message_boxes.h"
#include "window_scenarios.h"
#include "window_support.h"
#include "windows1252.h"

using namespace strivan;

// Drives the real main window inside temporary folders and checks its layout, keyboard focus,
// message boxes and both ways of ending. Where a window is needed, the tree comes first, then the
// watcher, then the window, because the start itself may open a modal box that only a running
// watcher can answer. The watcher records and closes each box from a timer, so a call that opens
// one returns with the record already in `boxes`. The format settings are shared by the whole
// process, and each start sets them again.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void ControlsStandWhereTheLayoutPutsThem() {
        DataTree tree;
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), {2026, 12, 15});
        MainWindow& form = *started.window;

        // The layout table is the expectation, and the loop finds each widget by its object name,
        // so a renamed widget fails here under the name in the table.
        for (const ControlLayout& c : Controls) {
            QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(c.Name));
            QVERIFY2(control, c.Name);
            // A caption's left edge depends on how wide its text turns out in the font; its right
            // edge is checked further down instead.
            if (c.Kind != ControlKind::Caption) QCOMPARE(control->x(), c.Left);
            QCOMPARE(control->y(), c.Top);
            if (!IsLabel(c.Kind)) QCOMPARE(control->size(), QSize(c.Width, c.Height));
            QCOMPARE(control->font().bold(), c.Bold);
            // QFontInfo reports the font that was really chosen, where font() would only repeat
            // what was asked for.
            QCOMPARE(QFontInfo(control->font()).pixelSize(), MainWindowLayout.FontPixelHeight);
            const QString text = FromWindows1252(c.Text);
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QCOMPARE(label->text(), text);
                QCOMPARE(label->focusPolicy(), Qt::NoFocus);
                QCOMPARE(label->height(), c.Height);
                // A label sizes itself to its text.
                QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
                // QRect::right() is left + width - 1, so 1 is added to get the edge: left 10 and
                // width 20 give 29, and the caption ends at 30.
                if (c.Kind == ControlKind::Caption)
                    QCOMPARE(label->geometry().right() + 1, scenarios::CaptionsEndAt);
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                QCOMPARE(edit->text(), text);
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                QCOMPARE(button->text(), text);
                QVERIFY(!button->isDefault() && !button->autoDefault());
                // The caption fits its button.
                QVERIFY(button->fontMetrics().horizontalAdvance(text) < c.Width - 8);
            }
        }
        QVERIFY(form.Edit1->isReadOnly());
        QVERIFY(form.DataBox->isEditable());
        QVERIFY(form.windowTitle().startsWith("Beregn Strivan  ver. 1.0 "));
        QCOMPARE(form.windowTitle(), FromWindows1252(MainWindowLayout.Caption));
        QCOMPARE(form.geometry().size(),
                 QSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight));
        // The unit reads "m" with a raised "3" right after it.
        QVERIFY(form.Label4->x() - (form.Label3->geometry().right() + 1) <= 1);
        QCOMPARE(form.Label3->height(), 13);
        QCOMPARE(form.Label4->y(), form.Label3->y() - 2);
    }

    void FocusStartsInTheResultAndTabWalksTheControls() {
        DataTree tree;
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), {2026, 12, 15});
        MainWindow& form = *started.window;
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        const std::vector<std::string> tabOrder = scenarios::TabOrder();
        // Entry 0 has the focus already, so the walk starts at 1, and the modulo makes the last
        // step check the return to the start. With four names, i = 1, 2, 3, 4 expects entries 1,
        // 2, 3, 0.
        for (std::size_t i = 1; i <= tabOrder.size(); ++i) {
            QWidget* next =
                form.findChild<QWidget*>(QString::fromStdString(tabOrder[i % tabOrder.size()]));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Leaving "StartTid" opens a notice; the window gets the focus back when it closes.
            QTRY_COMPARE(QApplication::focusWidget(), next);
        }
        // The walk has ended on the first control, so one step back must wrap round to the last
        // one, "SlutTid".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_COMPARE(QApplication::focusWidget(), form.SlutTid);
        // A click on a label or the background moves no focus.
        QTest::mouseClick(form.Label2, Qt::LeftButton);
        QTest::mouseClick(&form, Qt::LeftButton, {}, {480, 20});
        QCOMPARE(QApplication::focusWidget(), form.SlutTid);
    }

    // The expected title is the name of this test's executable, which main passes on as argv[0].
    // Renaming the executable means changing it here and in the title check of the error box test.
    void ApplicationTitleComesFromTheProgramFile() {
        QCOMPARE(ApplicationTitle(), QString("window_test"));
    }

    void HandlerErrorShowsTheErrorBoxAndTheWindowGoesOn() {
        DataTree tree;  // no year folder: the first load fails on the empty year text
        BoxWatcher watcher;
        // Stays -1 if no box ever opens, so the later comparison with 0 proves both that the
        // callback ran and that it found no visible main window.
        int windowsShownWithTheBox = -1;
        watcher.whileOpen = [&windowsShownWithTheBox](QMessageBox*) {
            // The box comes before the window is first shown.
            windowsShownWithTheBox = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (dynamic_cast<MainWindow*>(window) && window->isVisible())
                    ++windowsShownWithTheBox;
        };
        StartedWindow started(tree.Path(), {2026, 12, 15});
        MainWindow& form = *started.window;
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(windowsShownWithTheBox, 0);
        QCOMPARE(watcher.boxes[0].text, std::string("'' is not a valid integer value."));
        QCOMPARE(watcher.boxes[0].title, QString("window_test"));
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(form.DataBox->count(), 0);
        QCOMPARE(form.DataBox->currentText(), QString());
        // The load failed before it wrote a period, so both edits still hold their initial texts.
        QCOMPARE(form.StartTid->text(), QString("StartTid"));
        QCOMPARE(form.SlutTid->text(), QString("SlutTid"));
        QCOMPARE(form.Label1->text(), QString());
        QCOMPARE(form.Edit1->text(), QString("Strivan i m3"));

        // A calculation on the empty year fails in the box; the window stays usable.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The list was not cleared after the start, so the count is 2 and the new box is at index
        // 1.
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes[1].text, std::string("List index out of bounds (0)"));
        QVERIFY(form.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button3);
    }

    void NoticeBoxCentresItsButtonAndWrapsAtHalfTheScreen() {
        DataTree tree;
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), {2026, 12, 15});
        const int halfScreen = started.window->screen()->geometry().width() / 2;
        QString longMessage;
        // Twelve characters repeated 40 times make 480, enough to force several lines at half the
        // screen's width.
        for (int i = 0; i < 40; ++i) longMessage += QStringLiteral("Fejl i dato ");
        struct Seen {
            int buttonCentre, boxCentre, messageWidth, messageHeight, lineHeight;
        };
        QList<Seen> seen;
        // Set only after the start, so a box opened by the start is not measured and `seen` holds
        // just the two notices. The sizes are copied while the box is open, because its widgets
        // may be gone once it closes.
        watcher.whileOpen = [&seen](QMessageBox* box) {
            const QAbstractButton* ok = box->buttons().first();
            // This is the object name that Qt itself gives the text label of a QMessageBox. A
            // failed QVERIFY leaves only the lambda, but the entry is then missing and the size
            // check below fails as well.
            const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(message);
            seen.append({ok->mapTo(box, ok->rect().center()).x(), box->rect().center().x(),
                         message->width(), message->height(), message->fontMetrics().height()});
        };
        ShowNoticeBox("Fejl i dato og/eller tid ");
        ShowNoticeBox(ToWindows1252(longMessage));
        QCOMPARE(seen.size(), 2);
        // One pixel of slack allows for the rounding of centres to whole pixels.
        for (const Seen& box : seen) QVERIFY(qAbs(box.buttonCentre - box.boxCentre) <= 1);
        QVERIFY(seen[0].messageHeight < 2 * seen[0].lineHeight);  // a short message: one line
        QVERIFY(seen[1].messageWidth <= halfScreen);
        QVERIFY(seen[1].messageHeight >= 3 * seen[1].lineHeight);
    }

    void FileNamesInTheErrorBoxReadAsTheSystemNamesThem() {
        DataTree tree;
        const QString folder = QString::fromUtf8("M\u00e5linger \u00e6\u00f8\u00e5");
        // There is a closed month but no running-month file, so the start fails on opening
        // RYX26000.dat and its error text has to carry the folder's Danish letters.
        tree.Write(folder + "/Data2026/RYX2611m.dat", FileText({SampleLine("01-11-26 00:00")}));
        BoxWatcher watcher;
        StartedWindow started(tree.Path() + "/" + folder, {2026, 12, 15});
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].shown,
                 "Cannot open file " + tree.Path() + "/" + folder + "/Data2026/RYX26000.dat.");
        // The program's own texts stay Windows-1252: the notice of the start edit.
        MainWindow& form = *started.window;
        // An empty text is no valid date, so leaving the edit with Tab brings up the notice as the
        // second box.
        QVERIFY(TypeInto(form.StartTid, ""));
        QTest::keyClick(form.StartTid, Qt::Key_Tab);
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes[1].shown,
                 QString::fromUtf8("Fejl i dato og/eller tid -Ret og pr\u00f8v igen"));
    }

    void ExitEndsWithoutClosingAndTheCloseBoxRunsFormClose() {
        DataTree tree;
        BoxWatcher watcher;
        {
            StartedWindow started(tree.Path(), {2026, 12, 15});
            MainWindow& form = *started.window;
            QCOMPARE(FormatSettings().DecimalSeparator, '.');
            // The click is queued so that it happens inside exec(); a quit requested before the
            // event loop runs would have no effect, and exec() would not return.
            QTimer::singleShot(0, form.Button3,
                               [&form] { QTest::mouseClick(form.Button3, Qt::LeftButton); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(form.Form1.DataLines != nullptr);          // FormClose did not run
            QCOMPARE(FormatSettings().DecimalSeparator, '.');  // the program's own still in force
            QVERIFY(form.isVisible());
        }
        {
            // The first window is destroyed by now, and this start puts the user's settings in
            // force again before the program sets its own, so the check for a decimal comma below
            // shows that closing restored them.
            StartedWindow started(tree.Path(), {2026, 12, 15});
            MainWindow& form = *started.window;
            QTimer::singleShot(0, &form, [&form] { form.close(); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(form.Form1.DataLines == nullptr && form.Form1.RangeLines == nullptr &&
                    form.Form1.FileLines == nullptr);
            QCOMPARE(FormatSettings().DecimalSeparator, ',');  // the user's back, byte for byte
            QCOMPARE(FormatSettings().DateSeparator, '.');
            QCOMPARE(FormatSettings().TimeSeparator, '.');
            QVERIFY(!form.isVisible());
        }
    }
};

// The application object must exist before any widget is made. qExec runs the private slots in the
// order of their declaration and returns non-zero when a check failed, which becomes the exit
// code.
int main(int argc, char** argv) {
    TApplication application(argv[0]);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
