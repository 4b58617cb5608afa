#pragma once
// The Danish regional settings as the tests give them to the program, in one place.

#include <string>
#include <utility>

#include "conversion_settings.h"
#include "local_clock.h"

namespace strivan {

// A Danish user's regional settings, as Qt reads da_DK: a decimal comma, dots between the parts of
// a date and of a time, day before month before year.
inline ConversionSettings DanishSettings() { return {',', '.', '.', "dd.MM.yyyy", "AM", "PM"}; }

// The Danish settings with the program's separators in force, as while the window exists, the
// date format `shortDateFormat` (by default that of the data files' time stamps) and "today"
// fixed; everything is put back when the test ends.
class FixedSettings {
  public:
    explicit FixedSettings(LocalDate today = {2026, 12, 15},
                           std::string shortDateFormat = "dd-MM-yyyy") {
        saved_ = FormatSettings();
        FormatSettings() = DanishSettings();
        SavedSeparators danish;
        ApplySeparators(danish);
        FormatSettings().ShortDateFormat = std::move(shortDateFormat);
        SetLocalClock([today] { return today; });
    }
    ~FixedSettings() {
        FormatSettings() = saved_;
        SetLocalClock({});
    }
    FixedSettings(const FixedSettings&) = delete;
    FixedSettings& operator=(const FixedSettings&) = delete;

  private:
    ConversionSettings saved_;
};

}  // namespace strivan
