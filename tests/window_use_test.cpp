// The whole program driven as a user drives it: start in a data folder, pick and type years,
// edit the period, calculate, meet the boxes, and leave. The scripts that the native window's test
// runs too come from window_scripts.h, driven here through QTest.

#include <QtTest/qtestspontaneevent.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <string_view>
#include <utility>

#include "application.h"
#include "window_scenarios.h"
#include "window_scripts.h"
#include "window_support.h"

using namespace strivan;

namespace {

using namespace scenarios;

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

// The Qt window for the use scripts: QTest's keys and clicks, the watcher's boxes.
class QtDriver : public scripts::WindowDriver {
  public:
    QtDriver(MainWindow& form, BoxWatcher& watcher)
        : form_(form), watcher_(watcher), named_{{"DataBox", form.DataBox},
                                                 {"StartTid", form.StartTid},
                                                 {"SlutTid", form.SlutTid},
                                                 {"Edit1", form.Edit1},
                                                 {"Label1", form.Label1},
                                                 {"Button1", form.Button1},
                                                 {"Button3", form.Button3}} {}

    bool TypeInto(std::string_view edit, const std::string& text) override {
        return strivan::TypeInto(InputOf(Widget(edit)), FromWindows1252(text));
    }
    void Type(const std::string& text) override {
        QTest::keyClicks(InputOf(Focused()), FromWindows1252(text));
    }
    void Press(Key key) override {
        static constexpr std::pair<Key, Qt::Key> keys[] = {
            {Key::Tab, Qt::Key_Tab},     {Key::BackTab, Qt::Key_Backtab},
            {Key::Up, Qt::Key_Up},       {Key::Down, Qt::Key_Down},
            {Key::Space, Qt::Key_Space}, {Key::Return, Qt::Key_Return}};
        for (const auto& [ours, qt] : keys) {
            if (ours == key) QTest::keyClick(Focused(), qt);
        }
    }
    void Click(std::string_view control) override {
        QTest::mouseClick(InputOf(Widget(control)), Qt::LeftButton);
    }
    std::string Text(std::string_view control) override {
        QWidget* widget = Widget(control);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            return ToWindows1252(list->currentText());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ToWindows1252(edit->text());
        if (auto* label = qobject_cast<QLabel*>(widget)) return ToWindows1252(label->text());
        return ToWindows1252(qobject_cast<QAbstractButton*>(widget)->text());
    }
    std::string Focus(std::string_view awaited) override {
        // The returned name tells whether it came.
        static_cast<void>(QTest::qWaitFor([&] { return NameOf(Focused()) == awaited; }));
        return NameOf(Focused());
    }
    void OpenYearList() override {
        QTest::mouseClick(form_.DataBox->lineEdit(), Qt::LeftButton);
        QTest::keyClick(form_.DataBox, Qt::Key_Down, Qt::AltModifier);
    }
    bool YearListOpen(bool awaited) override {
        QAbstractItemView* list = form_.DataBox->view();
        static_cast<void>(QTest::qWaitFor([&] { return list->isVisible() == awaited; }));
        return list->isVisible();
    }
    bool ButtonDown(std::string_view button) override {
        return qobject_cast<QAbstractButton*>(Widget(button))->isDown();
    }
    std::vector<std::string> BoxTexts() override { return TextsOf(watcher_.boxes); }
    void ClearBoxes() override { watcher_.boxes.clear(); }
    TForm1& Form() override { return form_.Form1; }

  private:
    QWidget* Widget(std::string_view name) const {
        for (const auto& [controlName, widget] : named_) {
            if (controlName == name) return widget;
        }
        qFatal("no control %s", std::string(name).c_str());
    }
    std::string NameOf(const QWidget* widget) const {
        for (const auto& [controlName, named] : named_) {
            if (named == widget) return std::string(controlName);
        }
        return widget ? widget->metaObject()->className() : "";
    }
    // Where typing and clicks go: the year list's edit field for the list.
    static QWidget* InputOf(QWidget* widget) {
        auto* list = qobject_cast<QComboBox*>(widget);
        return list && list->lineEdit() ? list->lineEdit() : widget;
    }
    // The control that has the focus: the open year list's entries, the year list for its edit
    // field. The window takes the focus back from a closed box a little later; until then no
    // control has it.
    static QWidget* Focused() {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        static_cast<void>(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QWidget* focus = QApplication::focusWidget();
        if (focus && qobject_cast<QComboBox*>(focus->parentWidget())) return focus->parentWidget();
        return focus;
    }

    MainWindow& form_;
    BoxWatcher& watcher_;
    std::pair<std::string_view, QWidget*> named_[7];
};

// Runs the use script on the window; the failed checks, one line each.
std::string RunScript(scripts::Script script, MainWindow& form, BoxWatcher& watcher) {
    QtDriver driver(form, watcher);
    scripts::Checks checks;
    script(driver, checks);
    return checks.Failures();
}
#define RUN_SCRIPT(script, form, watcher)                                        \
    do {                                                                         \
        const std::string failures = RunScript(&scripts::script, form, watcher); \
        QVERIFY2(failures.empty(), failures.c_str());                            \
    } while (false)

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
        RUN_SCRIPT(StartsOnTheNewestYearWithTheWholeYearAsPeriod, form, watcher);
        QCOMPARE(form.DataBox->itemText(0), QString("Data2011"));
        QCOMPARE(form.DataBox->itemText(1), QString("Data2026"));
    }

    void PickingAndTypingYearsLoadsThem() {
        StartedOnYears started;
        RUN_SCRIPT(PickingAndTypingYearsLoadsThem, *started.window, started.watcher);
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
        QCOMPARE(form.StartTid->text(), FromWindows1252(Year2011Start));
        WheelNotch(form.DataBox->lineEdit(), Qt::Key_Down);
        QCOMPARE(form.DataBox->currentText(), QString("Data2026"));
        QCOMPARE(form.StartTid->text(), FromWindows1252(YearStart));
        QVERIFY(watcher.boxes.isEmpty());
    }

    void KeysInTheOpenListChooseAndLoadEachEntry() {
        StartedOnYears started;
        RUN_SCRIPT(KeysInTheOpenListChooseAndLoadEachEntry, *started.window, started.watcher);
    }

    void PointingEscapeAndEnterInTheOpenListLoadNothing() {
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
        QCOMPARE(form.StartTid->text(), FromWindows1252(Year2011Start));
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
        QCOMPARE(watcher.boxes[1].text, NoLinesNotice);
    }

    void TypedStartTakesEffectWhenTheEditIsLeft() {
        StartedOnYears started;
        RUN_SCRIPT(TypedStartTakesEffectWhenTheEditIsLeft, *started.window, started.watcher);
    }

    void RejectedTextKeepsThePreviousValueAndAsksAgain() {
        StartedOnYears started;
        BoxWatcher& watcher = started.watcher;
        RUN_SCRIPT(RejectedTextKeepsThePreviousValueAndAsksAgain, *started.window, watcher);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(watcher.boxes[0].title, QString("window_use_test"));
    }

    void APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown() {
        StartedOnYears started;
        RUN_SCRIPT(APressThatOpensANoticeIsDroppedAndLeavesNoButtonDown, *started.window,
                   started.watcher);
    }

    void ThePressAloneOpensTheNoticeAndLeavesNoButtonDown() {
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
        QCOMPARE(form.Edit1->text(), FromWindows1252(ResultCaption));  // the press did not click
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
            RUN_SCRIPT(ANoticeLetsTheFocusMoveOn, *started.window, watcher);
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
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
        WriteBadFlow(tree);
        BoxWatcher watcher;
        StartedWindow started(tree.Path(), Today);
        MainWindow& form = *started.window;
        RUN_SCRIPT(CalculationErrorsShowTheErrorBoxAndTheWindowStaysUsable, form, watcher);
        QCOMPARE(watcher.boxes[0].icon, QMessageBox::Critical);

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
