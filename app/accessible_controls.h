#pragma once
// What a screen reader learns of the window beyond what Qt's widgets tell by themselves: the year
// list named for what it chooses, and a label that only draws part of another's text kept silent.
// (Each write of a label's or an edit's text Qt tells a listening reader itself.)

#include <QLabel>

namespace strivan {

// Makes Qt describe the window's own controls as below; once per program, before the first
// control is asked for.
void InstallAccessibleControls();

// The label is drawn but not spoken: a screen reader is told it is invisible.
void MarkNotSpoken(QLabel* label);

}  // namespace strivan
