/*
 * Turns the folder paths of the command line into short point names, finds two paths that lead to
 * one folder, and parses a balance into signed terms. Names come from the text of the paths, while
 * the search for a folder given twice also asks the file system. RunPoints looks for such a pair
 * first, then makes the names, then parses the balance against them. A term's Point is an index
 * into those names, which keep the order of the folders.
 */
#include "points.h"

#include <algorithm>
#include <filesystem>

#include "options.h"

namespace strivan {

namespace {

#ifdef _WIN32
constexpr bool PathsTakeBackslashes = true;
#else
constexpr bool PathsTakeBackslashes = false;
#endif

// The parts of a folder's path, last first, without empty or "." parts: split by hand, so that
// the names keep the bytes the command line gave (a path type would convert them on Windows).
std::vector<std::string> PartsLastFirst(const std::string& folder) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : folder + "/") {
        const bool separator = c == '/' || (PathsTakeBackslashes && c == '\\');
        if (!separator) {
            part += c;
            continue;
        }
        // ".." cancels the part before it, so "a/../b" gives just "b"; with nothing to cancel it
        // is kept, as in "../b".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    if (parts.empty() || parts.back() == "..") {
        // "." or "..": the folder's own name, from the working folder.
        std::error_code error;
        const std::filesystem::path whole =
            std::filesystem::absolute(folder, error).lexically_normal();
        // A normal path made from ".." ends in a delimiter and has no file name: "/srv/Nord/.."
        // becomes "/srv/", whose parent path "/srv" then gives "srv".
        parts = {whole.has_filename() ? whole.filename().string()
                                      : whole.parent_path().filename().string()};
    }
    std::reverse(parts.begin(), parts.end());
    return parts;
}

// Counts down because the parts are stored last first: {"Data", "Nord", "srv"} with a count of 2
// gives "Nord/Data". A count beyond the parts takes them all.
std::string Joined(const std::vector<std::string>& lastFirst, std::size_t count) {
    std::string name;
    for (std::size_t i = std::min(count, lastFirst.size()); i-- > 0;)
        name += lastFirst[i] + (i > 0 ? "/" : "");
    return name;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string PointList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + ShownArgument(name);
    return list;
}

}  // namespace

std::vector<std::string> PointNames(const std::vector<std::string>& folders) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string& folder : folders) parts.push_back(PartsLastFirst(folder));
    std::vector<std::string> names(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // The fewest last parts that no other folder shares.
        std::size_t count = 1;
        // Stops short of the whole path, which is taken without a comparison: beside "a/Nord", the
        // folder "Nord" stays "Nord", while "a/Nord" shares its last part and takes both.
        for (; count < parts[i].size(); ++count) {
            bool shared = false;
            for (std::size_t k = 0; k < folders.size() && !shared; ++k)
                shared = k != i && Joined(parts[k], count) == Joined(parts[i], count);
            if (!shared) break;
        }
        names[i] = Joined(parts[i], count);
    }
    return names;
}

std::optional<std::pair<std::size_t, std::size_t>> OneFolderTwice(
    const std::vector<std::string>& folders) {
    // A folder's path in one spelling: absolute, normal, without a delimiter at its end.
    const auto spelling = [](const std::string& folder) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
        // lexically_normal keeps a delimiter at the end, which would make "a/b/" differ from
        // "a/b".
        if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
        return path;
    };
    const auto oneFolder = [&spelling](const std::string& a, const std::string& b) {
        std::error_code error;  // a folder that is not there is no other's
        // Equal spellings also match where the folder does not exist and equivalent gives only an
        // error; equivalent finds links.
        return spelling(a) == spelling(b) || std::filesystem::equivalent(a, b, error);
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        for (std::size_t k = i + 1; k < folders.size(); ++k) {
            if (oneFolder(folders[i], folders[k])) return std::pair(i, k);
        }
    }
    return std::nullopt;
}

std::vector<BalanceTerm> ParseBalance(std::string_view text,
                                      const std::vector<std::string>& names) {
    const auto fail = [&names](const std::string& fault) {
        throw BalanceError{fault + " (the points: " + PointList(names) + ")"};
    };
    std::vector<BalanceTerm> terms;
    int sign = 1;
    std::size_t start = 0;
    // The end of the text closes the last name as a sign does, hence the step at text.size().
    // "Indløb - Nord" gives Indløb with 1 at the "-", then Nord with -1 at the end.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '+' && text[i] != '-') continue;
        const std::string name = Trimmed(text.substr(start, i - start));
        const bool signHere = i < text.size();
        // Only the first sign is met with start at 0, so "-Nord" passes, but "--Nord", "Nord -"
        // and an empty text fail; a returned list holds at least one term.
        if (name.empty()) {
            // A sign may lead the balance ("-Nord + Indløb"); any other needs a name on each side.
            const bool leadingSign = signHere && start == 0;
            if (!leadingSign)
                fail("a balance needs a point's name on each side of \"+\" and \"-\"");
        } else {
            const auto found = std::find(names.begin(), names.end(), name);
            if (found == names.end()) fail("no point is named \"" + ShownArgument(name) + "\"");
            const auto point = static_cast<std::size_t>(found - names.begin());
            if (std::any_of(terms.begin(), terms.end(),
                            [point](const BalanceTerm& term) { return term.Point == point; }))
                fail("the point \"" + ShownArgument(name) + "\" is named twice");
            terms.push_back({point, sign});
        }
        // Set after the term is stored, since a sign belongs to the name that follows it.
        if (signHere) sign = text[i] == '-' ? -1 : 1;
        start = i + 1;
    }
    return terms;
}

}  // namespace strivan
