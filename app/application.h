#pragma once
// The application object: reads the user's regional settings when it starts, runs the main
// window's creation handler and every event handler under a catch that shows what escapes in the
// error box, and goes on running.

#include <QApplication>
#include <functional>

class TForm1;

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    // Runs the window's creation handler; an error it lets out is shown before the window is.
    void CreateForm(TForm1& form);

    // Last line of defence for errors thrown past a handler's own catch.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs one event handler; an error that it lets out ends it there and is shown in the error box.
void RunHandler(const std::function<void()>& handler);
