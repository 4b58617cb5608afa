#include "time_stamp_reader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "local_clock.h"

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Eight characters as a word, the first in the lowest byte.
std::uint64_t Word(const char* p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, p, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(p[i]);
    }
    return word;
}

constexpr std::uint64_t Ones = 0x0101'0101'0101'0101;

// Bytes 2 and 5 of a word. "dd-mm-yy hh:mm" is read as the words of characters 0-7 and 6-13,
// which hold their separators in bytes 2 and 5: "-", "-" and " ", ":".
constexpr std::uint64_t SeparatorBytes = 0x0000'FF00'00FF'0000;

constexpr std::uint64_t SeparatorPair(char first, char second) {
    return std::uint64_t{static_cast<unsigned char>(first)} << 16 |
           std::uint64_t{static_cast<unsigned char>(second)} << 40;
}

// Whether every byte of the word outside bytes 2 and 5 is a decimal digit. With those two made
// '0', all bytes are digits exactly when each has the high nibble 3 both as it stands and after
// adding 6 (by then every byte is 0x30..0x3F, so no addition carries into the next byte).
bool DigitsAround(std::uint64_t word) {
    constexpr std::uint64_t HighNibbles = Ones * 0xF0;
    word = (word & ~SeparatorBytes) | (Ones * '0' & SeparatorBytes);
    return (word & HighNibbles) == Ones * 0x30 && ((word + Ones * 6) & HighNibbles) == Ones * 0x30;
}

}  // namespace

TimeStampReader::TimeStampReader() {
    const ConversionSettings& settings = FormatSettings();
    const char dateSeparator = settings.DateSeparator, timeSeparator = settings.TimeSeparator;
    dateSeparators_ = SeparatorPair(dateSeparator, dateSeparator);
    timeSeparators_ = SeparatorPair(' ', timeSeparator);
    dayFirst_ = DateOrderOf(settings.ShortDateFormat) == DateOrder::DayMonthYear;

    // The fixed positions read what the general scanner reads only when no separator could be
    // taken for a blank or a digit, no designator could match at a digit or a blank, and the
    // first number is not the year. The separators must differ for "hh:mm" alone to be a time.
    auto plain = [](char c) { return c != ' ' && !IsDigit(c); };
    shapeAllowed_ = plain(dateSeparator) && plain(timeSeparator) &&
                    dateSeparator != timeSeparator &&
                    DateOrderOf(settings.ShortDateFormat) != DateOrder::YearMonthDay;
    for (const std::string* designator : {&settings.TimeAMString, &settings.TimePMString}) {
        if (!designator->empty() && !plain((*designator)[0])) shapeAllowed_ = false;
    }
    timeOfDay_.fill(std::numeric_limits<TDateTime>::quiet_NaN());
    century_ = LocalToday().Year / 100 * 100;
}

TDateTime TimeStampReader::operator()(std::string_view text) {
    if (!shapeAllowed_ || text.size() != 14) return ParseDateTime(text);
    const std::uint64_t date = Word(text.data()), time = Word(text.data() + 6);
    if (((date ^ dateSeparators_) & SeparatorBytes) != 0 ||
        ((time ^ timeSeparators_) & SeparatorBytes) != 0 || !DigitsAround(date) ||
        !DigitsAround(time))
        return ParseDateTime(text);
    const int hour = TwoDigits(text, 9), minute = TwoDigits(text, 12);
    if (hour > 23 || minute > 59) return ParseDateTime(text);  // which reports it

    if (date != dateKey_) {
        const int n1 = TwoDigits(text, 0), n2 = TwoDigits(text, 3);
        dateValid_ = TryEncodeDate(century_ + TwoDigits(text, 6), dayFirst_ ? n2 : n1,
                                   dayFirst_ ? n1 : n2, dayNumber_);
        dateKey_ = date;
    }
    if (!dateValid_) return ParseDateTime(text);  // which reports it

    TDateTime& timeOfDay = timeOfDay_[hour * 60 + minute];
    if (std::isnan(timeOfDay)) timeOfDay = ParseDateTime(text.substr(9));  // "hh:mm" alone, day 0
    // Date and time joined as ParseDateTime joins them: in the extended format, the time
    // subtracted before 1899-12-30, then rounded once to a double.
    const long double day = dayNumber_;
    return static_cast<TDateTime>(dayNumber_ >= 0 ? day + timeOfDay : day - timeOfDay);
}
