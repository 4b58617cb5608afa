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

// Whole seconds elapsed over a difference of two date-time values, whole days included: the
// difference times 86,400,000 (64-bit significand) rounded to whole milliseconds (ties to even),
// made positive, divided by 1000 dropping the rest. 25 hours give 90,000, 10 minutes backwards 600.
// Throws EOverflow "Floating point overflow" when the milliseconds do not fit 64 bits (never for
// two date-time values of the years 1 to 9999) or the difference is not a number.
std::int64_t IntervalSeconds(TDateTime difference);

// Sums flow(i-1) * IntervalSeconds(time(i) - time(i-1)) over the lines, in litres, and shows
// "Strivan fra : <first> til <last> = " and the sum / 1000 in cubic metres, right-aligned in 11
// characters. The label is written twice (first text, then the whole text), the volume once.
// Throws EStringListError for index 0 on an empty list, EConvertError for a bad field, EOverflow
// "Floating point overflow" for a product or sum beyond the extended range.
void CalcVolume(const TStringList& lines, ResultView& view);

// The volume text, without the padding. The exact binary value is first reduced to its 18 most
// significant decimal digits (nearest, ties to even), then to the integer digits and one decimal,
// 15 digits at most, a half rounding away from zero:
//
//   0.45 -> 0.5      -0.05 -> -0.1      12 -> 12.0      -0.04 -> 0.0 (never -0.0)
//   123456789012345.67 -> 123456789012346.0      999999999999999.95 -> 1E15      1.5e15 -> 1.5E15
//
// "." is the decimal point whatever the locale; no thousands separators. Values that the
// calculation never produces get fixed texts: infinities "INF" and "-INF", not-a-number "NAN".
std::string FormatVolume(Extended cubicMetres);

// The volume text padded in front with blanks to at least 11 characters.
std::string VolumeText(Extended cubicMetres);
