// File access on POSIX systems. Names are bytes in the locale's encoding and are passed on as
// they are; a name that is not there is looked for as Windows looks, without regard to the case
// of its letters. On Linux a file that another program is writing is read as it stands: there
// are no share modes to refuse it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "characters.h"
#include "dat_name.h"
#include "errors.h"
#include "file_access.h"

namespace strivan {

const char PathDelimiter = '/';

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};
// An open folder listing, closed when it goes.
using FolderListing = std::unique_ptr<DIR, FolderCloser>;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

[[noreturn]] void ThrowCannotOpen(const std::string& path) { throw EFOpenError(path); }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// The entry of `folder` whose name is `name` but for the case of its letters, the first in byte
// order; empty where there is none.
std::string NameIgnoringCase(const std::string& folder, std::string_view name) {
    const FolderListing listing(opendir(folder.empty() ? "." : folder.c_str()));
    std::string found;
    if (!listing) return found;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view candidate = entry->d_name;
        if (SameIgnoringCase(candidate, name) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found;
}

}  // namespace

std::string FoundPath(const std::string& path) {
    struct stat info {};
    if (path.empty() || lstat(path.c_str(), &info) == 0) return path;
    // The last name of the path, without the delimiters after it, and the folder that holds it.
    const std::size_t end = path.find_last_not_of(PathDelimiter);
    if (end == std::string::npos) return path;  // the root alone
    const std::size_t slash = path.rfind(PathDelimiter, end);
    const std::string_view name(path.data() + (slash == std::string::npos ? 0 : slash + 1),
                                end - (slash == std::string::npos ? 0 : slash + 1) + 1);
    if (name == "." || name == "..") return path;
    const std::string folder =
        slash == std::string::npos ? std::string() : FoundPath(path.substr(0, slash + 1));
    const std::string tail = path.substr(end + 1);
    const std::string exact = folder + std::string(name);
    if (lstat(exact.c_str(), &info) == 0) return exact + tail;
    const std::string found = NameIgnoringCase(folder, name);
    return found.empty() ? path : folder + found + tail;
}

std::string CurrentFolder() {
    std::string path(4096, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE)
            throw EOSError(std::string("Cannot read the current folder: ") +
                           strerrordesc_np(errno));
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return stat(FoundPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HasVisibleDatFile(const std::string& asked) {
    const std::string folder = FoundPath(asked);
    const FolderListing listing(opendir(folder.c_str()));
    if (!listing) return false;
    while (const dirent* entry = readdir(listing.get())) {  // null at the end or on a failure
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || !EndsWithDat(name)) continue;
        if (entry->d_type == DT_REG) return true;
        // A link counts by what it points to; some file systems leave the type open.
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
            IsRegularFile(folder + PathDelimiter + std::string(name)))
            return true;
    }
    return false;
}

bool FileExists(const std::string& asked) {
    const std::string path = FoundPath(asked);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
    return lstat(path.c_str(), &info) == 0;  // a link that leads nowhere is still a name
}

std::uint64_t FileSizeHint(const std::string& path) {
    struct stat info {};
    if (stat(FoundPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // O_NONBLOCK keeps a pipe or device under a data file's name from stalling the open; such
    // entries are refused below like folders.
    const int fd = open(FoundPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) ThrowCannotOpen(path);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        ThrowCannotOpen(path);
    }
    handle_ = fd;
    sizeWhenOpened_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

ReadOnlyFile::~ReadOnlyFile() { close(Descriptor(handle_)); }

std::size_t ReadOnlyFile::Read(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = read(Descriptor(handle_), into, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowCannotOpen(path_);
    }
}

}  // namespace strivan
