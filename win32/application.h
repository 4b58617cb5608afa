#pragma once
// The program's run: the regional settings are read, the window is built and FormCreate runs,
// then the window is shown and the message loop runs until the program is asked to end.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace strivan {

class MainWindow;

// Reads the user's regional settings into the conversion settings.
void StartRuntime();

// Takes and dispatches messages until the program is asked to end; returns the exit code.
int RunMessageLoop(MainWindow& window);

}  // namespace strivan
