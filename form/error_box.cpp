#include "error_box.h"

#include <exception>

BoxText ErrorBoxText(std::string_view message, NameSpan fileSystemName) {
    BoxText text{std::string(message), fileSystemName};
    if (!text.Text.empty() && static_cast<unsigned char>(text.Text.back()) > '.') text.Text += '.';
    return text;
}

BoxText ErrorBoxTextOfCurrentError() {
    try {
        throw;
    } catch (const Exception& error) {
        return ErrorBoxText(error.Message(), error.FileSystemName());
    } catch (const std::exception& error) {
        return ErrorBoxText(error.what());
    } catch (...) {
        return ErrorBoxText("Unknown error");
    }
}
