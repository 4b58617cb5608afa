#pragma once
// Characters by position in an 8-bit text, positions counting bytes from 1.

#include <cstddef>
#include <string_view>

namespace strivan {

// Characters `first` to `first + count - 1` of `text`: fewer when the text ends inside them, none
// when it ends before `first`. The view points into `text`.
constexpr std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    return text.size() < first ? std::string_view() : text.substr(first - 1, count);
}

}  // namespace strivan
