#pragma once
// Tests write paths with "/"; the program joins its paths with the platform's own delimiter, so
// expected paths are turned into that form before they are compared.

#include <algorithm>
#include <string>

namespace strivan {

inline std::string NativeSeparators(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

}  // namespace strivan
