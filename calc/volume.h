#pragma once
// Integrating flow over time across the samples of a period, and the result texts.

#include <cstdint>
#include <string_view>

#include "datetime.h"
#include "number.h"
#include "string_list.h"

// Where the calculation puts its two result texts (8-bit, Windows-1252).
class ResultTexts {
  public:
    virtual ~ResultTexts() = default;
    // "Strivan fra : <first> til <last> = ", written twice: first up to <first>, then whole.
    virtual void SetPeriodText(std::string_view text) = 0;
    // The volume in cubic metres, padded in front to 11 characters.
    virtual void SetVolumeText(std::string_view text) = 0;
};

// Whole seconds elapsed over a difference of two date-time values, whole days included: the
// difference times 86,400,000 (64-bit significand) rounded to whole milliseconds (ties to even),
// made positive, divided by 1000 dropping the rest. 25 hours give 90,000, 10 minutes backwards 600.
// Throws EOverflow "Floating point overflow" when the milliseconds do not fit 64 bits (never for
// two date-time values of the years 1 to 9999) or the difference is not a number.
std::int64_t IntervalSeconds(TDateTime difference);

// Sums flow(i-1) * IntervalSeconds(time(i) - time(i-1)) over the lines, in litres, and shows
// "Strivan fra : <first> til <last> = " and the sum / 1000 in cubic metres, right-aligned in 11
// characters. The period text is written twice (first text, then the whole text), the volume once.
// Throws EStringListError for index 0 on an empty list, EConvertError for a bad field, EOverflow
// "Floating point overflow" for a product or sum beyond the extended range.
void CalcVolume(const TStringList& lines, ResultTexts& results);
