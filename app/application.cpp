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

bool TApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        ShowErrorBox(error.Message());
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    }
}
