#pragma once
// Today's date by the local clock. Tests replace the clock to fix "today".

#include <functional>

namespace strivan {

struct LocalDate {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
};

using LocalClock = std::function<LocalDate()>;

// The date of the injected clock, or else of the system's local clock.
LocalDate LocalToday();

// Replaces the clock; an empty function brings back the system's clock.
void SetLocalClock(LocalClock clock);

}  // namespace strivan
