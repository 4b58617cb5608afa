#pragma once
// The program's texts are 8-bit Windows-1252; the widgets hold Unicode. These two convert at the
// widget edge. Every byte maps to one character and back, the five codes that Windows-1252 leaves
// undefined included (they map to the control characters of the same number), so texts from the
// data files survive a round trip unchanged. Characters outside the code page become "?".

#include <QString>
#include <string>
#include <string_view>

namespace strivan {

QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(const QString& text);

}  // namespace strivan
