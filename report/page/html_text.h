#pragma once
// Texts from outside the program (the logger's lines, file and folder names) made safe for a
// page: as UTF-8 (figure_text.h), escaped for the markup or for a JSON string.

#include <string>
#include <string_view>

namespace strivan {

// A text for the page's markup: UTF-8 with the five characters of markup escaped, and the
// control characters but tab shown as U+FFFD, which no HTML text may hold.
std::string Html(std::string_view text);

// A JSON string that can stand inside the page's data element: no "<", ">" or "&" in it, so that
// no text ends the element.
std::string Json(std::string_view text);

}  // namespace strivan
