#pragma once
// The page's data in compact forms: the chart's samples as second differences of whole numbers in
// a base-64 alphabet, flows as whole numbers of a power of ten where they are, numbers and arrays
// for JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "report.h"

namespace strivan {

// Whole numbers as characters of a base-64 alphabet: each number in its zigzag form (0, -1, 1,
// -2, ... as 0, 1, 2, 3, ...), five bits to a character, the lowest first; a character from the
// upper half of the alphabet says that more of the same number follow.
void AppendWhole(std::string& out, std::int64_t value);

// The differences of differences of `count` whole numbers, the k-th given by `valueAt(k)`: a
// steady step costs one character a value.
template <typename ValueAt>
void AppendSecondDifferences(std::string& out, std::size_t count, ValueAt valueAt) {
    std::int64_t previous = 0, previousStep = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t value = valueAt(k);
        const std::int64_t step = value - previous;
        AppendWhole(out, step - previousStep);
        previous = value;
        previousStep = step;
    }
}

// A number for a JSON array: enough digits for a chart; null for one that is not finite.
std::string JsonNumber(Extended value);

// A JSON array of `items`, each written by `write`.
template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
    std::string out = "[";
    for (const Item& item : items) {
        if (out.size() > 1) out += ',';
        out += write(item);
    }
    return out + "]";
}

// The samples from index `first` to `last` encoded for the page's chart, in the order of their
// times: what the page holds of them, which needs none of the reports.
std::string ChartSamples(const Series& series, int first, int last);

}  // namespace strivan
