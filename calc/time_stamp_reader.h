#pragma once
// Converting the time stamps of many sample lines in one pass.

#include <array>
#include <cstdint>
#include <string_view>

#include "conversion_settings.h"
#include "datetime.h"

// Gives exactly what ParseDateTime gives for every text (value to the bit, or the same error), and
// gives it faster for the logger's "dd-mm-yy hh:mm" shape: the day number of the date is kept while
// consecutive texts share it, and the time of day is converted once per minute of the day. Any
// other text goes to ParseDateTime.
//
// A reader serves one pass over the lines of a list. The conversion settings and the century of
// two-digit years (from the local clock) are taken when it is made, as if the whole pass ran at
// that moment; nothing changes the settings during a pass, and the clock matters only should the
// pass run across the first moment of a new century.
class TimeStampReader {
  public:
    TimeStampReader();

    TDateTime operator()(std::string_view text);

  private:
    bool shapeAllowed_ = false;  // false when the settings let the general scanner read otherwise
    std::uint64_t dateSeparators_ = 0;  // the separators expected in the two words of the shape
    std::uint64_t timeSeparators_ = 0;
    bool dayFirst_ = true;  // day-month-year, else month-day-year

    int century_ = 0;  // added to two-digit years

    // The last date seen: its 8 characters, whether it is a valid date, its day number.
    std::uint64_t dateKey_ = 0;
    bool dateValid_ = false;
    int dayNumber_ = 0;

    std::array<TDateTime, 24 * 60> timeOfDay_;  // not a number until first needed
};
