#include "message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "error_box.h"
#include "windows1252.h"

namespace strivan {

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

enum class OkButton { AtTheStylesPlace, Centred };

void ShowBox(QMessageBox::Icon icon, const QString& text, OkButton place) {
    ++boxesShown;
    ScreenCentredBox box(icon, ApplicationTitle(), text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (place == OkButton::Centred) {
        if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
    }
    const QPointer<QWidget> owner = box.parentWidget();
    box.exec();
    // Give the window back its activation (and with it the focus) once the box is gone.
    if (owner) owner->activateWindow();
}

}  // namespace

QString ApplicationTitle() {
    static const QString title =
        FromWindows1252(ApplicationTitleOf(ToWindows1252(QCoreApplication::applicationFilePath())));
    return title;
}

QString ShownText(const BoxText& text) {
    const BoxTextParts parts = PartsOf(text);
    return FromWindows1252(parts.Before) +
           QFile::decodeName(QByteArray(parts.FileSystemName.data(),
                                        static_cast<qsizetype>(parts.FileSystemName.size()))) +
           FromWindows1252(parts.After);
}

void ShowErrorBox(const BoxText& text) {
    ShowBox(QMessageBox::Critical, ShownText(text), OkButton::AtTheStylesPlace);
}

void ShowNoticeBox(std::string_view message) {
    ShowBox(QMessageBox::NoIcon, FromWindows1252(message), OkButton::Centred);
}

int ModalBoxesShown() { return boxesShown; }

}  // namespace strivan
