#pragma once
// An ordered list of 8-bit text lines. The text of all lines lives in one contiguous buffer with
// an offset table beside it, so a year of half a million lines costs no allocation per line and
// appending a whole list is a bulk copy. Lines loaded from a file keep their line breaks in the
// buffer (the file's bytes are taken as read); the table records where each line ends and how
// long its break is, so a line reads back without it. A list costs its text plus 4 bytes per
// line and the table's spare room: the table grows by a guess of the lines that the text's room
// holds, so for lines of even length, as a logger writes them, the spare is a sixteenth or less.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "large_memory.h"

namespace strivan {

class TStringList {
  public:
    // The most lines a list holds: as many as its count can give.
    static constexpr std::size_t MaxCount = 2'147'483'647;
    // The bytes that a load asks the file for at a time, indexing each piece as it comes.
    static constexpr std::size_t ReadPiece = 128 * 1024;
    // The low bits of a line's offset that its entry in the line table keeps (1 GiB of text);
    // the rest are counted in a short list of the lines where the offsets pass each multiple.
    static constexpr unsigned OffsetBits = 30;

    TStringList() = default;
    // A list that holds at most `maxCount` lines (at most MaxCount), and whose table keeps
    // `offsetBits` (1 to OffsetBits) of each offset: for tests of the limit, and of texts that
    // pass the table's offsets many times over in a few bytes.
    explicit TStringList(std::size_t maxCount, unsigned offsetBits = OffsetBits);

    int Count() const;

    // The line at a zero-based index, without its line break; the view lives until the list next
    // changes. Throws EStringListError "List index out of bounds (<index>)" outside the list.
    std::string_view operator[](int index) const;

    // Every way of adding lines throws EStringListError "List capacity out of bounds (<count>)"
    // when the list would pass its most lines; the list is then unchanged.

    // Empties the list and gives its memory back.
    void Clear();
    // Empties the list and keeps its memory for the lines that come next, such as the next file
    // of many that are read one at a time.
    void ClearKeepingMemory();
    // Appends `line` as it stands; it may hold any bytes, line breaks included.
    void Add(std::string_view line);
    // Appends all lines of `other` in their order; `other` may be this list.
    void AddStrings(const TStringList& other);

    // Replaces the contents by the lines of `text`: CR LF, a lone LF and a lone CR each end a line
    // (so LF CR is a line end and then an empty line); a line break at the very end adds no empty
    // line; a last line without a break is a line; a byte 0 ends the text. Bytes are unchanged.
    void SetText(std::string_view text);

    // Reads the whole file at `path` and replaces the contents by its lines (as SetText).
    // The file is read `readPiece` bytes at a time (1 at least); the lines do not depend on it,
    // and tests choose small pieces to put line breaks across many piece boundaries.
    // Throws EFOpenError "Cannot open file <path>" when the file cannot be opened or read; the
    // list is then unchanged.
    void LoadFromFile(const std::string& path, std::size_t readPiece = ReadPiece);

    // Appends the lines of the file at `path`, read as LoadFromFile reads them: the same as
    // loading the file into another list and appending that one, but the bytes are read straight
    // into this list's text and never copied again.
    // Throws EFOpenError "Cannot open file <path>" when the file cannot be opened or read; the
    // list is then unchanged.
    void AddFromFile(const std::string& path, std::size_t readPiece = ReadPiece);

    // Makes room for `bytes` more bytes of text (line breaks of loaded lines included), so that
    // appending them moves nothing already held.
    void ReserveText(std::size_t bytes);

    // The bytes of the lines' text, line breaks included: what the loads took of their files.
    std::size_t TextSize() const { return text_.Size(); }

    // The bytes of memory that the list holds for its text and its line table.
    std::size_t BytesHeld() const;

  private:
    // The bytes of the lines. Growing it leaves the new bytes uninitialised, so that room for a
    // file is not first filled with zeros that the read overwrites at once; copies are memcpy.
    class TextBuffer {
      public:
        TextBuffer() = default;
        TextBuffer(const TextBuffer& other);
        TextBuffer& operator=(const TextBuffer& other);
        TextBuffer(TextBuffer&&) noexcept = default;
        TextBuffer& operator=(TextBuffer&&) noexcept = default;

        char* Data() { return bytes_.get(); }
        const char* Data() const { return bytes_.get(); }
        std::size_t Size() const { return size_; }
        std::size_t Capacity() const { return capacity_; }
        // Room for exactly `capacity` bytes, unless there is more already.
        void Reserve(std::size_t capacity);
        // A new size; bytes beyond the old size are uninitialised. Room grows by half at least.
        void Resize(std::size_t size);
        void Empty() { size_ = 0; }
        void Append(const char* bytes, std::size_t count);

      private:
        struct Free {
            void operator()(char* bytes) const noexcept { FreeLarge(bytes); }
        };
        std::unique_ptr<char[], Free> bytes_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

    // Adds the lines of text_ from offset `from` on to the line table by the line rules of
    // SetText. Unless the text is `complete`, a last line without a break and a CR at the very
    // end are left for a later call, since more text may follow. Returns where the next line
    // starts, or the offset of a byte 0, which ends the text (later calls return it again).
    // `searched` carries from call to call how far the unfinished line has been searched for its
    // break, so that a line longer than a read piece is searched once, not once per piece.
    std::size_t IndexLines(std::size_t from, bool complete, std::size_t& searched);
    // The offset just past line `index`'s break, and the length of that break.
    std::uint64_t EndOf(std::size_t index) const {
        const std::uint64_t low = ends_[index] >> 2;
        return offsetSteps_.empty() ? low : HighOffsetOf(index) | low;
    }
    std::uint64_t HighOffsetOf(std::size_t index) const;
    unsigned BreakLengthOf(std::size_t index) const { return ends_[index] & 3; }
    // Appends a line to the table that ends just past `end`, with a break of `breakLength` bytes.
    void AddEnd(std::uint64_t end, unsigned breakLength);
    // Leaves the first `count` lines in the table.
    void KeepLines(std::size_t count);
    // Makes room in the line table before it is full, for as many lines as the text's room is
    // likely to hold (`indexed` bytes of text have lines in the table), so that a year loaded
    // file by file moves the table rarely and holds little spare. The table never has room for
    // more than maxCount_ lines; growing it beyond fails.
    void GrowLineTable(std::size_t indexed);

    TextBuffer text_;  // the lines back to back, each followed by its line break if it had one
    // Per line: (the low offsetBits_ of the offset just past its line break << 2) | the length
    // of the break (0, 1 or 2).
    LargeVector<std::uint32_t> ends_;
    // The first line whose offset reaches each multiple of 2^offsetBits_, in order: the count of
    // entries at or below a line's index are the high bits of its offset.
    std::vector<std::size_t> offsetSteps_;
    std::size_t maxCount_ = MaxCount;
    unsigned offsetBits_ = OffsetBits;
};

}  // namespace strivan
