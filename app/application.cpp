#include "application.h"

#include <exception>

#include "conversion_settings.h"
#include "errors.h"
#include "message_boxes.h"
#include "regional_settings.h"
#include "tform1.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    FormatSettings() = ReadRegionalSettings(QLocale::system());
}

void TApplication::CreateForm(TForm1& form) {
    RunHandler([&form] { form.FormCreate(&form); });
}

namespace {

// Shows the error that is being handled in the error box.
void ShowCurrentError() {
    try {
        throw;
    } catch (const Exception& error) {
        ShowErrorBox(error.Message());
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    }
}

}  // namespace

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        ShowCurrentError();
        return false;
    }
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception&) {
        ShowCurrentError();
    }
}
