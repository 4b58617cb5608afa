#pragma once
// The few file system services the program needs, all read-only. Paths are 8-bit texts joined
// with "/" as plain text; a doubled "/" resolves like a single one.

#include <cstddef>
#include <cstdint>
#include <string>

// True when `path` names an existing folder (links followed).
bool DirectoryExists(const std::string& path);

// True when `folder` holds at least one visible regular file (links followed) whose name ends in
// ".dat", letters compared without regard to case. Names beginning with "." are hidden; folders,
// devices, sockets and pipes never count. Any failure counts as not found.
bool HasVisibleDatFile(const std::string& folder);

// True when `path` names a regular file (links followed), hidden ones included.
bool FileExists(const std::string& path);

// The size in bytes of the regular file at `path`, or 0 when there is none. Only a hint for sizing
// buffers: the file may change before it is read.
std::uint64_t FileSizeHint(const std::string& path);

// A regular file opened for reading only: nothing is created, written or locked, and a file that
// another program is writing is read as it stands. Closed when the object goes.
class ReadOnlyFile {
  public:
    // Throws EFOpenError "Cannot open file <path>" when `path` cannot be opened: missing, a folder
    // or anything else that is not a regular file, no permission, a dangling link.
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
    int fd_ = -1;
    std::uint64_t sizeWhenOpened_ = 0;
};

// The whole contents of the file at `path`, opened as ReadOnlyFile opens it and read to its end.
// Throws EFOpenError "Cannot open file <path>" when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
