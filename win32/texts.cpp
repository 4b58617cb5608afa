/*
 * Converts between code-page bytes and UTF-16, and builds on that to read control texts, compose
 * box messages and derive the application title. The public converters only pick a code page;
 * Widen and Narrow do the work, each calling the Windows API once to measure and once to fill.
 */
#include "texts.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "error_box.h"

namespace strivan {

namespace {

constexpr UINT Windows1252 = 1252;

std::wstring Widen(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The explicit length means no terminator is counted or written, so the size is exactly the
    // text's.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(UINT codePage, std::wstring_view text, bool* lossless) {
    // Set before the early return, so an empty text also gives the caller a defined answer.
    if (lossless) *lossless = true;
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, text.data(), size,
                                                                    nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(),
                        static_cast<int>(narrow.size()), "?", &usedDefault);
    if (lossless) *lossless = !usedDefault;
    return narrow;
}

}  // namespace

std::wstring FromWindows1252(std::string_view text) { return Widen(Windows1252, text); }
std::string ToWindows1252(std::wstring_view text) { return Narrow(Windows1252, text, nullptr); }
std::wstring FromAnsi(std::string_view text) { return Widen(CP_ACP, text); }
std::string ToAnsi(std::wstring_view text, bool* lossless) {
    return Narrow(CP_ACP, text, lossless);
}

std::wstring WindowText(HWND window) {
    // The reported length leaves out the terminator, which GetWindowTextW needs room for: five
    // characters take a buffer of six, and the resize to the copied count drops the sixth.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ShownText(const BoxText& text) {
    const BoxTextParts parts = PartsOf(text);
    return FromWindows1252(parts.Before) + FromAnsi(parts.FileSystemName) +
           FromWindows1252(parts.After);
}

const std::wstring& ApplicationTitle() {
    static const std::wstring title = [] {
        std::wstring path(MAX_PATH, L'\0');
        DWORD length = 0;
        // A result equal to the buffer size means the path was cut off, so the buffer doubles, 260
        // to 520, and the call repeats.
        while ((length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()))) == path.size())
            path.resize(path.size() * 2);
        path.resize(length);
        return FromWindows1252(ApplicationTitleOf(ToWindows1252(path)));
    }();
    return title;
}

}  // namespace strivan
