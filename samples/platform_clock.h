#pragma once
// The operating system's clock: the current second, and the local date of a second.

#include <ctime>

#include "local_clock.h"

namespace strivan {

// The current second, by the cheapest clock read the system offers.
std::time_t SystemSecond();

// The date of `second` in the system's local time zone.
LocalDate LocalDateAt(std::time_t second);
// The minute of its day, 0 to 1439, in the same zone.
int LocalMinuteAt(std::time_t second);

}  // namespace strivan
