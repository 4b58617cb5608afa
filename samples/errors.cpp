#include "errors.h"

std::string QuotedComplaint(std::string_view text, std::string_view complaint) {
    std::string message;
    message.reserve(text.size() + complaint.size() + 3);
    message += '\'';
    message += text;
    message += "' ";
    message += complaint;
    return message;
}
