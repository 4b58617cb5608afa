/*
 * Reads the system clock and splits a second into local calendar fields.
 */
#include "platform_clock.h"

namespace strivan {

std::time_t SystemSecond() { return time(nullptr); }

LocalDate LocalDateAt(std::time_t second) {
    tm local{};
    localtime_r(&second, &local);
    // tm_year counts from 1900, tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int LocalMinuteAt(std::time_t second) {
    tm local{};
    localtime_r(&second, &local);
    return local.tm_hour * 60 + local.tm_min;
}

}  // namespace strivan
