#pragma once
// The calculation's result texts: the period in Label1, the volume in Edit1.

#include <string>

#include "form_controls.h"
#include "line_samples.h"
#include "number.h"
#include "string_list.h"

namespace strivan {

// The volume text padded in front with blanks to at least 11 characters.
std::string VolumeText(Extended cubicMetres);

// Sums flow(i-1) * IntervalSeconds(time(i) - time(i-1)) over the lines, in litres, and shows
// "Strivan fra : <first> til <last> = " and the sum / 1000 in cubic metres, right-aligned in 11
// characters. The period text is written twice (first text, then the whole text), the volume once.
// Throws EStringListError for index 0 on an empty list, EConvertError for a bad field, EOverflow
// "Floating point overflow" for a product or sum beyond the extended range.
void CalcVolume(const LineRange& lines, ResultTexts& results);
inline void CalcVolume(const TStringList& lines, ResultTexts& results) {
    CalcVolume(LineRange(lines), results);
}

}  // namespace strivan
