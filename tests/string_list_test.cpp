// The string list: line rules of SetText and LoadFromFile, index errors, appending.

#include "string_list.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "errors.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

namespace {

using namespace std::string_literals;

std::string OutOfBounds(int index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

// A text and the lines that it holds, whichever way it is read: whole by SetText, or from a file
// by LoadFromFile and AddFromFile in pieces of any size.
struct LineCase {
    const char* name;
    std::string text;
    Lines expected;
};

const std::vector<LineCase>& LineCases() {
    // Lines longer than a usual read piece, each one searched for its break as the pieces arrive.
    constexpr std::size_t Piece = TStringList::ReadPiece;
    static const std::string x(5 * Piece - 4, 'x'), b(3 * Piece + 5, 'b'), y(3 * Piece + 17, 'y'),
        z(2 * Piece - 1, 'z'), p(Piece + Piece / 2, 'p'), w(40, 'w');
    static const std::vector<LineCase> cases = {
        {"empty text", "", {}},
        {"one line without a break", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"last line without a break", "a\r\nb", {"a", "b"}},
        {"LF CR is a break and an empty line", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is a break and an empty line", "a\r\r\nb", {"a", "", "b"}},
        {"empty line inside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"final double break leaves an empty last line", "a\r\n\r\n", {"a", ""}},
        {"a lone break is one empty line", "\r\n", {""}},
        {"LF CR alone", "\n\r", {"", ""}},
        {"mixed breaks", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"byte 0 ends the text", "a\r\nb\0c\r\nd"s, {"a", "b"}},
        {"byte 0 right after CR", "a\r\0\nb"s, {"a"}},
        {"byte 0 first", "\0a\r\n"s, {}},
        {"bytes kept unchanged",
         "\t x \xE6\xF8\xE5 \x01\x7F\xFF \r\n",
         {"\t x \xE6\xF8\xE5 \x01\x7F\xFF "}},
        // CR and LF with the top bit set, and their neighbours, are ordinary characters.
        {"near relatives of CR and LF",
         "\x8A\x8D\x09\x0B\x0C\x0E\x1A\x2A\x2D\r\n",
         {"\x8A\x8D\x09\x0B\x0C\x0E\x1A\x2A\x2D"}},
        // Lines across the eight-byte steps of the scan: breaks at the ends of words and just
        // before and after them.
        {"breaks around word boundaries",
         "1234567\r12345678\n123456789\r\n123456789012345\n\r",
         {"1234567", "12345678", "123456789", "123456789012345", ""}},
        // Lines of one length, as a logger writes them, and lines that break that pattern.
        {"lines of one length with every break",
         "0123456789\r\n0123456789\n0123456789\r0123456789\r\n0123456789",
         {"0123456789", "0123456789", "0123456789", "0123456789", "0123456789"}},
        {"lines of one length ending in a lone CR",
         "0123456789\r\n0123456789\r\n0123456789\n0123456789\r",
         {"0123456789", "0123456789", "0123456789", "0123456789"}},
        {"a shorter line whose next break stands where the longer one had it",
         "0123456789\r\n01234567\r\n\r\n0123456789\r\n",
         {"0123456789", "01234567", "", "0123456789"}},
        {"a longer line after lines of one length",
         "0123456789\r\n0123456789\r\n0123456789ab\r\n0123456789\r\n",
         {"0123456789", "0123456789", "0123456789ab", "0123456789"}},
        {"a tab or a byte 0 inside a line of the same length",
         "0123456789\r\n01234\t6789\r\n0123\x00"
         "56789\r\n"s,
         {"0123456789", "01234\t6789", "0123"}},
        {"a CR where the LF was",
         "0123456789\n0123456789\r\n012345678\n",
         {"0123456789", "0123456789", "012345678"}},
        {"long lines of one length",
         std::string(70, 'x') + "\r\n" + std::string(70, 'y') + "\r\n" + std::string(70, 'z'),
         {std::string(70, 'x'), std::string(70, 'y'), std::string(70, 'z')}},
        {"a sample line",
         "01 00001 01-01-26 00:00  1.000 L/s\r\n01 00002 01-01-26 00:01  0.962 L/s\r\n",
         {"01 00001 01-01-26 00:00  1.000 L/s", "01 00002 01-01-26 00:01  0.962 L/s"}},
        // Breaks that fall across the boundaries of small read pieces.
        {"CR LF between lines of two", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone CRs between lines of two", "ab\rcd\ref", {"ab", "cd", "ef"}},
        {"LF CR between lines of two", "ab\n\rcd", {"ab", "", "cd"}},
        {"a CR as the file's last byte", "abc\r", {"abc"}},
        {"a byte 0 inside a line", "abc\0def\r\n"s, {"abc"}},
        {"a byte 0 between a CR and an LF", "ab\r\0\ncd"s, {"ab"}},
        {"a byte 0 after a whole line", "ab\r\n\0cd"s, {"ab"}},
        {"a longer last line without a break", "ab\r\ncdefg", {"ab", "cdefg"}},
        {"breaks only", "\r\n\r\n\n\r\r", {"", "", "", "", ""}},
        {"a line over many small pieces", w + "\r\n" + w, {w, w}},
        // Lines over many usual pieces: breaks and a byte 0 far into such a line, a CR as the
        // very last byte of a piece and of the file, long lines of equal length one after another.
        {"CR LF across a piece, byte 0 inside a long line",
         "a\r\n" + x + "\r\n" + b + "\0c\r\n"s,
         {"a", x, b}},
        {"a long last line without a break", "\n" + y, {"", y}},
        {"a CR as the last byte of a piece and of the file", z + "\r", {z}},
        {"a lone CR at the end of a piece before more text", z + "\r" + y, {z, y}},
        {"lines of one length over many pieces", p + "\n" + p + "\n" + p + "\n", {p, p, p}},
    };
    return cases;
}

// The sizes a file is read in: the usual piece, and pieces of 1 to 12 bytes, which split a short
// text at every place (a CR LF across two reads, a CR ending one piece and the LF starting the
// next, a byte 0 starting or ending a piece). Texts longer than a few KiB, whose lines span many
// usual pieces already, are read in the usual piece alone: small pieces would read them millions
// of times over to split them no other way.
std::vector<std::size_t> ReadPiecesOf(const std::string& text) {
    std::vector<std::size_t> pieces = {TStringList::ReadPiece};
    if (text.size() <= 4096) {
        for (std::size_t piece = 1; piece <= 12; ++piece) pieces.push_back(piece);
    }
    return pieces;
}

TEST(TStringList, SetTextLineRules) {
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        TStringList list = ListOf({"old"});
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.expected);
    }
}

TEST(TStringList, FileLineRulesInEveryReadPiece) {
    TempTree tree;
    const std::string path = tree.Path("lines.dat");
    for (const LineCase& c : LineCases()) {
        tree.File("lines.dat", c.text);
        TStringList usual;
        usual.LoadFromFile(path);
        for (std::size_t piece : ReadPiecesOf(c.text)) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            TStringList loaded = ListOf({"old"});
            loaded.LoadFromFile(path, piece);
            EXPECT_EQ(LinesOf(loaded), c.expected);
            EXPECT_EQ(loaded.TextSize(), usual.TextSize());
            TStringList added = ListOf({"first"});
            added.AddFromFile(path, piece);
            Lines expected = c.expected;
            expected.insert(expected.begin(), "first");
            EXPECT_EQ(LinesOf(added), expected);
        }
    }
}

TEST(TStringList, BreaksAcrossReadPieces) {
    // A file is read a piece at a time: a CR LF, a lone CR, a byte 0 and a last line without a
    // break, each placed across every power-of-two offset from 4 KiB to 1 MiB, read as SetText
    // reads the text whole.
    TempTree tree;
    struct Tail {
        const char* name;
        std::string bytes;   // starts one byte before the offset
        bool endsFirstLine;  // false: the bytes are the end of the long first line
        Lines lines;         // the lines after the long first one
    };
    const Tail tails[] = {
        {"CR LF", "\r\nb\r\n", true, {"b"}},      {"lone CR", "\rb\n", true, {"b"}},
        {"LF CR", "\n\rb", true, {"", "b"}},      {"byte 0", "\0b\r\n"s, true, {}},
        {"no break at the end", "xy", false, {}},
    };
    for (int power = 12; power <= 20; ++power) {
        for (int shift = -1; shift <= 1; ++shift) {
            for (const Tail& tail : tails) {
                const std::size_t offset = (std::size_t{1} << power) + shift;
                SCOPED_TRACE(std::string(tail.name) + " at " + std::to_string(offset));
                const std::string first = std::string(offset - 1, 'a');
                Lines expected = {tail.endsFirstLine ? first : first + tail.bytes};
                expected.insert(expected.end(), tail.lines.begin(), tail.lines.end());
                tree.File("long.dat", first + tail.bytes);
                TStringList loaded;
                loaded.LoadFromFile(tree.Path("long.dat"));
                ASSERT_EQ(LinesOf(loaded), expected);
            }
        }
    }
}

TEST(TStringList, OffsetsBeyondTheTablesBitsReadBack) {
    // A table that keeps 1 to 4 bits of each offset passes its offsets every 2 to 16 bytes, as a
    // list of more than a GiB does: every way of adding and taking away lines keeps them whole.
    TempTree tree;
    const std::string text = "ab\r\ncd\n\r" + std::string(40, 'x') + "\r\n\r\n0123456789\rend";
    tree.File("lines.dat", text);
    TStringList usual;
    usual.SetText(text);
    const Lines lines = LinesOf(usual);
    const auto twice = [](Lines first, const Lines& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    for (unsigned bits = 1; bits <= 4; ++bits) {
        SCOPED_TRACE("offsets of " + std::to_string(bits) + " bits");
        TStringList list(TStringList::MaxCount, bits);
        list.SetText(text);
        EXPECT_EQ(LinesOf(list), lines);
        list.LoadFromFile(tree.Path("lines.dat"), 3);
        EXPECT_EQ(LinesOf(list), lines);
        list.AddStrings(list);
        EXPECT_EQ(LinesOf(list), twice(lines, lines));
        EXPECT_THROW(list.AddFromFile(tree.Path("missing.dat")), EFOpenError);
        EXPECT_EQ(LinesOf(list), twice(lines, lines));
        list.ClearKeepingMemory();
        list.Add(std::string(33, 'y'));
        list.AddFromFile(tree.Path("lines.dat"), 5);
        EXPECT_EQ(LinesOf(list), twice({std::string(33, 'y')}, lines));
        TStringList appended = ListOf({"z"});
        appended.AddStrings(list);
        EXPECT_EQ(LinesOf(appended), twice({"z", std::string(33, 'y')}, lines));
    }
}

TEST(TStringList, AddFromFileAppendsTheFilesLines) {
    TempTree tree;
    tree.File("a.dat", "a1\r\na2");
    tree.File("b.dat", "b1\nb2\n\0b3"s);
    tree.File("empty.dat", "");
    struct Case {
        const char* name;
        std::string before;  // loaded by SetText
        std::vector<std::string> files;
        Lines expected;
    };
    const Case cases[] = {
        {"to an empty list", "", {"a.dat"}, {"a1", "a2"}},
        {"after a last line without a break",
         "x\r\ny",
         {"a.dat", "b.dat"},
         {"x", "y", "a1", "a2", "b1", "b2"}},
        {"an empty file adds nothing", "x\n", {"empty.dat", "a.dat"}, {"x", "a1", "a2"}},
        {"the same file twice", "", {"a.dat", "a.dat"}, {"a1", "a2", "a1", "a2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.SetText(c.before);
        for (const std::string& file : c.files) list.AddFromFile(tree.Path(file));
        EXPECT_EQ(LinesOf(list), c.expected);
    }

    TStringList list;
    list.SetText("x\r\ny");
    EXPECT_THROW_MSG(list.AddFromFile(tree.Path("missing.dat")), EFOpenError,
                     "Cannot open file " + tree.Path("missing.dat"));
    list.AddFromFile(tree.Path("a.dat"));
    EXPECT_EQ(LinesOf(list), (Lines{"x", "y", "a1", "a2"}));
}

TEST(TStringList, IndexOutsideTheList) {
    struct Case {
        const char* name;
        Lines lines;
        int index;
    };
    const Case cases[] = {
        {"index 0 of an empty list", {}, 0}, {"index -1 of an empty list", {}, -1},
        {"one past the end", {"a", "b"}, 2}, {"far past the end", {"a", "b"}, INT_MAX},
        {"negative", {"a", "b"}, -1},        {"lowest int", {"a", "b"}, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStringList list = ListOf(c.lines);
        EXPECT_THROW_MSG(list[c.index], EStringListError, OutOfBounds(c.index));
    }
}

TEST(TStringList, ClearEmptiesTheList) {
    TStringList list;
    list.SetText("a\r\nb\r\n");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW_MSG(list[0], EStringListError, OutOfBounds(0));
    list.Add("c");
    EXPECT_EQ(LinesOf(list), Lines{"c"});
}

TEST(TStringList, ClearKeepingMemoryEmptiesTheListAndKeepsItsRoom) {
    TempTree tree;
    tree.File("big.dat", std::string(100'000, 'a') + "\r\nb\r\n");
    tree.File("small.dat", "c\nd\0e"s);
    TStringList list;
    list.LoadFromFile(tree.Path("big.dat"));
    const std::size_t held = list.BytesHeld();
    list.ClearKeepingMemory();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.TextSize(), 0u);
    EXPECT_THROW_MSG(list[0], EStringListError, OutOfBounds(0));
    EXPECT_EQ(list.BytesHeld(), held);
    // The next file's lines are those that a list of its own holds.
    list.AddFromFile(tree.Path("small.dat"));
    TStringList own;
    own.LoadFromFile(tree.Path("small.dat"));
    EXPECT_EQ(LinesOf(list), LinesOf(own));
    EXPECT_EQ(list.BytesHeld(), held);
}

TEST(TStringList, AddKeepsTheLineAsItStands) {
    struct Case {
        const char* name;
        std::string first;  // loaded by SetText
        Lines added;
        Lines expected;
    };
    const Case cases[] = {
        {"after a last line without a break", "a\r\nb", {"c"}, {"a", "b", "c"}},
        {"after a final break", "a\n", {"c"}, {"a", "c"}},
        {"empty lines", "", {"", ""}, {"", ""}},
        {"line breaks inside an added line stay", "a", {"x\r\n", "\ry\n"}, {"a", "x\r\n", "\ry\n"}},
        {"byte 0 inside an added line stays", "a", {"x\0y"s}, {"a", "x\0y"s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.SetText(c.first);
        for (const std::string& line : c.added) list.Add(line);
        EXPECT_EQ(LinesOf(list), c.expected);
    }
}

TEST(TStringList, AddStringsAppendsInOrder) {
    struct Case {
        const char* name;
        std::string destination;  // both loaded by SetText
        std::string source;
        Lines expected;
    };
    const Case cases[] = {
        {"to an empty list", "", "a\r\nb\r\n", {"a", "b"}},
        {"an empty list", "a\r\n", "", {"a"}},
        {"after a last line without a break", "a\r\nb", "c\nd", {"a", "b", "c", "d"}},
        {"after an empty last line", "a\n\n", "\rc", {"a", "", "", "c"}},
        {"different break forms", "a\rb\r", "c\r\nd\n", {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList destination;
        destination.SetText(c.destination);
        TStringList source;
        source.SetText(c.source);
        destination.AddStrings(source);
        EXPECT_EQ(LinesOf(destination), c.expected);
        EXPECT_EQ(LinesOf(source), [&] {
            TStringList fresh;
            fresh.SetText(c.source);
            return LinesOf(fresh);
        }());
    }
}

TEST(TStringList, AppendingItself) {
    TStringList list;
    list.SetText("a\r\nb");
    list.AddStrings(list);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "a", "b"}));

    // A line of the list added to the list itself, also when that moves the text.
    for (int i = 0; i < 100; ++i) list.Add(list[i % 2]);
    EXPECT_EQ(list.Count(), 104);
    EXPECT_EQ(list[103], "b");
    EXPECT_EQ(list[102], "a");

    list.SetText(list[1]);
    EXPECT_EQ(LinesOf(list), Lines{"b"});
}

TEST(TStringList, ReservingKeepsTheLines) {
    TStringList list;
    list.SetText("a\r\nb");
    list.ReserveText(1 << 20);
    EXPECT_GE(list.BytesHeld(), std::size_t{1} << 20);
    TStringList more;
    more.SetText("c\n");
    list.AddStrings(more);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

// A list counts its lines in an int: adding past the most it can count fails, whichever way the
// lines come, and leaves the list as it was. A small limit stands in for 2,147,483,647 here.
TEST(TStringList, NoWayOfAddingPassesTheMostLines) {
    EXPECT_EQ(TStringList::MaxCount, 2'147'483'647u);
    TempTree tree;
    tree.File("four.dat", "1\r\n2\r\n3\r\n4\r\n");
    tree.File("five.dat", std::string(200'000, 'x') + "\n1\n2\n3\n4\n");
    const TStringList two = ListOf({"y", "z"});
    struct Case {
        const char* name;
        std::function<void(TStringList&)> add;
        Lines after;  // of a list of four lines at the most that held a, b and c
    };
    const Case cases[] = {
        {"Add up to the most, then one more",
         [](TStringList& l) { l.Add("y"), l.Add("z"); },
         {"a", "b", "c", "y"}},
        {"AddStrings", [&two](TStringList& l) { l.AddStrings(two); }, {"a", "b", "c"}},
        {"AddFromFile",
         [&tree](TStringList& l) { l.AddFromFile(tree.Path("four.dat")); },
         {"a", "b", "c"}},
        {"SetText", [](TStringList& l) { l.SetText("1\n2\n3\n4\n5"); }, {"a", "b", "c"}},
        {"LoadFromFile over read pieces",
         [&tree](TStringList& l) { l.LoadFromFile(tree.Path("five.dat")); },
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list(4);
        for (const char* line : {"a", "b", "c"}) list.Add(line);
        EXPECT_THROW_MSG(c.add(list), EStringListError, "List capacity out of bounds (5)");
        EXPECT_EQ(LinesOf(list), c.after);
    }
}

TEST(TStringList, LoadFromFileFailures) {
    TempTree tree;
    tree.Folder("folder.dat");
#ifndef _WIN32
    tree.Link("dangling.dat", "nowhere.dat");
    tree.Pipe("pipe.dat");
    tree.File("locked.dat", "x\r\n");
    chmod(tree.Path("locked.dat").c_str(), 0);
#endif

    struct Case {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"missing file", tree.Path("missing.dat")},
        {"missing folder", tree.Path("nofolder/a.dat")},
        {"a folder", tree.Path("folder.dat")},
        {"empty path", ""},
    };
#ifndef _WIN32
    cases.push_back({"a dangling link", tree.Path("dangling.dat")});
    cases.push_back({"a named pipe, refused without waiting for a writer", tree.Path("pipe.dat")});
    if (!RunningAsSuperuser()) cases.push_back({"no permission", tree.Path("locked.dat")});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list = ListOf({"kept"});
        EXPECT_THROW_MSG(list.LoadFromFile(c.path), EFOpenError, "Cannot open file " + c.path);
        EXPECT_EQ(LinesOf(list), Lines{"kept"});
    }
}

TEST(TStringList, LoadFromFileReadsThroughLinksAndHiddenNames) {
    TempTree tree;
    tree.File("real.dat", "a\r\nb\r\n");
    tree.File(".hidden.dat", "h\n");
    tree.File("readonly.dat", "r\n");
    tree.ReadOnly("readonly.dat");
    struct Case {
        const char* name;
        std::string path;
        Lines expected;
    };
    std::vector<Case> cases = {
        {"hidden file", tree.Path(".hidden.dat"), {"h"}},
        {"read-only file", tree.Path("readonly.dat"), {"r"}},
        {"doubled delimiter", NativeSeparators(tree.Root() + "//real.dat"), {"a", "b"}},
    };
#ifndef _WIN32
    tree.Link("link.dat", "real.dat");
    cases.push_back({"link to a file", tree.Path("link.dat"), {"a", "b"}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringList list;
        list.LoadFromFile(c.path);
        EXPECT_EQ(LinesOf(list), c.expected);
    }
}

}  // namespace
