#pragma once
// The report's place on the desktop: whether a double-click started it, the user's own folder for
// its page, the default browser, and the chart's program beside this one.

#include <string>

namespace strivan {

// Whether standard error is a terminal, where progress can be drawn over itself.
bool StandardErrorIsTerminal();

// Whether the program has a console window of its own, which Windows opens for a console program
// that is double-clicked, and for no program that a shell or a script starts. Never on Linux,
// whose menu entry asks for the desktop's start with --desktop.
bool ConsoleIsItsOwn();

// Lets go of a console window that the system opened for this program alone, so that none stays
// open beside the browser.
void LeaveOwnConsole();

// The folder for the desktop's page, one that no other user can put a file or a link into,
// ending in a path separator: on Linux the user's runtime folder (XDG_RUNTIME_DIR) when it is
// set, absolute, the user's own and writable by no one else, else the user's own folder
// "strivan-report-<uid>" in TMPDIR or /tmp, made private the first time and used again (where
// something else stands under that name, a folder made for the page alone, by mkdtemp); on
// Windows the user's own temporary folder. Throws OutputError when there is none.
std::string PageFolder();

// Runs the report's chart program (strivan-report-chart, beside this program or in
// ../libexec/strivan) in place of this one with the same arguments. Returns only when there is
// none or it cannot be started.
void RunChartProgram(char** argv);

// Whether a chart's picture can be drawn here (by the chart's program on Linux; not on Windows,
// where the page has the chart).
extern const bool ChartsCanBeDrawn;

// Opens a file in the user's default browser. Returns why it could not, or nothing when the file
// was handed to the browser.
std::string OpenInBrowser(const std::string& path);

}  // namespace strivan
