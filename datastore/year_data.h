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

// Integer conversion of a year text:
//
//   [blanks] [+|-] decimal digits           -2147483648 to 2147483647
//   [blanks] ($|x|X|0x|0X) hex digits       a 32-bit pattern read as two's complement:
//                                           "$7DB" is 2011, "$FFFFFFFF" is -1
//
// Blanks are spaces only and may stand only in front; no sign before a prefix, nothing after the
// digits. A year text has at most eight characters and so never reaches the limits.
// Throws EConvertError "'<text>' is not a valid integer value" for any other text, the empty
// text, a sign or prefix without digits, and a value beyond the limits.
std::int32_t StrToInt(std::string_view text);

// What a year load needs besides the text of the year list.
struct YearLoadSettings {
    std::string BaseDir;
    std::string FilePrefix;
    std::uint16_t ThisYear = 0;
    std::uint16_t ThisMonth = 0;
};

// Clears `fileLines` and `dataLines`, then loads into `dataLines` the files of the year named by
// characters 5 to 12 of `yearListText` (the year text), from the folder
// BaseDir + "/Data" + year text + "/" with the stem FilePrefix + characters 3 and 4 of the year
// text. The year text converted by StrToInt, taken modulo 65536, decides the rule: for ThisYear
// the month files 1 to ThisMonth - 1 that exist, then the running-month file (stem + "000.dat")
// without an existence test; for any other year the month files 1 to 12 that exist.
// Errors end the load where they occur: EConvertError for the year text (both lists empty),
// EFOpenError for a file that exists but cannot be read or a running-month file that cannot be
// opened (the files loaded before it stay in `dataLines`). `fileLines`, the scratch list of the
// window, is only emptied: each file goes straight into `dataLines`.
void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines, TStringList& fileLines);
