#include "page_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace strivan {

namespace {

constexpr std::string_view Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64(const std::vector<unsigned char>& bytes) {
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The flows as JSON (`count` of them, the k-th given by `flowAt(k)`), appended to `out`: whole
// numbers of a power of ten when every flow is one (the logger writes a few decimals), as their
// differences; else the exact doubles.
template <typename FlowAt>
void AppendFlowsJson(std::string& out, std::size_t count, FlowAt flowAt) {
    // In doubles, which convert to whole numbers without a change of the processor's rounding
    // mode that the extended format needs: a double's error is far below the tolerance.
    constexpr double Largest = 0x1p50;
    const auto wholeAt = [](Extended flow, double scale) -> std::optional<std::int64_t> {
        const double scaled = static_cast<double>(flow) * scale;
        if (!(std::fabs(scaled) < Largest)) return std::nullopt;
        // The nearest whole number, halves away from zero.
        const auto truncated = static_cast<std::int64_t>(scaled);
        const double fraction = scaled - static_cast<double>(truncated);
        const std::int64_t whole = truncated + (fraction >= 0.5) - (fraction <= -0.5);
        if (std::fabs(scaled - static_cast<double>(whole)) > 1e-9 * std::fabs(scaled))
            return std::nullopt;
        return whole;
    };
    // Each number of decimals is tried on the flows as they are written out: where one flow is
    // no whole number of it, what was written goes again.
    const std::size_t start = out.size();
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        out += "{\"decimals\":" + std::to_string(decimals) + ",\"wholes\":\"";
        std::int64_t previous = 0;
        std::size_t k = 0;
        for (; k < count; ++k) {
            const std::optional<std::int64_t> value = wholeAt(flowAt(k), scale);
            if (!value) break;
            AppendWhole(out, *value - previous);
            previous = *value;
        }
        if (k < count) {
            out.resize(start);
            continue;
        }
        out += "\"}";
        return;
    }
    static_assert(std::endian::native == std::endian::little, "the page reads little-endian");
    std::vector<unsigned char> bytes(count * sizeof(double));
    for (std::size_t k = 0; k < count; ++k) {
        const auto value = static_cast<double>(flowAt(k));
        std::memcpy(bytes.data() + k * sizeof(double), &value, sizeof(double));
    }
    out += "{\"doubles\":\"" + Base64(bytes) + "\"}";
}

}  // namespace

void AppendWhole(std::string& out, std::int64_t value) {
    std::uint64_t rest = value < 0 ? ~(static_cast<std::uint64_t>(value) << 1)
                                   : static_cast<std::uint64_t>(value) << 1;
    while (rest >= 32) {
        out += Digits[32 + (rest & 31)];
        rest >>= 5;
    }
    out += Digits[rest];
}

std::string JsonNumber(Extended value) {
    if (!std::isfinite(value)) return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// In the order of their times: a clock set back puts samples out of order in the files.
std::string ChartSamples(const Series& series, int first, int last) {
    const std::span<const Sample> period =
        first > last
            ? std::span<const Sample>()
            : std::span(series.Samples.data() + first, static_cast<std::size_t>(last - first) + 1);
    const auto earlier = [](const Sample& a, const Sample& b) { return a.Time < b.Time; };
    std::vector<const Sample*> sorted;  // only where the clock went back
    if (!std::is_sorted(period.begin(), period.end(), earlier)) {
        sorted.reserve(period.size());
        for (const Sample& sample : period) sorted.push_back(&sample);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&earlier](const Sample* a, const Sample* b) { return earlier(*a, *b); });
    }
    const auto at = [&period, &sorted](std::size_t k) -> const Sample& {
        return sorted.empty() ? period[k] : *sorted[k];
    };
    // A steady step takes a character a time, and a flow two or three.
    std::string json;
    json.reserve(4 * period.size() + 64);
    json += "\"time\":\"";
    AppendSecondDifferences(json, period.size(),
                            [&at](std::size_t k) { return at(k).Time - UnixEpochOnScale; });
    json += "\",\"flow\":";
    AppendFlowsJson(json, period.size(), [&at](std::size_t k) -> Extended { return at(k).Flow; });
    return json;
}

}  // namespace strivan
