#pragma once
// The text of the error box.

#include <string_view>

#include "form_controls.h"

// An error message as the error box shows it: a "." is added when the message is not empty and its
// last character's code is above that of "." (so after letters and digits, not after ")" or ".").
BoxText ErrorBoxText(std::string_view message, NameSpan fileSystemName = {});

// The error box's text for the error being handled; to be called inside a catch block.
BoxText ErrorBoxTextOfCurrentError();
