/*
 * Converts texts one byte or UTF-16 unit at a time through the code page's lookups.
 */
#include "windows1252.h"

#include "code_page.h"

namespace strivan {

QString FromWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char byte : bytes) *out++ = QChar(Windows1252Unicode(byte));
    return text;
}

std::string ToWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A surrogate pair is one character: skipping its second half gives one "?" for both,
        // while a lone half gives its own.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        bytes += unit.isSurrogate() ? '?' : Windows1252Byte(unit.unicode());
    }
    return bytes;
}

}  // namespace strivan
