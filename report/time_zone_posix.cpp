#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "time_zone.h"

namespace strivan {

namespace {

// The offsets that the wall-clock time `wall` (on the timeline) has in the zone in force: the one
// the C library gives it, and the other where the same wall time comes again an hour earlier or
// later in real time; none where the zone skips it.
std::vector<int> OffsetsAt(Milliseconds wall) {
    const CalendarTime time = CalendarTimeOf(wall);
    tm asked{};
    asked.tm_year = time.Date.Year - 1900;
    asked.tm_mon = time.Date.Month - 1;
    asked.tm_mday = time.Date.Day;
    asked.tm_hour = time.Hour;
    asked.tm_min = time.Minute;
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

const bool TimeZonesByName = true;

TimeZone SystemTimeZone(const std::string& name) {
    if (!name.empty()) {
        // The C library takes an unknown name for UTC without a word: look for its rules first,
        // among the zones only.
        if (name.front() == '/' || name.find("..") != std::string::npos) return {};
        const char* folder = getenv("TZDIR");
        if (!std::filesystem::is_regular_file(
                std::filesystem::path(folder ? folder : "/usr/share/zoneinfo") / name))
            return {};
        setenv("TZ", name.c_str(), 1);
    } else if (!getenv("TZ")) {
        // The system's zone by its file, as the C library reads it without TZ: named, the file is
        // read once, where otherwise each conversion looks at it again (a year asks 8,760 times).
        setenv("TZ", ":/etc/localtime", 1);
    }
    tzset();
    return OffsetsAt;
}

}  // namespace strivan
