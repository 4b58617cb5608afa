// Bad and hostile data files met by the core on temporary folder trees: binary garbage, byte 0
// runs, a single line of 200 MB, a running-month file that grows while it is read, a year folder
// crowded with other files. Every load ends with the lines the line rules give, or with the named
// error, and no file of the tree changes.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "calc_volume.h"
#include "errors.h"
#include "load_cases.h"
#include "period.h"
#include "recorded_results.h"
#include "sample_line.h"
#include "sample_lines.h"
#include "string_list.h"
#include "temp_tree.h"
#include "test_support.h"
#include "tree_snapshot.h"
#include "volume.h"
#include "year_data.h"

using namespace strivan;

namespace {
// The expected lines come from SetText on the same bytes, so the cases compare loading from files
// with splitting in memory. The splitting rules themselves are not proved here.
Lines SplitAsLoaded(const std::string& text) {
    TStringList list;
    list.SetText(text);
    return LinesOf(list);
}

// ---------------------------------------------------------------------------------------------

const std::string GoodMonth =
    FileText({SampleLine("01-01-26 00:00", "1.5"), SampleLine("01-01-26 00:10", "2.0"),
              SampleLine("01-01-26 00:20", "9.9")});

TEST(HostileFiles, LoadsGiveTheLinesOfTheRulesOrTheNamedError) {
    const std::string garbage = Garbage(64 * 1024, 1);
    const std::string longFirstLine = GarbageWithLongFirstLine(64 * 1024, 100, 2);
    // The two numbers of a case are the year and month that count as now. With 2026 and 2,
    // Data2026 gives January's closed file and then the running file RYX26000.dat, while the
    // Data2025 cases expect lines without any running file. A case that ends with an error text
    // still lists lines: those loaded before the failure stay in the list.
    const LoadCase cases[] = {
        {"a month file of binary garbage",
         [&](const TempTree& t) { t.File("Data2025/RYX2501m.dat", garbage); }, "Data2025", 2026, 12,
         SplitAsLoaded(garbage)},
        {"binary garbage with a long first line, then a good month",
         [&](const TempTree& t) {
             t.File("Data2025/RYX2501m.dat", longFirstLine);
             t.File("Data2025/RYX2502m.dat", GoodMonth);
         },
         "Data2025", 2026, 12,
         [&] {
             // The two files are split apart and then joined, because a last line without a break
             // must not run into the first line of the next file.
             Lines lines = SplitAsLoaded(longFirstLine);
             const Lines good = SplitAsLoaded(GoodMonth);
             lines.insert(lines.end(), good.begin(), good.end());
             return lines;
         }()},
        {"a month file of byte 0 alone adds nothing",
         [](const TempTree& t) {
             // Byte 0 ends the text of its own file only, so this 1 MiB gives no line and February
             // must still load.
             t.File("Data2025/RYX2501m.dat", std::string(1 << 20, '\0'));
             t.File("Data2025/RYX2502m.dat", GoodMonth);
         },
         "Data2025", 2026, 12, SplitAsLoaded(GoodMonth)},
        {"a running-month file of byte 0 alone adds nothing",
         [](const TempTree& t) {
             t.File("Data2026/RYX2601m.dat", GoodMonth);
             t.File("Data2026/RYX26000.dat", std::string(4096, '\0'));
         },
         "Data2026", 2026, 2, SplitAsLoaded(GoodMonth)},
        {"a month file name that is a folder is skipped",
         [](const TempTree& t) {
             t.Folder("Data2026/RYX2601m.dat");
             t.File("Data2026/RYX2602m.dat", GoodMonth);
             // The running file is there but empty, so it adds nothing to the expected lines.
             t.File("Data2026/RYX26000.dat", "");
         },
         "Data2026", 2026, 3, SplitAsLoaded(GoodMonth)},
        {"a running-month file name that is a folder cannot be opened",
         [](const TempTree& t) {
             t.File("Data2026/RYX2601m.dat", GoodMonth);
             // The same obstacle counts differently by role: a folder in place of a closed month
             // is passed over, but in place of the running file it is an error.
             t.Folder("Data2026/RYX26000.dat/inside");
         },
         "Data2026", 2026, 2, SplitAsLoaded(GoodMonth),
         "Cannot open file <root>/Data2026/RYX26000.dat"},
        {"a dangling link as a month file exists but cannot be opened",
         [](const TempTree& t) {
             t.File("Data2025/RYX2501m.dat", GoodMonth);
             t.Link("Data2025/RYX2502m.dat", "../gone/RYX2502m.dat");
             // March is a good file, yet its lines are not expected: the load stops at the first
             // file that it cannot open.
             t.File("Data2025/RYX2503m.dat", GoodMonth);
         },
         "Data2025", 2026, 12, SplitAsLoaded(GoodMonth),
         "Cannot open file <root>/Data2025/RYX2502m.dat"},
        {"a pipe as a month file exists but cannot be opened",
         [](const TempTree& t) {
             t.File("Data2025/RYX2501m.dat", GoodMonth);
             // A plain open of a pipe for reading waits until someone opens it for writing. No one
             // does here, so the load has to give the error instead of hanging.
             t.Pipe("Data2025/RYX2502m.dat");
         },
         "Data2025", 2026, 12, SplitAsLoaded(GoodMonth),
         "Cannot open file <root>/Data2025/RYX2502m.dat"},
        {"a link to a folder as a month file is skipped",
         [](const TempTree& t) {
             t.Folder("Data2025/elsewhere");
             // This link leads to a real folder and is treated like one, unlike the dangling link
             // above, which ends the load.
             t.Link("Data2025/RYX2501m.dat", "elsewhere");
             t.File("Data2025/RYX2502m.dat", GoodMonth);
         },
         "Data2025", 2026, 12, SplitAsLoaded(GoodMonth)},
        {"a dangling link as the running-month file cannot be opened",
         [](const TempTree& t) {
             t.File("Data2026/RYX2601m.dat", GoodMonth);
             t.Link("Data2026/RYX26000.dat", "RYX26000.dat.gone");
         },
         "Data2026", 2026, 2, SplitAsLoaded(GoodMonth),
         "Cannot open file <root>/Data2026/RYX26000.dat"},
        {"a link loop as the running-month file cannot be opened",
         [](const TempTree& t) {
             t.File("Data2026/RYX2601m.dat", GoodMonth);
             // The link names itself, so following it never reaches a file and the open fails.
             t.Link("Data2026/RYX26000.dat", "RYX26000.dat");
         },
         "Data2026", 2026, 2, SplitAsLoaded(GoodMonth),
         "Cannot open file <root>/Data2026/RYX26000.dat"},
        {"a year folder holding 10,000 other files",
         [](const TempTree& t) {
             for (int i = 0; i < 10'000; ++i) {
                 char name[64];
                 // The names run from RYX2600000.txt to RYX2609999.txt: they begin like data files
                 // and differ in the extension. Each holds a proper sample line, so one that was
                 // loaded by mistake would show up as an extra line.
                 std::snprintf(name, sizeof name, "Data2026/RYX26%05d.txt", i);
                 t.File(name, "RYX00001 01-01-26 00:00  1.000 L/s\r\n");
             }
             t.File("Data2026/RYX2602m.dat", GoodMonth);
             t.File("Data2026/RYX26000.dat", "");
         },
         "Data2026", 2026, 3, SplitAsLoaded(GoodMonth)},
    };
    RunLoadCases(cases);
}

TEST(HostileFiles, AYearFolderHolding10000OtherFilesIsListedByItsDataFile) {
    TempTree tree;
    for (int i = 0; i < 10'000; ++i) tree.File("Data2025/notes" + std::to_string(i) + ".txt", "x");
    tree.File("Data2025/RYX2507m.dat", GoodMonth);
    // Data2024 holds nothing but dot files ending in .dat. They must not count as data files, so
    // this folder stays out of the list expected below.
    for (int i = 0; i < 10'000; ++i)
        tree.File("Data2024/.hidden" + std::to_string(i) + ".dat", "x");
    const TreeState before = SnapshotTree(tree.Root());
    EXPECT_EQ(FindYearFolders(tree.Root(), 2026), std::vector<std::string>{"Data2025"});
    EXPECT_EQ(TreeChanges(before, SnapshotTree(tree.Root())), "");
}

// Lines of garbage meet the conversions as they meet any bad time stamp: the calculation names the
// first text that does not convert.
TEST(HostileFiles, GarbageLinesGiveTheConversionErrorOfTheirText) {
    FixedSettings settings;
    const std::string garbage = GarbageWithLongFirstLine(4096, 40, 3);
    TStringList dataLines;
    dataLines.SetText(garbage);
    ASSERT_GT(dataLines.Count(), 1);
    const std::string first(SampleTimeText(dataLines[0]));
    // The time stamp is the 14 characters from offset 9, as in "RYX00001 01-01-26 00:00", where
    // the name and one blank take the first 9. The first line therefore needs at least 23
    // characters.
    ASSERT_EQ(first, garbage.substr(9, 14));
    EXPECT_THROW_MSG(ParseDateTime(first), EConvertError,
                     "'" + first + "' is not a valid date and time");

    TStringList rangeLines;
    // The limits of 0 do not matter, since the first line's time already fails to convert.
    EXPECT_THROW_MSG(SelectPeriod(dataLines, 0, 0, rangeLines), EConvertError,
                     "'" + first + "' is not a valid date and time");
    RecordedResults view;
    // Unlike SelectPeriod, the calculation complains about the flow text of the first line, not
    // its time. It fails before the view is given a period, which the empty text below confirms.
    EXPECT_THROW_MSG(
        CalcVolume(dataLines, view), EConvertError,
        QuotedComplaint(SampleFlowText(dataLines[0]), "is not a valid floating point value"));
    EXPECT_EQ(view.PeriodText(), "");
}

// One line of 200 MB without a break: it loads as one line whose fields are read from its start,
// costs little more than its bytes, and calculates to nothing.
TEST(HostileFiles, ASingleLineOf200MBWithoutALineBreak) {
    FixedSettings settings;
    TempTree tree;
    const std::string head = SampleLine("05-03-25 12:30", "1.500");
    constexpr std::size_t Size = 200u << 20;
    tree.Folder("Data2025");
    {
        const std::string path = tree.Path("Data2025/RYX2503m.dat");
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        std::string block(1 << 20, 'x');
        block.replace(0, head.size(), head);
        // Size is 200 blocks of 1 MiB, so the loop ends at exactly 209,715,200 bytes.
        for (std::size_t written = 0; written < Size; written += block.size()) {
            ASSERT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
            // Only the first block starts with the sample; later ones are all 'x', so the fields
            // can be found only at the start of the line.
            if (written == 0) block.replace(0, head.size(), std::string(head.size(), 'x'));
        }
        close(fd);
    }
    const TreeState before = SnapshotTree(tree.Root());

    TStringList dataLines;
    LoadYearFiles("Data2025", {tree.Root(), "RYX", 2026, 1}, dataLines);
    ASSERT_EQ(dataLines.Count(), 1);
    EXPECT_EQ(dataLines[0].size(), Size);
    EXPECT_EQ(dataLines[0].substr(0, head.size()), head);
    // The margin is 65,536 bytes. A buffer grown by doubling from 1 MiB would hold 268,435,456
    // bytes and fail here.
    EXPECT_LE(dataLines.BytesHeld(), Size + 64 * 1024);

    TStringList rangeLines;
    // Start and end are both the line's own minute, so the line is selected only if both ends
    // belong to the period.
    SelectPeriod(dataLines, ParseDateTime("05-03-25 12:30"), ParseDateTime("05-03-25 12:30"),
                 rangeLines);
    ASSERT_EQ(rangeLines.Count(), 1);
    RecordedResults view;
    CalcVolume(rangeLines, view);
    // A single sample gives a start but no end, and no time over which a volume could add up.
    EXPECT_EQ(view.PeriodText(), "Strivan fra : 05-03-25 12:30 til  = ");
    EXPECT_EQ(view.VolumeText(), "        0.0");
    EXPECT_EQ(TreeChanges(before, SnapshotTree(tree.Root())), "");
}

// The logger appends to the running-month file while the year loads, a line at a time in pieces of
// any size. Each load ends with the closed months and then a prefix of the running file's lines,
// of which only the last may be cut short; or, if the file could not be read, with the named error.
TEST(HostileFiles, RunningFileAppendedWhileTheYearLoads) {
    TempTree tree;
    tree.File("Data2026/RYX2601m.dat", GoodMonth);
    // One line is in place before the logger starts, so every load that can read the running file
    // gets at least one line from it. The check of failed loads below relies on this.
    tree.File("Data2026/RYX26000.dat", FileText({SampleLine("01-02-26 00:00", "1.000")}));
    const TreeState monthBefore = SnapshotTree(tree.Path("Data2026"));

    // The logger writes 4 MB, then stops; the year loads again and again meanwhile.
    constexpr std::size_t Bytes = 4u << 20;
    std::atomic<std::size_t> written{0};
    std::atomic<bool> done{false};
    // The thread uses the tree and both atomics by reference, so it must be joined before they go.
    // Use EXPECT, not ASSERT, up to the join: an early return would destroy a thread still
    // joinable, which ends the process.
    std::thread logger([&] {
        const int fd = open(tree.Path("Data2026/RYX26000.dat").c_str(), O_WRONLY | O_APPEND);
        std::mt19937 random(7);
        std::string pending;
        for (int minute = 1; fd >= 0 && written < Bytes; ++minute) {
            char stamp[32];
            // Minute 1441 gives "02-02-26 00:01". After 28 days the stamps start over at day 1, so
            // they stay real February dates; the load compares only text, so the repeats do no
            // harm.
            std::snprintf(stamp, sizeof stamp, "%02d-02-26 %02d:%02d", 1 + minute / 1440 % 28,
                          minute / 60 % 24, minute % 60);
            pending += SampleLine(stamp, "1.000") + "\r\n";
            // Pieces that end anywhere, also between CR and LF.
            const std::size_t piece = std::min<std::size_t>(pending.size(), random() % 80);
            if (write(fd, pending.data(), piece) != static_cast<ssize_t>(piece)) break;
            // The unwritten rest is kept for the next round, so the file stays one unbroken series
            // of lines wherever the pieces are cut.
            pending.erase(0, piece);
            written += piece;
        }
        if (fd >= 0) close(fd);
        // Set also when the open or a write fails, since the loops that wait for the logger would
        // otherwise not end.
        done = true;
    });
    while (written < 64 * 1024 && !done) std::this_thread::yield();

    struct Load {
        Lines lines;
        bool failed = false;
    };
    std::vector<Load> loads;
    // At least three loads are made even if the logger is finished early.
    while (!done || loads.size() < 3) {
        TStringList dataLines;
        Load load;
        try {
            LoadYearFiles("Data2026", {tree.Root(), "RYX", 2026, 2}, dataLines);
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + tree.Path("Data2026/RYX26000.dat"));
            load.failed = true;
        }
        // Taken after the catch, so that a failed load is also checked for the closed month's
        // lines.
        load.lines = LinesOf(dataLines);
        loads.push_back(std::move(load));
    }
    logger.join();

    TStringList runningFile;
    // Read after the join, when the file no longer grows. As the logger only appends, whatever an
    // earlier load saw is a beginning of this text.
    runningFile.LoadFromFile(tree.Path("Data2026/RYX26000.dat"));
    const Lines month = SplitAsLoaded(GoodMonth);
    const Lines running = LinesOf(runningFile);
    for (const Load& load : loads) {
        const Lines& loaded = load.lines;
        ASSERT_GE(loaded.size(), month.size());
        ASSERT_TRUE(std::equal(month.begin(), month.end(), loaded.begin()));
        const std::size_t runningLines = loaded.size() - month.size();
        EXPECT_EQ(runningLines == 0, load.failed);
        ASSERT_LE(runningLines, running.size());
        for (std::size_t i = 0; i < runningLines; ++i) {
            const std::string& got = loaded[month.size() + i];
            const std::string& line = running[i];
            if (i + 1 < runningLines) {
                ASSERT_EQ(got, line) << "line " << i;
            } else {
                // A load that met only "RYX0" of a line must match its first 4 characters. A cut
                // between CR and LF leaves the line whole, because a lone CR ends a line too.
                ASSERT_EQ(line.substr(0, got.size()), got) << "last line " << i;
            }
        }
    }
    // The running file is the only change allowed: the closed month stays as it was and the loads
    // leave no new file behind.
    EXPECT_EQ(TreeChanges(monthBefore, SnapshotTree(tree.Path("Data2026"))),
              "changed RYX26000.dat\n");
}

}  // namespace
