#pragma once
// Integrating flow over time across the samples of a period, and the result texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "datetime.h"
#include "number.h"
#include "string_list.h"

// Where the calculation writes its two result texts (8-bit, Windows-1252).
class ResultView {
public:
    virtual ~ResultView() = default;
    virtual void SetLabel1Text(std::string_view text) = 0;  // the period
    virtual void SetEdit1Text(std::string_view text) = 0;   // the volume
};

// Whole seconds elapsed over a difference of two date-time values: the difference in milliseconds
// rounded to nearest (ties to even), made positive, divided by 1000 dropping the rest.
std::int64_t IntervalSeconds(TDateTime difference);

// Sums flow(i-1) * IntervalSeconds(time(i) - time(i-1)) over the lines, in litres, and shows
// "Strivan fra : <first> til <last> = " and the sum / 1000 in cubic metres, right-aligned in 11
// characters. The label is written twice (first text, then the whole text), the volume once.
// Throws EStringListError for index 0 on an empty list, EConvertError for a bad field, EOverflow
// "Floating point overflow" for a product or sum beyond the extended range.
void CalcVolume(const TStringList& lines, ResultView& view);

// The volume text: 15 significant digits at most, one decimal, "." as the decimal point, the
// exponent form above 15 integer digits, never "-0.0". Without the padding.
std::string FormatVolume(Extended cubicMetres);

// The volume text padded in front with blanks to at least 11 characters.
std::string VolumeText(Extended cubicMetres);
