#include "application.h"

#include <exception>

#include "conversion_settings.h"
#include "error_box.h"
#include "mainwindow.h"
#include "message_boxes.h"
#include "regional_settings.h"

namespace strivan {

namespace {

// Qt takes options of its own from the command line (-reverse, -style, -geometry, ...); it gets
// the program's name alone. Qt keeps a reference to the count for the application's lifetime.
int qtArgumentCount = 1;
char* qtArguments[] = {nullptr, nullptr};

int& ProgramNameOnly(char* programName) {
    qtArguments[0] = programName;
    return qtArgumentCount;
}

}  // namespace

TApplication::TApplication(char* programName)
    : QApplication(ProgramNameOnly(programName), qtArguments) {
    FormatSettings() = ReadRegionalSettings();
}

void TApplication::CreateForm(MainWindow& window) { window.Form1.Dispatch(&TForm1::FormCreate); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        ShowErrorBox(ErrorBoxTextOfCurrentError());
        return false;
    }
}

}  // namespace strivan
