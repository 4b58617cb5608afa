/*
 * Sends both outputs through Print, which gives a console UTF-16 by WriteConsoleW and anything
 * else the UTF-8 bytes by the C stream.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "console.h"

namespace strivan {

namespace {

// A console takes wide characters through its own call; anything else takes the bytes.
bool Print(DWORD handleName, std::FILE* stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(handleName);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is how the two are told apart.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // WriteConsoleW goes past the stream's buffer, so earlier text must leave it first to keep the
    // order.
    std::fflush(stream);
    // MultiByteToWideChar refuses a length of 0.
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    // A console takes a long text in parts.
    constexpr DWORD Part = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(Part, wide.size() - at));
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data() + at, count, &written, nullptr) || written == 0)
            return false;
        // Moves on by what was taken, which may be less than `count`.
        at += written;
    }
    return true;
}

}  // namespace

bool PrintOut(std::string_view text) { return Print(STD_OUTPUT_HANDLE, stdout, text); }

bool PrintError(std::string_view text) { return Print(STD_ERROR_HANDLE, stderr, text); }

}  // namespace strivan
