#pragma once
// The two modal boxes of the program, both captioned with the application title.
//   error box:  stop icon, one "OK"; shows an error that a handler let out.
//   notice box: no icon, one "OK" that is default and cancel; the period edits' complaint.

#include <QString>
#include <string>
#include <string_view>

// The application title: the program file's name without its folder, cut before its first ".",
// every character after the first in lower case ("XY.Test.exe" gives "Xy").
QString ApplicationTitleOf(const QString& programFilePath);
QString ApplicationTitle();

// An error message as the error box shows it: a "." is added when the message is not empty and its
// last character's code is above that of "." (so after letters and digits, not after ")" or ".").
std::string ErrorBoxText(std::string_view message);

void ShowErrorBox(std::string_view message);
void ShowNoticeBox(std::string_view message);

// How many boxes have been opened so far; lets a caller tell whether a handler showed one.
int ModalBoxesShown();
