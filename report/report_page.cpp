/*
 * Builds a self-contained HTML page, in English or Danish, from a computed report: totals, a
 * chart, bucket tables and a list of data-quality remarks. ReportPage puts the parts together in
 * order, and the day report supplies the period, the totals, the gaps and the clock jumps. Words
 * picks the language and Forms writes times, volumes and durations in the user's format. Texts
 * from outside reach the markup through Html and the data element through Json. The chart's
 * samples and bucket times travel as compact digit strings in that JSON element, which stands
 * before the script.
 */
#include "report_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "page_assets.h"
#include "report_text.h"

namespace strivan {

namespace {

// ---------------------------------------------------------------------------------------------
// Texts from outside the program, made safe for the page.

// The length of the valid UTF-8 sequence that starts `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // Reads bytes as unsigned, since with a signed char the comparisons below would see 0x80 and
    // up as negative. `text` must hold at least one character, as byte(0) is read without a check;
    // IsUtf8 sees to that.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 fall through to 0: up to 0xBF they are continuation bytes without a
    // start, and 0xC0 and 0xC1 could only spell characters that fit in one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text gives 0 before
    // byte(1) is read beyond it.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    // Only the second byte has a range that depends on the lead; the third and fourth take the
    // plain continuation range.
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// An empty text counts as valid. One bad sequence refuses the whole text, which makes Utf8Of read
// all of it as Windows-1252.
bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

// Writes one to three bytes, enough for code points up to U+FFFF; Utf8Of passes nothing larger, as
// its points come from single bytes or a char16_t table. Example: 0x20AC gives 0xE0 | 2, 0x80 |
// 0x02 and 0x80 | 0x2C, that is E2 82 AC.
void AppendCodePoint(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Windows-1252's characters 0x80 to 0x9F; the five it leaves free stand for themselves, as
// Windows converts them.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A text as UTF-8: as it is when it is valid UTF-8 (file names on Linux), else read as
// Windows-1252 (the logger's lines, file names on Windows).
std::string Utf8Of(std::string_view text) {
    // The choice is made for the text as a whole: a single stray byte also turns the valid UTF-8
    // sequences beside it into separate Windows-1252 characters.
    if (IsUtf8(text)) return std::string(text);
    std::string out;
    // A first estimate, not a limit: bytes from 0xA0 need two bytes, but many entries of the table
    // need three, and then the string may grow.
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F a Windows-1252 byte has the same number as its Unicode character:
        // 0xE6 is U+00E6 and becomes C3 A6.
        AppendCodePoint(out, byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : byte);
    }
    return out;
}

// A text for the page's markup: UTF-8 with the five characters of markup escaped, and the
// control characters but tab shown as U+FFFD, which no HTML text may hold.
std::string Html(std::string_view text) {
    std::string out;
    // Going byte by byte does not split characters: the bytes of a multi-byte UTF-8 sequence are
    // all 0x80 or more, so none of them matches a case below, and they are copied one after the
    // other.
    for (const char c : Utf8Of(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // Without the cast a signed char would make every byte of a multi-byte character
                // negative, thus below 0x20, and replace it. Line breaks are replaced too, so a
                // text stays on one line.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

// A JSON string that can stand inside the page's data element: no "<", ">" or "&" in it, so that
// no text ends the element.
std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : Utf8Of(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// ---------------------------------------------------------------------------------------------
// Compact series for the chart.

// Whole numbers as characters of a base-64 alphabet: each number in its zigzag form (0, -1, 1,
// -2, ... as 0, 1, 2, 3, ...), five bits to a character, the lowest first; a character from the
// upper half of the alphabet says that more of the same number follow.
constexpr std::string_view Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Doubles the value and flips the bits of a negative one, so that small numbers of either sign
// stay short. The shift is done unsigned, which gives the lowest 64-bit value a defined result as
// well. Example: 20 becomes 40; its low five bits are 8, with more to follow, giving Digits[40] =
// 'o', then the rest 1 gives 'B', so "oB".
void AppendWhole(std::string& out, std::int64_t value) {
    std::uint64_t rest = value < 0 ? ~(static_cast<std::uint64_t>(value) << 1)
                                   : static_cast<std::uint64_t>(value) << 1;
    // Values from -16 to 15 have a zigzag form below 32 and take one character; 16 is the first
    // positive number to need two.
    while (rest >= 32) {
        out += Digits[32 + (rest & 31)];
        rest >>= 5;
    }
    out += Digits[rest];
}

// The differences of differences of `count` whole numbers, the k-th given by `valueAt(k)`: a
// steady step costs one character a value.
template <typename ValueAt>
void AppendSecondDifferences(std::string& out, std::size_t count, ValueAt valueAt) {
    // Both start at zero, and a reader must start the same way. The first number written is the
    // value itself, and the second still contains it: 100, 110, 120, 130 are written as 100, -90,
    // 0, 0.
    std::int64_t previous = 0, previousStep = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t value = valueAt(k);
        const std::int64_t step = value - previous;
        AppendWhole(out, step - previousStep);
        previous = value;
        previousStep = step;
    }
}

// Takes three bytes at a time into a 24-bit group and writes it as four characters of six bits. No
// bytes give an empty string.
std::string Base64(const std::vector<unsigned char>& bytes) {
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // How many bytes the group really has; the missing ones stay zero bits in `group` and are
        // not read from the vector.
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        // A group of n bytes needs n + 1 characters, the remaining places are filled with '='. One
        // byte 0x4D gives indexes 19 and 16, then padding: "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The flows as JSON (`count` of them, the k-th given by `flowAt(k)`), appended to `out`: whole
// numbers of a power of ten when every flow is one (the logger writes a few decimals), as their
// differences; else the exact doubles.
template <typename FlowAt>
void AppendFlowsJson(std::string& out, std::size_t count, FlowAt flowAt) {
    // In doubles, which convert to whole numbers without a change of the processor's rounding
    // mode that the extended format needs: a double's error is far below the tolerance.
    constexpr double Largest = 0x1p50;
    // The flow times `scale` as a whole number, or nothing when it is not one within the
    // tolerance. The caller tries it with growing powers of ten.
    const auto wholeAt = [](Extended flow, double scale) -> std::optional<std::int64_t> {
        const double scaled = static_cast<double>(flow) * scale;
        // Written as a negated "less than" so that NaN, for which every comparison is false, is
        // refused along with infinities and large values. The bound also keeps the conversion to
        // int64 below within its range.
        if (!(std::fabs(scaled) < Largest)) return std::nullopt;
        // The nearest whole number, halves away from zero.
        const auto truncated = static_cast<std::int64_t>(scaled);
        // The conversion cut toward zero, so the fraction has the sign of the number: 2.7 gives 2
        // and 0.7, hence 3; -2.5 gives -2 and -0.5, hence -3.
        const double fraction = scaled - static_cast<double>(truncated);
        const std::int64_t whole = truncated + (fraction >= 0.5) - (fraction <= -0.5);
        // The tolerance is relative, so a tiny flow is not rounded away: 1e-9 lies 1e-9 from 0,
        // but is allowed only 1e-18. An exact zero passes, as 0 > 0 is false.
        if (std::fabs(scaled - static_cast<double>(whole)) > 1e-9 * std::fabs(scaled))
            return std::nullopt;
        return whole;
    };
    // Takes the fewest decimals that suit the whole series, as one scale serves all its flows.
    // Flows 1.5, 1.5 and 1.75 fail at 0 decimals on the first and at 1 decimal on the third
    // (17.5), and pass at 2. An empty series passes at 0 with an empty string.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        // Counts flows up to the first that does not fit, so a wrong scale is usually given up
        // early. `flowAt` is called again for the same k later and must give the same flow each
        // time.
        std::size_t whole = 0;
        while (whole < count && wholeAt(flowAt(whole), scale)) ++whole;
        if (whole < count) continue;
        out += "{\"decimals\":" + std::to_string(decimals) + ",\"wholes\":\"";
        std::int64_t previous = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // There is a value for every k here, because the loop above reached `count` with this
            // same scale.
            const std::int64_t value = *wholeAt(flowAt(k), scale);
            // First differences here, not second ones: 150, 150, 175 at 2 decimals are written as
            // 150, 0, 25. The first number is the flow itself, as `previous` starts at zero.
            AppendWhole(out, value - previous);
            previous = value;
        }
        out += "\"}";
        return;
    }
    // The doubles are copied below in the machine's own byte order, so a big-endian build would
    // write bytes the page reads backwards.
    static_assert(std::endian::native == std::endian::little, "the page reads little-endian");
    // Reached when no scale fits every flow, for instance when one of them is NaN or infinite;
    // eight bytes a flow then carry such values too.
    std::vector<unsigned char> bytes(count * sizeof(double));
    for (std::size_t k = 0; k < count; ++k) {
        const auto value = static_cast<double>(flowAt(k));
        std::memcpy(bytes.data() + k * sizeof(double), &value, sizeof(double));
    }
    out += "{\"doubles\":\"" + Base64(bytes) + "\"}";
}

// A number for a JSON array: enough digits for a chart.
std::string JsonNumber(Extended value) {
    // JSON has no notation for NaN or infinity, and a bare "inf" would make the whole data element
    // unreadable; null keeps the place in the array, so the positions after it still match.
    if (!std::isfinite(value)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Milliseconds of the date-time scale as milliseconds since 1970: the page's time axis shows the
// logger's wall clock as UTC, so that no browser's time zone moves it.
constexpr Milliseconds UnixEpochOnScale = 25'569 * MillisecondsPerDay;

// `write` must return finished JSON for an item; nothing is escaped here.
template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
    std::string out = "[";
    for (const Item& item : items) {
        // More than the opening bracket in `out` means that an item came before. This relies on
        // `write` not returning an empty text.
        if (out.size() > 1) out += ',';
        out += write(item);
    }
    return out + "]";
}

// ---------------------------------------------------------------------------------------------
// Words and forms.

// The page's texts in its language.
class Words {
  public:
    explicit Words(PageLanguage language) : danish_(language == PageLanguage::Danish) {}
    // Both languages stand side by side at the call. The result is one of the two pointers given,
    // not a copy, so the arguments must outlive its use, as string literals do. Two such results
    // cannot be joined with +, which is why callers wrap the first piece in std::string.
    const char* operator()(const char* english, const char* danish) const {
        return danish_ ? danish : english;
    }
    bool Danish() const { return danish_; }

  private:
    bool danish_;
};

// Writes times, volumes, shares and lengths as plain text in the user's format and language. The
// results are not escaped: separators and date tokens come from settings, so callers pass them
// through Html or Json.
class Forms {
  public:
    Forms(const PageFormat& format) : format_(format), words_(format.Language) {}

    std::string Date(Milliseconds time) const {
        const CalendarDate date = CalendarTimeOf(time).Date;
        std::string text;
        // Tokens are either fields or literal text, told apart by exact comparison, so
        // PageFormatOf must deliver fields in just these spellings. Tokens "dd", "-", "MM", "-",
        // "yyyy" turn 5 March 2024 into 05-03-2024.
        for (const std::string& token : format_.Date) {
            if (token == "d" || token == "dd")
                text += Padded(date.Day, token.size());
            else if (token == "M" || token == "MM")
                text += Padded(date.Month, token.size());
            else if (token == "yy")
                text += Padded(date.Year % 100, 2);
            else if (token == "yyyy")
                text += Padded(date.Year, 4);
            else
                text += token;
        }
        return text;
    }
    // Hours and minutes only; seconds are left out, not rounded, so a time just before midnight
    // stays on its day.
    std::string Time(Milliseconds time) const {
        const CalendarTime at = CalendarTimeOf(time);
        return Padded(at.Hour, 2) + format_.TimeSeparator + Padded(at.Minute, 2);
    }
    std::string DateTime(Milliseconds time) const { return Date(time) + " " + Time(time); }
    std::string Month(Milliseconds time) const {
        static constexpr std::array<const char*, 12> English = {
            "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
        static constexpr std::array<const char*, 12> Danish = {
            "januar", "februar", "marts",     "april",   "maj",      "juni",
            "juli",   "august",  "september", "oktober", "november", "december"};
        const CalendarDate date = CalendarTimeOf(time).Date;
        const auto& names = words_.Danish() ? Danish : English;
        // Months count from 1 and the arrays from 0, hence the subtraction; the index is not
        // checked, so Month must lie in 1 to 12.
        return std::string(names[static_cast<std::size_t>(date.Month - 1)]) + " " +
               std::to_string(date.Year);
    }
    // Labels a bucket by its start alone, as finely as its size needs. There is no default case,
    // so a compiler that checks switches can point out a size added later.
    std::string Bucket(Milliseconds start, BucketSize size) const {
        switch (size) {
            case BucketSize::Month:
                return Month(start);
            case BucketSize::Day:
                return Date(start);
            case BucketSize::Hour:
                return DateTime(start);
        }
        return {};
    }
    std::string Volume(Extended cubicMetres) const {
        return ReportVolume(cubicMetres, format_.DecimalSeparator);
    }
    std::string Percent(Milliseconds part, Milliseconds whole) const {
        return ReportPercent(part, whole, format_.DecimalSeparator) + " %";
    }
    std::string Duration(Milliseconds length) const {
        return DurationText(length, "d", words_("h", "t"));
    }

  private:
    // The sign is taken off first and put back last, so that the zeros come after it: -5 at width
    // 2 is "-05". A number longer than `width` is kept whole.
    static std::string Padded(int value, std::size_t width) {
        std::string text = std::to_string(value < 0 ? -value : value);
        if (text.size() < width) text.insert(0, width - text.size(), '0');
        return value < 0 ? "-" + text : text;
    }

    // A reference, not a copy: the PageFormat must live as long as the Forms made from it.
    const PageFormat& format_;
    Words words_;
};

// ---------------------------------------------------------------------------------------------
// The page's parts.

// The texts of a table row: the bucket, samples, volume, real volume, coverage, longest gap.
// The real volume is left empty where the corrections lie beyond the range of numbers.
std::array<std::string, 6> RowTexts(const Report& report, const Bucket& bucket,
                                    const std::string& label, const Forms& forms) {
    // The order must match the titles in TableHead, since cells are paired with them by position
    // alone. The texts are still plain: TableRow puts them through Html and LevelJson through
    // Json. Coverage is measured against the bucket's own length.
    return {label,
            std::to_string(bucket.Samples),
            forms.Volume(bucket.Volume),
            report.CorrectionsBeyondRange ? std::string() : forms.Volume(bucket.RealVolume),
            forms.Percent(bucket.Covered, bucket.End - bucket.Start),
            forms.Duration(bucket.LongestGap)};
}

std::string TableHead(const Words& words) {
    std::string head = "<thead><tr>";
    // The titles go into the markup without Html, so a new one must not contain characters of
    // markup. Their number and order follow RowTexts.
    for (const char* title :
         {words("Period", "Periode"), words("Samples", "Målinger"),
          words("Volume m³", "Volumen m³"), words("Really flowed m³", "Reelt strømmet m³"),
          words("Covered", "Dækket"), words("Longest gap", "Længste hul")})
        head += std::string("<th scope=\"col\">") + title + "</th>";
    return head + "</tr></thead>";
}

// `attributes` is put in as it is, directly after "<tr", so it must be finished markup with a
// leading space, or empty. The first text becomes the row's header cell, the others ordinary
// cells.
std::string TableRow(const std::array<std::string, 6>& texts, const std::string& attributes) {
    std::string row = "<tr" + attributes + "><th scope=\"row\">" + Html(texts[0]) + "</th>";
    for (std::size_t i = 1; i < texts.size(); ++i) row += "<td>" + Html(texts[i]) + "</td>";
    return row + "</tr>";
}

std::string BucketTable(const Report& report, BucketSize size, const Forms& forms,
                        const Words& words) {
    std::string table = "<table class=\"buckets\">" + TableHead(words) + "<tbody>";
    int index = 0;
    for (const Bucket& bucket : report.Buckets) {
        // Day rows carry their position in the day report's buckets, the same number TablesSection
        // gives the options of its day list, so a row and an option with equal numbers mean the
        // same day. The counter moves only for day tables, as the other branch does not evaluate
        // it.
        const std::string attributes =
            size == BucketSize::Day ? " data-day=\"" + std::to_string(index++) + "\"" : "";
        table +=
            TableRow(RowTexts(report, bucket, forms.Bucket(bucket.Start, size), forms), attributes);
    }
    // The foot uses the same RowTexts as the body, fed with the report's total in place of a
    // bucket, and carries no day number.
    table += "</tbody><tfoot>" +
             TableRow(RowTexts(report, report.Total, words("Total", "I alt"), forms), "") +
             "</tfoot>";
    return table + "</table>";
}

// The chart's buckets of one size: their times, volumes and row texts.
std::string LevelJson(const Report& report, BucketSize size, const Forms& forms) {
    // `field` is a pointer to a member, so one lambda encodes both the starts and the ends. The
    // quotes are added by hand without Json, because the characters of Digits need no escape.
    const auto times = [&report](auto field) {
        std::string out = "\"";
        AppendSecondDifferences(out, report.Buckets.size(), [&](std::size_t k) {
            return report.Buckets[k].*field - UnixEpochOnScale;
        });
        return out + "\"";
    };
    // Four parallel lists: the k-th entry of start, end, m3 and rows belongs to the same bucket,
    // so all must walk report.Buckets in the same order. The row texts come from RowTexts, like
    // those of BucketTable, so both show the same figures.
    return "{\"start\":" + times(&Bucket::Start) + ",\"end\":" + times(&Bucket::End) + ",\"m3\":" +
           JsonArray(report.Buckets,
                     [](const Bucket& bucket) { return JsonNumber(bucket.Volume); }) +
           ",\"rows\":" +
           JsonArray(report.Buckets,
                     [&report, &forms, size](const Bucket& bucket) {
                         const auto texts =
                             RowTexts(report, bucket, forms.Bucket(bucket.Start, size), forms);
                         std::string row = "[";
                         for (const std::string& text : texts)
                             row += (row.size() > 1 ? "," : "") + Json(text);
                         return row + "]";
                     }) +
           "}";
}

}  // namespace

// In the order of their times: a clock set back puts samples out of order in the files.
std::string ChartSamples(const Series& series, int first, int last) {
    // Both ends are included: 3 and 5 give three samples. An empty period is given as `first`
    // above `last`, and is caught before the subtraction, whose result would otherwise be turned
    // into a huge unsigned size. Apart from that the indexes must lie within series.Samples.
    const std::span<const Sample> period =
        first > last
            ? std::span<const Sample>()
            : std::span(series.Samples.data() + first, static_cast<std::size_t>(last - first) + 1);
    const auto earlier = [](const Sample& a, const Sample& b) { return a.Time < b.Time; };
    // Pointers into series.Samples, so that reordering copies no samples and leaves the series
    // itself untouched. They hold only while the vector is not changed.
    std::vector<const Sample*> sorted;  // only where the clock went back
    if (!std::is_sorted(period.begin(), period.end(), earlier)) {
        sorted.reserve(period.size());
        for (const Sample& sample : period) sorted.push_back(&sample);
        // Stable, so that samples with equal times keep the order they have in the series, and the
        // same input gives the same page.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&earlier](const Sample* a, const Sample* b) { return earlier(*a, *b); });
    }
    // An empty `sorted` means that the period is in order already, or has no samples, in which
    // case this is not called at all.
    const auto at = [&period, &sorted](std::size_t k) -> const Sample& {
        return sorted.empty() ? period[k] : *sorted[k];
    };
    // A steady step takes a character a time, and a flow two or three.
    std::string json;
    json.reserve(4 * period.size() + 64);
    // Writes two members without braces around them, "time" and "flow", because AppendDataJson
    // sets them between members of its own object.
    json += "\"time\":\"";
    AppendSecondDifferences(json, period.size(),
                            [&at](std::size_t k) { return at(k).Time - UnixEpochOnScale; });
    json += "\",\"flow\":";
    // Goes through the same `at` as the times, so the k-th flow belongs to the k-th time even
    // after sorting.
    AppendFlowsJson(json, period.size(), [&at](std::size_t k) -> Extended { return at(k).Flow; });
    return json;
}

namespace {

// Hands the page the same tokens that Forms::Date works from; they go through Json because literal
// ones come from the user's pattern.
std::string DateTokensJson(const PageFormat& format) {
    return JsonArray(format.Date, [](const std::string& token) { return Json(token); });
}

std::string ChartTexts(const Words& words) {
    // The keys are written without Json and must stay plain identifiers; the texts are escaped, so
    // those may hold any character. A key is part of the page's data format and stays the same in
    // both languages.
    std::string texts = "{";
    for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"time", words("Time", "Tid")},
             {"flow", words("Flow", "Flow")},
             {"flowAxis", words("Flow l/s", "Flow l/s")},
             {"volume", words("Volume m³", "Volumen m³")},
             {"gap", words("Gap", "Hul")},
             {"summer", words("Summer time", "Sommertid")},
             {"winter", words("Winter time", "Vintertid")},
             {"back", words("Clock back", "Uret tilbage")}})
        texts += std::string(texts.size() > 1 ? "," : "") + "\"" + key + "\":" + Json(text);
    return texts + "}";
}

// The page's data as JSON, appended to `json`.
void AppendDataJson(std::string& json, std::string_view chartSamples, const PageReports& reports,
                    const PageFormat& format, const Forms& forms, const Words& words) {
    // Period, gaps and jumps are taken from the day report alone; the month and hour reports
    // contribute just their buckets, under "levels".
    const Report& report = reports.ByDay;
    json += "{\"from\":" + std::to_string(report.From - UnixEpochOnScale) +
            ",\"to\":" + std::to_string(report.To - UnixEpochOnScale) + ",";
    // Put in unchecked between two commas, so it must have the form ChartSamples returns: an empty
    // string would leave two commas in a row and break the JSON.
    json += chartSamples;
    json += ",\"gaps\":" + JsonArray(report.Gaps, [](const Gap& gap) {
                return "[" + std::to_string(gap.Start - UnixEpochOnScale) + "," +
                       std::to_string(gap.End - UnixEpochOnScale) + "]";
            });
    // A jump is given by the time the clock showed after it and a word for its kind; whatever is
    // neither summer nor winter time becomes "back". The words match keys of ChartTexts.
    json += ",\"jumps\":" + JsonArray(report.Jumps, [](const ClockJump& jump) {
                const char* kind = jump.What == ClockJump::Kind::SummerTime   ? "summer"
                                   : jump.What == ClockJump::Kind::WinterTime ? "winter"
                                                                              : "back";
                return "[" + std::to_string(jump.To - UnixEpochOnScale) + ",\"" + kind + "\"]";
            });
    json += ",\"levels\":{\"month\":" + LevelJson(reports.ByMonth, BucketSize::Month, forms) +
            ",\"day\":" + LevelJson(reports.ByDay, BucketSize::Day, forms);
    // The hour level is left out altogether when there is no hour report, the same condition under
    // which TablesSection adds the hour button and view.
    if (reports.ByHour) json += ",\"hour\":" + LevelJson(*reports.ByHour, BucketSize::Hour, forms);
    json += "},\"format\":{\"date\":" + DateTokensJson(format) +
            ",\"time\":" + Json(std::string(1, format.TimeSeparator)) +
            ",\"decimal\":" + Json(std::string(1, format.DecimalSeparator)) + "}";
    json += ",\"texts\":" + ChartTexts(words) + "}";
}

// Returns markup with the file name already escaped; a second Html around it would show the
// escapes themselves to the reader.
std::string Where(const std::string& file, int line, const Words& words) {
    return Html(file) + words(" line ", " linje ") + std::to_string(line);
}

// Gives one piece of finished markup for each remark, in a fixed order: gaps, clock jumps,
// implausible stamps, skipped lines, notes. Whatever comes from the data or the settings is
// escaped here, since ReportPage sets the items into the list unchanged. An empty result makes
// ReportPage write a line that says so.
std::vector<std::string> QualityItems(const Series& series, const Report& report,
                                      const Forms& forms, const Words& words) {
    std::vector<std::string> items;
    // Even a number goes through Html, as its decimal separator comes from the user's settings.
    const auto volume = [&forms](Extended cubicMetres) {
        return Html(forms.Volume(cubicMetres)) + " m³";
    };
    for (const Gap& gap : report.Gaps) {
        items.push_back(std::string(words("Gap ", "Hul ")) + Html(forms.DateTime(gap.Start)) +
                        words(" to ", " til ") + Html(forms.DateTime(gap.End)) + " (" +
                        Html(forms.Duration(gap.End - gap.Start)) +
                        words("): the held flow puts ", "): det holdte flow lægger ") +
                        volume(gap.Volume) + words(" into it", " i hullet"));
    }
    for (const ClockJump& jump : report.Jumps) {
        const std::string where = words(" from ", " fra ") + Html(forms.DateTime(jump.From)) +
                                  words(" to ", " til ") + Html(forms.DateTime(jump.To)) +
                                  words(" at ", " i ") + Where(jump.File, jump.Line, words);
        // A step back has its own wording and ends here; what follows is worded for the two
        // changes of summer and winter time.
        if (jump.What == ClockJump::Kind::Backwards) {
            items.push_back(std::string(words("The clock goes back", "Uret går tilbage")) + where +
                            ": " + volume(jump.Effect) + words(" in the total", " i summen"));
            continue;
        }
        const bool summer = jump.What == ClockJump::Kind::SummerTime;
        std::string item = std::string(summer ? words("Summer time begins", "Sommertid begynder")
                                              : words("Winter time begins", "Vintertid begynder")) +
                           words(": the clock goes", ": uret går") + where;
        // The sign of Effect becomes words: -2 is told as a volume of 2 less than flowed, 2 as a
        // volume of 2 that did not flow. Hence the minus before the negative one.
        if (!report.CorrectionsBeyondRange) {
            item += words("; the window's figure holds ", "; vinduets tal rummer ") +
                    (jump.Effect < 0
                         ? volume(-jump.Effect) + words(" less than flowed", " mindre end der flød")
                         : volume(jump.Effect) + words(" that did not flow", ", der ikke flød"));
        }
        items.push_back(item);
    }
    for (const Implausible& run : report.Implausibles) {
        std::string item =
            std::string(words("Implausible time stamp ", "Usandsynligt tidsstempel ")) +
            Html(forms.DateTime(run.Time)) + words(" at ", " i ") +
            Where(run.File, run.Line, words);
        // The run's count includes the sample whose time stamp is named, so a run of 4 reads "and
        // 3 after it", and a run of 1 gets no such phrase.
        if (run.Samples > 1) {
            item += words(" and ", " og ") + std::to_string(run.Samples - 1) +
                    words(" after it", " efter det");
        }
        item += run.OutsideMonth
                    ? words(": outside its file's month", ": uden for filens måned")
                    : words(": runs back more than an hour", ": går mere end en time tilbage");
        if (!report.CorrectionsBeyondRange) {
            item += words("; the window's figure holds ", "; vinduets tal rummer ") +
                    volume(run.Effect) + words(" for it", " for det");
        }
        items.push_back(item);
    }
    for (const SkippedLine& line : series.Skipped) {
        // Skipped lines are filtered to the period of the report; the notes further down belong to
        // the series and are listed whatever the period.
        if (!InPeriod(line, report, series)) continue;
        // ShownText works on the raw text and Html comes last, so that what stands between the
        // tags is escaped whatever the line held.
        items.push_back(std::string(words("Skipped ", "Sprunget over: ")) +
                        Where(line.File, line.Line, words) + ": <q class=\"line\">" +
                        Html(ShownText(line.Text)) + "</q> (" + Html(ShownText(line.Reason)) + ")");
    }
    // The notes keep the wording they arrive with; only the word before them follows the page's
    // language.
    for (const std::string& note : series.Notes)
        items.push_back(std::string(words("Note: ", "Bemærk: ")) + Html(note));
    return items;
}

// The causes that make the corrected figure differ from the window's, counted.
std::string Causes(const Report& report, const Words& words) {
    // `summer` counts the changes in both directions, to summer and to winter time: whatever is
    // not a step backwards lands there.
    int summer = 0, back = 0;
    for (const ClockJump& jump : report.Jumps)
        ++(jump.What == ClockJump::Kind::Backwards ? back : summer);
    std::vector<std::string> causes;
    // A cause that did not occur is left out, and the singular is used for exactly one. Both forms
    // come from the caller, as the languages build their plurals differently.
    const auto count = [&causes](int n, const char* one, const char* more) {
        if (n > 0) causes.push_back(std::to_string(n) + " " + (n == 1 ? one : more));
    };
    count(summer, words("change of summer or winter time", "skift mellem sommer- og vintertid"),
          words("changes of summer or winter time", "skift mellem sommer- og vintertid"));
    count(back, words("step back of the clock", "tilbagegang af uret"),
          words("steps back of the clock", "tilbagegange af uret"));
    count(static_cast<int>(report.Implausibles.size()),
          words("run of implausible time stamps", "række usandsynlige tidsstempler"),
          words("runs of implausible time stamps", "rækker usandsynlige tidsstempler"));
    std::string text;
    // Commas between the causes and "and" before the last: two give "a and b", three give "a, b
    // and c". Without causes the text is empty. It is plain text, which TotalSection escapes.
    for (std::size_t i = 0; i < causes.size(); ++i)
        text += (i == 0 ? "" : i + 1 == causes.size() ? words(" and ", " og ") : ", ") + causes[i];
    return text;
}

std::string TotalSection(const Report& report, const Forms& forms, const Words& words) {
    const Bucket& total = report.Total;
    const auto figure = [&forms](Extended cubicMetres) {
        return "<strong>" + Html(forms.Volume(cubicMetres)) + " m³</strong>";
    };
    std::string section =
        "<section id=\"total\"><p class=\"figure\">" +
        std::string(words("The window's figure for the period: ", "Vinduets tal for perioden: ")) +
        figure(total.Volume) + "</p>";
    // The real and the corrected volume are each compared with the window's figure, not with one
    // another, so the section can show either of them, both or neither.
    if (DiffersAsShown(total.RealVolume, total.Volume)) {
        section +=
            std::string("<p class=\"real\">") +
            words("Volume over the real elapsed time: ", "Volumen over den reelt forløbne tid: ") +
            figure(total.RealVolume) +
            words(" (the changes of summer and winter time make the difference)",
                  " (skiftene mellem sommer- og vintertid giver forskellen)") +
            "</p>";
    }
    if (report.CorrectionsBeyondRange) {
        section += std::string("<p class=\"corrected\">") +
                   words(
                       "The volume over the real elapsed time and the corrected volume lie "
                       "beyond the range of numbers: the causes in the data-quality list are "
                       "given without their effects.",
                       "Volumen over den reelt forløbne tid og det korrigerede volumen ligger "
                       "uden for talområdet: årsagerne i listen over datakvalitet står uden "
                       "deres virkning.") +
                   "</p>";
    }
    if (DiffersAsShown(report.CorrectedVolume, total.Volume)) {
        section += std::string("<p class=\"corrected\">") +
                   words("Corrected volume, without every cause in the data-quality list: ",
                         "Korrigeret volumen, uden alle årsager i listen over datakvalitet: ") +
                   figure(report.CorrectedVolume) + " (" + Html(Causes(report, words)) + ")</p>";
    }
    // The share is that of the total's whole span from start to end. Step and GapLimit are shown
    // beside it because they decide what the page calls a gap.
    section += std::string("<p class=\"coverage\">") + words("Coverage: ", "Dækning: ") +
               Html(forms.Percent(total.Covered, total.End - total.Start)) +
               words(" of the period holds samples (", " af perioden har målinger (") +
               std::to_string(total.Samples) +
               words(" samples, usual step ", " målinger, normalt trin ") +
               Html(forms.Duration(report.Step)) +
               words("; gaps are longer than ", "; huller er længere end ") +
               Html(forms.Duration(report.GapLimit)) + ")</p>";
    return section + "</section>";
}

std::string TablesSection(const PageReports& reports, BucketSize view, const Forms& forms,
                          const Words& words) {
    // `view` names the size shown at first. It must be one the reports have: Hour without
    // reports.ByHour would leave each view hidden and no button pressed.
    std::string section = "<section id=\"tables\"><nav class=\"views\">";
    // Buttons and views compare with the same `view` and take their names from BucketSizeName, so
    // the pressed button and the visible view agree, and data-view="x" belongs to id="view-x".
    const auto button = [&section, view](BucketSize size, const char* text) {
        section += std::string("<button type=\"button\" data-view=\"") + BucketSizeName(size) +
                   "\" aria-pressed=\"" + (size == view ? "true" : "false") + "\">" + text +
                   "</button>";
    };
    button(BucketSize::Month, words("By month", "Pr. måned"));
    button(BucketSize::Day, words("By day", "Pr. dag"));
    if (reports.ByHour) button(BucketSize::Hour, words("By hour", "Pr. time"));
    section += "</nav>";
    const auto view_ = [&section, view](BucketSize size, const std::string& content) {
        section += std::string("<div class=\"view\" id=\"view-") + BucketSizeName(size) + "\"" +
                   (size == view ? "" : " hidden") + ">" + content + "</div>";
    };
    view_(BucketSize::Month, BucketTable(reports.ByMonth, BucketSize::Month, forms, words));
    view_(BucketSize::Day, "<p class=\"hint\">" +
                               std::string(words("Choose a day to see its hours.",
                                                 "Vælg en dag for at se dens timer.")) +
                               "</p>" + BucketTable(reports.ByDay, BucketSize::Day, forms, words));
    // The hour view starts with an empty body and foot: its rows are not in the markup but in the
    // data element, as the "rows" of the hour level.
    if (reports.ByHour) {
        std::string days =
            "<label>" + std::string(words("Day ", "Dag ")) + "<select id=\"hour-day\">";
        int index = 0;
        // An option's value is the day's position in ByDay.Buckets, equal to data-day in the day
        // table; both must keep counting over the same list.
        for (const Bucket& bucket : reports.ByDay.Buckets) {
            days += "<option value=\"" + std::to_string(index++) + "\">" +
                    Html(forms.Date(bucket.Start)) + "</option>";
        }
        view_(BucketSize::Hour, days + "</select></label><table class=\"buckets\">" +
                                    TableHead(words) +
                                    "<tbody id=\"hour-rows\"></tbody><tfoot id=\"hour-total\">"
                                    "</tfoot></table>");
    }
    return section + "</section>";
}

const char* Title(const Words& words) { return words("Strivan report", "Strivan-rapport"); }

// The page's head: its language, its content security policy and its style.
std::string PageHead(const std::string& subject, const Words& words) {
    // The policy forbids everything but the script and the style whose hashes it names. A browser
    // takes such a hash over the exact content of the element, so PageStyle here and PageScript in
    // ReportPage must stand directly between their tags: one added line break would block them.
    // Inline style attributes are blocked as well. `subject` is plain text and escaped here.
    return std::string("<!DOCTYPE html>\n<html lang=\"") + words("en", "da") +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "script-src '" +
           std::string(PageScriptHash) + "'; style-src '" + std::string(PageStyleHash) +
           "'; base-uri 'none'; form-action 'none'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           Html(std::string(Title(words)) + " " + subject) + "</title>\n<style>" +
           std::string(PageStyle) + "</style>\n</head>\n<body>\n";
}

// A term of the heading and its value, already markup.
std::string Term(const char* term, const char* name, const std::string& value) {
    return std::string("<dt>") + term + "</dt><dd class=\"" + name + "\">" + value + "</dd>";
}

}  // namespace

PageFormat PageFormatOf(const ConversionSettings& user, std::string_view language) {
    PageFormat format;
    // Any language but "da" gives an English page.
    format.Language = language == "da" ? PageLanguage::Danish : PageLanguage::English;
    format.DecimalSeparator = user.DecimalSeparator;
    format.TimeSeparator = user.TimeSeparator;
    std::vector<std::string> tokens;
    int fields = 0;
    const std::string_view pattern = user.ShortDateFormat;
    for (std::size_t i = 0; i < pattern.size();) {
        // Used for comparison only, so that "DD", "dd" and "Dd" are one run; literal characters
        // are copied from the pattern itself further down. Only the letters D, M and Y in either
        // case can become 'd', 'm' or 'y' this way.
        const char letter = static_cast<char>(pattern[i] | 0x20);  // lower case of a letter
        std::size_t run = 1;
        while (i + run < pattern.size() && (pattern[i + run] | 0x20) == letter) ++run;
        if (letter == 'd' || letter == 'm' || letter == 'y') {
            const char field = letter == 'm' ? 'M' : letter;
            // Brings each run to a width that Forms::Date knows, since another spelling would be
            // printed there as literal text: a year of one or two letters becomes "yy", a longer
            // one "yyyy", and days and months get two letters at most.
            const std::size_t width =
                letter == 'y' ? (run <= 2 ? 2 : 4) : std::min<std::size_t>(run, 2);
            // Builds a string of `width` copies of `field`: a width of 2 and 'M' give "MM".
            tokens.emplace_back(width, field);
            // One bit for each field seen: day 1, month 2, year 4. A field that occurs twice sets
            // its bit again and changes nothing.
            fields |= letter == 'd' ? 1 : letter == 'm' ? 2 : 4;
            i += run;
            continue;
        }
        const char c = pattern[i++];
        if (c == '\'') continue;  // quotes around literal text
        // A slash stands for the user's date separator: "d/M/yyyy" with the separator '-' becomes
        // "d", "-", "M", "-", "yyyy". A single byte from 0x80 up is not valid UTF-8 on its own, so
        // Utf8Of reads it as Windows-1252.
        tokens.push_back(c == '/' ? std::string(1, user.DateSeparator) : Utf8Of(std::string(1, c)));
    }
    // The pattern is used only if day, month and year all occur, which makes 1 + 2 + 4. With month
    // and year alone the sum is 6, and the date keeps the tokens a new PageFormat starts with.
    if (fields == 7) format.Date = tokens;
    return format;
}

std::string MessagePage(const std::string& folder, const std::string& message,
                        const PageFormat& format) {
    // The folder is passed in two ways: plain to PageHead, which escapes it for the title, and
    // through Html to Term, which expects markup. The page has a heading and the message, but no
    // script or data.
    const Words words(format.Language);
    return PageHead(folder, words) + "<header><h1>" + Title(words) + "</h1><dl>" +
           Term(words("Data folder", "Datamappe"), "folder", Html(folder)) +
           "</dl></header>\n<main><p class=\"message\">" + Html(message) +
           "</p></main>\n</body>\n</html>\n";
}

std::string PageFileName(int year, PageLanguage language) {
    return std::string(language == PageLanguage::Danish ? "strivan-rapport-" : "strivan-report-") +
           std::to_string(year) + ".html";
}

std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format) {
    // Builds the chart's samples for the day report's range and hands over to the overload below,
    // which a caller with the samples at hand can use directly.
    return ReportPage(series, reports, heading, format,
                      ChartSamples(series, reports.ByDay.First, reports.ByDay.Last));
}

std::string ReportPage(const Series& series, const PageReports& reports, const PageHeading& heading,
                       const PageFormat& format, std::string_view chartSamples) {
    // `chartSamples` has to come from ChartSamples for the same series and the range of
    // reports.ByDay; it goes into the page unchecked, beside that report's period and gaps.
    const Words words(format.Language);
    const Forms forms(format);
    const Report& report = reports.ByDay;
    const std::string period =
        forms.DateTime(report.From) + words(" to ", " til ") + forms.DateTime(report.To);
    // Room for the whole page at once, so that it never moves as it grows: a few characters a
    // sample, the tables and the script; room that the page does not fill is never touched.
    std::string page;
    // The fixed part is 2 MiB, for the tables and the rest of the data.
    page.reserve(chartSamples.size() + PageScript.size() + (std::size_t{2} << 20));
    page += PageHead(period, words);
    page += "<header><h1>" + std::string(Title(words)) + "</h1><dl>";
    page += Term(words("Data folder", "Datamappe"), "folder", Html(heading.Folder));
    page += Term(words("Period", "Periode"), "period", Html(period));
    page += Term(words("Made", "Lavet"), "made",
                 "<time>" + Html(forms.DateTime(heading.Made)) + "</time>");
    page += "</dl></header>\n";
    page += "<main>\n" + TotalSection(report, forms, words) + "\n";
    page +=
        "<section id=\"chart\"><h2>" + std::string(words("Flow and volume", "Flow og volumen")) +
        "</h2><p class=\"hint\">" +
        words("Drag across the chart to zoom in; double-click to see the whole period again.",
              "Træk hen over grafen for at zoome ind; dobbeltklik for at se hele perioden igen.") +
        "</p><div id=\"plot\"></div><p id=\"readout\" aria-live=\"polite\"></p></section>\n";
    page += TablesSection(reports, heading.View, forms, words) + "\n";
    page += "<section id=\"quality\"><h2>" + std::string(words("Data quality", "Datakvalitet")) +
            "</h2><ul>";
    const std::vector<std::string> items = QualityItems(series, report, forms, words);
    // The items are finished markup from QualityItems and must not be escaped again.
    for (const std::string& item : items) page += "<li>" + item + "</li>";
    if (items.empty())
        page += "<li class=\"none\">" +
                std::string(words("Nothing to report", "Intet at bemærke")) + "</li>";
    page += "</ul></section>\n</main>\n";
    // The type makes this a block of data that the browser does not run, so it needs no hash in
    // the policy. It stands before the script, which runs as soon as it is read and would not find
    // an element that comes later.
    page += "<script type=\"application/json\" id=\"strivan-data\">";
    // Written straight into the page, without Html: inside a script element entities are not
    // decoded, so escaping is left to Json, which keeps "<" out of the texts.
    AppendDataJson(page, chartSamples, reports, format, forms, words);
    page += "</script>\n<script>";
    // Added unchanged, with nothing between it and its tags, so that its hash still matches the
    // one in PageHead.
    page += PageScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace strivan
