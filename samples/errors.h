#pragma once
// The error classes of the program. Each error carries its finished message: an 8-bit text in
// Windows-1252 that the error box shows as it stands (plus the full stop rule of the box).

#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that does not convert to a date-time value, a number or an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A string list read outside its lines.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// A data file that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// An extended-precision product or sum beyond the range of the format.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// "'<text>' <complaint>": the quoted input is kept whole, blanks and all.
std::string QuotedComplaint(std::string_view text, std::string_view complaint);
