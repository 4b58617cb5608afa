#include "local_clock.h"

#include <chrono>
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
#ifdef _WIN32
    // The C runtime's time() looks up the time zone on every call: 30 times slower here.
    const time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
#else
    const time_t now = time(nullptr);  // the cheapest clock read there is
#endif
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
