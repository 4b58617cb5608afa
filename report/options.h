#pragma once
// The report's command line.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report.h"

namespace strivan {

extern const char* const ReportUsage;

// A command line the report cannot take; the message is one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    std::string Message() const { return what(); }
};

struct ReportOptions {
    std::string Folder = ".";
    std::optional<int> Year;           // --year
    std::optional<Milliseconds> From;  // --from, with To
    std::optional<Milliseconds> To;
    BucketSize By = BucketSize::Month;
    std::optional<std::string> Csv;    // a file name, or "-" for standard output
    std::optional<std::string> Chart;  // ends in .png or .svg
    Milliseconds MaxGap = 0;           // 0: three times the usual step
    bool Help = false;
};

// "dd-mm-yy hh:mm" as the logger writes it, or "yyyy-mm-dd hh:mm"; the time may be left out
// (midnight). Throws UsageError.
Milliseconds ParseReportTime(const std::string& text);

// Throws UsageError.
ReportOptions ParseReportOptions(const std::vector<std::string>& arguments);

}  // namespace strivan
