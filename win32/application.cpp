/*
 * Fills the shared conversion settings and runs the message loop.
 */
#include "application.h"

#include "conversion_settings.h"
#include "main_window.h"
#include "regional_settings.h"

namespace strivan {

void StartRuntime() { FormatSettings() = ReadRegionalSettings(); }

int RunMessageLoop(MainWindow& window) {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace strivan
