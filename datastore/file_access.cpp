#include "file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "errors.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWithDat(std::string_view name) {
    constexpr std::string_view dat = ".dat";
    if (name.size() < dat.size()) return false;
    const std::string_view tail = name.substr(name.size() - dat.size());
    for (std::size_t i = 0; i < dat.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != dat[i]) return false;
    }
    return true;
}

[[noreturn]] void ThrowCannotOpen(const std::string& path) {
    throw EFOpenError("Cannot open file " + path);
}

}  // namespace

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HasVisibleDatFile(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (!found) {
        const dirent* entry = readdir(dir);
        if (!entry) break;  // the end of the folder, or a failure: both count as not found
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || !EndsWithDat(name)) continue;
        if (entry->d_type == DT_REG) {
            found = true;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link counts by what it points to; some file systems leave the type open.
            found = IsRegularFile(folder + "/" + std::string(name));
        }
    }
    closedir(dir);
    return found;
}

bool FileExists(const std::string& path) { return IsRegularFile(path); }

std::uint64_t FileSizeHint(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // O_NONBLOCK keeps a pipe or device under a data file's name from stalling the open; such
    // entries are refused below like folders.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) ThrowCannotOpen(path);
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd_);
        ThrowCannotOpen(path);
    }
    sizeWhenOpened_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

ReadOnlyFile::~ReadOnlyFile() { close(fd_); }

std::size_t ReadOnlyFile::Read(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = read(fd_, into, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowCannotOpen(path_);
    }
}

std::string ReadWholeFile(const std::string& path) {
    ReadOnlyFile file(path);
    std::string contents(static_cast<std::size_t>(file.SizeWhenOpened()), '\0');
    std::size_t got = 0;
    while (got < contents.size()) {
        const std::size_t n = file.Read(contents.data() + got, contents.size() - got);
        if (n == 0) break;  // the file has become shorter
        got += n;
    }
    contents.resize(got);
    if (got == file.SizeWhenOpened()) {
        // One more read tells the end from a file that has grown since it was opened.
        char more[4096];
        while (const std::size_t n = file.Read(more, sizeof more)) contents.append(more, n);
    }
    return contents;
}
