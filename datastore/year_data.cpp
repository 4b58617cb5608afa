#include "year_data.h"

#include <array>
#include <string_view>

#include "errors.h"
#include "file_access.h"

namespace {

constexpr int FirstYear = 2010;

constexpr std::array<std::string_view, 12> MonthFileSuffixes = {
    "01m.dat", "02m.dat", "03m.dat", "04m.dat", "05m.dat", "06m.dat",
    "07m.dat", "08m.dat", "09m.dat", "10m.dat", "11m.dat", "12m.dat",
};
constexpr std::string_view RunningMonthSuffix = "000.dat";

// Characters `first` to `first + count - 1` of `text`, counted from 1; fewer or none when the text
// is shorter.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    return text.size() < first ? std::string_view() : text.substr(first - 1, count);
}

int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw EConvertError(QuotedComplaint(text, "is not a valid integer value"));
}

}  // namespace

std::vector<std::string> FindYearFolders(const std::string& baseDir, std::uint16_t thisYear) {
    std::vector<std::string> entries;
    for (int year = FirstYear; year <= thisYear; ++year) {
        const std::string entry = "Data" + std::to_string(year);
        const std::string folder = baseDir + "/" + entry;
        if (DirectoryExists(folder) && HasVisibleDatFile(folder)) entries.push_back(entry);
    }
    return entries;
}

std::int32_t StrToInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const std::string_view rest = text.substr(pos);

    int base = 10;
    bool negative = false;
    std::string_view digits = rest;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        digits = rest.substr(2);
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16;
        digits = rest.substr(1);
    } else if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        digits = rest.substr(1);
    }
    if (digits.empty()) ThrowNotInteger(text);

    // Decimal values must lie in the 32-bit signed range. Hexadecimal digits give a 32-bit
    // pattern read as two's complement, so "$FFFFFFFF" is -1 and "$80000000" the lowest value;
    // a pattern wider than 32 bits fails.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) ThrowNotInteger(text);
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) ThrowNotInteger(text);
    }
    if (base == 16) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

void LoadYearFiles(std::string_view yearListText, const YearLoadSettings& settings,
                   TStringList& dataLines, TStringList& fileLines) {
    fileLines.Clear();
    dataLines.Clear();

    // Folder, two-digit year and stem come from the year text as written; only the choice of
    // the current-year rule uses its value.
    const std::string_view yearText = Characters(yearListText, 5, 8);
    const std::string yearFolder = settings.BaseDir + "/Data" + std::string(yearText) + "/";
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
