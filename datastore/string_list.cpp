#include "string_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "errors.h"
#include "file_access.h"

namespace strivan {

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = Ones * 0x80;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

// Bytes below 14 are the candidates for line breaks: CR, LF and byte 0 are among them, and text
// bytes rarely are. Eight bytes are tested at a time: (x - 14 per byte) & ~x has the top bit set
// in a byte below 14. A borrow can only make false hits above a true one, so whether a word has
// a hit, and where its lowest hit is, are exact.
std::uint64_t ControlBytes(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word - Ones * 14) & ~word & Highs;
}

bool IsLineBreakOrNul(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// The first byte in [p, end) whose value is below 14, or end.
const char* FindControlByte(const char* p, const char* end) {
    if constexpr (LittleEndian) {
        while (end - p >= 16) {
            const std::uint64_t first = ControlBytes(p);
            const std::uint64_t second = ControlBytes(p + 8);
            if (first) return p + std::countr_zero(first) / 8;
            if (second) return p + 8 + std::countr_zero(second) / 8;
            p += 16;
        }
    }
    while (p < end && static_cast<unsigned char>(*p) >= 14) ++p;
    return p;
}

// The first CR, LF or byte 0 in [p, end), or end.
const char* FindLineBreakOrNul(const char* p, const char* end) {
    for (;;) {
        p = FindControlByte(p, end);
        if (p == end || IsLineBreakOrNul(*p)) return p;
        ++p;  // a tab or another control character: part of the line
    }
}

// True when none of the `length` (8 or more) bytes from p is below 14, so that none is a line
// break or a byte 0. The test of ControlBytes, with the top bits masked once for all words.
bool NoControlByte(const char* p, std::size_t length) {
    const auto borrows = [p](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, p + at, sizeof word);
        return (word - Ones * 14) & ~word;
    };
    std::uint64_t hits = borrows(length - 8);
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32)
        hits |= borrows(i) | borrows(i + 8) | borrows(i + 16) | borrows(i + 24);
    for (; i + 8 < length; i += 8) hits |= borrows(i);
    return (hits & Highs) == 0;
}

[[noreturn]] void ThrowCapacity(std::size_t lines) {
    throw EStringListError("List capacity out of bounds (" + std::to_string(lines) + ")");
}

}  // namespace

TStringList::TextBuffer::TextBuffer(const TextBuffer& other) { *this = other; }

TStringList::TextBuffer& TStringList::TextBuffer::operator=(const TextBuffer& other) {
    if (this != &other) {
        TextBuffer copy;
        copy.Reserve(other.size_);
        copy.Append(other.Data(), other.size_);
        *this = std::move(copy);
    }
    return *this;
}

void TStringList::TextBuffer::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[], Free> larger(static_cast<char*>(AllocateLarge(capacity)));
    if (size_ > 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = capacity;
}

void TStringList::TextBuffer::Resize(std::size_t size) {
    if (size > capacity_) Reserve(std::max(size, capacity_ + capacity_ / 2));
    size_ = size;
}

void TStringList::TextBuffer::Append(const char* bytes, std::size_t count) {
    if (count == 0) return;
    const std::size_t at = size_;
    Resize(size_ + count);
    std::memcpy(bytes_.get() + at, bytes, count);
}

TStringList::TStringList(std::size_t maxCount, unsigned offsetBits)
    : maxCount_(std::min(maxCount, MaxCount)),
      offsetBits_(std::clamp(offsetBits, 1u, OffsetBits)) {}

int TStringList::Count() const { return static_cast<int>(ends_.size()); }

std::string_view TStringList::operator[](int index) const {
    if (index < 0 || index >= Count()) throw ListIndexOutOfBounds(index);
    const auto at = static_cast<std::size_t>(index);
    const std::uint64_t begin = at == 0 ? 0 : EndOf(at - 1);
    const std::uint64_t end = EndOf(at) - BreakLengthOf(at);
    return std::string_view(text_.Data() + begin, end - begin);
}

std::uint64_t TStringList::HighOffsetOf(std::size_t index) const {
    const auto steps = static_cast<std::uint64_t>(
        std::upper_bound(offsetSteps_.begin(), offsetSteps_.end(), index) - offsetSteps_.begin());
    return steps << offsetBits_;
}

void TStringList::AddEnd(std::uint64_t end, unsigned breakLength) {
    while (end >> offsetBits_ > offsetSteps_.size()) offsetSteps_.push_back(ends_.size());
    const std::uint64_t low = end & ((std::uint64_t{1} << offsetBits_) - 1);
    ends_.push_back(static_cast<std::uint32_t>(low << 2 | breakLength));
}

void TStringList::KeepLines(std::size_t count) {
    ends_.resize(count);
    while (!offsetSteps_.empty() && offsetSteps_.back() >= count) offsetSteps_.pop_back();
}

void TStringList::Clear() {
    text_ = TextBuffer();
    LargeVector<std::uint32_t>().swap(ends_);
    std::vector<std::size_t>().swap(offsetSteps_);
}

void TStringList::ClearKeepingMemory() {
    text_.Empty();
    KeepLines(0);
}

void TStringList::Add(std::string_view line) {
    const std::less<const char*> before;
    if (!line.empty() && !before(line.data(), text_.Data()) &&
        before(line.data(), text_.Data() + text_.Size())) {
        const std::string copy(line);  // a line of this list itself: its text may move
        Add(copy);
        return;
    }
    if (ends_.size() == ends_.capacity()) GrowLineTable(text_.Size());
    text_.Append(line.data(), line.size());
    AddEnd(text_.Size(), 0);
}

void TStringList::AddStrings(const TStringList& other) {
    if (&other == this) {
        const TStringList copy = other;
        AddStrings(copy);
        return;
    }
    const std::size_t needed = ends_.size() + other.ends_.size();
    if (needed > maxCount_) ThrowCapacity(needed);
    if (ends_.capacity() < needed)
        ends_.reserve(std::min(std::max(needed, 2 * ends_.capacity()), maxCount_));
    const std::uint64_t shift = text_.Size();
    text_.Append(other.text_.Data(), other.text_.Size());
    for (std::size_t i = 0; i < other.ends_.size(); ++i)
        AddEnd(other.EndOf(i) + shift, other.BreakLengthOf(i));
}

void TStringList::SetText(std::string_view text) {
    TStringList loaded(maxCount_, offsetBits_);  // `text` may point into this list
    loaded.text_.Reserve(text.size());
    loaded.text_.Append(text.data(), text.size());
    std::size_t searched = 0;
    loaded.text_.Resize(loaded.IndexLines(0, true, searched));
    *this = std::move(loaded);
}

void TStringList::LoadFromFile(const std::string& path, std::size_t readPiece) {
    TStringList loaded(maxCount_, offsetBits_);
    loaded.AddFromFile(path, readPiece);
    *this = std::move(loaded);
}

void TStringList::AddFromFile(const std::string& path, std::size_t readPiece) {
    ReadOnlyFile file(path);
    const std::size_t textBefore = text_.Size();
    const std::size_t linesBefore = ends_.size();
    const std::size_t expected = textBefore + static_cast<std::size_t>(file.SizeWhenOpened());
    // Room for the whole file at once, by half the text at least, so that many files added
    // one by one move the text rarely.
    if (expected > text_.Capacity())
        text_.Reserve(std::max(expected, text_.Capacity() + text_.Capacity() / 2));
    // The file is read a piece at a time and each piece indexed at once, while it is still in
    // the processor's cache.
    const std::size_t piece = std::max<std::size_t>(readPiece, 1);
    std::size_t next = textBefore;  // where the first line not yet in the table starts
    std::size_t searched = next;    // the line at `next` has no break before this offset
    try {
        for (;;) {
            const std::size_t got = text_.Size();
            std::size_t n = 0;
            if (got < expected) {
                text_.Resize(got + std::min(piece, expected - got));
                n = file.Read(text_.Data() + got, text_.Size() - got);
                text_.Resize(got + n);
            } else {
                // The size has been read: one more read tells the end from a file that has
                // grown, without asking for room that would mostly stay unused.
                char more[4096];
                n = file.Read(more, std::min(sizeof more, piece));
                text_.Append(more, n);
            }
            if (n == 0) break;
            next = IndexLines(next, false, searched);
        }
        text_.Resize(IndexLines(next, true, searched));
    } catch (...) {
        text_.Resize(textBefore);
        KeepLines(linesBefore);
        throw;
    }
}

void TStringList::ReserveText(std::size_t bytes) { text_.Reserve(text_.Size() + bytes); }

std::size_t TStringList::BytesHeld() const {
    return text_.Capacity() + ends_.capacity() * sizeof(std::uint32_t) +
           offsetSteps_.capacity() * sizeof(std::size_t);
}

std::size_t TStringList::IndexLines(std::size_t from, bool complete, std::size_t& searched) {
    const char* const begin = text_.Data();
    const char* const end = begin + text_.Size();
    const char* p = begin + from;
    // The line at `from` holds no break and no byte 0 before this: an earlier call searched it.
    const char* const searchedBefore = begin + std::max(searched, from);
    std::size_t lastLength = 0;  // of the last line found, without its break
    const auto addLine = [&](const char* lineEnd, unsigned breakLength) {
        if (ends_.size() == ends_.capacity()) GrowLineTable(static_cast<std::size_t>(p - begin));
        AddEnd(static_cast<std::uint64_t>(lineEnd - begin), breakLength);
    };
    while (p < end) {
        // A logger writes lines of one length, so the next break is first looked for where the
        // last one was: one test of the line's bytes as a whole, without a branch per word. The
        // byte after the break must have been read too, to tell CR LF from a lone CR.
        while (lastLength >= 8 && static_cast<std::size_t>(end - p) > lastLength + 1) {
            const char* lineBreak = p + lastLength;
            if (*lineBreak != '\n' && *lineBreak != '\r') break;
            if (!NoControlByte(p, lastLength)) break;
            const unsigned breakLength = *lineBreak == '\r' && lineBreak[1] == '\n' ? 2 : 1;
            addLine(lineBreak + breakLength, breakLength);
            p = lineBreak + breakLength;
        }
        if (p == end) break;

        const char* lineBreak = FindLineBreakOrNul(std::max(p, searchedBefore), end);
        if (lineBreak == end) {
            if (!complete) {  // the line goes on in the next piece
                searched = text_.Size();
                break;
            }
            addLine(end, 0);  // a last line without a break
            return text_.Size();
        }
        if (*lineBreak == '\0') {
            if (lineBreak != p) addLine(lineBreak, 0);
            return static_cast<std::size_t>(lineBreak - begin);  // a byte 0 ends the text
        }
        unsigned breakLength = 1;
        if (*lineBreak == '\r') {
            if (lineBreak + 1 == end && !complete) {  // an LF may follow in the next piece
                searched = static_cast<std::size_t>(lineBreak - begin);
                break;
            }
            if (lineBreak + 1 < end && lineBreak[1] == '\n') breakLength = 2;
        }
        lastLength = static_cast<std::size_t>(lineBreak - p);
        addLine(lineBreak + breakLength, breakLength);
        p = lineBreak + breakLength;
    }
    return static_cast<std::size_t>(p - begin);
}

void TStringList::GrowLineTable(std::size_t indexed) {
    const std::size_t lines = ends_.size();
    if (lines >= maxCount_) ThrowCapacity(lines + 1);
    std::size_t wanted = lines + lines / 2 + 64;
    if (lines >= 64) {
        // Judged by the lines so far, the room of the text (what is left to index and what has
        // been reserved for more) holds this many lines; a sixteenth more for safety. A guess
        // from lines much shorter than those to come may be far off, so the table grows at most
        // sixteenfold at a time.
        const std::size_t perLine = std::max<std::size_t>(1, indexed / lines);
        const std::size_t more = (text_.Capacity() - indexed) / perLine;
        wanted = std::clamp(lines + more + more / 16, wanted, 16 * lines);
    }
    ends_.reserve(std::min(wanted, maxCount_));
}

}  // namespace strivan
