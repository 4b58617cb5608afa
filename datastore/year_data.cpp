#include "year_data.h"

#include <array>
#include <string_view>

#include "characters.h"
#include "file_access.h"
#include "integer.h"

namespace {

constexpr int FirstYear = 2010;

constexpr std::array<std::string_view, 12> MonthFileSuffixes = {
    "01m.dat", "02m.dat", "03m.dat", "04m.dat", "05m.dat", "06m.dat",
    "07m.dat", "08m.dat", "09m.dat", "10m.dat", "11m.dat", "12m.dat",
};
constexpr std::string_view RunningMonthSuffix = "000.dat";

}  // namespace

std::vector<std::string> FindYearFolders(const std::string& baseDir, std::uint16_t thisYear) {
    std::vector<std::string> entries;
    for (int year = FirstYear; year <= thisYear; ++year) {
        const std::string entry = "Data" + std::to_string(year);
        const std::string folder = baseDir + PathDelimiter + entry;
        if (DirectoryExists(folder) && HasVisibleDatFile(folder)) entries.push_back(entry);
    }
    return entries;
}

void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines, TStringList& fileLines) {
    fileLines.Clear();
    dataLines.Clear();

    // Folder, two-digit year and stem come from the year text as written; only the choice of
    // the current-year rule uses its value.
    const std::string_view yearText = Characters(yearListText, 5, 8);
    const std::string yearFolder =
        settings.BaseDir + PathDelimiter + "Data" + std::string(yearText) + PathDelimiter;
    const auto yearNumber = static_cast<std::uint16_t>(StrToInt(yearText));
    const std::string stem = settings.FilePrefix + std::string(Characters(yearText, 3, 2));

    const bool currentYear = yearNumber == settings.ThisYear;
    const int monthsBefore = currentYear ? settings.ThisMonth - 1 : 12;
    std::vector<std::string> monthFiles;
    for (int month = 1; month <= monthsBefore && month <= 12; ++month)
        monthFiles.push_back(yearFolder + stem + std::string(MonthFileSuffixes[month - 1]));
    const std::string runningFile = yearFolder + stem + std::string(RunningMonthSuffix);

    // The year's text is sized once from the files' sizes, so appending month after month never
    // moves what is already loaded and the list holds no more than the files' bytes.
    std::uint64_t expectedBytes = 0;
    for (const std::string& path : monthFiles) expectedBytes += FileSizeHint(path);
    if (currentYear) expectedBytes += FileSizeHint(runningFile);
    dataLines.ReserveText(expectedBytes);

    // Each file is read straight into the end of dataLines: the same lines, in the same order and
    // with the same errors, as loading it into fileLines and appending that, without copying the
    // year a second time. fileLines therefore stays empty.
    for (const std::string& path : monthFiles) {
        if (FileExists(path)) dataLines.AddFromFile(path);  // a missing month is no error
    }
    if (currentYear) dataLines.AddFromFile(runningFile);  // no existence test: missing is an error
}
