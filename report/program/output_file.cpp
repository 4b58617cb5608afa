#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "year_data.h"

namespace strivan {

namespace {

namespace fs = std::filesystem;

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// A folder named as a year folder ("Data" and digits).
bool IsYearFolderName(const std::string& name) {
    const std::string_view year = YearTextOf(name);
    if (name.size() <= 4 || YearFolderName(year) != name) return false;
    return year.find_first_not_of("0123456789") == std::string_view::npos;
}

[[noreturn]] void Fail(const std::string& path, int error) {
    throw OutputError("Cannot write file " + path + ": " + std::strerror(error));
}

// A name beside `path` that no other writer picks.
std::string TemporaryName(const std::string& path) {
    std::random_device random;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".tmp-" + std::to_string(random()) + "-" + std::to_string(now % 1'000'000);
}

// The file `path` made for writing where nothing is yet: O_EXCL makes the check and the making
// one step, so that no file or link put there in between is written through, and O_NOFOLLOW
// refuses a link at the name on its own account. On Windows the C library makes a file of _O_EXCL
// with CREATE_NEW. Null with errno set when the file cannot be made: EEXIST when the name is taken.
std::FILE* MakeNewFile(const std::string& path) {
#ifdef _WIN32
    const int descriptor =
        _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
              _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return nullptr;
    std::FILE* file = _fdopen(descriptor, "wb");
    const int error = errno;
    if (!file) _close(descriptor);
#else
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    const int error = errno;
    if (!file) close(descriptor);
#endif
    if (!file) {
        std::remove(path.c_str());
        errno = error;
    }
    return file;
}

// Writes `bytes` into `file`, made at `made`, and closes it; on failure removes `made` and throws
// the OutputError of `path`.
void Fill(std::FILE* file, const std::string& made, const std::string& path,
          std::string_view bytes) {
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        std::remove(made.c_str());
        Fail(path, !written ? (writeError ? writeError : EIO) : closeError);
    }
}

}  // namespace

std::string RefusedOutput(const std::string& path, const std::string& dataFolder,
                          const std::vector<std::string>& filesRead) {
    const fs::path target(path);
    for (const std::string& file : filesRead) {
        if (SameFile(target, file)) return path + ": it is a data file that the report reads";
    }
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(target, error), error).parent_path();
    if (!error && IsYearFolderName(folder.filename().string()) &&
        SameFile(folder.parent_path(), dataFolder))
        return path + ": it lies in the year folder " + folder.string();
    return {};
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    // A name that is taken, by another writer or by a link put where the name was foreseen, is
    // passed over for another.
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 1; !file; ++attempt) {
        temporary = TemporaryName(path);
        file = MakeNewFile(temporary);
        if (!file && (errno != EEXIST || attempt == 100)) Fail(path, errno);
    }
    Fill(file, temporary, path, bytes);
    std::error_code renameError;
    fs::rename(temporary, path, renameError);
    if (renameError) {
        std::remove(temporary.c_str());
        throw OutputError("Cannot write file " + path + ": " + renameError.message());
    }
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = MakeNewFile(path);
    if (!file) Fail(path, errno);
    Fill(file, path, path, bytes);
}

}  // namespace strivan
