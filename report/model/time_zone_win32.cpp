#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "time_zone.h"

namespace strivan {

namespace {

// The offsets of the system's zone at a wall-clock time, from its current rules.
std::vector<int> OffsetsAt(Milliseconds wall) {
    const CalendarTime time = CalendarTimeOf(wall);
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(time.Date.Year);
    local.wMonth = static_cast<WORD>(time.Date.Month);
    local.wDay = static_cast<WORD>(time.Date.Day);
    local.wHour = static_cast<WORD>(time.Hour);
    local.wMinute = static_cast<WORD>(time.Minute);
    std::vector<int> offsets;
    // Each candidate UTC time an hour either side that maps back onto this wall time.
    SYSTEMTIME asUtc = local;
    FILETIME wallFile{};
    if (!SystemTimeToFileTime(&asUtc, &wallFile)) return offsets;
    ULARGE_INTEGER wallTicks{};
    wallTicks.LowPart = wallFile.dwLowDateTime;
    wallTicks.HighPart = wallFile.dwHighDateTime;
    constexpr long long TicksPerMinute = 600'000'000LL;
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

const bool TimeZonesByName = false;

TimeZone SystemTimeZone(const std::string& name) {
    if (!name.empty()) return {};  // only the system's own zone
    return OffsetsAt;
}

std::string TimeZoneName(const std::string& name) {
    if (!name.empty()) return name;
    // The key name of the system's settings ("Romance Standard Time"), else its standard name.
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return "UTC";
    const wchar_t* wide = zone.TimeZoneKeyName[0] ? zone.TimeZoneKeyName : zone.StandardName;
    char text[256] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr) <= 1)
        return "UTC";
    return text;
}

}  // namespace strivan
