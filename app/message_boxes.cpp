#include "message_boxes.h"

#include <QApplication>
#include <QScreen>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "windows1252.h"

namespace {

int boxesShown = 0;

// The window a box belongs to: the active one, or while an earlier box's window is still being
// activated again, the program's visible main window.
QWidget* OwnerWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !qobject_cast<QDialog*>(window)) return window;
    }
    return nullptr;
}

// A message box in the middle of the screen. It belongs to the window that was active, so that
// window gets the focus back when the box closes, but it is modal for the whole application.
class ScreenCentredBox : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString& title, const QString& text)
        : QMessageBox(icon, title, text, QMessageBox::NoButton, OwnerWindow()) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
};

void ShowBox(QMessageBox::Icon icon, std::string_view message) {
    ++boxesShown;
    ScreenCentredBox box(icon, ApplicationTitle(), FromWindows1252(message));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> owner = box.parentWidget();
    box.exec();
    // Give the window back its activation (and with it the focus) once the box is gone.
    if (owner) owner->activateWindow();
}

}  // namespace

QString ApplicationTitleOf(const QString& programFilePath) {
    QString name = QFileInfo(programFilePath).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) >= 0 ? name.indexOf(QLatin1Char('.')) : name.size());
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    static const QString title = ApplicationTitleOf(QCoreApplication::applicationFilePath());
    return title;
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ShowErrorBox(std::string_view message) {
    ShowBox(QMessageBox::Critical, ErrorBoxText(message));
}

void ShowNoticeBox(std::string_view message) { ShowBox(QMessageBox::NoIcon, message); }

int ModalBoxesShown() { return boxesShown; }
