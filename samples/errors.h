#pragma once
// The error classes of the program. Each error carries its finished message: an 8-bit text in
// Windows-1252 that the error box shows as it stands (plus the full stop rule of the box), except
// for a file-system name inside it, which is in the system's own encoding for file names.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace strivan {

// Where a file-system name stands in a text.
struct NameSpan {
    std::size_t At = 0;
    std::size_t Size = 0;
};

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The file-system name in the message; empty when it holds none.
    NameSpan FileSystemName() const noexcept { return name_; }

  protected:
    Exception(std::string message, NameSpan name) : message_(std::move(message)), name_(name) {}

  private:
    std::string message_;
    NameSpan name_;
};

// A text that does not convert to a date-time value, a number or an integer.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// A string list read outside its lines, or grown beyond the lines it can count.
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};

// A list read at `index`, outside its lines: "List index out of bounds (<index>)".
EStringListError ListIndexOutOfBounds(int index);

// A data file that cannot be opened for reading: "Cannot open file <path>".
class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::string& path);
};

// An extended-precision product or sum beyond the range of the format.
class EOverflow : public Exception {
  public:
    using Exception::Exception;
};

// A service of the operating system that failed; the message gives the system's reason.
class EOSError : public Exception {
  public:
    using Exception::Exception;
};

// "'<text>' <complaint>": the quoted input is kept whole, blanks and all.
std::string QuotedComplaint(std::string_view text, std::string_view complaint);

}  // namespace strivan
