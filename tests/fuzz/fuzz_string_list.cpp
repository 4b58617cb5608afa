// The line splitter of TStringList against a plain splitter written here from the line rules:
// CR LF, a lone LF and a lone CR end a line; a break at the very end adds no empty line; a last
// line without a break is a line; a byte 0 ends the text; bytes stay as they are.
//
// The input is the text; an input whose first byte has its top bit set is stretched instead: a run
// of filler bytes long enough to end near a boundary of the file's read pieces (128 KiB) is put
// into the rest of the input, so that short inputs place line breaks, CR LF pairs and byte 0
// around the places where a long line is read in pieces. The text goes through SetText, and through
// LoadFromFile and AddFromFile from an in-memory file, and the lists are appended to others and to
// themselves. Every list must hold the plain splitter's lines, and reading outside it must fail
// with the list-index error.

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

// Lines as views into the text (or into literals): comparing costs no copies, which matters for
// the stretched texts of hundreds of KB.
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
                 const char* how) {
    if (list.Count() != static_cast<int>(expected.size()))
        fuzz::Fail(how, text,
                   "count " + std::to_string(list.Count()) + " instead of " +
                       std::to_string(expected.size()));
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i] != expected[static_cast<std::size_t>(i)])
            fuzz::Fail(how, text, "line " + std::to_string(i) + " differs");
    }
    for (const int outside : {list.Count(), -1}) {
        try {
            (void)list[outside];
            fuzz::Fail(how, text, "index " + std::to_string(outside) + " read");
        } catch (const EStringListError& error) {
            if (error.Message() != "List index out of bounds (" + std::to_string(outside) + ")")
                fuzz::Fail(how, text, error.Message());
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

// Byte 0: bit 0 the piece boundary (the first or the second); byte 1: bits 0-3 how many bytes
// before that boundary the rest goes on; byte 2: where in the rest the filler goes; byte 3: the
// filler byte. So the bytes of the rest that follow the filler fall right at a boundary.
std::string Stretched(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return std::string(fuzz::Text(data, size));
    constexpr std::size_t Piece = 128 * 1024;
    const std::string_view rest = fuzz::Text(data + 4, size - 4);
    const std::size_t at = data[2] % (rest.size() + 1);
    const std::size_t length = ((data[0] & 1) + 1) * Piece - at - (data[1] & 15);
    return std::string(rest.substr(0, at)) + std::string(length, static_cast<char>(data[3])) +
           std::string(rest.substr(at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    const std::string stretched =
        size > 0 && (data[0] & 0x80) ? Stretched(data, size) : std::string(fuzz::Text(data, size));
    const std::string_view text = stretched;
    const Lines expected = PlainSplit(text);

    TStringList list;
    list.Add("replaced");
    list.SetText(text);
    ExpectLines(list, expected, text, "SetText");

    TStringList loaded;
    loaded.Add("replaced");
    loaded.LoadFromFile(file.Holding(text));
    ExpectLines(loaded, expected, text, "LoadFromFile");

    TStringList added;
    added.Add("first\r\n");
    added.AddFromFile(file.Holding(text));
    ExpectLines(added, Joined({"first\r\n"}, expected), text, "AddFromFile");

    TStringList appended;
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
