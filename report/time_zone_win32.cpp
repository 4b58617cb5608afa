/*
 * Finds the offsets from UTC, in seconds, that the system's own zone gives a wall-clock time.
 * SystemTimeZone returns a function that rounds the time down to its hour and keeps each hour's
 * answer in a map, calling OffsetsAt when an hour is new. OffsetsAt works by trial: it takes the
 * quarter-hour offsets from 14 hours down to -14 and keeps those whose UTC time Windows turns back
 * into the same wall time.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <map>
#include <memory>

#include "time_zone.h"

namespace strivan {

namespace {

// The offsets of the system's zone at a wall-clock time, from its current rules.
std::vector<int> OffsetsAt(Milliseconds wall) {
    // Integer division rounds towards zero, so a negative time is shifted first to round down: -1
    // ms gives day -1, and ofDay below is then 86,399,999 ms.
    const Milliseconds day = wall >= 0 ? wall / MillisecondsPerDay
                                       : (wall - MillisecondsPerDay + 1) / MillisecondsPerDay;
    const CalendarDate date = DecodeDate(static_cast<int>(day));
    const Milliseconds ofDay = wall - day * MillisecondsPerDay;
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(date.Year);
    local.wMonth = static_cast<WORD>(date.Month);
    local.wDay = static_cast<WORD>(date.Day);
    local.wHour = static_cast<WORD>(ofDay / MillisecondsPerHour);
    local.wMinute = static_cast<WORD>(ofDay % MillisecondsPerHour / MillisecondsPerMinute);
    std::vector<int> offsets;
    // Each candidate UTC time an hour either side that maps back onto this wall time.
    SYSTEMTIME asUtc = local;
    FILETIME wallFile{};
    if (!SystemTimeToFileTime(&asUtc, &wallFile)) return offsets;
    ULARGE_INTEGER wallTicks{};
    wallTicks.LowPart = wallFile.dwLowDateTime;
    wallTicks.HighPart = wallFile.dwHighDateTime;
    // A FILETIME counts steps of 100 ns: 60 s of 10,000,000 steps each.
    constexpr long long TicksPerMinute = 600'000'000LL;
    // From the largest offset down, so the earlier in real time comes first: 7200 then 3600 for
    // the hour that Copenhagen repeats in autumn. An hour that the zone skips matches no candidate
    // and gives an empty list.
    for (int minutes = 14 * 60; minutes >= -14 * 60; minutes -= 15) {
        ULARGE_INTEGER utcTicks = wallTicks;
        utcTicks.QuadPart -= minutes * TicksPerMinute;
        FILETIME utcFile{utcTicks.LowPart, utcTicks.HighPart};
        SYSTEMTIME utc{}, back{};
        if (!FileTimeToSystemTime(&utcFile, &utc) ||
            !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &back))
            continue;
        if (back.wYear == local.wYear && back.wMonth == local.wMonth && back.wDay == local.wDay &&
            back.wHour == local.wHour && back.wMinute == local.wMinute)
            offsets.push_back(minutes * 60);
    }
    return offsets;
}

}  // namespace

TimeZone SystemTimeZone(const std::string& name) {
    if (!name.empty()) return {};  // only the system's own zone
    // Held by a shared pointer, so copies of the returned function fill and read one map.
    auto known = std::make_shared<std::map<Milliseconds, std::vector<int>>>();
    return [known](Milliseconds wall) {
        const Milliseconds hour = (wall >= 0 ? wall : wall - MillisecondsPerHour + 1) /
                                  MillisecondsPerHour * MillisecondsPerHour;
        auto found = known->find(hour);
        if (found == known->end()) found = known->emplace(hour, OffsetsAt(hour)).first;
        return found->second;
    };
}

}  // namespace strivan
