#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "time_zone.h"

namespace strivan {

namespace {

// The offsets that the wall-clock time `wall` (on the timeline) has in the zone in force: the one
// the C library gives it, and the other where the same wall time comes again an hour earlier or
// later in real time; none where the zone skips it.
std::vector<int> OffsetsAt(Milliseconds wall) {
    const Milliseconds day = wall >= 0 ? wall / MillisecondsPerDay
                                       : (wall - MillisecondsPerDay + 1) / MillisecondsPerDay;
    const CalendarDate date = DecodeDate(static_cast<int>(day));
    const Milliseconds ofDay = wall - day * MillisecondsPerDay;
    tm asked{};
    asked.tm_year = date.Year - 1900;
    asked.tm_mon = date.Month - 1;
    asked.tm_mday = date.Day;
    asked.tm_hour = static_cast<int>(ofDay / MillisecondsPerHour);
    asked.tm_min = static_cast<int>(ofDay % MillisecondsPerHour / MillisecondsPerMinute);
    asked.tm_isdst = -1;
    tm normalised = asked;
    const time_t instant = mktime(&normalised);
    const auto sameWallTime = [&asked](const tm& other) {
        return other.tm_year == asked.tm_year && other.tm_mon == asked.tm_mon &&
               other.tm_mday == asked.tm_mday && other.tm_hour == asked.tm_hour &&
               other.tm_min == asked.tm_min;
    };
    std::vector<int> offsets;
    for (const time_t at : {instant - 3600, instant, instant + 3600}) {
        tm local{};
        if (localtime_r(&at, &local) && sameWallTime(local))
            offsets.push_back(static_cast<int>(local.tm_gmtoff));
    }
    // The earlier in real time first: the larger offset.
    std::sort(offsets.begin(), offsets.end(), std::greater<>());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

}  // namespace

TimeZone SystemTimeZone(const std::string& name) {
    if (!name.empty()) {
        // The C library takes an unknown name for UTC without a word: look for its rules first.
        const char* folder = getenv("TZDIR");
        if (!std::filesystem::is_regular_file(
                std::filesystem::path(folder ? folder : "/usr/share/zoneinfo") / name))
            return {};
        setenv("TZ", name.c_str(), 1);
    }
    tzset();
    // Offsets change rarely: each wall-clock hour is asked once.
    auto known = std::make_shared<std::map<Milliseconds, std::vector<int>>>();
    return [known](Milliseconds wall) {
        const Milliseconds hour = (wall >= 0 ? wall : wall - MillisecondsPerHour + 1) /
                                  MillisecondsPerHour * MillisecondsPerHour;
        auto found = known->find(hour);
        if (found == known->end()) {
            found = known->emplace(hour, OffsetsAt(hour)).first;
        }
        return found->second;
    };
}

}  // namespace strivan
