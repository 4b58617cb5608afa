// Finding the year folders and loading a year's files, on small temporary folder trees; the load
// cases run through RunLoadCases, which also checks that a load leaves its tree unchanged.

#include "year_data.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo_data.h"
#include "load_cases.h"
#include "sample_lines.h"
#include "string_list.h"
#include "temp_tree.h"

using namespace strivan;

namespace {

using Entries = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Year folder discovery

struct DiscoveryCase {
    const char* name;
    // Fills an empty tree with the files and folders of the case before the search runs.
    std::function<void(const TempTree&)> build;
    // The last year looked for. The search starts at 2010, so 2009 here leaves no year to look at.
    std::uint16_t thisYear;
    // Compared as a whole, so the order counts as well as the names.
    Entries expected;
};

TEST(FindYearFolders, WhichFoldersAreListed) {
    const DiscoveryCase cases[] = {
        {"this year before 2010 looks at nothing",
         [](const TempTree& t) { t.File("Data2009/a.dat", ""), t.File("Data2010/a.dat", ""); },
         2009,
         {}},
        {"one year", [](const TempTree& t) { t.File("Data2010/a.dat", ""); }, 2010, {"Data2010"}},
        {"ascending, empty and missing folders skipped",
         [](const TempTree& t) {
             // The later year is written first, so the ascending result cannot come from the order
             // of creation. Data2011 exists but holds no file, and Data2013 does not exist; both
             // are passed over without an error.
             t.File("Data2012/y.dat", "");
             t.Folder("Data2011");
             t.File("Data2010/x.dat", "");
         },
         2013,
         {"Data2010", "Data2012"}},
        {"only 2010 to this year, four digits",
         [](const TempTree& t) {
             // With 2014 as this year, Data2009 lies below the range and Data2020 above it. Data11
             // and Data02014 are years written with two and five digits, so only Data2014 is left.
             for (const char* folder : {"Data2009", "Data2020", "Data11", "Data02014", "Data2014"})
                 t.File(std::string(folder) + "/a.dat", "");
         },
         2014,
         {"Data2014"}},
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a hidden .dat file does not count",
         [](const TempTree& t) { t.File("Data2011/.a.dat", "x"); },
         2011,
         {}},
#endif
        {"a folder named z.dat does not count",
         [](const TempTree& t) { t.Folder("Data2011/z.dat"); },
         2011,
         {}},
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a named pipe does not count",
         [](const TempTree& t) { t.Pipe("Data2011/p.dat"); },
         2011,
         {}},
#endif
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a dangling link does not count",
         [](const TempTree& t) { t.Link("Data2011/l.dat", "missing.dat"); },
         2011,
         {}},
#endif
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a link to a folder does not count",
         [](const TempTree& t) {
             // The target must exist, or this would repeat the dangling link case instead of
             // testing a link that leads to a folder.
             t.Folder("elsewhere");
             // A relative link target is resolved from the folder that holds the link, here
             // Data2011, so ".." leads back to the root of the tree.
             t.Link("Data2011/l.dat", "../elsewhere");
         },
         2011,
         {}},
#endif
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a link to a file counts",
         [](const TempTree& t) {
             // The target ends in .txt on purpose: the name of the link decides whether it is a
             // .dat file, and the target only has to be a regular file.
             t.File("elsewhere.txt", "");
             t.Link("Data2011/l.dat", "../elsewhere.txt");
         },
         2011,
         {"Data2011"}},
#endif
        {"names that merely contain dat",
         [](const TempTree& t) {
             // Each name misses the ending ".dat" in its own way: no dot, letters after it,
             // another ending after it, a letter short, or an underscore for the dot.
             for (const char* name : {"adat", "a.data", "a.dat.txt", "a.da", "a_dat"})
                 t.File(std::string("Data2011/") + name, "");
         },
         2011,
         {}},
        {"A.DAT in capitals counts",
         [](const TempTree& t) { t.File("Data2011/A.DAT", ""); },
         2011,
         {"Data2011"}},
        {"mixed case counts",
         [](const TempTree& t) { t.File("Data2011/b.DaT", ""); },
         2011,
         {"Data2011"}},
        {"any visible .dat file counts, not only month files",
         [](const TempTree& t) { t.File("Data2011/notes.dat", ""); },
         2011,
         {"Data2011"}},
        {"a visible file beside hidden ones",
         [](const TempTree& t) {
             // Neither of the first two entries makes the folder count under POSIX: one is hidden
             // by its leading dot, the other is a folder. The search has to go on past them to the
             // month file.
             t.File("Data2011/.a.dat", "");
             t.Folder("Data2011/b.dat");
             t.File("Data2011/RYX1101m.dat", "");
         },
         2011,
         {"Data2011"}},
        {"a read-only file counts",
         [](const TempTree& t) {
             t.File("Data2011/r.dat", "");
             // The attribute is set after the file is written. Only the file's presence matters to
             // the search, not whether it can be written to.
             t.ReadOnly("Data2011/r.dat");
         },
         2011,
         {"Data2011"}},
        {"a file named Data2011 is not a folder",
         [](const TempTree& t) { t.File("Data2011", "x.dat"); },
         2011,
         {}},
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a year folder that is a link counts",
         [](const TempTree& t) {
             // The year folder itself is reached through a link here, so the check for a folder
             // has to follow links just as the check for a file does.
             t.File("real/a.dat", "");
             t.Link("Data2011", "real");
         },
         2011,
         {"Data2011"}},
#endif
        {"nested .dat files do not count",
         [](const TempTree& t) { t.File("Data2011/sub/a.dat", ""); },
         2011,
         {}},
    };
    for (const DiscoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps the files of one case from making a folder count in the
        // next.
        TempTree tree;
        c.build(tree);
        EXPECT_EQ(FindYearFolders(tree.Root(), c.thisYear), c.expected);
    }
}

TEST(FindYearFolders, DoubledSlashOfARootFolder) {
    // The working folder "/" gives "//Data2011"; a working folder ending in "/" does the same.
    TempTree tree;
    tree.File("Data2011/a.dat", "");
    // The added slash makes the joined path hold "//" before Data2011. The result is still the
    // bare folder name, without any part of the path.
    EXPECT_EQ(FindYearFolders(tree.Root() + "/", 2011), Entries{"Data2011"});
}

TEST(FindYearFolders, MissingWorkingFolder) {
    TempTree tree;
    // A working folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(FindYearFolders(tree.Path("gone"), 2026), Entries{});
}

// ---------------------------------------------------------------------------------------------
// Year loading

// A file whose lines name it, such as "m03 a" and "m03 b" with CR LF breaks.
std::string Month(const char* tag) { return std::string(tag) + " a\r\n" + tag + " b\r\n"; }

TEST(LoadYearFiles, MonthsAndRunningFile) {
    // After the function that builds the tree come the chosen list text, this year, this month and
    // the expected lines. An optional seventh value is the message of a file that cannot be
    // opened, and an eighth the message of a year text that is no number.
    const LoadCase cases[] = {
        {"current year in January: the running file alone",
         [](const TempTree& t) {
             // In month 1 no month of this year is closed yet, so even an existing 01 file is left
             // out, and so is the 12 file.
             t.File("Data2011/RYX1101m.dat", Month("m01"));
             t.File("Data2011/RYX1112m.dat", Month("m12"));
             t.File("Data2011/RYX11000.dat", Month("run"));
         },
         "Data2011",
         2011,
         1,
         {"run a", "run b"}},
        {"current year in May: months before May that exist, then the running file",
         [](const TempTree& t) {
             // Month 5 allows files 01 to 04. 03 is missing and skipped, and 05 is left out
             // although it exists, since the running file stands for the current month. The files
             // are written in reverse, so the expected order can come only from the month numbers.
             t.File("Data2011/RYX11000.dat", Month("run"));
             t.File("Data2011/RYX1105m.dat", Month("m05"));
             t.File("Data2011/RYX1104m.dat", Month("m04"));
             t.File("Data2011/RYX1102m.dat", Month("m02"));
             t.File("Data2011/RYX1101m.dat", Month("m01"));
         },
         "Data2011",
         2011,
         5,
         {"m01 a", "m01 b", "m02 a", "m02 b", "m04 a", "m04 b", "run a", "run b"}},
        {"current year in December: months 1 to 11",
         [](const TempTree& t) {
             // In month 12 the loop ends at 11. The 12 file is there to show that it is not read
             // beside the running file.
             t.File("Data2011/RYX1111m.dat", Month("m11"));
             t.File("Data2011/RYX1112m.dat", Month("m12"));
             t.File("Data2011/RYX11000.dat", Month("run"));
         },
         "Data2011",
         2011,
         12,
         {"m11 a", "m11 b", "run a", "run b"}},
        {"another year: months 03 and 07, its running file ignored",
         [](const TempTree& t) {
             // This month limits only the current year: with May as this month, 07 of 2010 is
             // still read. The running file of a past year is left alone.
             t.File("Data2010/RYX1007m.dat", Month("m07"));
             t.File("Data2010/RYX1003m.dat", Month("m03"));
             t.File("Data2010/RYX10000.dat", Month("run"));
         },
         "Data2010",
         2011,
         5,
         {"m03 a", "m03 b", "m07 a", "m07 b"}},
        {"another year without month files loads nothing",
         [](const TempTree& t) { t.File("Data2010/other.dat", Month("other")); },
         "Data2010",
         2011,
         5,
         {}},
        {"another year whose folder is missing loads nothing",
         [](const TempTree&) {},
         "Data2010",
         2011,
         5,
         {}},
        {"other names in the folder are never read",
         [](const TempTree& t) {
             // Only the first name has the expected form of stem, two-digit month and "m.dat". The
             // others lack a digit or carry the year in four digits, and are passed over without
             // an error.
             t.File("Data2010/RYX1001m.dat", Month("m01"));
             t.File("Data2010/RYX101m.dat", Month("short"));
             t.File("Data2010/RYX2010m.dat", Month("wrong"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01 b"}},
        // Names are found as Windows finds them, whatever the case of their letters.
        {"names differing in letter case name the same file",
         [](const TempTree& t) { t.File("Data2010/RYX1002M.DAT", Month("upper")); },
         "Data2010",
         2011,
         5,
         {"upper a", "upper b"}},
        {"a year folder in capitals",
         [](const TempTree& t) { t.File("DATA2010/ryx1002m.dat", Month("lower")); },
         "Data2010",
         2011,
         5,
         {"lower a", "lower b"}},
#ifndef _WIN32
        // Names that Windows cannot hold side by side: the logger's own is read, else the first.
        {"the exact name before one in another case",
         [](const TempTree& t) {
             // All three names match when case is ignored, and the exact one is neither the first
             // created nor the first in byte order, so it can win only by being exact.
             t.File("Data2010/RYX1002M.DAT", Month("upper"));
             t.File("Data2010/RYX1002m.dat", Month("exact"));
             t.File("Data2010/ryx1002m.dat", Month("lower"));
         },
         "Data2010",
         2011,
         5,
         {"exact a", "exact b"}},
        {"of two in other cases the first in byte order",
         [](const TempTree& t) {
             // Capitals come before small letters in byte order ("R" is 0x52, "r" is 0x72), so the
             // upper-case file wins although it was created second.
             t.File("Data2010/ryx1002m.dat", Month("lower"));
             t.File("Data2010/RYX1002M.DAT", Month("upper"));
         },
         "Data2010",
         2011,
         5,
         {"upper a", "upper b"}},
#endif
        {"every line end form gives the same lines",
         [](const TempTree& t) {
             t.File("Data2010/RYX1001m.dat", "crlf a\r\ncrlf b\r\n");
             t.File("Data2010/RYX1002m.dat", "lf a\nlf b\n");
             t.File("Data2010/RYX1003m.dat", "cr a\rcr b\r");
             // The last line has no line break. It still counts as a line and must not run
             // together with the first line of the next file.
             t.File("Data2010/RYX1004m.dat", "open a\r\nopen b");
             // Only CR followed by LF is a single break. In LF CR the LF ends "lfcr a" and the CR
             // then ends an empty line, which explains the empty text in the expected lines.
             t.File("Data2010/RYX1005m.dat", "lfcr a\n\rlfcr b\n");
         },
         "Data2010",
         2011,
         5,
         {"crlf a", "crlf b", "lf a", "lf b", "cr a", "cr b", "open a", "open b", "lfcr a", "",
          "lfcr b"}},
        {"an empty month file adds nothing",
         [](const TempTree& t) {
             t.File("Data2010/RYX1001m.dat", Month("m01"));
             // The empty file must neither add an empty line nor end the load before month 03.
             t.File("Data2010/RYX1002m.dat", "");
             t.File("Data2010/RYX1003m.dat", Month("m03"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01 b", "m03 a", "m03 b"}},
        {"only empty files load nothing",
         [](const TempTree& t) {
             // Unlike a missing running file, an empty one is no error: the load succeeds with no
             // lines.
             t.File("Data2011/RYX1101m.dat", "");
             t.File("Data2011/RYX11000.dat", "");
         },
         "Data2011",
         2011,
         2,
         {}},
        {"a final double line break leaves an empty last line",
         [](const TempTree& t) {
             t.File("Data2011/RYX1101m.dat", Month("m01"));
             // The first CR LF ends "run a" and the second ends an empty line, which is kept. A
             // single break at the end of a file adds no such line.
             t.File("Data2011/RYX11000.dat", "run a\r\n\r\n");
         },
         "Data2011",
         2011,
         2,
         {"m01 a", "m01 b", "run a", ""}},
        {"a byte 0 ends a file, not the year",
         [](const TempTree& t) {
             // The explicit length is needed because a string built from the bare literal would
             // stop at the byte 0. What stands before that byte, "m01", is kept as a line; the
             // rest of the file is dropped and the next month is still read.
             t.File("Data2010/RYX1001m.dat", std::string("m01 a\r\nm01\0 b\r\nm01 c\r\n", 20));
             t.File("Data2010/RYX1002m.dat", Month("m02"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01", "m02 a", "m02 b"}},
        {"a month file that is a folder is skipped",
         [](const TempTree& t) {
             t.File("Data2010/RYX1001m.dat", Month("m01"));
             // For a month file a folder of that name counts as a missing file and is skipped. The
             // same thing in place of the running file is an error, as
             // RunningFileThatCannotBeOpened shows.
             t.Folder("Data2010/RYX1002m.dat");
             t.File("Data2010/RYX1003m.dat", Month("m03"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01 b", "m03 a", "m03 b"}},
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a month file that is a dangling link exists but cannot be opened",
         [](const TempTree& t) {
             t.File("Data2010/RYX1001m.dat", Month("m01"));
             // A dangling link is not treated as missing. The failed open ends the load, so the
             // lines of 01 stay and 03 is never reached.
             t.Link("Data2010/RYX1002m.dat", "gone.dat");
             t.File("Data2010/RYX1003m.dat", Month("m03"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01 b"},
         "Cannot open file <root>/Data2010/RYX1002m.dat"},
#endif
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a month file that is a pipe exists but cannot be opened",
         [](const TempTree& t) {
             // Opening a pipe for reading normally waits until a writer comes. The load has to
             // report the error instead of hanging, and it does not go on to month 03.
             t.Pipe("Data2010/RYX1001m.dat");
             t.File("Data2010/RYX1003m.dat", Month("m03"));
         },
         "Data2010",
         2011,
         5,
         {},
         "Cannot open file <root>/Data2010/RYX1001m.dat"},
#endif
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"month files through links",
         [](const TempTree& t) {
             t.File("store/march.txt", Month("m03"));
             // The target has an unrelated name in another folder; only the name of the link has
             // to fit the month.
             t.Link("Data2010/RYX1003m.dat", "../store/march.txt");
         },
         "Data2010",
         2011,
         5,
         {"m03 a", "m03 b"}},
#endif
    };
    RunLoadCases(cases);
}

TEST(LoadYearFiles, RunningFileThatCannotBeOpened) {
    const LoadCase cases[] = {
        {"missing: the earlier months stay",
         [](const TempTree& t) {
             // The running file comes last, so by the time it proves missing the two closed months
             // are already in the list, and the error does not take them out again.
             t.File("Data2011/RYX1101m.dat", Month("m01"));
             t.File("Data2011/RYX1102m.dat", Month("m02"));
         },
         "Data2011",
         2011,
         3,
         {"m01 a", "m01 b", "m02 a", "m02 b"},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
        {"missing in January: nothing loaded",
         [](const TempTree& t) { t.Folder("Data2011"); },
         "Data2011",
         2011,
         1,
         {},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
        {"missing year folder",
         [](const TempTree&) {},
         "Data2011",
         2011,
         4,
         {},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
        {"a folder",
         [](const TempTree& t) {
             t.File("Data2011/RYX1101m.dat", Month("m01"));
             // The running file is opened without being skipped when it is no regular file, so a
             // folder in its place gives the same error as a missing file, after month 01 has
             // loaded.
             t.Folder("Data2011/RYX11000.dat");
         },
         "Data2011",
         2011,
         2,
         {"m01 a", "m01 b"},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
#ifndef _WIN32  // links, pipes and dot-names are POSIX file system features
        {"a dangling link",
         [](const TempTree& t) { t.Link("Data2011/RYX11000.dat", "gone.dat"); },
         "Data2011",
         2011,
         2,
         {},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
#endif
    };
    RunLoadCases(cases);
}

#ifndef _WIN32  // permission bits
TEST(LoadYearFiles, UnreadableMonthFile) {
    // The superuser can open a file whatever its permission bits say, so the expected error would
    // not come.
    if (RunningAsSuperuser()) GTEST_SKIP() << "permission bits do not stop the superuser";
    const LoadCase cases[] = {
        {"an existing month file that cannot be opened ends the load",
         [](const TempTree& t) {
             t.File("Data2010/RYX1001m.dat", Month("m01"));
             t.File("Data2010/RYX1002m.dat", Month("m02"));
             // Taking away all permissions after writing leaves a file that exists but cannot be
             // opened, which must end the load, where a missing month would merely be skipped.
             // Month 03 shows that nothing after it is read.
             chmod(t.Path("Data2010/RYX1002m.dat").c_str(), 0);
             t.File("Data2010/RYX1003m.dat", Month("m03"));
         },
         "Data2010",
         2011,
         5,
         {"m01 a", "m01 b"},
         "Cannot open file <root>/Data2010/RYX1002m.dat"},
    };
    RunLoadCases(cases);
}
#endif

TEST(LoadYearFiles, YearTexts) {
    // Several cases share this tree. It would load in full for 2011, so an empty result in those
    // cases comes from the year text and not from missing files.
    const auto year2011 = [](const TempTree& t) {
        t.File("Data2011/RYX1101m.dat", Month("m01"));
        t.File("Data2011/RYX11000.dat", Month("run"));
    };
    // The text is used in three ways: whole as the folder name, characters 5 to 12 as the year
    // number, and characters 7 and 8 as the year digits in the file names. "Data2011" gives the
    // digits "11", "Data 2011" gives "01", "Data0x7DB" gives "7D", and "Data-1" has no characters
    // there, which leaves RYX000.dat.
    const LoadCase cases[] = {
        {"the first four characters are not looked at",
         year2011,
         "year2011",
         2011,
         2,
         {"m01 a", "m01 b", "run a", "run b"}},
        {"text after the year fails",
         year2011,
         "Data2011x",
         2011,
         2,
         {},
         std::nullopt,
         "'2011x' is not a valid integer value"},
        {"only characters 5 to 12 are the year text",
         year2011,
         "Data2011    x",
         2011,
         2,
         {},
         std::nullopt,
         "'2011    ' is not a valid integer value"},
        {"Data alone gives the empty year text",
         year2011,
         "Data",
         2011,
         2,
         {},
         std::nullopt,
         "'' is not a valid integer value"},
        {"the empty text",
         year2011,
         "",
         2011,
         2,
         {},
         std::nullopt,
         "'' is not a valid integer value"},
        {"a partly typed text",
         year2011,
         "Dat",
         2011,
         2,
         {},
         std::nullopt,
         "'' is not a valid integer value"},
        {"a partly typed year is another year", year2011, "Data201", 2011, 2, {}},
        {"$7DB is 2011: folder Data$7DB, stem RYXDB",
         [](const TempTree& t) {
             // "$" marks a hexadecimal number: 7 * 256 + 13 * 16 + 11 = 2011, so this is the
             // current year and the running file is read too. Characters 7 and 8 of the text are
             // "DB", hence the stem.
             t.File("Data$7DB/RYXDB01m.dat", Month("m01"));
             t.File("Data$7DB/RYXDB000.dat", Month("run"));
             // A file that would be found if the folder were built from the number 2011. It must
             // not be read, because folder and file names come from the text.
             t.File("Data2011/RYX11000.dat", Month("wrong"));
         },
         "Data$7DB",
         2011,
         2,
         {"m01 a", "m01 b", "run a", "run b"}},
        {"$7DB in another year is another year",
         [](const TempTree& t) {
             // The same text still means 2011, but this year is now 2012, so the month files are
             // read and the running file is not.
             t.File("Data$7DB/RYXDB01m.dat", Month("m01"));
             t.File("Data$7DB/RYXDB000.dat", Month("run"));
         },
         "Data$7DB",
         2012,
         2,
         {"m01 a", "m01 b"}},
        {"67547 is 2011 modulo 65536: folder Data67547, stem RYX54",
         [](const TempTree& t) {
             // The year is kept in 16 bits: 67547 - 65536 = 2011, which equals this year and
             // brings in the running file. In the same way -1 becomes 65535 in a case further
             // down.
             t.File("Data67547/RYX5401m.dat", Month("m01"));
             t.File("Data67547/RYX54000.dat", Month("run"));
         },
         "Data67547",
         2011,
         2,
         {"m01 a", "m01 b", "run a", "run b"}},
        {"a leading blank stays in the folder name and moves the stem",
         [](const TempTree& t) { t.File("Data 2011/RYX01000.dat", Month("run")); },
         "Data 2011",
         2011,
         1,
         {"run a", "run b"}},
        {"-1 is 65535",
         [](const TempTree& t) { t.File("Data-1/RYX000.dat", Month("run")); },
         "Data-1",
         65535,
         1,
         {"run a", "run b"}},
        {"a missing running file names the folder as written",
         [](const TempTree&) {},
         "Data0x7DB",
         2011,
         1,
         {},
         "Cannot open file <root>/Data0x7DB/RYX7D000.dat"},
    };
    RunLoadCases(cases);
}

TEST(LoadYearFiles, WorkingFolderEndingInSlash) {
    // As with the working folder "/": the paths hold "//" and the files are still found.
    const LoadCase cases[] = {
        {"files found",
         [](const TempTree& t) {
             t.File("Data2011/RYX1101m.dat", Month("m01"));
             t.File("Data2011/RYX11000.dat", Month("run"));
         },
         "Data2011",
         2011,
         2,
         {"m01 a", "m01 b", "run a", "run b"}},
        {"the error shows the path as joined",
         [](const TempTree& t) { t.File("Data2011/RYX1101m.dat", Month("m01")); },
         "Data2011",
         2011,
         2,
         {"m01 a", "m01 b"},
         "Cannot open file <root>/Data2011/RYX11000.dat"},
    };
    // The second argument makes the cases run with a working folder that ends in a slash.
    RunLoadCases(cases, true);
}

TEST(LoadYearFiles, AYearOfMinutesStaysWithinItsBytesAndSixteenPerLine) {
    TempTree tree;
    DemoDataOptions options;
    options.OutputFolder = tree.Root();
    options.FirstYear = options.LastYear = 2025;
    // A date after the end of 2025 makes all its months closed ones, so twelve month files are
    // expected. The load below uses January 2026 for the same reason and asks for no running file.
    options.Today = {2026, 1, 1};
    const DemoDataSummary written = WriteDemoData(options);
    ASSERT_EQ(written.Files, 12);

    TStringList dataLines;
    LoadYearFiles("Data2025", {tree.Root(), "RYX", 2026, 1}, dataLines);
    EXPECT_EQ(static_cast<std::uint64_t>(dataLines.Count()), written.Lines);
    // The time stamp is 14 characters long and starts at offset 9 of the line. The first and last
    // stamps together show that the months were joined in order, from the first minute of the year
    // to the last.
    EXPECT_EQ(dataLines[0].substr(9, 14), "01-01-25 00:00");
    EXPECT_EQ(dataLines[dataLines.Count() - 1].substr(9, 14), "31-12-25 23:59");
    // The list may hold the bytes of the files plus 16 for each line. At one line a minute, 365
    // days give 525600 lines and so an allowance of 8409600 bytes. Any further cost per line, such
    // as a separate string object for each, would soon go beyond it.
    EXPECT_LE(dataLines.BytesHeld(), written.Bytes + 16 * written.Lines);
}

}  // namespace
