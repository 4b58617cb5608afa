#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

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

// The folder of the zones' rules.
std::filesystem::path ZoneFolder() {
    const char* folder = getenv("TZDIR");
    return folder ? folder : "/usr/share/zoneinfo";
}

// The file that the system's zone is read from without TZ.
constexpr const char* SystemZoneFile = "/etc/localtime";

// Whether TZ's value names a zone that the C library knows: a file of rules (":" before it is
// allowed), by its path or under the zones' folder, or rules written out as POSIX defines them,
// a name of three letters or more (or one in <>) and the offset ("CET-1CEST,M3.5.0,M10.5.0/3").
// An empty value is UTC.
bool KnownZone(std::string_view tz) {
    if (tz.empty()) return true;
    const bool fileOnly = tz.front() == ':';
    if (fileOnly) tz.remove_prefix(1);
    std::error_code error;
    const std::filesystem::path file(tz);
    if (!tz.empty() &&
        std::filesystem::is_regular_file(file.is_absolute() ? file : ZoneFolder() / file, error))
        return true;
    if (fileOnly) return false;
    std::size_t name = 0;
    if (tz.front() == '<') {
        name = tz.find('>');
        if (name == std::string_view::npos) return false;
        ++name;
    } else {
        while (name < tz.size() && std::isalpha(static_cast<unsigned char>(tz[name]))) ++name;
        if (name < 3) return false;
    }
    return name < tz.size() && (tz[name] == '+' || tz[name] == '-' ||
                                std::isdigit(static_cast<unsigned char>(tz[name])));
}

// The zone's name of a file of rules: what follows "zoneinfo/" in the path that a link to it
// (such as /etc/localtime) names; else the name that /etc/timezone holds for the system's file.
std::string NameOfZoneFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    const std::string named = error ? path : target.string();
    if (const std::size_t at = named.rfind("zoneinfo/"); at != std::string::npos)
        return named.substr(at + 9);
    if (path == SystemZoneFile) {
        std::ifstream file("/etc/timezone");
        std::string line;
        if (std::getline(file, line) && !line.empty()) return line;
    }
    return path;
}

}  // namespace

const bool TimeZonesByName = true;

TimeZone SystemTimeZone(const std::string& name) {
    if (!name.empty()) {
        // The C library takes an unknown name for UTC without a word: look for its rules first,
        // among the zones only.
        if (name.front() == '/' || name.find("..") != std::string::npos) return {};
        if (!std::filesystem::is_regular_file(ZoneFolder() / name)) return {};
        setenv("TZ", name.c_str(), 1);
    } else if (const char* tz = getenv("TZ")) {
        // Here too an unknown name would be UTC without a word.
        if (!KnownZone(tz)) return {};
    } else {
        // The system's zone by its file, as the C library reads it without TZ: named, the file is
        // read once, where otherwise each conversion looks at it again (a year asks 8,760 times).
        // Without the file the C library runs in UTC, which is then named.
        setenv("TZ", std::filesystem::exists(SystemZoneFile) ? ":/etc/localtime" : "UTC0", 1);
    }
    tzset();
    return OffsetsAt;
}

std::string TimeZoneName(const std::string& name) {
    if (!name.empty()) return name;
    const char* tz = getenv("TZ");
    std::string zone = tz ? tz : SystemZoneFile;
    if (!zone.empty() && zone.front() == ':') zone.erase(0, 1);
    // Without TZ's value or the system's file, the C library runs in UTC.
    if (zone.empty() || (zone.front() == '/' && !std::filesystem::exists(zone))) return "UTC";
    if (zone.front() == '/') zone = NameOfZoneFile(zone);
    return zone == "UTC0" || zone == "Etc/UTC" ? "UTC" : zone;
}

}  // namespace strivan
