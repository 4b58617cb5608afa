#pragma once
// What a message box of the program showed, as the box watcher of either window's tests records
// it in its toolkit's string type, and the texts of the boxes seen.

#include <string>
#include <vector>

namespace strivan {

template <class String, class Icon>
struct SeenBoxOf {
    String title;
    std::string text;  // Windows-1252, as the program passed it
    String shown;      // as the box shows it
    Icon icon{};
};

// The boxes' texts in the order they showed.
template <class Boxes>
std::vector<std::string> TextsOf(const Boxes& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
}

}  // namespace strivan
