#pragma once
// An ordered list of 8-bit text lines. The text of all lines lives in one contiguous buffer with
// an offset table beside it, so a year of half a million lines costs no allocation per line and
// appending a whole list is a bulk copy.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
public:
    int Count() const;

    // The line at a zero-based index; the view lives until the list next changes.
    // Throws EStringListError "List index out of bounds (<index>)" outside the list.
    std::string_view operator[](int index) const;

    void Clear();
    void Add(std::string_view line);
    // Appends all lines of `other` in their order.
    void AddStrings(const TStringList& other);

    // Replaces the contents by the lines of `text`: CR LF, a lone LF and a lone CR each end a line
    // (so LF CR is a line end and then an empty line); a line break at the very end adds no empty
    // line; a last line without a break is a line; a byte 0 ends the text. Bytes are unchanged.
    void SetText(std::string_view text);

    // Reads the whole file at `path` and replaces the contents by its lines (as SetText).
    // Throws EFOpenError "Cannot open file <path>" when the file cannot be opened.
    void LoadFromFile(const std::string& path);

private:
    std::string text_;                 // the lines back to back, without their line ends
    std::vector<std::uint64_t> ends_;  // end offset of each line in text_
};
