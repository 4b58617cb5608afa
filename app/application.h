#pragma once
// The application object: reads the user's regional settings when it starts, runs the main
// window's creation handler under the error box, and shows what escapes any event in the error
// box and goes on running. The program takes no command line: Qt is given none either.

#include <QApplication>

namespace strivan {

class MainWindow;

class TApplication : public QApplication {
  public:
    // `programName` is the first argument the program got; the others are not passed on.
    explicit TApplication(char* programName);

    // Runs the window's creation handler; an error it lets out is shown before the window is.
    void CreateForm(MainWindow& window);

    // Last line of defence for errors thrown past a handler's own catch.
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace strivan
