#pragma once
// Writing a data logger's folder tree for demonstrations, tests and benchmarks:
//
//   <out>/Data<year>/<prefix><yy><mm>m.dat   one file per closed month
//   <out>/Data<year>/<prefix><yy>000.dat     the running month of the current year, up to today
//
// Each line holds one sample, laid out as the logger writes it:
//
//   01 00042 05-03-11 12:30  1.234 L/s
//   ^ 1      ^ 10           ^ 25
//
// characters 1 to 9 a channel and a sequence number, the time stamp "dd-mm-yy hh:mm" in 10 to 23,
// a blank, the flow in litres per second right-aligned in 25 to 30 with three decimals, then the
// unit. Only the standard library is used, and no number passes through locale-dependent
// formatting, so the files are the same in every locale.

#include <cstdint>
#include <string>

#include "year_data.h"

namespace strivan {

struct DemoDate {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to the length of the month
};

struct DemoDataOptions {
    std::string OutputFolder = "demo-data";
    int FirstYear = 0;  // years FirstYear to LastYear are written, each in its own folder
    int LastYear = 0;   // at most Today.Year
    DemoDate Today;     // months of Today.Year before Today.Month are closed; the running-month
                        // file holds days 1 to Today.Day of Today.Month, the last up to
    int TodaysMinutes = 24 * 60;  // this many minutes (up to now, or whole)
    int StepSeconds = 60;         // a positive multiple of 60: the time stamps show whole minutes
    double BaseFlow = 2.5;        // litres per second, the daily mean before the day's own factor
    double Amplitude = 1.5;       // half the swing of the daily cycle, low at 00:00, high at 12:00
    bool CrLf = true;             // line ends CR LF, or LF alone
    std::string FilePrefix = std::string(LoggerFilePrefix);
};

struct DemoDataSummary {
    int Files = 0;
    std::uint64_t Lines = 0;
    std::uint64_t Bytes = 0;
};

// The text of the data file of `month` of `year`: the samples from 00:00 of day 1 up to the first
// `lastDayMinutes` minutes of day `lastDay`, on the grid of StepSeconds counted from 1 January
// 00:00 of that year.
std::string DemoFileText(const DemoDataOptions& options, int year, int month, int lastDay,
                         int lastDayMinutes = 24 * 60);

// Writes the whole tree, creating folders as needed and replacing files of the same names.
// Throws std::invalid_argument for options out of range and std::runtime_error when a folder or
// file cannot be written.
DemoDataSummary WriteDemoData(const DemoDataOptions& options);

// A small district: the water comes in through one measuring point and leaves through two, and
// what lies between is what the district uses and loses. Each point has its own logger and its
// own tree as above (the same years, closed months and running month), under OutputFolder:
//
//   Indløb   the inflow: one sample a minute; its clock keeps standard time (UTC+01:00) all year
//   Nord     an outflow: one sample every 5 minutes; its clock follows Central European summer
//            time, so its stamps skip 02:00 to 02:59 on the last Sunday of March and repeat
//            02:00 to 02:59 on the last Sunday of October
//   Søndre   an outflow: one sample every 10 minutes; its clock keeps standard time
//
// The folder names are UTF-8. Every logger samples on its own grid of real time counted from
// midnight standard time; the flows follow smooth daily cycles whose day-to-day level blends from
// one day to the next, so nothing jumps at midnight. The inflow is the two outflows plus the
// district's use and loss, a small positive daily pattern that is least at 03:30, plus a leak
// that starts at 02:40 standard time on the night LeakDaysBeforeToday days before Today and adds
// LeakFlow from then on. In the month before Today's month (when written) the data have the
// faults of real data: Nord has no lines stamped 09:00 to 11:59 on day 12, and on day 20 the
// flow of Søndre's line stamped 14:30 is garbled by an "x" in the place of its second decimal.
struct DemoDistrictOptions {
    std::string OutputFolder = "demo-data";
    int FirstYear = 0;  // as DemoDataOptions
    int LastYear = 0;
    DemoDate Today;
    int TodaysMinutes = 24 * 60;  // as DemoDataOptions
    bool CrLf = true;
    std::string FilePrefix = std::string(LoggerFilePrefix);
    double LeakFlow = 0.4;         // litres per second, 0 to 10
    int LeakDaysBeforeToday = 21;  // 0 or more
};

// Writes the three trees as WriteDemoData writes one, with its errors.
DemoDataSummary WriteDemoDistrict(const DemoDistrictOptions& options);

}  // namespace strivan
