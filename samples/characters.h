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

// Whether `text` ends in `tail` with ASCII letters in any case; `tail` is written in lower case.
constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::string_view end = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace strivan
