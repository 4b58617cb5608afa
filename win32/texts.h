#pragma once
// Texts at the edge of the Windows API. The program's texts are Windows-1252 bytes; the window
// shows them through the wide functions, so they read right whatever the system's code page.
// File-system names are in the system's ANSI code page, as the file functions take them.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <string_view>

#include "form_controls.h"

namespace strivan {

std::wstring FromWindows1252(std::string_view text);
// Characters outside Windows-1252 become "?".
std::string ToWindows1252(std::wstring_view text);
// From and to the system's ANSI code page.
std::wstring FromAnsi(std::string_view text);
std::string ToAnsi(std::wstring_view text, bool* lossless = nullptr);

// The text of a window or control.
std::wstring WindowText(HWND window);

// A box's text for the screen: the file-system name in it read in the ANSI code page.
std::wstring ShownText(const BoxText& text);

// The application title of this process's program file (ApplicationTitleOf).
const std::wstring& ApplicationTitle();

}  // namespace strivan
