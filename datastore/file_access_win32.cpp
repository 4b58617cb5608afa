// File access on Windows. Paths are ANSI texts (the system code page, Windows-1252 on a Danish
// PC) and go to the A functions unchanged. A data file is opened shared with other readers only,
// so a file that another program holds open for writing cannot be opened, and no writer can open
// it while it is read.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "dat_name.h"
#include "errors.h"
#include "file_access.h"

namespace strivan {

const char PathDelimiter = '\\';

namespace {

constexpr DWORD NoAttributes = INVALID_FILE_ATTRIBUTES;

// The system's own text for an error code, without the line break at its end.
std::string SystemErrorText(DWORD code) {
    char* text = nullptr;
    const DWORD size = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = size > 0 ? std::string(text, size) : "error " + std::to_string(code);
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.'))
        result.pop_back();
    return result;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// What FindFirstFile reports that is not a visible file.
constexpr DWORD NotAVisibleFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;

}  // namespace

std::string CurrentFolder() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::string path(needed, '\0');
    const DWORD length = needed > 0 ? GetCurrentDirectoryA(needed, path.data()) : 0;
    if (length == 0 || length >= needed)
        throw EOSError("Cannot read the current folder: " + SystemErrorText(GetLastError()));
    path.resize(length);
    return path;
}

// The system itself finds names whatever the case of their letters.
std::string FoundPath(const std::string& path) { return path; }

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != NoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool HasVisibleDatFile(const std::string& folder) {
    // The system's wildcard also matches long names whose short 8.3 alias ends in ".DAT" (such as
    // "a.data"); the name itself is checked so that both platforms list the same folders.
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*.dat").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
        found = (entry.dwFileAttributes & NotAVisibleFile) == 0 && EndsWithDat(entry.cFileName);
    } while (!found && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != NoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint64_t FileSizeHint(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // A folder cannot be opened this way (that needs FILE_FLAG_BACKUP_SEMANTICS).
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw EFOpenError(path);
    LARGE_INTEGER size;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw EFOpenError(path);
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    sizeWhenOpened_ = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

ReadOnlyFile::~ReadOnlyFile() { CloseHandle(Handle(handle_)); }

std::size_t ReadOnlyFile::Read(char* into, std::size_t room) {
    constexpr std::size_t mostPerCall = 1u << 30;
    DWORD read = 0;
    if (!ReadFile(Handle(handle_), into,
                  static_cast<DWORD>(room < mostPerCall ? room : mostPerCall), &read, nullptr))
        throw EFOpenError(path_);
    return read;
}

}  // namespace strivan
