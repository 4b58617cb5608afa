#include "datetime.h"

#include "conversion_settings.h"
#include "errors.h"
#include "local_clock.h"

namespace {

constexpr long double MillisecondsPerDay = 86'400'000.0L;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letter case by Windows-1252: ASCII, the Latin-1 letters and the four pairs of 0x8A..0x9F.
unsigned char FoldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
        case 0x8A:
        case 0x8C:
        case 0x8E:
            return c + 16;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) !=
            FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

struct ScannedNumber {
    int value = 0;
    int digits = 0;  // characters read, leading zeros included
};

// A position moving through the text, with the scanning primitives of the conversion.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    bool ReadNumber(ScannedNumber& number) {
        SkipBlanks();
        ScannedNumber read;
        while (pos_ < text_.size() && IsDigit(text_[pos_]) && read.value < 1000) {
            read.value = read.value * 10 + (text_[pos_] - '0');
            ++read.digits;
            ++pos_;
        }
        if (read.digits == 0) return false;
        number = read;
        return true;
    }

    // On failure the skipped blanks stay skipped.
    bool ExpectSeparator(char separator) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == separator) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ExpectDesignator(std::string_view designator) {
        if (designator.empty()) return false;
        SkipBlanks();
        if (text_.size() - pos_ < designator.size()) return false;
        if (!EqualIgnoringCase(text_.substr(pos_, designator.size()), designator)) return false;
        pos_ += designator.size();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

int TwoDigitYearBase() { return LocalToday().Year / 100 * 100; }

TDateTime EncodeTime(int hour, int minute, int second) {
    const long double milliseconds = hour * 3'600'000 + minute * 60'000 + second * 1'000;
    return static_cast<TDateTime>(milliseconds / MillisecondsPerDay);
}

TDateTime CombineDateAndTime(int dayNumber, TDateTime time) {
    const long double date = dayNumber;
    return static_cast<TDateTime>(dayNumber >= 0 ? date + time : date - time);
}

bool ScanDate(Scanner& scanner, const ConversionSettings& settings, int& dayNumber) {
    const char separator = settings.DateSeparator;
    ScannedNumber n1, n2, n3;
    if (!scanner.ReadNumber(n1) || !scanner.ExpectSeparator(separator) ||
        !scanner.ReadNumber(n2))
        return false;

    const DateOrder order = DateOrderOf(settings.ShortDateFormat);
    int year = 0, month = 0, day = 0;
    if (scanner.ExpectSeparator(separator)) {
        if (!scanner.ReadNumber(n3)) return false;
        ScannedNumber yearRead;
        switch (order) {
            case DateOrder::DayMonthYear:
                day = n1.value, month = n2.value, yearRead = n3;
                break;
            case DateOrder::MonthDayYear:
                month = n1.value, day = n2.value, yearRead = n3;
                break;
            case DateOrder::YearMonthDay:
                yearRead = n1, month = n2.value, day = n3.value;
                break;
        }
        year = yearRead.value;
        if (yearRead.digits <= 2) year += TwoDigitYearBase();
    } else {
        year = LocalToday().Year;
        if (order == DateOrder::DayMonthYear) {
            day = n1.value, month = n2.value;
        } else {
            month = n1.value, day = n2.value;
        }
    }
    scanner.ExpectSeparator(separator);
    scanner.SkipBlanks();
    return TryEncodeDate(year, month, day, dayNumber);
}

bool ExpectAM(Scanner& scanner, const ConversionSettings& settings) {
    return scanner.ExpectDesignator(settings.TimeAMString) || scanner.ExpectDesignator("AM");
}

bool ExpectPM(Scanner& scanner, const ConversionSettings& settings) {
    return scanner.ExpectDesignator(settings.TimePMString) || scanner.ExpectDesignator("PM");
}

bool ScanTime(Scanner& scanner, const ConversionSettings& settings, TDateTime& time) {
    constexpr int NoDesignator = -1;
    int baseHour = NoDesignator;
    if (ExpectAM(scanner, settings)) {
        baseHour = 0;
    } else if (ExpectPM(scanner, settings)) {
        baseHour = 12;
    }

    ScannedNumber hour, minute, second;
    if (!scanner.ReadNumber(hour)) return false;
    if (scanner.ExpectSeparator(settings.TimeSeparator)) {
        if (!scanner.ReadNumber(minute)) return false;
        if (scanner.ExpectSeparator(settings.TimeSeparator)) {
            if (!scanner.ReadNumber(second)) return false;
        }
    }
    if (baseHour == NoDesignator) {
        if (ExpectAM(scanner, settings)) {
            baseHour = 0;
        } else if (ExpectPM(scanner, settings)) {
            baseHour = 12;
        }
    }

    int hours = hour.value;
    if (baseHour != NoDesignator) {
        if (hours < 1 || hours > 12) return false;
        if (hours == 12) hours = 0;
        hours += baseHour;
    }
    scanner.SkipBlanks();
    if (hours > 23 || minute.value > 59 || second.value > 59) return false;
    time = EncodeTime(hours, minute.value, second.value);
    return true;
}

[[noreturn]] void ThrowInvalidDateTime(std::string_view text) {
    throw EConvertError(QuotedComplaint(text, "is not a valid date and time"));
}

constexpr int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The logger's own shape "dd-mm-yy hh:mm" (with the current separators), read straight off its
// fixed positions. Whatever the general scanner would read differently falls back to it: other
// shapes, separators that are blanks or digits, designators that could match a digit.
bool TryParseTimeStampShape(std::string_view text, const ConversionSettings& settings,
                            TDateTime& value) {
    const char dateSep = settings.DateSeparator;
    const char timeSep = settings.TimeSeparator;
    if (text.size() != 14 || text[2] != dateSep || text[5] != dateSep || text[8] != ' ' ||
        text[11] != timeSep)
        return false;
    for (std::size_t at : {0, 1, 3, 4, 6, 7, 9, 10, 12, 13}) {
        if (!IsDigit(text[at])) return false;
    }
    if (dateSep == ' ' || IsDigit(dateSep) || timeSep == ' ' || IsDigit(timeSep)) return false;
    for (const std::string& designator : {settings.TimeAMString, settings.TimePMString}) {
        if (!designator.empty() && (designator[0] == ' ' || IsDigit(designator[0]))) return false;
    }

    const int n1 = TwoDigits(text, 0), n2 = TwoDigits(text, 3);
    const int year = TwoDigits(text, 6) + TwoDigitYearBase();
    int day = 0, month = 0;
    switch (DateOrderOf(settings.ShortDateFormat)) {
        case DateOrder::DayMonthYear:
            day = n1, month = n2;
            break;
        case DateOrder::MonthDayYear:
            month = n1, day = n2;
            break;
        case DateOrder::YearMonthDay:
            return false;  // the year would come first
    }
    const int hour = TwoDigits(text, 9), minute = TwoDigits(text, 12);
    int dayNumber = 0;
    if (hour > 23 || minute > 59 || !TryEncodeDate(year, month, day, dayNumber)) return false;
    value = CombineDateAndTime(dayNumber, EncodeTime(hour, minute, 0));
    return true;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, int& dayNumber) {
    static constexpr int DaysBeforeMonth[2][13] = {
        {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
        {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
    static constexpr int DaysInMonth[2][13] = {
        {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
        {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > DaysInMonth[leap][month]) return false;
    const int y = year - 1;
    dayNumber = y * 365 + y / 4 - y / 100 + y / 400 + DaysBeforeMonth[leap][month] + day - 693'594;
    return true;
}

TDateTime ParseDateTimeGeneral(std::string_view text) {
    const ConversionSettings& settings = FormatSettings();
    {
        Scanner scanner(text);
        int dayNumber = 0;
        if (ScanDate(scanner, settings, dayNumber)) {
            if (scanner.AtEnd()) return dayNumber;
            TDateTime time = 0;
            if (ScanTime(scanner, settings, time)) return CombineDateAndTime(dayNumber, time);
        }
    }
    Scanner scanner(text);
    TDateTime time = 0;
    if (ScanTime(scanner, settings, time) && scanner.AtEnd()) return time;
    ThrowInvalidDateTime(text);
}

TDateTime ParseDateTime(std::string_view text) {
    TDateTime value = 0;
    if (TryParseTimeStampShape(text, FormatSettings(), value)) return value;
    return ParseDateTimeGeneral(text);
}
