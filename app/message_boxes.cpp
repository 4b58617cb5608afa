#include "message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "windows1252.h"

namespace {

int boxesShown = 0;

void ShowBox(QMessageBox::Icon icon, std::string_view message) {
    ++boxesShown;
    QMessageBox box(icon, ApplicationTitle(), FromWindows1252(message), QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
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
