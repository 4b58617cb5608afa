#pragma once
// The time zone in which the logger's clock runs: its offsets from UTC at a wall-clock time.

#include <functional>
#include <string>
#include <vector>

#include "calendar.h"

namespace strivan {

// The offsets from UTC, in seconds east, that a wall-clock time can have: one; two in the hour
// that is repeated when the clocks go back (the earlier offset first); none in the hour that is
// skipped when they go forward.
using TimeZone = std::function<std::vector<int>(Milliseconds wallTime)>;

// The system's time zone, or the one named (such as "Europe/Copenhagen"). Returns an empty
// function for a name the system does not know (on Windows, for any name: only the system's zone
// is known there), and on Linux for the system's zone where TZ names none that it knows (the C
// library would run in UTC without a word). Each call asks the system: callers keep what they
// need.
TimeZone SystemTimeZone(const std::string& name = {});

// Whether the system knows zones by name, or only its own.
extern const bool TimeZonesByName;

// The name of the zone that SystemTimeZone(name) gives: `name`, or the system's: on Linux the
// zone that TZ names, else the one that the link /etc/localtime names ("UTC" where there is
// none); on Windows the key name of the system's time-zone settings.
std::string TimeZoneName(const std::string& name = {});

// The zone that a report is made in, as its heading names it: its name, and whether
// --time-zone gave it (else it is the system's).
struct ZoneInUse {
    std::string Name;
    bool Given = false;
};

}  // namespace strivan
