#include "year_data.h"

#include <array>
#include <string_view>

#include "characters.h"
#include "file_access.h"
#include "integer.h"

namespace strivan {

namespace {

constexpr int FirstYear = 2010;

constexpr std::array<std::string_view, 12> MonthFileSuffixes = {
    "01m.dat", "02m.dat", "03m.dat", "04m.dat", "05m.dat", "06m.dat",
    "07m.dat", "08m.dat", "09m.dat", "10m.dat", "11m.dat", "12m.dat",
};
constexpr std::string_view RunningMonthSuffix = "000.dat";

}  // namespace

std::string YearFolderName(std::string_view yearText) { return "Data" + std::string(yearText); }

std::string_view YearTextOf(std::string_view entry) { return Characters(entry, 5, 8); }

std::uint16_t YearNumberOf(std::string_view yearText) {
    return static_cast<std::uint16_t>(StrToInt(yearText));
}

std::vector<std::string> FindYearFolders(const std::string& baseDir, std::uint16_t thisYear) {
    std::vector<std::string> entries;
    for (int year = FirstYear; year <= thisYear; ++year) {
        const std::string entry = YearFolderName(std::to_string(year));
        const std::string folder = baseDir + PathDelimiter + entry;
        if (DirectoryExists(folder) && HasVisibleDatFile(folder)) entries.push_back(entry);
    }
    return entries;
}

YearFiles YearFilesOf(const std::string& baseDir, std::string_view yearText,
                      const std::string& filePrefix, bool currentYear, int thisMonth) {
    YearFiles files;
    files.Folder = baseDir + PathDelimiter + YearFolderName(yearText) + PathDelimiter;
    const std::string stem = files.Folder + filePrefix + std::string(Characters(yearText, 3, 2));
    const int monthsBefore = currentYear ? thisMonth - 1 : 12;
    for (int month = 1; month <= monthsBefore && month <= 12; ++month)
        files.MonthFiles.push_back(stem + std::string(MonthFileSuffixes[month - 1]));
    if (currentYear) files.RunningFile = stem + std::string(RunningMonthSuffix);
    return files;
}

void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines) {
    dataLines.Clear();

    // Folder, two-digit year and stem come from the year text as written; only the choice of
    // the current-year rule uses its value.
    const std::string_view yearText = YearTextOf(yearListText);
    const bool currentYear = YearNumberOf(yearText) == settings.ThisYear;
    const YearFiles files = YearFilesOf(settings.BaseDir, yearText, settings.FilePrefix,
                                        currentYear, settings.ThisMonth);
    const std::vector<std::string>& monthFiles = files.MonthFiles;
    const std::string& runningFile = files.RunningFile;

    // The year's text is sized once from the files' sizes, so appending month after month never
    // moves what is already loaded and the list holds no more than the files' bytes.
    std::uint64_t expectedBytes = 0;
    for (const std::string& path : monthFiles) expectedBytes += FileSizeHint(path);
    if (currentYear) expectedBytes += FileSizeHint(runningFile);
    dataLines.ReserveText(expectedBytes);

    // Each file is read straight into the end of dataLines, without a scratch list between: the
    // year is never copied a second time.
    for (const std::string& path : monthFiles) {
        if (FileExists(path)) dataLines.AddFromFile(path);  // a missing month is no error
    }
    if (currentYear) dataLines.AddFromFile(runningFile);  // no existence test: missing is an error
}

}  // namespace strivan
