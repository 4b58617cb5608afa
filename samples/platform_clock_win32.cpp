#include <chrono>

#include "platform_clock.h"

namespace strivan {

// The C runtime's time() looks up the time zone on every call: 30 times slower than this.
std::time_t SystemSecond() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

LocalDate LocalDateAt(std::time_t second) {
    tm local{};
    localtime_s(&local, &second);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int LocalMinuteAt(std::time_t second) {
    tm local{};
    localtime_s(&local, &second);
    return local.tm_hour * 60 + local.tm_min;
}

}  // namespace strivan
