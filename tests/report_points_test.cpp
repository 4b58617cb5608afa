// Several points: the names that tell their folders apart, the balance that names each point once,
// and each point's name in the CSV.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "points.h"
#include "report.h"
#include "report_fixtures.h"
#include "report_text.h"
#include "temp_tree.h"
#include "test_support.h"

using namespace strivan;

// A name is the folder's last part, and only folders that clash take more of their path: "Syd"
// stays short beside "x/Nord" and "y/Nord". Where the parents are equal too, as in "a/site/Nord"
// and "b/site/Nord", one more part is taken. A slash at the end or a leading "./" adds nothing.
TEST(ReportPoints, NamesTellTheFoldersApart) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"district/Indløb", "district/Nord", "district/Syd"}, {"Indløb", "Nord", "Syd"}},
        {{"Nord/", "./Syd"}, {"Nord", "Syd"}},
        {{"a/x/Nord", "b/y/Nord", "Syd"}, {"x/Nord", "y/Nord", "Syd"}},
        {{"a/site/Nord", "b/site/Nord"}, {"a/site/Nord", "b/site/Nord"}},
        {{"one"}, {"one"}},
    };
    for (const auto& [folders, names] : cases) EXPECT_EQ(PointNames(folders), names);
}

TEST(ReportPoints, ABalanceNamesEachPointOnce) {
    const std::vector<std::string> names = {"Indløb", "Nord", "Syd"};
    using Terms = std::vector<std::pair<std::size_t, int>>;
    // Each term becomes the point's index in names and its sign, which can be compared as a pair.
    const auto terms = [&names](const char* text) {
        Terms out;
        for (const BalanceTerm& term : ParseBalance(text, names))
            out.push_back({term.Point, term.Sign});
        return out;
    };
    EXPECT_EQ(terms("Indløb - Nord - Syd"), (Terms{{0, 1}, {1, -1}, {2, -1}}));
    // The terms keep the order of the text, not that of the names, and a leading minus belongs to
    // the first term.
    EXPECT_EQ(terms("-Nord+Indløb"), (Terms{{1, -1}, {0, 1}}));
    EXPECT_EQ(terms(" Syd "), (Terms{{2, 1}}));
    const std::pair<const char*, const char*> errors[] = {
        {"Indløb - Vest", "no point is named \"Vest\""},
        {"Indløb - Nord - Nord", "the point \"Nord\" is named twice"},
        {"Indløb -", "a balance needs a point's name on each side"},
        {"Indløb - - Nord", "a balance needs a point's name on each side"},
        {"", "a balance needs a point's name on each side"},
    };
    // Each message must state the fault and list the points that could have been named.
    for (const auto& [text, fault] : errors) {
        try {
            ParseBalance(text, names);
            // Reached only if the text was accepted.
            ADD_FAILURE() << text;
        } catch (const BalanceError& error) {
            EXPECT_NE(error.Message.find(fault), std::string::npos) << error.Message;
            EXPECT_NE(error.Message.find("(the points: Indløb, Nord, Syd)"), std::string::npos);
        }
    }
}

TEST(ReportPoints, TheCsvNamesEachPointInUtf8) {
    // A folder's name is UTF-8 on Linux and in the system's code page (Windows-1252 on a Danish
    // PC) on Windows; the CSV is UTF-8 either way.
    FixedSettings settings(Today);
    TempTree tree;
    // 1 L/s for one hour is 3.6 m³ with the hour fully covered, the 3.600 and 100.0 that the row
    // below is found by.
    const Series series = Load(tree, {{"2025-03-01 00:00", "1.0"}, {"2025-03-01 01:00", "1.0"}});
    const Report report =
        MakeReport(series, At("2025-03-01 00:00"), At("2025-03-01 01:00"), BucketSize::Hour);
    // The bytes decide: a name that is valid UTF-8 is kept, another is converted from
    // Windows-1252. The third literal is split because "b" is a hexadecimal digit and would
    // otherwise join the escape before it.
    const std::pair<const char*, const char*> cases[] = {
        {"S\xC3\xB8ndre", "S\xC3\xB8ndre"},
        {"S\xF8ndre", "S\xC3\xB8ndre"},
        {"Indl\xF8"
         "b - S\xF8ndre",
         "Indl\xC3\xB8"
         "b - S\xC3\xB8ndre"},
        {"Nord", "Nord"},
    };
    for (const auto& [name, utf8] : cases) {
        // Without nights the row's two night fields stay empty, hence the commas after the name.
        const std::string csv = ReportCsv({{&report, name, nullptr}}, '.');
        EXPECT_NE(
            csv.find(",3.600,3.600,100.0,0,0.000,3.600," + std::string(utf8) + ",,,0.000,0\r\n"),
            std::string::npos)
            << csv;
    }
}
