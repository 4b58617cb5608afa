#pragma once
// A small folder tree in a fresh temporary folder, removed with everything in it at the end of
// the test.

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "native_path.h"

namespace strivan {

class TempTree {
  public:
    TempTree() {
        std::random_device random;
        for (int attempt = 0; root_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("strivan-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) root_ = candidate.string();
            if (attempt == 100) throw std::runtime_error("cannot make a temporary folder");
        }
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The root folder, without a trailing delimiter.
    const std::string& Root() const { return root_; }
    std::string Path(std::string_view relative) const {
        return NativeSeparators(root_ + "/" + std::string(relative));
    }

    // A file with exactly these bytes; its folders are created as needed.
    void File(std::string_view relative, std::string_view bytes) const {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + path.string());
    }
    void Folder(std::string_view relative) const {
        std::filesystem::create_directories(Path(relative));
    }
    // Takes the write permission away (on Windows: sets the read-only attribute).
    void ReadOnly(std::string_view relative) const {
        namespace fs = std::filesystem;
        fs::permissions(Path(relative),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
#ifndef _WIN32
    // A symbolic link at `relative` whose target is `target` as written (it may dangle).
    void Link(std::string_view relative, std::string_view target) const {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(std::string(target), path);
    }
    // A named pipe: an entry that is neither a file nor a folder.
    void Pipe(std::string_view relative) const {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    }
#endif

  private:
    std::string root_;
};

#ifndef _WIN32
// Permission bits do not stop the superuser, so tests of unreadable entries need another user.
inline bool RunningAsSuperuser() { return geteuid() == 0; }
#endif

}  // namespace strivan
