/*
 * Decides whether a path may be written and writes bytes there. RefusedOutput returns the reason
 * against a path, or an empty string when it finds none. WriteOutputFile does not ask that check
 * itself, so a caller has to ask first. It fills a temporary file beside the target and renames it
 * into place, so that a failed write leaves an earlier file as it was; failures are thrown as
 * OutputError.
 */
#include "output_file.h"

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
    // A path that does not exist gives false or an error, and both count as not the same.
    return fs::equivalent(a, b, error) && !error;
}

// A folder named as a year folder ("Data" and digits).
bool IsYearFolderName(const std::string& name) {
    const std::string_view year = YearTextOf(name);
    // A bare "Data" needs the length check: its empty year text would pass the digit test below.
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
    // The same folder keeps the rename within one file system.
    return path + ".tmp-" + std::to_string(random()) + "-" + std::to_string(now % 1'000'000);
}

}  // namespace

std::string RefusedOutput(const std::string& path, const std::string& dataFolder,
                          const std::vector<std::string>& filesRead) {
    const fs::path target(path);
    for (const std::string& file : filesRead) {
        if (SameFile(target, file)) return path + ": it is a data file that the report reads";
    }
    std::error_code error;
    // Resolves links and ".." even where the target does not exist yet.
    const fs::path folder = fs::weakly_canonical(fs::absolute(target, error), error).parent_path();
    if (!error && IsYearFolderName(folder.filename().string()) &&
        SameFile(folder.parent_path(), dataFolder))
        return path + ": it lies in the year folder " + folder.string();
    return {};
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    const std::string temporary = TemporaryName(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) Fail(path, errno);
    // Cleared so that a short write that sets no errno is reported as EIO, not as an older error.
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeError = errno;
    // Closed even after a failed write, before the removal; buffered bytes may also fail only
    // here.
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        Fail(path, !written ? (writeError ? writeError : EIO) : closeError);
    }
    std::error_code renameError;
    fs::rename(temporary, path, renameError);
    if (renameError) {
        std::remove(temporary.c_str());
        throw OutputError("Cannot write file " + path + ": " + renameError.message());
    }
}

}  // namespace strivan
