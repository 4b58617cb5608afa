#pragma once
// Builders of sample lines and data file texts, and the lines of a string list, for the tests and
// benchmarks.

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "native_path.h"
#include "string_list.h"

namespace strivan {

using Lines = std::vector<std::string>;

// A sample line as the logger writes it: 9 characters, the time stamp at 10-23, a blank, the flow
// right-aligned at 25-30, then the unit.
inline std::string SampleLine(std::string_view timeStamp, std::string_view flow = "1.5") {
    std::string line = "RYX00001 ";
    line += timeStamp;
    line += ' ';
    if (flow.size() < 6) line.append(6 - flow.size(), ' ');
    line += flow;
    line += " L/s";
    return line;
}

// The lines as a data file holds them: each followed by CR LF.
inline std::string FileText(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Bytes of every value, byte 0 and line breaks included, the same on every run.
inline std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Garbage whose first line is `firstLineLength` bytes of anything but line breaks and byte 0.
inline std::string GarbageWithLongFirstLine(std::size_t size, std::size_t firstLineLength,
                                            unsigned seed) {
    std::string bytes = Garbage(size, seed);
    for (std::size_t i = 0; i < firstLineLength; ++i) {
        auto& byte = reinterpret_cast<unsigned char&>(bytes[i]);
        if (byte == 0 || byte == '\r' || byte == '\n')
            byte = static_cast<unsigned char>(byte + 0x80);
    }
    bytes[firstLineLength] = '\n';
    return bytes;
}

inline Lines LinesOf(const TStringList& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) lines.emplace_back(list[i]);
    return lines;
}

inline TStringList ListOf(const Lines& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

// `text` with "<root>", where it stands, replaced by the working folder `root`.
inline std::string WithRoot(std::string text, std::string_view root) {
    const std::size_t at = text.find("<root>");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + std::string(root) + NativeSeparators(text.substr(at + 6));
}

}  // namespace strivan
