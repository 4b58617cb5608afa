#pragma once
// Helpers of the window tests: a watcher that answers the program's modal boxes and remembers
// them, a temporary data folder tree, typing into a control, and a window started in such a tree.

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
#include "danish_settings.h"
#include "local_clock.h"
#include "mainwindow.h"
#include "sample_lines.h"
#include "seen_box.h"
#include "temp_tree.h"
#include "windows1252.h"

namespace strivan {

using SeenBox = SeenBoxOf<QString, QMessageBox::Icon>;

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
        boxes.append({box->windowTitle(), ToWindows1252(box->text()), box->text(), box->icon()});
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
class DataTree : public TempTree {
  public:
    QString Path() const { return QFile::decodeName(QByteArray::fromStdString(Root())); }
    void Write(const QString& relativePath, const std::string& bytes) const {
        File(QFile::encodeName(relativePath).toStdString(), bytes);
    }
    void MakeFolder(const QString& relativePath) const {
        Folder(QFile::encodeName(relativePath).toStdString());
    }
};

// Clicks into the edit, as a user would (which leaves the control that had the focus), selects all
// and deletes it, then types the text. False when the edit did not take the focus.
inline bool TypeInto(QWidget* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    // The year list holds the focus for its own edit field.
    const bool focused = QTest::qWaitFor([edit] {
        return QApplication::focusWidget() == edit ||
               QApplication::focusWidget() == edit->parentWidget();
    });
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    return focused;
}

// Starts the window as the program does: working folder `folder`, today fixed, the Danish
// regional settings, FormCreate with its boxes answered by a BoxWatcher made before, then shown.
class StartedWindow {
  public:
    StartedWindow(const QString& folder, LocalDate today) {
        QDir::setCurrent(folder);
        SetLocalClock([today] { return today; });
        FormatSettings() = DanishSettings();
        window = std::make_unique<MainWindow>();
        static_cast<TApplication*>(qApp)->CreateForm(*window);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qFatal("the window did not become active");
    }
    ~StartedWindow() {
        window.reset();
        SetLocalClock({});
    }

    std::unique_ptr<MainWindow> window;
};

}  // namespace strivan
