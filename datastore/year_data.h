#pragma once
// Finding the year folders under the working folder and loading one year's data files.
//
//   <BaseDir>/Data<year>/<prefix><yy><mm>m.dat   month file of a closed month
//   <BaseDir>/Data<year>/<prefix><yy>000.dat     running file of the current month

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "string_list.h"

// Entries "Data<year>" for each year from 2010 to `thisYear`, ascending, whose folder exists and
// holds a visible ".dat" file. Empty when `thisYear` is before 2010.
std::vector<std::string> FindYearFolders(const std::string& baseDir, std::uint16_t thisYear);

// Integer conversion of a year text: blanks, then an optional sign and decimal digits, or one of
// the prefixes "$", "x", "X", "0x", "0X" and hexadecimal digits; nothing after the digits.
// Throws EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// What a year load needs besides the text of the year list.
struct YearLoadSettings {
    std::string BaseDir;
    std::string FilePrefix;
    std::uint16_t ThisYear = 0;
    std::uint16_t ThisMonth = 0;
};

// Clears `fileLines` and `dataLines`, then loads into `dataLines` the files of the year named by
// characters 5 to 12 of `yearListText`: the month files that exist, in month order (for the current
// year only those before this month), then for the current year the running-month file.
// Errors (EConvertError, EFOpenError) end the load with the files loaded so far in `dataLines`.
void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines, TStringList& fileLines);
