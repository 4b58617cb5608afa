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
    int FirstYear = 0;      // years FirstYear to LastYear are written, each in its own folder
    int LastYear = 0;       // at most Today.Year
    DemoDate Today;         // months of Today.Year before Today.Month are closed; the running-month
                            // file holds days 1 to Today.Day of Today.Month, each day whole
    int StepSeconds = 60;   // a positive multiple of 60: the time stamps show whole minutes
    double BaseFlow = 2.5;  // litres per second, the daily mean before the day's own factor
    double Amplitude = 1.5;  // half the swing of the daily cycle, low at 00:00, high at 12:00
    bool CrLf = true;        // line ends CR LF, or LF alone
    std::string FilePrefix = std::string(LoggerFilePrefix);
};

struct DemoDataSummary {
    int Files = 0;
    std::uint64_t Lines = 0;
    std::uint64_t Bytes = 0;
};

// The text of the data file of `month` of `year`: the samples from 00:00 of day 1 up to 23:59 of
// day `lastDay`, on the grid of StepSeconds counted from 1 January 00:00 of that year.
std::string DemoFileText(const DemoDataOptions& options, int year, int month, int lastDay);

// Writes the whole tree, creating folders as needed and replacing files of the same names.
// Throws std::invalid_argument for options out of range and std::runtime_error when a folder or
// file cannot be written.
DemoDataSummary WriteDemoData(const DemoDataOptions& options);

}  // namespace strivan
