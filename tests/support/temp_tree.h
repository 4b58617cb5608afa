#pragma once
// A small folder tree in a fresh temporary folder, removed with everything in it at the end of
// the test.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "strivan-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The root folder, without a trailing "/".
    const std::string& Root() const { return root_; }
    std::string Path(std::string_view relative) const {
        return root_ + "/" + std::string(relative);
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

  private:
    std::string root_;
};

// Permission bits do not stop the superuser, so tests of unreadable entries need another user.
inline bool RunningAsSuperuser() { return geteuid() == 0; }
