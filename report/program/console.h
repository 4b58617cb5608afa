#pragma once
// The report's text on the standard output and error. The report makes every text in UTF-8; on
// Windows a console shows it in its own wide characters, whatever its code page, and a file or a
// pipe receives the UTF-8 bytes.

#include <string_view>

namespace strivan {

// Writes `text` (UTF-8) to the standard output; false where it could not be written.
bool PrintOut(std::string_view text);
// The same to the standard error.
bool PrintError(std::string_view text);

}  // namespace strivan
