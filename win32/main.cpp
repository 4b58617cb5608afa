// strivan.exe: the volume of water over a period, from the logger's year folders under the folder
// the program is started in.

#include "application.h"
#include "main_window.h"

using namespace strivan;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    StartRuntime();
    MainWindow window(instance);
    window.Create();
    window.Show(showCommand);
    return RunMessageLoop(window);
}
