#pragma once
// The few file system services the program needs, all read-only. Paths are 8-bit texts in the
// system's own encoding for file names, joined with PathDelimiter as plain text; a doubled
// delimiter resolves like a single one. One implementation file per platform lies beside this
// header, and the build picks one.

#include <cstddef>
#include <cstdint>
#include <string>

namespace strivan {

// The character between the folders of a path.
extern const char PathDelimiter;

// The process's current folder, a full path without a trailing delimiter (except at the root).
// Throws EOSError with the system's reason when it cannot be read (it was removed, say).
std::string CurrentFolder();

// The path that a lookup of `path` finds, as Windows finds names: `path` itself where it names an
// entry; else the entry whose name differs from it only in the case of its letters, the same for
// each folder on the way (the first in byte order where several do); else `path`. Every service
// below looks names up so, on every platform: a month file copied from a stick as "RYX2603M.DAT"
// is found as "RYX2603m.dat" on Linux as on Windows.
std::string FoundPath(const std::string& path);

// True when `path` names an existing folder (links followed).
bool DirectoryExists(const std::string& path);

// True when `folder` holds at least one visible file (links followed) whose name ends in ".dat",
// letters compared without regard to case. Folders never count, nor hidden entries; any failure
// counts as not found.
bool HasVisibleDatFile(const std::string& folder);

// True when something of that name exists that is not a folder (links followed), hidden entries
// included. A pipe, a device or a link that leads nowhere counts too: opening it then fails.
bool FileExists(const std::string& path);

// The size in bytes of the regular file at `path`, or 0 when there is none. Only a hint for sizing
// buffers: the file may change before it is read.
std::uint64_t FileSizeHint(const std::string& path);

// A regular file opened for reading only: nothing is created, written or locked. Closed when the
// object goes.
class ReadOnlyFile {
  public:
    // Throws EFOpenError "Cannot open file <path>" when `path` cannot be opened: missing, a folder
    // or anything else that is not a regular file, no permission, a link that leads nowhere.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of the file when it was opened; it may grow while it is read.
    std::uint64_t SizeWhenOpened() const { return sizeWhenOpened_; }

    // Reads up to `room` bytes into `into` and returns how many; 0 at the end of the file.
    // Throws EFOpenError "Cannot open file <path>" when reading fails.
    std::size_t Read(char* into, std::size_t room);

  private:
    std::string path_;
    std::intptr_t handle_ = -1;  // the platform's handle of the open file
    std::uint64_t sizeWhenOpened_ = 0;
};

}  // namespace strivan
