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

// An ASCII letter in lower case; any other byte as it is.
constexpr char AsciiLowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two texts are the same with ASCII letters in any case, as file names are on Windows.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLowerCase(a[i]) != AsciiLowerCase(b[i])) return false;
    }
    return true;
}

// Whether `text` ends in `tail` with ASCII letters in any case.
constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() &&
           SameIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace strivan
