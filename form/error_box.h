#pragma once
// The texts of the boxes: the error box's text, its parts for the screen, and the application
// title that captions both boxes. Each window converts them to its toolkit's strings.

#include <string>
#include <string_view>

#include "form_controls.h"

namespace strivan {

// An error message as the error box shows it: a "." is added when the message is not empty and its
// last character's code is above that of "." (so after letters and digits, not after ")" or ".").
BoxText ErrorBoxText(std::string_view message, NameSpan fileSystemName = {});

// The error box's text for the error being handled; to be called inside a catch block.
BoxText ErrorBoxTextOfCurrentError();

// A box's text cut around its file-system name: the text before and after it is Windows-1252, the
// name is in the system's own encoding for file names. A span beyond the text is cut to it.
struct BoxTextParts {
    std::string_view Before;
    std::string_view FileSystemName;
    std::string_view After;
};
BoxTextParts PartsOf(const BoxText& text);

// The application title: the program file's name without its folder (up to the last "/", "\" or
// ":"), cut before its first ".", every character after the first in lower case ("XY.Test.exe"
// gives "Xy"). Windows-1252 bytes in and out.
std::string ApplicationTitleOf(std::string_view programFilePath);

}  // namespace strivan
