#include "local_clock.h"

#include "platform_clock.h"

namespace strivan {

namespace {

LocalClock& InjectedClock() {
    static LocalClock clock;
    return clock;
}

// The conversions ask for the date once per text, hundreds of thousands of times in one
// calculation, so the local date is kept for the second it was read in. One for each thread: the
// report reads its measuring points side by side.
LocalDate SystemToday() {
    thread_local std::time_t cachedSecond = -1;
    thread_local LocalDate cachedDate;
    const std::time_t now = SystemSecond();
    if (now != cachedSecond) {
        cachedDate = LocalDateAt(now);
        cachedSecond = now;
    }
    return cachedDate;
}

}  // namespace

LocalDate LocalToday() {
    const LocalClock& clock = InjectedClock();
    return clock ? clock() : SystemToday();
}

void SetLocalClock(LocalClock clock) { InjectedClock() = std::move(clock); }

}  // namespace strivan
