// The whole program driven as a user drives it: start in a data folder, pick and type years,
// edit the period, calculate, meet the boxes, and leave.

#include <QtTest/qtestspontaneevent.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>

#include "application.h"
#include "window_scenarios.h"
#include "window_support.h"

using namespace strivan;

namespace {

using scenarios::SlutNotice;
using scenarios::StartNotice;
using scenarios::Today;
using scenarios::WriteYears;

// The window started on the years of WriteYears, its boxes answered and recorded.
struct YearsTree : DataTree {
    YearsTree() { WriteYears(*this); }
};
struct StartedOnYears {
    YearsTree tree;
    BoxWatcher watcher;
    StartedWindow started{tree.Path(), Today};
    std::unique_ptr<MainWindow>& window = started.window;
};

// One notch of the wheel over `widget` (Key_Up: away from the user), delivered as the system
// delivers it: to the window, which passes it to the control under the pointer.
void WheelNotch(QWidget* widget, Qt::Key direction) {
    QWidget* window = widget->window();
    const QPointF at = widget->mapTo(window, widget->rect().center());
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(),
                      QPoint(0, direction == Qt::Key_Up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(window->windowHandle(), &event);
}

}  // namespace

class WindowUseTest : public QObject {
    Q_OBJECT

  private slots:
    void StartsOnTheNewestYearWithTheWholeYearAsPeriod() {
        DataTree tree;
        WriteYears(tree);
        tree.MakeFolder("Data2012");  // no data: not listed
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), Today);
        MainWindow& form = *started.window;
        QVERIFY(watcher.boxes.isEmpty());
        QCOMPARE(form.DataBox->count(), 2);
        QCOMPARE(form.DataBox->itemText(0), QString("Data2011"));
        QCOMPARE(form.DataBox->itemText(1), QString("Data2026"));
        QCOMPARE(form.DataBox->currentText(), QString("Data2026"));
        QCOMPARE(form.Form1.DataLines->Count(), 4);
        QCOMPARE(form.StartTid->text(), QString("01-11-26 00:00"));
        QCOMPARE(form.SlutTid->text(), QString("01-12-26 00:30"));
        QCOMPARE(form.Label1->text(), QString());
        QCOMPARE(form.Edit1->text(), QString("Strivan i m3"));
        QCOMPARE(QApplication::focusWidget(), form.Edit1);

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Label1->text(),
                 QString("Strivan fra : 01-11-26 00:00 til 01-12-26 00:30 = "));
        QCOMPARE(form.Edit1->text(), QString("     2595.6"));
    }

    void PickingAndTypingYearsLoadsThem() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;

        // Up with the list closed chooses the entry before and loads it once.
        form.DataBox->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.DataBox, Qt::Key_Up);
        QCOMPARE(form.DataBox->currentText(), QString("Data2011"));
        QCOMPARE(form.StartTid->text(), QString("01-01-11 00:00"));
        QCOMPARE(form.SlutTid->text(), QString("01-01-11 00:20"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), QString("        2.1"));
        QVERIFY(watcher.boxes.isEmpty());

        // Typing a year loads after every character: "D".."Data" are no numbers, "Data2".."Data201"
        // name folders without month files, "Data2026" loads.
        QVERIFY(TypeInto(form.DataBox->lineEdit(), ""));
        QCOMPARE(watcher.boxes.size(), 1);  // the emptied text is no number either
        watcher.boxes.clear();
        QTest::keyClicks(form.DataBox->lineEdit(), "Data2026");
        QCOMPARE(watcher.boxes.size(), 7);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(watcher.boxes[i].text, std::string("'' is not a valid integer value."));
        for (int i = 4; i < 7; ++i)
            QCOMPARE(watcher.boxes[i].text, std::string("List index out of bounds (0)"));
        QCOMPARE(form.StartTid->text(), QString("01-11-26 00:00"));
        QCOMPARE(form.Form1.DataLines->Count(), 4);
        // Leaving the list with the text of an entry is no choice of it: nothing loads again.
        QTest::keyClick(form.DataBox, Qt::Key_Tab);
        QCOMPARE(watcher.boxes.size(), 7);
        // The previous result stays until the next calculation.
        QCOMPARE(form.Edit1->text(), QString("        2.1"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), QString("     2595.6"));

        // The first four characters are not looked at.
        QVERIFY(TypeInto(form.DataBox->lineEdit(), ""));
        watcher.boxes.clear();
        QTest::keyClicks(form.DataBox->lineEdit(), "year2011");
        QCOMPARE(watcher.boxes.size(), 7);
        QCOMPARE(form.StartTid->text(), QString("01-01-11 00:00"));
    }

    void TheWheelMovesNoFocusAndChoosesOnlyInTheFocusedYearList() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;

        // Over the year list while a period edit holds a bad text: nothing happens.
        QVERIFY(TypeInto(form.StartTid, "not a time"));
        WheelNotch(form.DataBox->lineEdit(), Qt::Key_Up);
        WheelNotch(form.DataBox, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.StartTid);
        QVERIFY(watcher.boxes.isEmpty());
        QCOMPARE(form.DataBox->currentText(), QString("Data2026"));
        QCOMPARE(form.StartTid->text(), QString("not a time"));

        // In the focused year list a notch chooses the entry before or after, as the arrow keys do.
        form.DataBox->setFocus(Qt::OtherFocusReason);
        WheelNotch(form.DataBox->lineEdit(), Qt::Key_Up);
        QCOMPARE(form.DataBox->currentText(), QString("Data2011"));
        QCOMPARE(form.StartTid->text(), QString("01-01-11 00:00"));
        WheelNotch(form.DataBox->lineEdit(), Qt::Key_Down);
        QCOMPARE(form.DataBox->currentText(), QString("Data2026"));
        QCOMPARE(form.StartTid->text(), QString("01-11-26 00:00"));
        QVERIFY(watcher.boxes.isEmpty());
    }

    void KeysInTheOpenListChooseAndLoadEachEntry() {
        DataTree tree;
        WriteYears(tree);
        tree.Write("Data2012/RYX1201m.dat", FileText({SampleLine("01-01-12 00:00")}));
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), Today);
        MainWindow& form = *started.window;
        form.DataBox->setFocus(Qt::OtherFocusReason);
        form.DataBox->showPopup();
        QAbstractItemView* list = form.DataBox->view();
        QTRY_VERIFY(list->isVisible());

        // Each key loads the entry it moves to, its text already in the edit field.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(form.DataBox->currentText(), QString("Data2012"));
        QCOMPARE(form.StartTid->text(), QString("01-01-12 00:00"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(form.DataBox->currentText(), QString("Data2011"));
        QCOMPARE(form.StartTid->text(), QString("01-01-11 00:00"));
        QVERIFY(list->isVisible());

        // Pointing with the mouse loads nothing; neither do Esc, nor Enter on the chosen entry.
        form.StartTid->setText("no load since");
        QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(form.DataBox->currentText(), QString("Data2011"));
        form.DataBox->showPopup();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(form.StartTid->text(), QString("no load since"));
        QCOMPARE(form.Form1.DataLines->Count(), 3);
        QVERIFY(watcher.boxes.isEmpty());
    }

    void ProgramChangesOfTheYearListLoadNothing() {
        DataTree tree;
        // Every load of 2011 fails on its first time stamp, so each load shows one box.
        tree.Write("Data2011/RYX1101m.dat", FileText({SampleLine("xx-01-11 00:00", "1.0")}));
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), Today);
        MainWindow& form = *started.window;
        QCOMPARE(watcher.boxes.size(), 1);  // FormCreate's own load, not the scan's selection
        QCOMPARE(watcher.boxes[0].text,
                 std::string("'xx-01-11 00:00' is not a valid date and time."));
        QCOMPARE(form.StartTid->text(),
                 QString("xx-01-11 00:00"));  // the texts came before the error

        form.DataBox->Select(0);
        form.DataBox->Append("Data2099");
        form.DataBox->setEditText("Data2011");
        QCOMPARE(watcher.boxes.size(), 1);

        // Re-choosing the entry already chosen is no change either.
        QTest::keyClick(form.DataBox, Qt::Key_Up);
        QCOMPARE(watcher.boxes.size(), 1);
        QTest::keyClick(form.DataBox, Qt::Key_Down);
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes[1].text, std::string("List index out of bounds (0)"));
    }

    void TypedStartTakesEffectWhenTheEditIsLeft() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;

        // Typed, then the calculate button pressed at once: the press converts the text first.
        QVERIFY(TypeInto(form.StartTid, "01-11-26 01:00"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(watcher.boxes.isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QCOMPARE(form.Label1->text(),
                 QString("Strivan fra : 01-11-26 01:00 til 01-12-26 00:30 = "));
        QCOMPARE(form.Edit1->text(), QString("     2592.0"));

        // The same with the keyboard: Tab to the button, Space.
        QVERIFY(TypeInto(form.StartTid, "01-12-26 00:00"));
        QTest::keyClick(form.StartTid, Qt::Key_Tab);
        QTest::keyClick(form.SlutTid, Qt::Key_Tab);
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(form.Button1, Qt::Key_Space);
        QCOMPARE(form.Edit1->text(), QString("        3.6"));
        QVERIFY(watcher.boxes.isEmpty());
    }

    void RejectedTextKeepsThePreviousValueAndAsksAgain() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;
        const TDateTime startBefore = form.Form1.StartTime;

        QVERIFY(TypeInto(form.StartTid, ""));
        QTest::keyClick(form.StartTid, Qt::Key_Tab);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text, StartNotice);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(watcher.boxes[0].title, QString("window_use_test"));
        QCOMPARE(form.Form1.StartTime, startBefore);
        QCOMPARE(form.StartTid->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), form.SlutTid);

        // Leaving again with the same text asks again; the end edit has its own message.
        QTest::keyClick(form.SlutTid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.StartTid);
        QTest::keyClick(form.StartTid, Qt::Key_Tab);
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes[1].text, StartNotice);
        QVERIFY(TypeInto(form.SlutTid, "05.03.11 12:30"));
        QTest::keyClick(form.SlutTid, Qt::Key_Tab);
        QCOMPARE(watcher.boxes.size(), 3);
        QCOMPARE(watcher.boxes[2].text, SlutNotice);
        QTRY_COMPARE(QApplication::focusWidget(), form.Edit1);

        // The calculation uses the values in force, not the rejected texts.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), QString("     2595.6"));
        QCOMPARE(form.StartTid->text(), QString());
    }

    void PressOnAButtonThatOpensANoticeLeavesNoButtonDown() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;

        QVERIFY(TypeInto(form.StartTid, "not a time"));
        QTest::mousePress(form.Button1, Qt::LeftButton);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text, StartNotice);
        QVERIFY(!form.Button1->isDown());
        QTest::mouseRelease(form.Button1, Qt::LeftButton);
        QVERIFY(!form.Button1->isDown());
        QCOMPARE(form.Edit1->text(), QString("Strivan i m3"));  // the press did not click
        QTRY_COMPARE(QApplication::focusWidget(), form.Button1);
        QCOMPARE(watcher.boxes.size(), 1);

        // The next click is an ordinary one.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), QString("     2595.6"));
        QCOMPARE(watcher.boxes.size(), 1);
    }

    void NoticeClosesByEnterEscapeClickAndCloseBox() {
        DataTree tree;
        WriteYears(tree);
        for (BoxWatcher::Close close : {BoxWatcher::Close::Enter, BoxWatcher::Close::Escape,
                                        BoxWatcher::Close::ClickOk, BoxWatcher::Close::CloseBox}) {
            BoxWatcher watcher(close);
            watcher.whileOpen = [](QMessageBox* box) {
                QCOMPARE(box->buttons().size(), 1);
                QCOMPARE(box->buttons().first()->text(), QString("OK"));
                QCOMPARE(box->defaultButton(), box->buttons().first());
                QCOMPARE(box->windowModality(), Qt::ApplicationModal);
                QVERIFY(!(box->windowFlags() & Qt::WindowMinMaxButtonsHint));
            };
            StartedWindow started(tree.Path(), Today);
            MainWindow& form = *started.window;
            QVERIFY(TypeInto(form.SlutTid, "24:00"));
            QTest::keyClick(form.SlutTid, Qt::Key_Tab);
            QCOMPARE(watcher.boxes.size(), 1);
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QTRY_COMPARE(QApplication::focusWidget(), form.Edit1);
        }
    }

    void ClosingWithAChangedTextRunsNoExitHandler() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        MainWindow& form = *started.window;
        QVERIFY(TypeInto(form.StartTid, "garbage"));
        QTimer::singleShot(0, &form, [&form] { form.close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(watcher.boxes.isEmpty());
        QVERIFY(form.Form1.DataLines == nullptr);
    }

    void CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable() {
        DataTree tree;
        tree.Write("Data2011/RYX1101m.dat", FileText({SampleLine("01-01-11 00:00", "1.5"),
                                                      SampleLine("01-01-11 00:10", "bad"),
                                                      SampleLine("01-01-11 00:20", "9.9")}));
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), Today);
        MainWindow& form = *started.window;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].text,
                 std::string("'   bad' is not a valid floating point value."));
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(form.Label1->text(), QString("Strivan fra : 01-01-11 00:00"));
        QCOMPARE(form.Edit1->text(), QString("Strivan i m3"));

        // A period between two samples selects nothing.
        QVERIFY(TypeInto(form.StartTid, "01-01-11 00:01"));
        QVERIFY(TypeInto(form.SlutTid, "01-01-11 00:02"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes[1].text, std::string("List index out of bounds (0)"));
        QCOMPARE(form.Edit1->text(), QString("Strivan i m3"));

        QTimer::singleShot(0, form.Button3,
                           [&form] { QTest::mouseClick(form.Button3, Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    WindowUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_use_test.moc"
