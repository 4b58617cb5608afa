/*
 * Rethrows the error being handled to turn it into box text, cuts that text around its file name,
 * and derives a window title from the program path. No state is kept between calls.
 */
#include "error_box.h"

#include <algorithm>
#include <exception>

namespace strivan {

namespace {

// The lower-case letter of a Windows-1252 capital; any other byte as it is.
char LowerCase(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    // 0xD7 is the multiplication sign, which has no lower case.
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7))
        return static_cast<char>(code + 0x20);
    switch (code) {
        case 0x8A:  // S with caron
        case 0x8C:  // OE
        case 0x8E:  // Z with caron
            return static_cast<char>(code + 0x10);
        case 0x9F:  // Y with diaeresis
            return '\xFF';
        default:
            return byte;
    }
}

}  // namespace

BoxText ErrorBoxText(std::string_view message, NameSpan fileSystemName) {
    BoxText text{std::string(message), fileSystemName};
    // The cast keeps bytes above 0x7F from comparing as negative where char is signed. Adding at
    // the end leaves the name's span valid.
    if (!text.Text.empty() && static_cast<unsigned char>(text.Text.back()) > '.') text.Text += '.';
    return text;
}

BoxText ErrorBoxTextOfCurrentError() {
    try {
        // With no exception being handled, this rethrow ends the program through std::terminate.
        throw;
    } catch (const Exception& error) {
        return ErrorBoxText(error.Message(), error.FileSystemName());
    } catch (const std::exception& error) {
        return ErrorBoxText(error.what());
    } catch (...) {
        return ErrorBoxText("Unknown error");
    }
}

BoxTextParts PartsOf(const BoxText& text) {
    const std::string_view all = text.Text;
    // substr throws for a start beyond the end, but cuts an excessive length itself. The returned
    // views point into `text`, which must outlive them.
    const std::size_t at = std::min(text.FileSystemName.At, all.size());
    const std::string_view name = all.substr(at, text.FileSystemName.Size);
    return {all.substr(0, at), name, all.substr(at + name.size())};
}

std::string ApplicationTitleOf(std::string_view programFilePath) {
    const std::size_t folderEnd = programFilePath.find_last_of("\\/:");
    const std::string_view name = folderEnd == std::string_view::npos
                                      ? programFilePath
                                      : programFilePath.substr(folderEnd + 1);
    std::string title(name.substr(0, name.find('.')));
    if (title.size() > 1)
        std::transform(title.begin() + 1, title.end(), title.begin() + 1, LowerCase);
    return title;
}

}  // namespace strivan
