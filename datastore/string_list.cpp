#include "string_list.h"

#include <cstring>

#include "errors.h"
#include "file_access.h"

int TStringList::Count() const { return static_cast<int>(ends_.size()); }

std::string_view TStringList::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    const std::uint64_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void TStringList::Clear() {
    text_.clear();
    ends_.clear();
}

void TStringList::Add(std::string_view line) {
    text_ += line;
    ends_.push_back(text_.size());
}

void TStringList::AddStrings(const TStringList& other) {
    if (&other == this) {
        const TStringList copy = other;
        AddStrings(copy);
        return;
    }
    const std::uint64_t shift = text_.size();
    text_ += other.text_;
    ends_.reserve(ends_.size() + other.ends_.size());
    for (std::uint64_t end : other.ends_) ends_.push_back(end + shift);
}

void TStringList::SetText(std::string_view text) {
    Clear();
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    text_.reserve(text.size());
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* lineStart = begin;
    const char* nextLf = nullptr;  // the next LF at or after lineStart, or end when there is none
    while (lineStart < end) {
        if (!nextLf || nextLf < lineStart) {
            nextLf = static_cast<const char*>(std::memchr(lineStart, '\n', end - lineStart));
            if (!nextLf) nextLf = end;
        }
        const char* cr = static_cast<const char*>(std::memchr(lineStart, '\r', nextLf - lineStart));
        const char* lineEnd = cr ? cr : nextLf;
        Add(std::string_view(lineStart, lineEnd - lineStart));
        if (lineEnd == end) break;
        lineStart = lineEnd + 1;
        if (*lineEnd == '\r' && lineStart < end && *lineStart == '\n') ++lineStart;
    }
}

void TStringList::LoadFromFile(const std::string& path) { SetText(ReadWholeFile(path)); }
