#pragma once
// Finding the year folders under the working folder and loading one year's data files ("/" stands
// for the platform's PathDelimiter):
//
//   <BaseDir>/Data<year>/<prefix><yy><mm>m.dat   month file of a closed month
//   <BaseDir>/Data<year>/<prefix><yy>000.dat     running file of the current month

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "string_list.h"

namespace strivan {

// The stem of the logger's file names.
inline constexpr std::string_view LoggerFilePrefix = "RYX";

// "Data" + the year text: a year folder's name, and the year list's entry for it.
std::string YearFolderName(std::string_view yearText);

// The year text of a year list entry: its characters 5 to 12 ("2011" of "Data2011").
std::string_view YearTextOf(std::string_view entry);

// The year that a year text names: StrToInt, taken modulo 65536. Throws EConvertError
// "'<text>' is not a valid integer value".
std::uint16_t YearNumberOf(std::string_view yearText);

// Entries "Data<year>" for each year from 2010 to `thisYear`, ascending, whose folder exists and
// holds a visible ".dat" file. Empty when `thisYear` is before 2010.
std::vector<std::string> FindYearFolders(const std::string& baseDir, std::uint16_t thisYear);

// What a year load needs besides the text of the year list.
struct YearLoadSettings {
    std::string BaseDir;
    std::string FilePrefix;
    std::uint16_t ThisYear = 0;
    std::uint16_t ThisMonth = 0;
};

// The data files of one year folder, in load order, by the logger's naming.
struct YearFiles {
    std::string Folder;                   // BaseDir + "/Data" + year text + "/"
    std::vector<std::string> MonthFiles;  // the months the year's rule loads; any may be missing
    std::string RunningFile;              // the running-month file; empty unless the current year
};

// For the year text as written (characters 3 and 4 are the two-digit year of the file names):
// months 1 to 12, or for the current year months 1 to `thisMonth` - 1 and the running-month file.
YearFiles YearFilesOf(const std::string& baseDir, std::string_view yearText,
                      const std::string& filePrefix, bool currentYear, int thisMonth);

// Clears `dataLines`, then loads into `dataLines` the files of the year named by
// characters 5 to 12 of `yearListText` (the year text), from the folder
// BaseDir + "/Data" + year text + "/" with the stem FilePrefix + characters 3 and 4 of the year
// text. The year text converted by StrToInt, taken modulo 65536, decides the rule: for ThisYear
// the month files 1 to ThisMonth - 1 that exist, then the running-month file (stem + "000.dat")
// without an existence test; for any other year the month files 1 to 12 that exist.
// Errors end the load where they occur: EConvertError for the year text (`dataLines` empty),
// EFOpenError for a file that exists but cannot be read or a running-month file that cannot be
// opened (the files loaded before it stay in `dataLines`). Each file goes straight into
// `dataLines`.
void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines);

}  // namespace strivan
