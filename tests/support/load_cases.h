#pragma once
// Cases of loading a year's files: each builds a small temporary tree, loads a year from it into
// a list that still holds lines from before, and checks the lines, the error and that the load
// changed nothing in the tree (a load only reads).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "errors.h"
#include "sample_lines.h"
#include "string_list.h"
#include "temp_tree.h"
#include "test_support.h"
#include "tree_snapshot.h"
#include "year_data.h"

namespace strivan {

struct LoadCase {
    const char* name;
    std::function<void(const TempTree&)> build;
    std::string yearListText;
    std::uint16_t thisYear;
    std::uint16_t thisMonth;
    Lines expected;  // DataLines afterwards, also after an error
    // The error, with "<root>" standing for the working folder; empty when the load succeeds.
    std::optional<std::string> openError = std::nullopt;
    std::optional<std::string> convertError = std::nullopt;
};

// Runs each case on a tree of its own; with `rootEndsInSlash` the working folder is given with a
// trailing "/", as the working folder "/" gives it.
inline void RunLoadCases(std::span<const LoadCase> cases, bool rootEndsInSlash = false) {
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        c.build(tree);
        const TreeState before = SnapshotTree(tree.Root());
        const YearLoadSettings settings{tree.Root() + (rootEndsInSlash ? "/" : ""), "RYX",
                                        c.thisYear, c.thisMonth};
        TStringList dataLines;
        dataLines.Add("left from the year before");
        const auto load = [&] { LoadYearFiles(c.yearListText, settings, dataLines); };
        if (c.openError) {
            EXPECT_THROW_MSG(load(), EFOpenError, WithRoot(*c.openError, settings.BaseDir));
        } else if (c.convertError) {
            EXPECT_THROW_MSG(load(), EConvertError, *c.convertError);
        } else {
            EXPECT_NO_THROW(load());
        }
        EXPECT_EQ(LinesOf(dataLines), c.expected);
        EXPECT_EQ(TreeChanges(before, SnapshotTree(tree.Root())), "");
    }
}

}  // namespace strivan
