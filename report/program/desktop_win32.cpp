#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <string>

#include "desktop.h"
#include "output_file.h"

namespace strivan {

const bool ChartsCanBeDrawn = false;

bool StandardErrorIsTerminal() { return _isatty(2) != 0; }

// A console program started from Explorer gets a console of its own, listed with this process
// alone; one started from a shell shares the shell's, and one started without a console (by a
// service or a program that gives it none) has none: 0 processes.
bool ConsoleIsItsOwn() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void LeaveOwnConsole() {
    if (ConsoleIsItsOwn()) FreeConsole();
}

// GetTempPath gives the user's own temporary folder (TMP or TEMP, in the user's profile).
std::string PageFolder() {
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) throw OutputError("Cannot find the temporary folder");
    return std::string(folder, length);
}

// The Windows programs draw no chart pictures: the page has the chart.
void RunChartProgram(char**) {}

// ShellExecute hands the file to the program that opens .html files; a result of 32 or less is
// its error.
std::string OpenInBrowser(const std::string& path) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return {};
    if (result == SE_ERR_NOASSOC) return "no program is set to open .html files";
    return "Windows could not open it (error " + std::to_string(result) + ")";
}

}  // namespace strivan
