#include "datetime.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "conversion_settings.h"
#include "errors.h"
#include "local_clock.h"

namespace strivan {

namespace {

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
    const long double milliseconds = hour * MillisecondsPerHour + minute * MillisecondsPerMinute +
                                     second * MillisecondsPerSecond;
    return static_cast<TDateTime>(milliseconds / MillisecondsPerDay);
}

bool ScanDate(Scanner& scanner, const ConversionSettings& settings, int& dayNumber) {
    const char separator = settings.DateSeparator;
    ScannedNumber n1, n2, n3;
    if (!scanner.ReadNumber(n1) || !scanner.ExpectSeparator(separator) || !scanner.ReadNumber(n2))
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

// A separator or designator that the scanner could take for a blank or a digit would make it read
// the logger's shape differently from its fixed positions.
constexpr bool PlainCharacter(char c) { return c != ' ' && !IsDigit(c); }

bool PlainDesignator(const std::string& designator) {
    return designator.empty() || PlainCharacter(designator.front());
}

// EncodeTime of every minute of the day, made once: the shortcut takes its times from here.
const std::array<TDateTime, 24 * 60>& MinutesOfTheDay() {
    static const std::array<TDateTime, 24 * 60> minutes = [] {
        std::array<TDateTime, 24 * 60> table{};
        for (int minute = 0; minute < 24 * 60; ++minute)
            table[minute] = EncodeTime(minute / 60, minute % 60, 0);
        return table;
    }();
    return minutes;
}

// Eight characters as one word, the first in the lowest byte.
std::uint64_t Word(const char* p) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t Ones = 0x0101'0101'0101'0101;
// "dd-mm-yy hh:mm" is read as the words of characters 1-8 and 7-14; each holds its two
// separators in bytes 2 and 5 ("-", "-" and " ", ":").
constexpr std::uint64_t SeparatorBytes = 0x0000'FF00'00FF'0000;

constexpr std::uint64_t SeparatorPair(char first, char second) {
    return std::uint64_t{static_cast<unsigned char>(first)} << 16 |
           std::uint64_t{static_cast<unsigned char>(second)} << 40;
}

// Whether every byte of the word but bytes 2 and 5 is a decimal digit: with those two set to '0',
// every byte must have the high nibble 3 both as it is and after adding 6.
constexpr bool DigitsAroundSeparators(std::uint64_t word) {
    constexpr std::uint64_t HighNibbles = Ones * 0xF0;
    word = (word & ~SeparatorBytes) | (Ones * '0' & SeparatorBytes);
    return (word & HighNibbles) == Ones * 0x30 && ((word + Ones * 6) & HighNibbles) == Ones * 0x30;
}

// Day numbers of the last date the shortcut met: the lines of a day share it.
struct RememberedDate {
    std::uint64_t text = 0;  // the date's 8 characters
    int yearBase = -1;
    DateOrder order = DateOrder::MonthDayYear;
    bool valid = false;
    int dayNumber = 0;
};

// The logger's own shape "dd-mm-yy hh:mm" (with the current separators), read straight off its
// fixed positions. It gives a value only where the general scanner gives the same one, and leaves
// everything else to it: other shapes, invalid dates and times, year-first date orders, separators
// and designators that the scanner could read otherwise.
bool TryParseTimeStampShape(std::string_view text, const ConversionSettings& settings,
                            TDateTime& value) {
    if (text.size() != 14) return false;
    const std::uint64_t date = Word(text.data()), time = Word(text.data() + 6);
    const char dateSep = settings.DateSeparator, timeSep = settings.TimeSeparator;
    if (((date ^ SeparatorPair(dateSep, dateSep)) & SeparatorBytes) != 0 ||
        ((time ^ SeparatorPair(' ', timeSep)) & SeparatorBytes) != 0 ||
        !DigitsAroundSeparators(date) || !DigitsAroundSeparators(time))
        return false;
    if (!PlainCharacter(dateSep) || !PlainCharacter(timeSep) ||
        !PlainDesignator(settings.TimeAMString) || !PlainDesignator(settings.TimePMString))
        return false;
    const DateOrder order = DateOrderOf(settings.ShortDateFormat);
    if (order == DateOrder::YearMonthDay) return false;  // the year would come first
    const int hour = TwoDigits(text, 9), minute = TwoDigits(text, 12);
    if (hour > 23 || minute > 59) return false;

    // One for each thread: the points of a report are read side by side.
    thread_local RememberedDate remembered;
    const int yearBase = TwoDigitYearBase();
    if (date != remembered.text || yearBase != remembered.yearBase || order != remembered.order) {
        const int n1 = TwoDigits(text, 0), n2 = TwoDigits(text, 3);
        const bool dayFirst = order == DateOrder::DayMonthYear;
        remembered = {date, yearBase, order, false, 0};
        remembered.valid = TryEncodeDate(yearBase + TwoDigits(text, 6), dayFirst ? n2 : n1,
                                         dayFirst ? n1 : n2, remembered.dayNumber);
    }
    if (!remembered.valid) return false;
    value = CombineDateAndTime(remembered.dayNumber, MinutesOfTheDay()[hour * 60 + minute]);
    return true;
}

}  // namespace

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

}  // namespace strivan
