#pragma once
// The two modal boxes of the program, both captioned with the application title.
//   error box:  stop icon, one "OK"; shows an error that a handler let out.
//   notice box: no icon, one "OK" centred under the message, default and cancel; the period
//               edits' complaint.

#include <QString>
#include <string_view>

#include "form_controls.h"

namespace strivan {

// The application title of this program's file (ApplicationTitleOf).
QString ApplicationTitle();

// A box's text for the screen: Windows-1252 bytes, the file-system name in it decoded as the
// system decodes file names.
QString ShownText(const BoxText& text);

void ShowErrorBox(const BoxText& text);
void ShowNoticeBox(std::string_view message);

// How many boxes have been opened so far; lets a caller tell whether a handler showed one.
int ModalBoxesShown();

}  // namespace strivan
