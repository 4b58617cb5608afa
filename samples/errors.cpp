/*
 * Builds error texts of fixed shape, as exception objects or as a plain string; throwing is left
 * to the caller.
 */
#include "errors.h"

namespace strivan {

namespace {

constexpr std::string_view CannotOpenFile = "Cannot open file ";

}  // namespace

EStringListError ListIndexOutOfBounds(int index) {
    std::string message = "List index out of bounds (";
    message += std::to_string(index);
    message += ')';
    return EStringListError(message);
}

// The name's span starts right behind the 17-character prefix and runs to the end of the message.
EFOpenError::EFOpenError(const std::string& path)
    : Exception(std::string(CannotOpenFile) + path, {CannotOpenFile.size(), path.size()}) {}

std::string QuotedComplaint(std::string_view text, std::string_view complaint) {
    std::string message;
    message.reserve(text.size() + complaint.size() + 3);
    message += '\'';
    message += text;
    message += "' ";
    message += complaint;
    return message;
}

}  // namespace strivan
