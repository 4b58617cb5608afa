#include "local_clock.h"

#include <ctime>

namespace {

LocalClock& InjectedClock() {
    static LocalClock clock;
    return clock;
}

// The conversions ask for the date once per text, hundreds of thousands of times in one
// calculation, so the broken-down local time is kept for the second it was made in.
LocalDate SystemToday() {
    static time_t cachedSecond = -1;
    static LocalDate cachedDate;
    const time_t now = time(nullptr);  // the cheapest clock read there is
    if (now != cachedSecond) {
        tm local{};
#ifdef _WIN32
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        cachedDate = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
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
