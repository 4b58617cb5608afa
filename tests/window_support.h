#pragma once
// Helpers of the window tests: a watcher that answers the program's modal boxes and remembers
// them, a temporary data folder tree, and a window started in such a tree.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "application.h"
#include "local_clock.h"
#include "tform1.h"
#include "windows1252.h"

struct SeenBox {
    QString title;
    std::string text;  // Windows-1252, as the program passed it
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes every box of the program as soon as it shows, by `close` (a key or a click on OK), and
// records what it showed. `whileOpen` runs once per box before it is closed.
class BoxWatcher : public QObject {
public:
    enum class Close { Enter, Escape, ClickOk, CloseBox };

    explicit BoxWatcher(Close close = Close::Enter) : close_(close) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &BoxWatcher::Poll);
        timer_.start();
    }

    QList<SeenBox> boxes;
    std::function<void(QMessageBox*)> whileOpen;

    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last_.data()) return;
        last_ = box;
        boxes.append({box->windowTitle(), ToWindows1252(box->text()), box->icon()});
        if (whileOpen) whileOpen(box);
        switch (close_) {
            case Close::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Close::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Close::ClickOk:
                box->buttons().first()->click();
                break;
            case Close::CloseBox:
                box->close();
                break;
        }
        if (box->isVisible()) box->done(0);  // never leave a test hanging
    }

private:
    Close close_;
    QTimer timer_;
    QPointer<QMessageBox> last_;  // null again once that box is gone
};

// A temporary working folder with data files. Paths are relative to it ("Data2011/RYX1101m.dat").
class DataTree {
public:
    DataTree() {
        if (!dir_.isValid()) qFatal("no temporary folder");
    }

    QString Path() const { return dir_.path(); }

    void Write(const QString& relativePath, const std::string& bytes) {
        const QString path = dir_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            qFatal("cannot write %s", qPrintable(path));
    }

    void MakeFolder(const QString& relativePath) { QDir().mkpath(dir_.filePath(relativePath)); }

private:
    QTemporaryDir dir_;
};

// A sample line as the logger writes it: 9 characters, the time stamp, a blank, the flow.
inline std::string SampleLine(const std::string& timeStamp, const std::string& flow) {
    std::string paddedFlow = flow;
    if (paddedFlow.size() < 6) paddedFlow.insert(0, 6 - paddedFlow.size(), ' ');
    return "RYX00001 " + timeStamp + " " + paddedFlow + " L/s";
}

inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Starts the window as the program does: working folder `folder`, today fixed, the Danish
// regional settings, FormCreate with its boxes answered by `watcher`, then shown.
class StartedWindow {
public:
    StartedWindow(const QString& folder, LocalDate today, BoxWatcher& watcher) {
        QDir::setCurrent(folder);
        SetLocalClock([today] { return today; });
        FormatSettings() = ConversionSettings{',', '.', '.', "dd.MM.yyyy", "AM", "PM"};
        form = std::make_unique<TForm1>();
        static_cast<TApplication*>(qApp)->CreateForm(*form);
        (void)watcher;
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qFatal("the window did not become active");
    }
    ~StartedWindow() {
        form.reset();
        SetLocalClock({});
    }

    std::unique_ptr<TForm1> form;
};
