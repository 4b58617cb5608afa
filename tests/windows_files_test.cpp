// The Windows file services: which .dat files make a year folder (attributes), share modes against
// writers, the current folder, and ANSI paths.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "errors.h"
#include "file_access.h"
#include "sample_lines.h"
#include "string_list.h"
#include "temp_tree.h"
#include "test_support.h"
#include "year_data.h"

using namespace strivan;

namespace {

// The given value replaces the file's whole attribute set, so passing FILE_ATTRIBUTE_NORMAL clears
// what an earlier call set. The ASSERT returns from this helper only, and the calling test goes on
// after a failure.
void SetAttributes(const TempTree& tree, const std::string& relative, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesA(tree.Path(relative).c_str(), attributes));
}

// An open handle of this test, as another program would hold the file.
class HeldOpen {
  public:
    // OPEN_EXISTING never creates the file, so the caller must have written it first. The check is
    // an EXPECT because the fatal ASSERT macros return from the function, which a constructor does
    // not allow.
    HeldOpen(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() { CloseHandle(handle_); }
    // One object owns the handle; a copy would close the same handle a second time.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

  private:
    HANDLE handle_;
};

}  // namespace

TEST(WindowsFiles, AttributesDecideWhichDatFilesMakeAYearFolder) {
    struct Case {
        const char* name;
        DWORD attributes;
        bool counts;
    };
    // Hidden or system, alone or together, takes a file out of the count. Read-only and archive do
    // not matter.
    const Case cases[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN, false},
        {"system", FILE_ATTRIBUTE_SYSTEM, false},
        {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
        {"read-only", FILE_ATTRIBUTE_READONLY, true},
        {"archive", FILE_ATTRIBUTE_ARCHIVE, true},
        {"no attributes", FILE_ATTRIBUTE_NORMAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.File("Data2011/RYX1101m.dat", "x\r\n");
        SetAttributes(tree, "Data2011/RYX1101m.dat", c.attributes);
        EXPECT_EQ(FindYearFolders(tree.Root(), 2011), c.counts ? Lines{"Data2011"} : Lines{});
        SetAttributes(tree, "Data2011/RYX1101m.dat", FILE_ATTRIBUTE_NORMAL);  // to remove it
    }
}

TEST(WindowsFiles, AHiddenFileBesideAVisibleOneStillCounts) {
    TempTree tree;
    tree.File("Data2011/a.dat", "");
    tree.File("Data2011/b.dat", "");
    // The hidden file is the first by name, so a search that gave up at its first match would miss
    // b.dat.
    SetAttributes(tree, "Data2011/a.dat", FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FindYearFolders(tree.Root(), 2011), Lines{"Data2011"});
}

TEST(WindowsFiles, HiddenAndSystemMonthFilesAreStillLoaded) {
    TempTree tree;
    tree.File("Data2010/RYX1001m.dat", FileText({SampleLine("01-01-10 00:00", "1.0")}));
    // Finding a year folder passes over such files, but loading opens month files by name and must
    // not. With 2011 as this year, 2010 is a past year and needs no running file.
    SetAttributes(tree, "Data2010/RYX1001m.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    TStringList lines;
    LoadYearFiles("Data2010", {tree.Root(), "RYX", 2011, 3}, lines);
    EXPECT_EQ(LinesOf(lines), Lines{SampleLine("01-01-10 00:00", "1.0")});
}

// Windows checks both sides of an open: the access asked for against what the holder shares, and
// the holder's access against what the newcomer shares. The first case fails although the writer
// shares everything needed, so the load itself does not share writing. The last fails because the
// holder shares nothing.
TEST(WindowsFiles, AFileOpenForWritingCannotBeReadOneOpenForReadingCan) {
    struct Case {
        const char* name;
        DWORD access;
        DWORD share;
        bool loads;
    };
    const Case cases[] = {
        {"a writer that lets others read and write", GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"a writer that lets others read", GENERIC_WRITE, FILE_SHARE_READ, false},
        {"a reader that lets others write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"a reader that lets others read", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader that shares nothing", GENERIC_READ, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        tree.File("RYX11000.dat", "a\r\nb\r\n");
        const std::string path = tree.Path("RYX11000.dat");
        // The old line shows what a failed open does to the list: it stays as it was, while a
        // successful load replaces it.
        TStringList list = ListOf({"kept"});
        {
            // The holder lives only in this inner block. Its destructor closes the handle before
            // the last load, which must then succeed in all five cases.
            HeldOpen holder(path, c.access, c.share);
            if (c.loads) {
                list.LoadFromFile(path);
                EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
            } else {
                EXPECT_THROW_MSG(list.LoadFromFile(path), EFOpenError, "Cannot open file " + path);
                EXPECT_EQ(LinesOf(list), Lines{"kept"});
            }
        }
        // Once the other program lets go, the file reads.
        list.LoadFromFile(path);
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
    }
}

TEST(WindowsFiles, ARunningMonthFileBeingWrittenEndsTheLoadAfterTheClosedMonths) {
    TempTree tree;
    tree.File("Data2011/RYX1101m.dat", FileText({SampleLine("01-01-11 00:00", "1.0")}));
    tree.File("Data2011/RYX11000.dat", FileText({SampleLine("01-02-11 00:00", "2.0")}));
    // In month 2 the load reads January's closed file first and then meets this held running file.
    // The error must name the running file, and January's line must stay in the list.
    HeldOpen logger(tree.Path("Data2011/RYX11000.dat"), GENERIC_WRITE, FILE_SHARE_READ);
    TStringList lines;
    EXPECT_THROW_MSG(LoadYearFiles("Data2011", {tree.Root(), "RYX", 2011, 2}, lines), EFOpenError,
                     "Cannot open file " + tree.Path("Data2011/RYX11000.dat"));
    EXPECT_EQ(LinesOf(lines), Lines{SampleLine("01-01-11 00:00", "1.0")});
}

TEST(WindowsFiles, CurrentFolderAsTheSystemReportsIt) {
    // The current folder belongs to the whole process, so it is saved here and set back at the end
    // for the tests that follow.
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    TempTree tree;
    tree.Folder("work");
    ASSERT_TRUE(SetCurrentDirectoryA(tree.Path("work").c_str()));
    EXPECT_EQ(CurrentFolder(), tree.Path("work"));  // no trailing backslash
    // This also leaves the temporary folder, which Windows would not remove while it is the
    // current one.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    EXPECT_EQ(CurrentFolder(), "C:\\");  // a drive root keeps its backslash
    ASSERT_TRUE(SetCurrentDirectoryA(before));
}

TEST(WindowsFiles, PathsAreAnsiTexts) {
    TempTree tree;
    // A hex escape takes in every hex digit after it; the first one ends properly because "l" is
    // not a hex digit.
    const std::string folder = tree.Root() + "\\M\xE5linger \xE6\xF8\xE5";  // Windows-1252
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\Data2011").c_str(), nullptr));
    const std::string file = folder + "\\Data2011\\RYX1101m.dat";
    const HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(handle, "x\r\n", 3, &written, nullptr);
    // The handle was opened with share mode 0, so the file could not be loaded below while it
    // stayed open.
    CloseHandle(handle);

    EXPECT_EQ(FindYearFolders(folder, 2011), Lines{"Data2011"});
    TStringList list;
    list.LoadFromFile(file);
    EXPECT_EQ(LinesOf(list), Lines{"x"});
    // The double delimiter after a drive root's "\" resolves like a single one.
    EXPECT_TRUE(DirectoryExists(folder.substr(0, 3) + "\\" + folder.substr(3)));
}
