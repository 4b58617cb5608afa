#pragma once
// The few file system services the program needs, all read-only. Paths are 8-bit texts joined
// with "/" as plain text; a doubled "/" resolves like a single one.

#include <string>

// True when `path` names an existing folder (links followed).
bool DirectoryExists(const std::string& path);

// True when `folder` holds at least one visible regular file (links followed) whose name ends in
// ".dat", letters compared without regard to case. Names beginning with "." are hidden; folders,
// devices, sockets and pipes never count. Any failure counts as not found.
bool HasVisibleDatFile(const std::string& folder);

// True when `path` names a regular file (links followed), hidden ones included.
bool FileExists(const std::string& path);

// The whole contents of the file at `path`, opened for reading only.
// Throws EFOpenError "Cannot open file <path>" when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);
