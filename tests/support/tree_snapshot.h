#pragma once
// What a folder tree holds, for telling whether anything in it changed: every entry's path, kind,
// size, modification time to the nanosecond, permission bits, the digest of a readable file's bytes
// and the target of a link. Links are recorded, never followed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace strivan {

struct EntryState {
    char kind = '?';  // f file, d folder, l link, p pipe, ? other
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::int64_t mtimeNanoseconds = 0;
    unsigned mode = 0;
    std::uint64_t digest = 0;  // of a file's bytes
    std::string linkTarget;

    bool operator==(const EntryState&) const = default;
};

using TreeState = std::map<std::string, EntryState>;  // by path relative to the root

// 64-bit FNV-1a of the file's bytes, read in large blocks so that files of hundreds of MB are
// cheap.
inline std::uint64_t FileDigest(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    static thread_local std::vector<char> block(1 << 20);  // kept: no allocation per file
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = file.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

inline EntryState EntryOf(const std::filesystem::path& entryPath) {
    namespace fs = std::filesystem;
    const fs::file_status status = fs::symlink_status(entryPath);
    EntryState entry;
    entry.mode = static_cast<unsigned>(status.permissions());
    if (!fs::is_symlink(status)) {
        // Nanoseconds since the clock's epoch: a rewrite within the same second still shows.
        const auto sinceEpoch = fs::last_write_time(entryPath).time_since_epoch();
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch);
        entry.mtimeSeconds = nanoseconds.count() / 1000000000;
        entry.mtimeNanoseconds = nanoseconds.count() % 1000000000;
    }
    if (fs::is_regular_file(status)) {
        entry.kind = 'f';
        entry.size = fs::file_size(entryPath);
        // A file without read permission keeps no digest; its size, time and mode still show a
        // change.
        if (std::ifstream(entryPath, std::ios::binary).is_open())
            entry.digest = FileDigest(entryPath.string());
    } else if (fs::is_directory(status)) {
        entry.kind = 'd';
    } else if (fs::is_symlink(status)) {
        entry.kind = 'l';
        entry.linkTarget = fs::read_symlink(entryPath).string();
    } else if (fs::is_fifo(status)) {
        entry.kind = 'p';
    }
    return entry;
}

// The root folder itself (as ".") and everything below it.
inline TreeState SnapshotTree(const std::string& root) {
    namespace fs = std::filesystem;
    TreeState state;
    state["."] = EntryOf(root);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it)
        state[it->path().lexically_relative(root).string()] = EntryOf(it->path());
    return state;
}

// The differences of two snapshots, one line each; empty when the tree is unchanged.
inline std::string TreeChanges(const TreeState& before, const TreeState& after) {
    std::ostringstream changes;
    for (const auto& [path, entry] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            changes << "removed " << path << "\n";
        else if (!(found->second == entry))
            changes << "changed " << path << "\n";
    }
    for (const auto& [path, entry] : after) {
        if (!before.count(path)) changes << "added " << path << "\n";
    }
    return changes.str();
}

}  // namespace strivan
