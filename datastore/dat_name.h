#pragma once
// The one name rule of the data file search: a name ending in ".dat", letters in any case.

#include <string_view>

namespace strivan {

inline bool EndsWithDat(std::string_view name) {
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

}  // namespace strivan
