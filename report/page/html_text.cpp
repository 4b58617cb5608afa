/*
 * Copies text byte by byte into a new string, after Utf8Of has made it UTF-8, and swaps the bytes
 * that markup or a JSON string would read as syntax.
 */
#include "html_text.h"

#include <cstdio>

#include "figure_text.h"

namespace strivan {

std::string Html(std::string_view text) {
    std::string out;
    for (const char c : Utf8Of(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // The cast matters where char is signed: the bytes of a multi-byte character would
                // be negative there, count as below 0x20 and be replaced.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : Utf8Of(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace strivan
