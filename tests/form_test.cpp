// The window's logic without a toolkit: TForm1 driven through fake controls, as each window drives
// it. The windows' own tests cover the controls; these cover what every window shares.

#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "error_box.h"
#include "recorded_results.h"
#include "sample_lines.h"
#include "temp_tree.h"
#include "test_support.h"
#include "tform1.h"

using namespace strivan;

namespace {

class FakeYearList : public YearListControl {
  public:
    void Clear() override {
        Entries.clear();
        EditText.clear();
    }
    void Append(std::string_view entry) override { Entries.emplace_back(entry); }
    int Count() const override { return static_cast<int>(Entries.size()); }
    void Select(int index) override { EditText = Entries.at(static_cast<std::size_t>(index)); }
    std::string Text() const override { return EditText; }

    std::vector<std::string> Entries;
    std::string EditText = "DataBox";
};

class FakeEdit : public EditControl {
  public:
    explicit FakeEdit(std::string text) : Shown(std::move(text)) {}
    std::string Text() const override {
        if (Broken) throw std::runtime_error("the edit is gone");
        return Shown;
    }
    void SetText(std::string_view text) override { Shown = text; }

    std::string Shown;
    bool Broken = false;
};

class FakeServices : public WindowServices {
  public:
    void ShowErrorBox(const BoxText& text) override { Errors.push_back(text); }
    void ShowNoticeBox(std::string_view message) override { Notices.emplace_back(message); }
    void Terminate() override { ++Terminations; }

    std::vector<BoxText> Errors;
    std::vector<std::string> Notices;
    int Terminations = 0;
};

// A window of fakes, started in `folder` (which becomes the current folder) and put back after.
struct FakeWindow {
    explicit FakeWindow(const std::string& folder) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~FakeWindow() { std::filesystem::current_path(previous); }

    std::filesystem::path previous;
    FakeYearList DataBox;
    FakeEdit StartTid{"StartTid"}, SlutTid{"SlutTid"};
    RecordedResults Results;
    FakeServices Services;
    TForm1 Form{{DataBox, StartTid, SlutTid, Results, Services}};
};

std::vector<std::string> ErrorTexts(const FakeServices& services) {
    std::vector<std::string> texts;
    for (const BoxText& box : services.Errors) texts.push_back(box.Text);
    return texts;
}

const LocalDate Today{2026, 12, 15};

void WriteYears(const TempTree& tree) {
    tree.File("Data2011/RYX1101m.dat",
              FileText({SampleLine("01-01-11 00:00", "1.5"), SampleLine("01-01-11 00:10", "2.0")}));
    tree.File("Data2026/RYX2611m.dat", FileText({SampleLine("01-11-26 00:00", "1.0")}));
    tree.File("Data2026/RYX26000.dat", FileText({SampleLine("01-12-26 00:00", "2.0")}));
}

// A window of fakes started on the years of WriteYears.
struct StartedOnYears {
    StartedOnYears() {
        WriteYears(tree);
        window.Form.Dispatch(&TForm1::FormCreate);
    }
    FixedSettings settings{Today};
    TempTree tree;
    FakeWindow window{tree.Root()};
};

TEST(TForm1, StartsOnTheNewestYearAndCalculatesThroughTheControls) {
    StartedOnYears started;
    FakeWindow& window = started.window;
    EXPECT_TRUE(window.Services.Errors.empty());
    EXPECT_EQ(window.DataBox.Entries, (Lines{"Data2011", "Data2026"}));
    EXPECT_EQ(window.DataBox.EditText, "Data2026");
    EXPECT_EQ(window.StartTid.Shown, "01-11-26 00:00");
    EXPECT_EQ(window.SlutTid.Shown, "01-12-26 00:00");
    EXPECT_EQ(window.Form.StartTime, ParseDateTime("01-11-26 00:00"));

    // A year load empties the scratch list FileLines; the files go straight into DataLines.
    window.Form.FileLines->Add("left from the file before");
    window.DataBox.EditText = "Data2011";
    window.Form.Dispatch(&TForm1::DataBoxChange);
    EXPECT_EQ(window.Form.FileLines->Count(), 0);
    EXPECT_EQ(window.Form.DataLines->Count(), 2);
    window.DataBox.EditText = "Data2026";
    window.Form.Dispatch(&TForm1::DataBoxChange);

    window.Form.Dispatch(&TForm1::Button1Click);
    EXPECT_EQ(window.Results.PeriodText(), "Strivan fra : 01-11-26 00:00 til 01-12-26 00:00 = ");
    EXPECT_EQ(window.Results.VolumeText(), "     2592.0");

    window.StartTid.Shown = "no time";
    window.Form.Dispatch(&TForm1::StartTidExit);
    EXPECT_EQ(window.Services.Notices, (Lines{"Fejl i dato og/eller tid -Ret og pr\xF8v igen"}));

    window.Form.Dispatch(&TForm1::Button3Click);
    EXPECT_EQ(window.Services.Terminations, 1);
    EXPECT_NE(window.Form.DataLines, nullptr);  // EXIT runs no FormClose

    window.Form.Close();
    window.Form.Close();
    EXPECT_EQ(window.Form.DataLines, nullptr);
    window.Form.Dispatch(&TForm1::Button1Click);  // nothing runs once the window has closed
    EXPECT_TRUE(window.Services.Errors.empty());
}

// A click reads the period's lines where the year holds them: the same texts and the same errors
// as a list of the period's own, and a bad line outside the period is never read.
TEST(TForm1, ACalculationReadsThePeriodsLinesInPlace) {
    FixedSettings settings(Today);
    TempTree tree;
    tree.File("Data2011/RYX1101m.dat",
              FileText({SampleLine("01-01-11 00:00", "x.5"), SampleLine("01-01-11 00:10", "1.0"),
                        SampleLine("01-01-11 00:20", "1.0"), SampleLine("01-01-11 00:30", "2.0"),
                        SampleLine("01-01-11 00:40", "y.0"), SampleLine("01-01-11 00:50", "1.0")}));
    FakeWindow window(tree.Root());
    window.Form.Dispatch(&TForm1::FormCreate);
    struct Case {
        const char* start;
        const char* slut;
        std::string period;  // "" where the click fails and the texts stay
        std::string volume;
        Lines errors;
    };
    const Case cases[] = {
        {"01-01-11 00:10",
         "01-01-11 00:30",
         "Strivan fra : 01-01-11 00:10 til 01-01-11 00:30 = ",
         "        1.2",
         {}},
        {"01-01-11 00:05",
         "01-01-11 00:15",
         "Strivan fra : 01-01-11 00:10 til  = ",  // one line: no end in the text
         "        0.0",
         {}},
        {"01-01-11 00:35", "01-01-11 00:25", "", "", {"List index out of bounds (0)"}},
        {"01-01-11 00:30",
         "01-01-11 00:50",
         "",
         "",
         {"'   y.0' is not a valid floating point value."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.slut);
        window.Results = RecordedResults();
        window.Services.Errors.clear();
        window.Form.StartTime = ParseDateTime(c.start);
        window.Form.SlutTime = ParseDateTime(c.slut);
        window.Form.Dispatch(&TForm1::Button1Click);
        EXPECT_EQ(ErrorTexts(window.Services), c.errors);
        if (c.period.empty()) continue;
        EXPECT_EQ(window.Results.PeriodText(), c.period);
        EXPECT_EQ(window.Results.VolumeText(), c.volume);
    }
}

TEST(TForm1, APeriodEditAnswersOnlyConversionErrorsWithItsNotice) {
    StartedOnYears started;
    FakeWindow& window = started.window;
    const TDateTime slutBefore = window.Form.SlutTime;
    window.SlutTid.Broken = true;
    window.Form.Dispatch(&TForm1::SlutTidExit);
    EXPECT_TRUE(window.Services.Notices.empty());
    EXPECT_EQ(ErrorTexts(window.Services), (Lines{"the edit is gone."}));
    EXPECT_EQ(window.Form.SlutTime, slutBefore);
}

#ifndef _WIN32  // Windows does not let the current folder be removed
TEST(TForm1, AnUnreadableCurrentFolderIsReportedAndNothingElseIsSearched) {
    FixedSettings settings(Today);
    TempTree tree;
    WriteYears(tree);  // year folders of the root, which must not be found instead
    tree.Folder("removed");
    FakeWindow window(tree.Path("removed"));
    std::filesystem::remove(tree.Path("removed"));

    window.Form.Dispatch(&TForm1::FormCreate);
    EXPECT_EQ(ErrorTexts(window.Services),
              (Lines{"Cannot read the current folder: No such file or directory."}));
    EXPECT_EQ(window.DataBox.EditText, "DataBox");  // the scan did not run
    EXPECT_TRUE(window.DataBox.Entries.empty());
    EXPECT_EQ(window.Form.DataLines, nullptr);

    // Without its lists every handler that needs them fails in the error box, and nothing breaks.
    window.Form.Dispatch(&TForm1::DataBoxChange);
    window.Form.Dispatch(&TForm1::Button1Click);
    const std::string noLists =
        "The data lists do not exist: the program did not start completely.";
    EXPECT_EQ(
        ErrorTexts(window.Services),
        (Lines{"Cannot read the current folder: No such file or directory.", noLists, noLists}));
    window.Form.Close();
}
#endif

TEST(TForm1, TheFileNameInAnErrorIsMarkedForTheWindow) {
    FixedSettings settings(Today);
    TempTree tree;
    const std::string folder = "M\xC3\xA5linger \xC3\xA6\xC3\xB8\xC3\xA5";  // UTF-8 on disk
    tree.File(folder + "/Data2026/RYX2611m.dat", FileText({SampleLine("01-11-26 00:00", "1.0")}));
    FakeWindow window(tree.Path(folder));
    window.Form.Dispatch(&TForm1::FormCreate);
    ASSERT_EQ(window.Services.Errors.size(), 1u);
    const BoxText& box = window.Services.Errors[0];
    const std::string path = tree.Path(folder + "/Data2026/RYX26000.dat");
    EXPECT_EQ(box.Text, "Cannot open file " + path + ".");
    EXPECT_EQ(box.Text.substr(box.FileSystemName.At, box.FileSystemName.Size), path);
    // A message without a file name marks none.
    EXPECT_EQ(ErrorBoxText("'' is not a valid integer value").FileSystemName.Size, 0u);
}

// The message as either window's error box shows it.
TEST(BoxTexts, ErrorBoxAddsAFullStopAfterLettersAndDigitsOnly) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"List index out of bounds (0)", "List index out of bounds (0)"},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a stop.", "ends in a stop."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in /", "ends in /."},
        {"ends in \xF8", "ends in \xF8."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message).Text, c.shown) << c.message;
}

// The caption of both windows' boxes; their paths are Windows-1252 bytes.
TEST(BoxTexts, ApplicationTitleIsTheProgramFileNameCutAtItsFirstDot) {
    struct Case {
        std::string path;
        std::string title;
    };
    const Case cases[] = {
        {"/usr/bin/XY.Test.exe", "Xy"},
        {"C:/Prog/AbcDef.exe", "Abcdef"},
        {"/opt/strivan/build/app/strivan", "strivan"},
        {"sTRIVAN", "strivan"},
        {"Strivan.Test", "Strivan"},
        {"C:\\Programmer\\Strivan\\STRIVAN.EXE", "Strivan"},
        {"Z:strivan.exe", "strivan"},
        {"/usr/bin/.hidden", ""},
        {"/usr/bin/", ""},
        // Windows-1252 capitals lower-cased; the multiplication sign and sharp s have no case.
        {"\xD8RN\xC6\x8A\x8C\x8E\x9F\xD7\xDF.exe", "\xD8rn\xE6\x9A\x9C\x9E\xFF\xD7\xDF"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplicationTitleOf(c.path), c.title) << c.path;
}

// The error box's text as each window puts it together: Windows-1252 around a file-system name.
TEST(BoxTexts, PartsCutTheTextAroundItsFileSystemName) {
    struct Case {
        BoxText text;
        std::string before, name, after;
    };
    const Case cases[] = {
        {{"Cannot open file /d/RYX26000.dat.", {17, 15}},
         "Cannot open file ",
         "/d/RYX26000.dat",
         "."},
        {{"'' is not a valid integer value.", {}}, "", "", "'' is not a valid integer value."},
        {{"/d/x", {0, 4}}, "", "/d/x", ""},
        {{"at the end /d", {11, 2}}, "at the end ", "/d", ""},
        {{"a span past the end", {16, 10}}, "a span past the ", "end", ""},
        {{"a span beyond it", {40, 3}}, "a span beyond it", "", ""},
    };
    for (const Case& c : cases) {
        const BoxTextParts parts = PartsOf(c.text);
        EXPECT_EQ(parts.Before, c.before) << c.text.Text;
        EXPECT_EQ(parts.FileSystemName, c.name) << c.text.Text;
        EXPECT_EQ(parts.After, c.after) << c.text.Text;
    }
}

}  // namespace
