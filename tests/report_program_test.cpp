// The report program: its options and usage, the period they name, why there is no report, the
// output files, the desktop's start, and whole runs with several points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "desktop.h"
#include "options.h"
#include "output_file.h"
#include "points.h"
#include "program.h"
#include "report.h"
#include "report_fixtures.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

namespace {

std::string ContentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The code points of a UTF-8 text, each as its bytes: columns of the text table are counted in
// characters, so that a name with Danish letters keeps the table's alignment.
std::vector<std::string> CharactersOf(const std::string& text) {
    std::vector<std::string> characters;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !characters.empty())
            characters.back() += c;
        else
            characters.emplace_back(1, c);
    }
    return characters;
}

// The cells of a row of a text table whose columns are right-aligned under `heads` in the table's
// first line: each cell ends where its head ends and starts where the column before it ends (the
// first where its head starts), counted in characters.
std::vector<std::string> CellsUnder(const std::string& headLine,
                                    const std::vector<std::string>& heads, const std::string& row) {
    const std::vector<std::string> rowChars = CharactersOf(row);
    std::vector<std::string> cells;
    std::size_t searchFrom = 0;       // in bytes of the head line
    std::optional<std::size_t> from;  // in characters
    for (const std::string& head : heads) {
        const std::size_t at = headLine.find(head, searchFrom);
        if (at == std::string::npos) return {};
        searchFrom = at + head.size();
        if (!from) from = CharactersOf(headLine.substr(0, at)).size();
        const std::size_t end = CharactersOf(headLine.substr(0, searchFrom)).size();
        std::string cell;
        for (std::size_t k = *from; k < end && k < rowChars.size(); ++k) cell += rowChars[k];
        const auto first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first));
        from = end;
    }
    return cells;
}

// Runs the program on `arguments` (its name put before them): the exit status, and what it wrote
// to standard error, then to standard output.
std::pair<int, std::string> RunProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "strivan-report");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
    const std::string out = testing::internal::GetCapturedStdout();
    return {status, testing::internal::GetCapturedStderr() + out};
}

}  // namespace

TEST(ReportOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--by", "week"}, "--by takes hour, day or month, not \"week\""},
        {{"--year"}, "--year needs a value"},
        {{"--year", "20x6"}, "--year needs a year such as 2026"},
        {{"--year", "2026", "--from", "2026-01-01"}, "--year and --from/--to exclude each other"},
        {{"--last", "fortnight"}, "--last takes day, week, month or year, not \"fortnight\""},
        {{"--last", "day", "--to", "2026-01-01"}, "--last excludes --year, --from and --to"},
        {{"--year", "2026", "--last", "year"}, "--last excludes --year, --from and --to"},
        {{"--from", "2026-02-01", "--to", "2026-01-01"}, "--to is before --from"},
        {{"--from", "31-02-26 00:00", "--to", "2026-03-01"},
         "not a time: \"31-02-26 00:00\" (use \"dd-mm-yy hh:mm\", \"dd-mm-yyyy hh:mm\" or "
         "\"yyyy-mm-dd hh:mm\")"},
        {{"--from", "01-13-2026"},
         "not a time: \"01-13-2026\" (use \"dd-mm-yy hh:mm\", \"dd-mm-yyyy hh:mm\" or "
         "\"yyyy-mm-dd hh:mm\")"},
        // A year of four digits comes last; where the logger writes it first, that is ISO.
        {{"--date-order", "ymd", "--from", "31-03-2026"},
         "not a time: \"31-03-2026\" (use \"yy-mm-dd hh:mm\" or \"yyyy-mm-dd hh:mm\")"},
        {{"--from", "2026-01-01 25:00", "--to", "2026-03-01"},
         "not a time: \"2026-01-01 25:00\" (use \"dd-mm-yy hh:mm\", \"dd-mm-yyyy hh:mm\" or "
         "\"yyyy-mm-dd hh:mm\")"},
        {{"--chart", "flow.jpg"}, "--chart needs a file name ending in .png or .svg"},
        {{"--max-gap", "0"}, "--max-gap needs a whole number of minutes above 0"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--date-order", "ydm"}, "--date-order takes dmy, mdy or ymd, not \"ydm\""},
        // An empty name is no zone, not the system's.
        {{"--time-zone", ""}, "--time-zone needs the name of a zone, such as Europe/Copenhagen"},
        {{"--date-order", "mdy", "--from", "31-03-26", "--to", "2026-04-01"},
         "not a time: \"31-03-26\" (use \"mm-dd-yy hh:mm\", \"mm-dd-yyyy hh:mm\" or "
         "\"yyyy-mm-dd hh:mm\")"},
        {{"one", "two", "--chart", "flow.png"},
         "--chart shows one point: \"two\" is a second folder"},
        {{"--logger-clock", "A=gmt"},
         "--logger-clock A= takes follows, standard or utc, not \"gmt\""},
        {{"--logger-clock", "sometimes"},
         "--logger-clock takes follows or keeps, not \"sometimes\""},
        {{"--night", "6:00-0:00"},
         "--night needs HH:MM-HH:MM, such as 00:00-06:00, not \"6:00-0:00\""},
        // Control characters of the arguments, line breaks among them, keep a complaint one line.
        {{"--\r-h"}, "unknown option --\\x0D-h"},
        {{"--by", "day\n"}, "--by takes hour, day or month, not \"day\\x0A\""},
        {{"one", "two\r\nthree\t\x7F", "--chart", "flow.svg"},
         "--chart shows one point: \"two\\x0D\\x0Athree\\x09\\x7F\" is a second folder"},
        {{"--from", "2026-01-01\n", "--to", "2026-03-01"},
         "not a time: \"2026-01-01\\x0A\" (use \"dd-mm-yy hh:mm\", \"dd-mm-yyyy hh:mm\" or "
         "\"yyyy-mm-dd hh:mm\")"},
        // The desktop's page is the newest year's, by the user's settings.
        {{"--desktop", "--year", "2025"}, "--desktop takes a folder and no other option"},
        {{"data", "--by", "day", "--desktop"}, "--desktop takes a folder and no other option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THROW_MSG(ParseReportOptions(c.arguments), UsageError, c.message);
    }
}

TEST(ReportOptions, TheLoggersFormAndIsoGiveTheSameTime) {
    const ReportOptions options =
        ParseReportOptions({"data", "--from", "05-03-26 12:30", "--to", "2026-03-06", "--by",
                            "hour", "--csv", "-", "--chart", "c.SVG", "--max-gap", "15"});
    EXPECT_EQ(options.Folder, "data");
    EXPECT_EQ(IsoText(*options.From), "2026-03-05 12:30");
    EXPECT_EQ(IsoText(*options.To), "2026-03-07 00:00");  // a date alone ends with its day
    EXPECT_EQ(options.By, BucketSize::Hour);
    EXPECT_EQ(*options.Csv, "-");
    EXPECT_EQ(options.MaxGap, 15 * MillisecondsPerMinute);
    // The calendar's last day ends at its last minute.
    EXPECT_EQ(IsoText(*ParseReportOptions({"--from", "9999-12-30", "--to", "9999-12-31"}).To),
              "9999-12-31 23:59");
}

TEST(ReportOptions, TheDesktopsStartIsAskedForNeverGuessed) {
    struct Case {
        std::vector<std::string> arguments;
        bool desktop;
        const char* folder;
    };
    const Case cases[] = {
        {{}, false, "."},  // as a script starts it: the text report
        {{"--desktop"}, true, "."},
        {{"--desktop", "data"}, true, "data"},
        {{"data", "--desktop"}, true, "data"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += " " + argument;
        SCOPED_TRACE("strivan-report" + line);
        const ReportOptions options = ParseReportOptions(c.arguments);
        EXPECT_EQ(options.Desktop, c.desktop);
        EXPECT_EQ(options.Folder, c.folder);
    }
    // Only Windows tells a double-click, by a console of the program's own.
#ifndef _WIN32
    EXPECT_FALSE(ConsoleIsItsOwn());
#endif
}

TEST(ReportOptions, TheLoggersOrderDecidesItsShortForm) {
    struct Case {
        const char* order;
        const char* from;
    };
    for (const Case& c : {Case{"dmy", "05-03-26 12:30"}, Case{"mdy", "03-05-26 12:30"},
                          Case{"ymd", "26-03-05 12:30"}, Case{"dmy", "05-03-2026 12:30"},
                          Case{"mdy", "03-05-2026 12:30"}, Case{"ymd", "2026-03-05 12:30"}}) {
        SCOPED_TRACE(c.order);
        const ReportOptions options =
            ParseReportOptions({"--from", c.from, "--to", "2026-04-01", "--date-order", c.order});
        EXPECT_EQ(IsoText(*options.From), "2026-03-05 12:30");
        EXPECT_EQ(DateOrderOf(LoggerConversionSettings(options.Order).ShortDateFormat),
                  options.Order);
    }
}

TEST(ReportProgram, ThePeriodThatTheOptionsName) {
    TempTree tree;
    tree.File("Data2024/RYX2401m.dat", FileText({SampleLine("01-01-24 00:00", "1.0")}));
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    tree.File("a file", "");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // the folder first
        const char* from;                    // or the stop's status and message
        const char* to;
        int firstYear = 0;
        int lastYear = 0;
        int status = 0;
        const char* message = "";
    };
    const std::string root = tree.Root();
    const Case cases[] = {
        {"the newest year folder", {root}, "2025-01-01 00:00", "2026-01-01 00:00", 2025, 2025},
        {"a year", {root, "--year", "2024"}, "2024-01-01 00:00", "2025-01-01 00:00", 2024, 2024},
        {"from and to across years",
         {root, "--from", "2024-12-31", "--to", "2025-01-01 06:00"},
         "2024-12-31 00:00",
         "2025-01-01 06:00",
         2024,
         2025},
        // Today is 15 December 2026, a Tuesday.
        {"from alone, up to now",
         {root, "--from", "2026-12-01"},
         "2026-12-01 00:00",
         "2026-12-16 00:00",
         2026,
         2026},
        // A period that ends at a year's first instant reads that year no more than --year does:
        // one period, one set of figures.
        {"to alone, from its year's start",
         {root, "--to", "31-12-2025"},
         "2025-01-01 00:00",
         "2026-01-01 00:00",
         2025,
         2025},
        {"to alone at a year's first instant",
         {root, "--to", "2025-01-01 00:00"},
         "2024-01-01 00:00",
         "2025-01-01 00:00",
         2024,
         2024},
        {"last day", {root, "--last", "day"}, "2026-12-14 00:00", "2026-12-15 00:00", 2026, 2026},
        {"last week", {root, "--last", "week"}, "2026-12-07 00:00", "2026-12-14 00:00", 2026, 2026},
        {"last month",
         {root, "--last", "month"},
         "2026-11-01 00:00",
         "2026-12-01 00:00",
         2026,
         2026},
        {"last year", {root, "--last", "year"}, "2025-01-01 00:00", "2026-01-01 00:00", 2025, 2025},
        {"from alone after today",
         {root, "--from", "2026-12-20"},
         "",
         "",
         0,
         0,
         NoDataStatus,
         "no data yet: 2026-12-20 00:00 lies after today"},
        {"no folder", {root + "/none"}, "", "", 0, 0, NoDataStatus, "there is no folder "},
        {"a file", {root + "/a file"}, "", "", 0, 0, NoDataStatus, " is a file, not a data folder"},
        {"no year folder",
         {root + "/Data2024"},
         "",
         "",
         0,
         0,
         NoDataStatus,
         "no year folder Data<year> with data files in "},
        {"after today",
         {root, "--year", "2027"},
         "",
         "",
         0,
         0,
         NoDataStatus,
         "no data yet: 2027-01-01 00:00 lies after today"},
        {"more rows than a report holds",
         {root, "--from", "2000-01-01", "--to", "2025-01-01", "--by", "hour"},
         "",
         "",
         0,
         0,
         UsageStatus,
         "the period holds 219192 hours; a report holds at most 100000 rows: choose a larger "
         "--by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportOptions options = ParseReportOptions(c.arguments);
        try {
            const ReportPeriod period = ResolvePeriod(options, Today);
            EXPECT_EQ(c.status, 0);
            EXPECT_EQ(IsoText(period.From), c.from);
            EXPECT_EQ(IsoText(period.To), c.to);
            EXPECT_EQ(period.FirstYear, c.firstYear);
            EXPECT_EQ(period.LastYear, c.lastYear);
            if (c.arguments.size() == 1) {
                EXPECT_EQ(options.Year, c.firstYear);
            }
        } catch (const ReportStop& stop) {
            EXPECT_EQ(stop.Status, c.status);
            EXPECT_NE(stop.Message.find(c.message), std::string::npos) << stop.Message;
        }
    }
}

TEST(ReportProgram, TheLastPeriodIsTheWholeOneBeforeTodays) {
    struct Case {
        LastPeriod last;
        LocalDate today;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {LastPeriod::Day, {2026, 1, 1}, "2025-12-31 00:00", "2026-01-01 00:00"},
        {LastPeriod::Day, {2024, 3, 1}, "2024-02-29 00:00", "2024-03-01 00:00"},
        // ISO weeks run Monday to Sunday: 29 December 2025 to 4 January 2026 is week 1 of 2026.
        {LastPeriod::Week, {2026, 1, 7}, "2025-12-29 00:00", "2026-01-05 00:00"},
        {LastPeriod::Week, {2026, 1, 5}, "2025-12-29 00:00", "2026-01-05 00:00"},  // a Monday
        {LastPeriod::Week, {2026, 1, 4}, "2025-12-22 00:00", "2025-12-29 00:00"},  // a Sunday
        {LastPeriod::Month, {2026, 1, 31}, "2025-12-01 00:00", "2026-01-01 00:00"},
        {LastPeriod::Month, {2026, 3, 1}, "2026-02-01 00:00", "2026-03-01 00:00"},
        {LastPeriod::Year, {2026, 1, 1}, "2025-01-01 00:00", "2026-01-01 00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.last)) + " on " +
                     IsoText(TimeOf(c.today.Year, c.today.Month, c.today.Day)));
        const auto [from, to] = LastPeriodOf(c.last, c.today);
        EXPECT_EQ(IsoText(from), c.from);
        EXPECT_EQ(IsoText(to), c.to);
    }
}

TEST(ReportProgram, TheDesktopsPageWithoutDataSaysWhatToDo) {
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    tree.Folder("empty");
    const auto messageOf = [](std::vector<std::string> arguments) {
        ReportOptions options = ParseReportOptions(arguments);
        try {
            ResolvePeriod(options, Today);
        } catch (const ReportStop& stop) {
            return DesktopMessage(stop, "/home/op");
        }
        return PageText{};
    };
    // A folder without year folders: where they go, or how to start the report on them.
    const PageText empty = messageOf({tree.Path("empty")});
    EXPECT_EQ(empty.English, "no year folder Data<year> with data files in " + tree.Path("empty") +
                                 ". The report reads the year folders Data<year> that the logger "
                                 "writes, in /home/op: copy them there, or start "
                                 "\"strivan-report --desktop FOLDER\" with the folder that holds "
                                 "them.");
    EXPECT_EQ(empty.Danish, "ingen årsmappe Data<år> med datafiler i " + tree.Path("empty") +
                                ". Rapporten læser de årsmapper Data<år>, som loggeren skriver, i "
                                "/home/op: kopiér dem dertil, eller start \"strivan-report "
                                "--desktop MAPPE\" med den mappe, der rummer dem.");
    EXPECT_NE(messageOf({tree.Path("none")}).English.find("copy them there"), std::string::npos);
    // A year still to come: the data are where they should be.
    const PageText later = messageOf({tree.Root(), "--year", "2027"});
    EXPECT_EQ(later.English, "no data yet: 2027-01-01 00:00 lies after today");
}

TEST(ReportProgram, WhyThereIsNoReportIsSaidInDanishToo) {
    // For the desktop's page in Danish; the command line says it in English.
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    tree.File("a file", "");
    tree.Folder("empty");
    const std::string root = tree.Root();
    struct Case {
        std::vector<std::string> arguments;
        std::string english;
        std::string danish;
    };
    const Case cases[] = {
        {{root + "/none"},
         "there is no folder " + root + "/none",
         "der er ingen mappe " + root + "/none"},
        {{root + "/a file"},
         root + "/a file is a file, not a data folder",
         root + "/a file er en fil, ikke en datamappe"},
        {{root + "/empty"},
         "no year folder Data<year> with data files in " + root + "/empty",
         "ingen årsmappe Data<år> med datafiler i " + root + "/empty"},
        {{root, "--year", "2027"},
         "no data yet: 2027-01-01 00:00 lies after today",
         "ingen data endnu: 2027-01-01 00:00 ligger efter i dag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        ReportOptions options = ParseReportOptions(c.arguments);
        try {
            ResolvePeriod(options, Today);
            ADD_FAILURE() << "no stop";
        } catch (const ReportStop& stop) {
            EXPECT_EQ(stop.Status, NoDataStatus);
            EXPECT_EQ(stop.Message, c.english);
            EXPECT_EQ(stop.Danish, c.danish);
        }
    }
}

TEST(ReportProgram, ThePageFirstShowsTheRowsNamedElseDaysOfAShortPeriod) {
    EXPECT_EQ(FirstPageView(BucketSize::Hour, 12), BucketSize::Hour);
    EXPECT_EQ(FirstPageView(std::nullopt, 1), BucketSize::Day);
    EXPECT_EQ(FirstPageView(std::nullopt, 2), BucketSize::Day);
    EXPECT_EQ(FirstPageView(std::nullopt, 3), BucketSize::Month);
}

TEST(ReportOutput, ANewFileIsNeverMadeThroughAnEntryAlreadyThere) {
    // As another user could plant them in a shared folder where a temporary file is foreseen.
    TempTree tree;
    tree.File("victim.html", "kept");
    tree.File("earlier.html", "earlier");
    std::vector<std::string> taken = {"earlier.html"};
#ifndef _WIN32
    tree.Link("link.html", tree.Path("victim.html"));
    tree.Link("dangling.html", tree.Path("made-through-the-link.html"));
    taken.insert(taken.end(), {"link.html", "dangling.html"});
#endif
    for (const std::string& name : taken) {
        SCOPED_TRACE(name);
        const std::string path = tree.Path(name);
        try {
            WriteNewFile(path, "page");
            ADD_FAILURE() << "written";
        } catch (const OutputError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write file " + path + ": File exists");
        }
    }
    EXPECT_EQ(ContentOf(tree.Path("victim.html")), "kept");
    EXPECT_EQ(ContentOf(tree.Path("earlier.html")), "earlier");
    EXPECT_FALSE(std::filesystem::exists(tree.Path("made-through-the-link.html")));
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("link.html")));
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("dangling.html")));
#endif
    // Where nothing is, the file is made.
    WriteNewFile(tree.Path("new.html"), "page");
    EXPECT_EQ(ContentOf(tree.Path("new.html")), "page");
}

#ifndef _WIN32
TEST(ReportOutput, AnOutputReplacesALinkAtItsNameAndLeavesNoTemporaryFile) {
    TempTree tree;
    tree.File("victim.html", "kept");
    tree.Link("page.html", tree.Path("victim.html"));
    WriteOutputFile(tree.Path("page.html"), "page");
    EXPECT_FALSE(std::filesystem::is_symlink(tree.Path("page.html")));
    EXPECT_EQ(ContentOf(tree.Path("page.html")), "page");
    EXPECT_EQ(ContentOf(tree.Path("victim.html")), "kept");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"page.html", "victim.html"}));
}

TEST(ReportDesktop, ThePageGoesWhereNoOtherUserCanPutAnything) {
    namespace fs = std::filesystem;
    TempTree tree;
    const auto folder = [&tree](const char* name, fs::perms permissions) {
        tree.Folder(name);
        fs::permissions(tree.Path(name), permissions, fs::perm_options::replace);
        return tree.Path(name);
    };
    const std::string own = folder("run", fs::perms::owner_all);
    const std::string group = folder("group", fs::perms::owner_all | fs::perms::group_all);
    const std::string shared = folder("shared", fs::perms::all);
    folder("tmp", fs::perms::owner_all);
    tree.File("a-file", "");
    struct Case {
        const char* name;
        std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
        const char* used;                    // the page's folder, or null for a private one
    };
    const std::string ownWithSlash = own + "/";
    const Case cases[] = {
        {"the user's runtime folder", own, ownWithSlash.c_str()},
        {"named with a slash at its end", ownWithSlash, ownWithSlash.c_str()},
        {"none", std::nullopt, nullptr},
        {"empty", "", nullptr},
        {"a relative name", "run", nullptr},
        {"writable by its group", group, nullptr},
        {"writable by all", shared, nullptr},
        {"a file", tree.Path("a-file"), nullptr},
        {"no such folder", tree.Path("none"), nullptr},
    };
    const Variable temporary("TMPDIR", tree.Path("tmp"));
    const Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const auto onlyTheUsers = [](const std::string& page) {
        struct stat status = {};
        ASSERT_EQ(lstat(page.substr(0, page.size() - 1).c_str(), &status), 0) << page;
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(status.st_uid, geteuid());
    };
    // The user's own folder in TMPDIR, made the first time and the same each time after.
    const std::string ownInTemporary = tree.Path("tmp/strivan-report-" + std::to_string(geteuid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.Set(c.runtime);
        const std::string page = PageFolder();
        if (c.used) {
            EXPECT_EQ(page, c.used);
            continue;
        }
        EXPECT_EQ(page, ownInTemporary + "/");
        onlyTheUsers(page);
    }
    // Something else under that name, a folder open to others or a link, is passed over for a
    // folder made for the page alone, new each time.
    runtime.Set(std::nullopt);
    std::vector<std::string> made;
    fs::permissions(ownInTemporary, fs::perms::all, fs::perm_options::replace);
    made.push_back(PageFolder());
    fs::remove(ownInTemporary);
    fs::create_directory_symlink(own, ownInTemporary);
    made.push_back(PageFolder());
    for (const std::string& page : made) {
        SCOPED_TRACE(page);
        EXPECT_EQ(page.rfind(tree.Path("tmp/strivan-report-"), 0), 0u);
        EXPECT_NE(page, ownInTemporary + "/");
        onlyTheUsers(page);
    }
    EXPECT_NE(made[0], made[1]);
}

TEST(ReportProgram, TheChartIsDrawnInThePagesLanguageAndNumbers) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat",
              FileText({SampleLine("01-01-25 00:00", "1.0"), SampleLine("01-01-25 01:00", "1.0")}));
    struct Case {
        const char* locale;
        PageLanguage language;
        char decimal;
    };
    const Case cases[] = {{"da_DK.UTF-8", PageLanguage::Danish, ','},
                          {"C.UTF-8", PageLanguage::English, '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const Variable locale("LC_ALL", c.locale);
        std::optional<PageFormat> given;
        const ChartDrawer draw = [&given](const Series&, const Report&, const PageFormat& format,
                                          const std::string&) { given = format; };
        std::vector<std::string> arguments = {"strivan-report", tree.Root(), "--year",
                                              "2025",           "--chart",   tree.Path("flow.png")};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), draw);
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << text;
        ASSERT_TRUE(given);
        // The page's choice: the settings' language, and their decimal symbol.
        EXPECT_EQ(given->Language, c.language);
        EXPECT_EQ(given->DecimalSeparator, c.decimal);
    }
}
#endif

TEST(ReportOptions, TheUsageListsWhatTheBuildDoes) {
    for (const bool charts : {false, true}) {
        for (const bool zoneNames : {false, true}) {
            SCOPED_TRACE(std::to_string(charts) + std::to_string(zoneNames));
            const std::string usage = ReportUsage(charts, zoneNames);
            EXPECT_EQ(usage.find("--chart") != std::string::npos, charts);
            EXPECT_EQ(usage.find("--time-zone") != std::string::npos, zoneNames);
            EXPECT_NE(usage.find("\nExample: "), std::string::npos);
        }
    }
}

TEST(ReportOptions, ErrorCodesAreReadAsTheLoggerWritesFlows) {
    // Under a decimal comma too, the logger's flows have a point.
    FixedSettings settings(Today);
    FormatSettings().DecimalSeparator = ',';
    const ReportOptions options =
        ParseReportOptions({"--error-code", "-9.999", "--error-code", "999999"});
    EXPECT_EQ(options.ErrorCodes, (std::vector<Extended>{-9.999L, 999999.0L}));
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_THROW_MSG(
        ParseReportOptions({"--error-code", "-9,999"}), UsageError,
        "--error-code needs a flow as the logger writes it, such as -9.999, not \"-9,999\"");
    EXPECT_THROW_MSG(ParseReportOptions({"--error-code"}), UsageError,
                     "--error-code needs a value");
}

#ifndef _WIN32
TEST(ReportProgram, ATimeZoneThatTheSystemDoesNotKnowStopsTheReport) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2025/RYX2501m.dat", FileText({SampleLine("01-01-25 00:00", "1.0")}));
    const auto run = [&tree](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), tree.Root());
        return RunProgram(arguments);
    };
    {
        const Variable tz("TZ", "Europe/Copenhagn");
        const auto [status, said] = run({"--year", "2025"});
        EXPECT_EQ(status, UsageStatus);
        EXPECT_EQ(said.rfind("strivan-report: the environment variable TZ names no time zone that "
                             "the system knows: \"Europe/Copenhagn\"",
                             0),
                  0u)
            << said;
        tz.Set("Europe/Copenhagen");
        const auto [known, text] = run({"--year", "2025"});
        EXPECT_EQ(known, 0) << text;
        EXPECT_NE(text.find("\nTime zone Europe/Copenhagen (the system's): no change of summer or "
                            "winter time in the period\n"),
                  std::string::npos)
            << text;
    }
    tzset();
}
#endif

TEST(ReportProgram, SeveralPointsSideBySideWithTheirBalanceAndNightFlow) {
    FixedSettings settings(Today);
    // Two days of June 2025 at two points read side by side: the inflow every 5 minutes at
    // 2 L/s but 1 L/s from 02:00 to 03:00; the outflow every 10 minutes from 2 past at 0.5 L/s.
    // Both points' folders are named "site" under folders that tell them apart.
    TempTree tree;
    Lines inflow, outflow;
    for (Milliseconds time = At("2025-06-14 23:00"); time <= At("2025-06-17 01:00");
         time += 5 * MillisecondsPerMinute) {
        const Milliseconds minute = (time - DayStart(time)) / MillisecondsPerMinute;
        inflow.push_back(
            SampleLine(TrueYear::StampOf(time), minute >= 120 && minute < 180 ? "1.000" : "2.000"));
    }
    for (Milliseconds time = At("2025-06-14 23:02"); time <= At("2025-06-17 01:02");
         time += 10 * MillisecondsPerMinute)
        outflow.push_back(SampleLine(TrueYear::StampOf(time), "0.500"));
    tree.File("In/site/Data2025/RYX2506m.dat", FileText(inflow));
    tree.File("Out/site/Data2025/RYX2506m.dat", FileText(outflow));
    std::vector<std::string> arguments = {"strivan-report",
                                          tree.Path("In/site"),
                                          tree.Path("Out/site"),
                                          "--from",
                                          "2025-06-15",
                                          "--to",
                                          "2025-06-16",
                                          "--by",
                                          "day",
                                          "--balance",
                                          "In/site - Out/site",
                                          "--csv",
                                          "-"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
    const std::string csv = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << csv;
    // The CSV in the user's form: "," and "." here, or ";" and "," under a decimal comma.
    const bool decimalComma = csv.rfind("row;", 0) == 0;
    const auto inUsersForm = [decimalComma](std::string row) {
        for (char& c : row) {
            if (decimalComma && (c == ',' || c == '.')) c = c == ',' ? ';' : ',';
        }
        return row;
    };
    // A day in: 23 hours at 2 L/s and one at 1 L/s, 169.2 m3. Out, the window's selection starts
    // at 00:02: 0.5 L/s over 23 h 58 min, 43.14 m3 in the window's figure; the corrected figure
    // holds the flow of the sample before the day across its start too, 43.2 m3; used, 126.06
    // m3, 126.0 corrected. The night's least hour in starts at 02:00 (1 L/s), out at 00:02 (the
    // earliest of equal hours); of the balance at 02:00, 1 less the 0.5 held from 01:52.
    for (const char* row :
         {"bucket,2025-06-15 00:00,2025-06-16 00:00,288,169.200,169.200,100.0,0,0.000,169.200,"
          "In/site,"
          "1.000,2025-06-15 02:00,0.000,0\r\n",
          "bucket,2025-06-15 00:00,2025-06-16 00:00,144,43.140,43.140,100.0,0,0.000,43.200,"
          "Out/site,"
          "0.500,2025-06-15 00:02,0.000,0\r\n",
          "bucket,2025-06-15 00:00,2025-06-16 00:00,432,126.060,126.060,100.0,0,0.000,126.000,"
          "In/site - Out/site,0.500,2025-06-15 02:00,0.000,0\r\n",
          "total,2025-06-15 00:00,2025-06-17 00:00,865,252.300,252.300,100.0,0,0.000,252.000,"
          "In/site - Out/site,,,0.000,0\r\n"})
        EXPECT_NE(csv.find(inUsersForm(row)), std::string::npos) << row << "\n" << csv;

    // A name that is no point's is a usage error that lists the points.
    arguments[10] = "In/site - West";
    argv.clear();
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {}), UsageStatus);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "no point is named \"West\" (the points: In/site, Out/site)"),
              std::string::npos);
}

TEST(ReportProgram, OneFolderGivenTwiceIsRefusedWithBothNames) {
    FixedSettings settings(Today);
    TempTree tree;
    for (const std::string point : {"A", "B"}) {
        tree.File(
            point + "/Data2025/RYX2506m.dat",
            FileText({SampleLine("15-06-25 00:00", "1.0"), SampleLine("15-06-25 01:00", "1.0")}));
    }
    const auto run = [](std::vector<std::string> arguments) {
        for (const char* option : {"--from", "2025-06-15", "--to", "2025-06-15"})
            arguments.push_back(option);
        return RunProgram(arguments);
    };
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::string said;  // empty: the points are reported
    };
    const std::string a = tree.Path("A"), b = tree.Path("B");
    std::vector<Case> cases = {
        {"two folders", {a, b}, ""},
        {"the same path", {a, b, a}, "\"" + a + "\" and \"" + a + "\" are one folder"},
        {"another spelling",
         {b, a, tree.Path("B/./")},
         "\"" + b + "\" and \"" + tree.Path("B/./") + "\" are one folder"},
    };
#ifndef _WIN32
    ASSERT_EQ(symlink(a.c_str(), tree.Path("link").c_str()), 0);
    cases.push_back({"a link",
                     {tree.Path("link"), b, a},
                     "\"" + tree.Path("link") + "\" and \"" + a + "\" are one folder"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, said] = run(c.folders);
        if (c.said.empty()) {
            EXPECT_EQ(status, 0) << said;
            continue;
        }
        EXPECT_EQ(status, UsageStatus);
        EXPECT_EQ(said.rfind("strivan-report: " + c.said + ": give each measuring point once\n", 0),
                  0u)
            << said;
    }
}

TEST(ReportProgram, AYearIsOnePeriodHoweverItIsGiven) {
    FixedSettings settings(Today);
    // 2025 ends with samples at 23:50 and 23:55 of 6 L/s; 2026's folder starts at 00:05. The
    // window, loading 2025, counts 23:50 to 23:55: 1.8 m3. What flowed up to the year's end holds
    // 6 L/s to 00:00 too: 3.6 m3 (the next year's first sample ends the interval, and no gap).
    TempTree tree;
    tree.File("Data2025/RYX2512m.dat",
              FileText({SampleLine("31-12-25 23:50", "6.0"), SampleLine("31-12-25 23:55", "6.0")}));
    const auto run = [&tree](std::vector<std::string> period) {
        period.insert(period.begin(), tree.Root());
        const auto [status, text] = RunProgram(period);
        EXPECT_EQ(status, 0) << text;
        return text.substr(text.find("\nThe operator's figure"));
    };
    const std::vector<std::string> year{"--year", "2025"};
    const std::vector<std::string> fromTo{"--from", "2025-01-01", "--to", "2025-12-31"};
    // Without the next year's folder, the stretch from the last sample is named.
    const std::string alone = run(year);
    EXPECT_EQ(run(fromTo), alone);
    EXPECT_NE(alone.find("The operator's figure for the period: 1.8 m3 ("), std::string::npos)
        << alone;
    EXPECT_NE(alone.find("no sample from 2025-12-31 23:55 to 2026-01-01 00:00, the period's end "
                         "(5 min): the operator's figure counts nothing for it"),
              std::string::npos)
        << alone;
    tree.File("Data2026/RYX2601m.dat",
              FileText({SampleLine("01-01-26 00:05", "1.0"), SampleLine("01-01-26 00:10", "1.0")}));
    const std::string followed = run(year);
    EXPECT_EQ(run(fromTo), followed);
    EXPECT_NE(followed.find("The operator's figure for the period: 1.8 m3 ("), std::string::npos)
        << followed;
    EXPECT_NE(followed.find("Corrected volume, without every cause in the data-quality list: "
                            "3.6 m3 ("),
              std::string::npos)
        << followed;
    EXPECT_NE(followed.find("from the last sample to the period's end, 2025-12-31 23:55 to "
                            "2026-01-01 00:00 (5 min)"),
              std::string::npos)
        << followed;
}

TEST(ReportProgram, AStatedClockNamesAPointReported) {
    FixedSettings settings(Today);
    TempTree tree;
    for (const std::string point : {"A", "B"}) {
        tree.File(
            point + "/Data2025/RYX2506m.dat",
            FileText({SampleLine("15-06-25 00:00", "1.0"), SampleLine("15-06-25 01:00", "1.0")}));
    }
    const std::string a = tree.Path("A"), b = tree.Path("B");
    struct Case {
        std::vector<std::string> arguments;
        std::string said;  // empty: the points are reported
    };
    const Case cases[] = {
        {{a, b, "--logger-clock", "A=utc", "--logger-clock", b + "=standard"}, ""},
        {{a, "--logger-clock", "A=follows"}, ""},
        {{a, b, "--logger-clock", "C=utc"}, "--logger-clock names \"C\", which is none"},
        {{a, "--logger-clock", "B=utc"}, "--logger-clock names \"B\", which is none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        std::vector<std::string> arguments = c.arguments;
        for (const char* option : {"--from", "2025-06-15", "--to", "2025-06-15"})
            arguments.push_back(option);
        const auto [status, said] = RunProgram(arguments);
        if (c.said.empty()) {
            EXPECT_EQ(status, 0) << said;
            continue;
        }
        EXPECT_EQ(status, UsageStatus);
        EXPECT_EQ(said.rfind("strivan-report: " + c.said, 0), 0u) << said;
    }
}

#ifndef _WIN32
TEST(ReportProgram, TheHeadingOfSeveralPointsNamesEachPointsClock) {
    FixedSettings settings(Today);
    TempTree follows, keeps;
    Load(follows, LoggedAt(FollowsTheZone, "2020-03-28 20:00", "2020-03-29 06:00"));
    Load(keeps, LoggedAt(KeepsStandardTime, "2020-03-28 20:00", "2020-03-29 06:00"));
    const std::vector<std::string> names = PointNames({follows.Root(), keeps.Root()});
    const auto run = [&](const char* from, const char* to) {
        const auto [status, text] =
            RunProgram({follows.Root(), keeps.Root(), "--from", from, "--to", to});
        EXPECT_EQ(status, 0) << text;
        return text;
    };
    {
        const Variable tz("TZ", "Europe/Copenhagen");
        const std::string across = run("2020-03-28 20:00", "2020-03-29 06:00");
        EXPECT_EQ(across.rfind("Strivan report of 2 points (" + names[0] + ", " + names[1] +
                                   "): 2020-03-28 20:00 to 2020-03-29 06:00, by month\n"
                                   "Time zone Europe/Copenhagen (the system's):\n"
                                   "  " +
                                   names[0] +
                                   ": the logger's clock follows its changes of summer and winter "
                                   "time\n"
                                   "  " +
                                   names[1] +
                                   ": the logger's clock keeps one time across its changes\n"
                                   // On standard time, its clock stamps the period's end at
                                   // 05:00: the window's figure is for those stamps.
                                   "    its clock is 1 h behind: the operator's figure is for its "
                                   "stamps 28-03-20 20:00 to 29-03-20 05:00\n\n"
                                   "start ",
                               0),
                  0u)
            << across;
        // Where the period holds no change, one line says so for all.
        const std::string before = run("2020-03-28 20:00", "2020-03-28 23:00");
        EXPECT_NE(before.find("\nTime zone Europe/Copenhagen (the system's): no change of summer "
                              "or winter time in the period\n\nstart "),
                  std::string::npos)
            << before;
    }
    tzset();
}
#endif

TEST(ReportProgram, PointsOfDifferentStepsWithGapsAMissingYearAndDanishNamesByHand) {
    FixedSettings settings(Today);
    // Three points over 30 December 2024 to 1 January 2025, by day, each flow held until the next
    // sample as the window integrates it:
    //  a/Nord  every 5 minutes from :00, 2 L/s but 1 L/s from 03:00 to 04:00 each night; on the
    //          31st its samples from 03:05 to 03:55 are missing (a gap inside the night that
    //          holds 1 L/s, so its volume is what flowed).
    //  b/Nord  every 10 minutes from :02, 0.5 L/s; its folder has Data2024 only, so it has no
    //          sample after 31 December 23:52.
    //  Søndre  every 15 minutes from :07, 0.2 L/s; none from 31 December 23:52 to 1 January
    //          06:07, so its night of the 1st is wholly missing.
    // The two Nord folders are told apart by their parents.
    TempTree tree;
    const auto write = [&tree](const std::string& folder, const char* first, const char* last,
                               int minutes, const std::function<const char*(Milliseconds)>& flow) {
        std::map<std::string, Lines> files;
        for (Milliseconds time = At(first); time <= At(last);
             time += minutes * MillisecondsPerMinute) {
            const char* const value = flow(time);
            if (!value) continue;  // no sample
            const std::string iso = IsoText(time);
            files[folder + "/Data" + iso.substr(0, 4) + "/RYX" + iso.substr(2, 2) +
                  iso.substr(5, 2) + "m.dat"]
                .push_back(SampleLine(LoggerStamp(iso), value));
        }
        for (const auto& [path, lines] : files) tree.File(path, FileText(lines));
    };
    const auto minuteOfDay = [](Milliseconds time) {
        return (time - DayStart(time)) / MillisecondsPerMinute;
    };
    write("a/Nord", "2024-12-29 22:00", "2025-01-02 01:00", 5, [&](Milliseconds time) {
        if (time > At("2024-12-31 03:00") && time < At("2024-12-31 04:00"))
            return static_cast<const char*>(nullptr);
        return minuteOfDay(time) >= 180 && minuteOfDay(time) < 240 ? "1.000" : "2.000";
    });
    write("b/Nord", "2024-12-29 22:02", "2024-12-31 23:52", 10,
          [](Milliseconds) { return "0.500"; });
    write("S\xC3\xB8ndre", "2024-12-29 22:07", "2025-01-02 00:52", 15, [](Milliseconds time) {
        return time > At("2024-12-31 23:52") && time < At("2025-01-01 06:07") ? nullptr : "0.200";
    });
    const std::string balance = "a/Nord - b/Nord - S\xC3\xB8ndre";
    std::vector<std::string> arguments = {"strivan-report",
                                          tree.Path("a/Nord"),
                                          tree.Path("b/Nord"),
                                          tree.Path("S\xC3\xB8ndre"),
                                          "--from",
                                          "2024-12-30",
                                          "--to",
                                          "2025-01-01",
                                          "--by",
                                          "day",
                                          "--balance",
                                          balance,
                                          "--csv",
                                          tree.Path("report.csv")};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
    const std::string text = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << text;
    const std::string csv = ContentOf(tree.Path("report.csv"));

    // Each point's day in litres (the CSV's figure; the text's rounded to m3 with one decimal),
    // and its night's least hour:
    //  a/Nord  a day: 23 h at 2 L/s and 1 h at 1 L/s = 169200 L. The night's least hour is
    //          03:00 at 1 L/s; on the 31st an hour that meets the gap (03:00 to 04:00) does not
    //          count, the least left is 2 L/s, the earliest at 00:00. The last day holds the
    //          sample of 2 January 00:00, the period's end: 288, 277 and 289 samples.
    //  b/Nord  30th: from its first sample 00:02, 0.5 * (86400 - 120) = 43140 L; 31st: up to its
    //          last, 23:52, 0.5 * (86400 - 480) = 42960 L; 1st: none. Its least hour starts at
    //          its first sample of the night, 00:02.
    //  Søndre  30th: from 00:07, 0.2 * (86400 - 420) = 17196 L; 31st: 0.2 * 86400 = 17280 L
    //          (the gap holds 0.2 L/s from 23:52 on); 1st: up to 23:52, 0.2 * (86400 - 480) =
    //          17184 L. Its least hour starts at 00:07; on the 1st no sample lies in the night.
    //  balance a/Nord - b/Nord - Søndre: 30th 169200 - 43140 - 17196 = 108864 L; 31st 169200 -
    //          42960 - 17280 = 108960 L; 1st 169200 - 0 - 17184 = 152016 L. Its hour counts where
    //          it counts for every point: 30th from 03:00, 1 - 0.5 - 0.2 = 0.3 L/s; 31st from
    //          00:00 (outside a/Nord's gap), 2 - 0.7 = 1.3 L/s; 1st none (b/Nord has no sample
    //          and Søndre's gap spans the night). Uncertain by what the points' corrected figures
    //          estimate: 31st a/Nord's hour between 03:00 (1 L/s) and 04:00 (2 L/s) on the line
    //          between them, 1.5 L/s * 3600 = 5400 L, and Søndre's 8 minutes at 0.2 L/s, 96 L,
    //          5496 L; 1st Søndre's 6 h 7 min from its profile of 0.2 L/s, 4404 L.
    struct Row {
        const char* point;
        const char* start;  // "total" for the total row
        const char* samples;
        const char* volume;  // m3 as the text shows it
        const char* litres;  // as the CSV does
        const char* night;   // "flow from" as the text shows it, "-" for none
        const char* uncertain = "";
    };
    const std::string a = "a/Nord", b = "b/Nord", s = "S\xC3\xB8ndre";
    const Row rows[] = {
        {"a/Nord", "2024-12-30", "288", "169.2", "169.200", "1.000 03:00"},
        {"a/Nord", "2024-12-31", "277", "169.2", "169.200", "2.000 00:00"},
        {"a/Nord", "2025-01-01", "289", "169.2", "169.200", "1.000 03:00"},
        {"a/Nord", "total", "854", "507.6", "507.600", ""},
        {"b/Nord", "2024-12-30", "144", "43.1", "43.140", "0.500 00:02"},
        {"b/Nord", "2024-12-31", "144", "43.0", "42.960", "0.500 00:02"},
        {"b/Nord", "2025-01-01", "0", "0.0", "0.000", "-"},
        {"b/Nord", "total", "288", "86.1", "86.100", ""},
        {"S\xC3\xB8ndre", "2024-12-30", "96", "17.2", "17.196", "0.200 00:07"},
        {"S\xC3\xB8ndre", "2024-12-31", "96", "17.3", "17.280", "0.200 00:07"},
        {"S\xC3\xB8ndre", "2025-01-01", "72", "17.2", "17.184", "-"},
        {"S\xC3\xB8ndre", "total", "264", "51.7", "51.660", ""},
        {balance.c_str(), "2024-12-30", "528", "108.9", "108.864", "0.300 03:00"},
        {balance.c_str(), "2024-12-31", "517", "109.0", "108.960", "1.300 00:00", "5.5"},
        {balance.c_str(), "2025-01-01", "361", "152.0", "152.016", "-", "4.4"},
        {balance.c_str(), "total", "1406", "369.8", "369.840", "", "9.9"},
    };

    // The CSV, in the user's form ("," or ";" between fields): the rows of each point and of the
    // balance, their names in UTF-8.
    ASSERT_FALSE(csv.empty());
    const char comma = csv.rfind("row;", 0) == 0 ? ';' : ',';
    const char decimal = comma == ';' ? ',' : '.';
    const auto inUsersForm = [decimal](std::string number) {
        std::replace(number.begin(), number.end(), '.', decimal);
        return number;
    };
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> csvRows;
    for (std::size_t at = csv.find("\r\n") + 2, end;
         (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::vector<std::string> fields(1);
        for (const char c : csv.substr(at, end - at)) {
            if (c == comma)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        ASSERT_EQ(fields.size(), 15u) << csv.substr(at, end - at);
        const std::string start = fields[0] == "total" ? "total" : fields[1].substr(0, 10);
        csvRows[{fields[10], start}] = fields;
    }
    EXPECT_EQ(csvRows.size(), std::size(rows)) << csv;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.point) + " " + row.start);
        const auto found = csvRows.find({row.point, row.start});
        ASSERT_NE(found, csvRows.end()) << csv;
        const std::vector<std::string>& fields = found->second;
        EXPECT_EQ(fields[3], row.samples);
        EXPECT_EQ(fields[4], inUsersForm(row.litres));
        const std::string night = row.night;
        const bool hasNight = night.size() > 1;
        EXPECT_EQ(fields[11], hasNight ? inUsersForm(night.substr(0, 5)) : "");
        EXPECT_EQ(fields[12], hasNight ? std::string(row.start) + " " + night.substr(6) : "");
    }

    // The text: the heading of the points and their period, the summary table, its columns
    // under their heads in characters, then each point's report under its name.
    EXPECT_EQ(text.rfind("Strivan report of 3 points (" + a + ", " + b + ", " + s +
                             "): 2024-12-30 00:00 to 2025-01-02 00:00, by day\n",
                         0),
              0u)
        << text;
    const std::vector<std::string> heads = {
        a + " m3",        b + " m3",        s + " m3",        balance + " m3",       "uncertain m3",
        a + " night L/s", b + " night L/s", s + " night L/s", balance + " night L/s"};
    const std::size_t table = text.find("\n\nstart ") + 2;
    ASSERT_NE(table, std::string::npos + 2) << text;
    const std::string headLine = text.substr(table, text.find('\n', table) - table);
    std::map<std::string, std::vector<std::string>> textRows;  // by start
    for (std::size_t at = table + headLine.size() + 1, end;
         (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        EXPECT_EQ(CharactersOf(line).size(), CharactersOf(headLine).size()) << line;
        textRows[line.rfind("total", 0) == 0 ? "total" : line.substr(0, 10)] =
            CellsUnder(headLine, heads, line);
    }
    EXPECT_EQ(textRows.size(), 4u) << text;
    const std::map<std::string, std::size_t> column = {{a, 0}, {b, 1}, {s, 2}, {balance, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.point) + " " + row.start);
        const std::vector<std::string>& cells = textRows[row.start];
        ASSERT_EQ(cells.size(), heads.size()) << text;
        const std::size_t c = column.at(row.point);
        EXPECT_EQ(cells[c], row.volume);
        EXPECT_EQ(cells[c + 5], row.night);
        if (c == 3) {
            EXPECT_EQ(cells[4], row.uncertain);
        }
    }
    for (const std::string& name : {a, b, s}) {
        EXPECT_NE(
            text.find("\n== " + name + " ==\nStrivan report of " + tree.Path(name == s ? s : name) +
                      ": 2024-12-30 00:00 to "
                      "2025-01-02 00:00, by day\n"),
            std::string::npos)
            << name << "\n"
            << text;
    }
}

TEST(ReportProgram, OnePointsTextByDayShowsEachNightsFlowAndItsHour) {
    FixedSettings settings(Today);
    // One point every 10 minutes from 1 to 3 March 2025: 2 L/s, but 1 L/s from 02:40 to 03:40 on
    // the 1st and 0.5 L/s from 23:00 on the 1st to 00:00 on the 2nd; none from 2 March 00:10 to
    // 06:00, a gap that spans the night of the 2nd.
    TempTree tree;
    Lines lines;
    for (Milliseconds time = At("2025-02-28 23:00"); time <= At("2025-03-04 00:00");
         time += 10 * MillisecondsPerMinute) {
        if (time > At("2025-03-02 00:00") && time < At("2025-03-02 06:00")) continue;
        const bool low = time >= At("2025-03-01 02:40") && time < At("2025-03-01 03:40");
        const bool late = time >= At("2025-03-01 23:00") && time < At("2025-03-02 00:00");
        lines.push_back(SampleLine(LoggerStamp(IsoText(time)), low    ? "1.000"
                                                               : late ? "0.500"
                                                                      : "2.000"));
    }
    tree.File("Data2025/RYX2503m.dat", FileText({lines.begin() + 6, lines.end()}));
    tree.File("Data2025/RYX2502m.dat", FileText({lines.begin(), lines.begin() + 6}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> nights;  // per day as the column shows it; none: no column
        const char* without = "";         // the list of nights without a night flow
    };
    const Case cases[] = {
        // 00:00 to 06:00: the least hour from 02:40 at 1 L/s; on the 2nd every hour meets the
        // gap; on the 3rd 2 L/s from the night's first sample.
        {{"--by", "day"},
         {"1.000 02:40", "-", "2.000 00:00"},
         "\nNights without a night flow (\"-\"):\n  2025-03-02: every hour of the night meets a "
         "gap "
         "or lies outside the samples\n"},
        // 23:00 to 01:00, the night ending on each day: on the 1st from 00:00, as an hour before
        // the period's first sample does not count, 2 L/s; on the 2nd the hour from 23:00 on the
        // 1st at 0.5 L/s, which ends as the gap starts; on the 3rd from 23:00 on the 2nd, 2 L/s.
        {{"--by", "day", "--night", "23:00-01:00"}, {"2.000 00:00", "0.500 23:00", "2.000 23:00"}},
        {{"--by", "month"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> arguments = {"strivan-report", tree.Root(), "--from",
                                              "2025-03-01",     "--to",      "2025-03-03"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int status = RunReportProgram(static_cast<int>(arguments.size()), argv.data(), {});
        const std::string text = testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, 0) << text;
        // The table under the heading: its head, a row per bucket, the total.
        std::vector<std::string> table;
        for (std::size_t at = text.find("\n\n") + 2, end;
             (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1)
            table.push_back(text.substr(at, end - at));
        ASSERT_GE(table.size(), 2u) << text;
        // The list of nights without a night flow follows the data quality, where there is one,
        // and the leak watch ends the text by day: three nights tell no baseline.
        const std::string without = c.without;
        const std::string watch =
            c.nights.empty() ? ""
                             : "\nLeak watch (each night flow against the median of the 14 "
                               "measured nights before it; a new leak is two nights in a row "
                               "above 2.5 times their spread, 3.5 on average):\n  too few "
                               "measured nights to watch for a new leak (a baseline needs 14 and "
                               "a spread 28 before a night)\n";
        if (without.empty()) {
            EXPECT_EQ(text.find("Nights without a night flow"), std::string::npos) << text;
        }
        const std::string end = without + watch;
        EXPECT_GE(text.size(), end.size());
        EXPECT_EQ(text.rfind(end), text.size() - end.size()) << text;
        const std::vector<std::string> heads = {"samples", "volume m3", "held m3", "covered",
                                                "night L/s"};
        if (c.nights.empty()) {
            EXPECT_EQ(table[0].find("night L/s"), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(table.size(), c.nights.size() + 2) << text;
        for (std::size_t k = 0; k + 1 < table.size(); ++k) {
            SCOPED_TRACE(table[k + 1]);
            const std::vector<std::string> cells = CellsUnder(table[0], heads, table[k + 1]);
            ASSERT_EQ(cells.size(), heads.size()) << table[0];
            EXPECT_EQ(cells[4], k < c.nights.size() ? c.nights[k] : "");  // none in the total
        }
    }
}
