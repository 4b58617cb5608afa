#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <map>
#include <memory>

#include "time_zone.h"

namespace strivan {

namespace {

// The offset when `wall` (a wall-clock time on the timeline) is read with daylight saving time
// `dst`, if the zone has such a time.
bool OffsetAt(Milliseconds wall, int dst, int& offset) {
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
    asked.tm_isdst = dst;
    tm normalised = asked;
    const time_t instant = mktime(&normalised);
    if (instant == static_cast<time_t>(-1)) return false;
    tm back{};
    localtime_r(&instant, &back);
    if (back.tm_isdst != dst || back.tm_hour != asked.tm_hour || back.tm_min != asked.tm_min ||
        back.tm_mday != asked.tm_mday)
        return false;
    offset = static_cast<int>(back.tm_gmtoff);
    return true;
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
            std::vector<int> offsets;
            for (int dst : {1, 0}) {
                int offset = 0;
                if (OffsetAt(hour, dst, offset)) offsets.push_back(offset);
            }
            found = known->emplace(hour, offsets).first;
        }
        return found->second;
    };
}

}  // namespace strivan
