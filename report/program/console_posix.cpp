/*
 * Hands the UTF-8 bytes unchanged to the C streams; a short write counts as failure.
 */
#include <cstdio>

#include "console.h"

namespace strivan {

bool PrintOut(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

bool PrintError(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stderr) == text.size();
}

}  // namespace strivan
