// The real program through one session of a user, for the test that proves that it writes
// nothing (nothing_is_written.sh runs it under strace). It starts exactly as the program does, in
// the current folder, with the real clock and the user's regional settings, and then, driven by
// simulated keys and clicks: picks the year before the newest, types a period, calculates, types
// a period that does not convert and answers the notice, and leaves with EXIT.
//
// Exit code 0 when the session went as expected, 1 otherwise (with the reason on stderr).

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "application.h"
#include "mainwindow.h"
#include "window_support.h"

using namespace strivan;

namespace {

bool failed = false;

void Check(bool condition, const char* what) {
    if (condition) return;
    failed = true;
    std::fprintf(stderr, "no_write_scenario: %s\n", what);
}

void Session(MainWindow& form, BoxWatcher& watcher) {
    Check(QTest::qWaitForWindowActive(&form), "the window did not become active");
    Check(watcher.boxes.isEmpty(), "the start showed a box");
    Check(form.DataBox->count() >= 2, "fewer than two years listed");

    // Another year: the one before the newest, chosen with the keyboard.
    form.DataBox->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.DataBox, Qt::Key_Up);
    const QString year = form.DataBox->currentText();
    Check(year == form.DataBox->itemText(form.DataBox->count() - 2),
          "the year before was not chosen");
    const QString yy = year.right(2);
    Check(form.StartTid->text() == "01-01-" + yy + " 00:00",
          "the year's first sample is not shown");

    // February of that year.
    const QString start = "01-02-" + yy + " 00:00", end = "01-03-" + yy + " 00:00";
    Check(TypeInto(form.StartTid, start), "the start edit did not take the focus");
    Check(TypeInto(form.SlutTid, end), "the end edit did not take the focus");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    Check(form.Label1->text() == "Strivan fra : " + start + " til " + end + " = ",
          "Label1 does not show the period");
    Check(form.Edit1->text() != "Strivan i m3" && form.Edit1->text().size() >= 11,
          "Edit1 shows no volume");
    Check(watcher.boxes.isEmpty(), "the calculation showed a box");

    // A period text that does not convert: the notice box, answered with Enter.
    Check(TypeInto(form.StartTid, "not a date"), "the start edit did not take the focus");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    Check(watcher.boxes.size() == 1, "no notice box for a bad period text");
    // The box swallowed the press; the focus comes back to the button once it is gone.
    Check(QTest::qWaitFor([&form] { return QApplication::focusWidget() == form.Button1; }),
          "the focus did not come back after the notice");

    QTest::mouseClick(form.Button3, Qt::LeftButton);  // EXIT
}

}  // namespace

int main(int, char** argv) {
    TApplication application(argv[0]);
    MainWindow form;
    application.CreateForm(form);
    form.show();

    BoxWatcher watcher;
    QTimer::singleShot(0, &form, [&] { Session(form, watcher); });
    const int code = application.exec();
    Check(code == 0, "the program did not end with code 0");
    return failed ? 1 : 0;
}
