// The line splitter of TStringList against a plain splitter written here from the line rules:
// CR LF, a lone LF and a lone CR end a line; a break at the very end adds no empty line; a last
// line without a break is a line; a byte 0 ends the text; bytes stay as they are.
//
// The first byte of the input chooses a read piece of 1 to 64 bytes and a line table that keeps 1,
// 3, 5 or 7 bits of each offset; the rest is the text. Read in such small pieces, a short text puts
// its line breaks, CR LF pairs and byte 0 across many piece boundaries, as a long file does at the
// boundaries of the usual pieces; and its offsets pass the table's bits as those of a list of more
// than a GiB do. The text goes
// through SetText, and through LoadFromFile and AddFromFile from an in-memory file in the small
// pieces and in the usual ones, and the lists are appended to others and to themselves. Every list
// must hold the plain splitter's lines, whatever the piece, and reading outside it must fail with
// the list-index error.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "fuzz_support.h"
#include "string_list.h"

using namespace strivan;

namespace {

// Lines as views into the text (or into literals): comparing costs no copies.
using Lines = std::vector<std::string_view>;

Lines PlainSplit(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    Lines lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

void ExpectLines(const TStringList& list, const Lines& expected, std::string_view text,
                 const std::string& how) {
    if (list.Count() != static_cast<int>(expected.size()))
        fuzz::Fail(how.c_str(), text,
                   "count " + std::to_string(list.Count()) + " instead of " +
                       std::to_string(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i] != expected[static_cast<std::size_t>(i)])
            fuzz::Fail(how.c_str(), text, "line " + std::to_string(i) + " differs");
    }
    for (const int outside : {list.Count(), -1}) {
        try {
            (void)list[outside];
            fuzz::Fail(how.c_str(), text, "index " + std::to_string(outside) + " read");
        } catch (const EStringListError& error) {
            if (error.Message() != "List index out of bounds (" + std::to_string(outside) + ")")
                fuzz::Fail(how.c_str(), text, error.Message());
        }
    }
}

Lines Joined(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A file in memory that the list opens by its /proc path like any data file.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("fuzz-lines", MFD_CLOEXEC)) {
        if (fd_ < 0) fuzz::Fail("memfd_create failed", {});
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    const std::string& Holding(std::string_view bytes) {
        if (ftruncate(fd_, 0) != 0 ||
            pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            fuzz::Fail("cannot fill the memory file", {});
        return path_;
    }

  private:
    int fd_;
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static MemoryFile file;
    const std::size_t piece = data[0] % 64 + 1;
    const unsigned offsetBits = 1 + 2 * (data[0] / 64);
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    const Lines expected = PlainSplit(text);

    TStringList list;
    list.Add("replaced");
    list.SetText(text);
    ExpectLines(list, expected, text, "SetText");

    const std::string& path = file.Holding(text);
    TStringList whole;
    whole.LoadFromFile(path);
    ExpectLines(whole, expected, text, "LoadFromFile in the usual pieces");

    TStringList loaded(TStringList::MaxCount, offsetBits);
    loaded.Add("replaced");
    loaded.LoadFromFile(path, piece);
    const std::string pieces = " in pieces of " + std::to_string(piece) + " bytes, offsets of " +
                               std::to_string(offsetBits) + " bits";
    ExpectLines(loaded, expected, text, "LoadFromFile" + pieces);
    if (loaded.TextSize() != whole.TextSize())
        fuzz::Fail(("LoadFromFile" + pieces).c_str(), text, "another text size than in one piece");

    TStringList added(TStringList::MaxCount, offsetBits);
    added.Add("first\r\n");
    added.AddFromFile(path, piece);
    ExpectLines(added, Joined({"first\r\n"}, expected), text, "AddFromFile" + pieces);

    TStringList appended(TStringList::MaxCount, offsetBits);
    appended.Add("x");
    appended.AddStrings(list);
    ExpectLines(appended, Joined({"x"}, expected), text, "AddStrings");

    list.AddStrings(list);
    ExpectLines(list, Joined(expected, expected), text, "AddStrings of itself");
    if (list.Count() > 0) {
        list.Add(list[0]);
        ExpectLines(list, Joined(Joined(expected, expected), {expected.front()}), text,
                    "Add of its own line");
    }

    // SetText of the list's own text replaces it by the lines of that text.
    if (loaded.Count() > 0) {
        const std::string_view own = loaded[0];
        loaded.SetText(own);
        ExpectLines(loaded, PlainSplit(expected.front()), text, "SetText of its own line");
    }
    return 0;
}
