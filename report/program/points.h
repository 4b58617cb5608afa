#pragma once
// Several measuring points in one report: their names from their data folders, and a district's
// balance of them as the command line writes it ("Indløb - Nord - Syd").

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "district.h"

namespace strivan {

// The name of each data folder's point: the folder's own name, or where two are the same, as many
// of the last parts of their paths as tell them apart. Names are as the paths spell them (UTF-8
// on Linux).
std::vector<std::string> PointNames(const std::vector<std::string>& folders);

// The terms of a balance written as point names joined by "+" and "-" (the first may have a sign
// of its own; blanks around names do not count). Throws BalanceError for a name that is no
// point's, a point named twice, or a sign without a name; its message, one line, names the fault
// and lists the points.
std::vector<BalanceTerm> ParseBalance(std::string_view text, const std::vector<std::string>& names);

// The first two of `folders` that are one folder, by their indexes: the same path, or two paths
// that lead to one folder (another spelling, a link); none where each folder is its own.
std::optional<std::pair<std::size_t, std::size_t>> OneFolderTwice(
    const std::vector<std::string>& folders);

struct BalanceError {
    std::string Message;
};

}  // namespace strivan
