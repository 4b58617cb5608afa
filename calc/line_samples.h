#pragma once
// Sample lines read as samples: each read converts the line's field afresh.

#include <string>

#include "datetime.h"
#include "errors.h"
#include "number.h"
#include "sample_line.h"
#include "string_list.h"

namespace strivan {

// The time and the flow of a sample line. Throw EConvertError for a field that does not convert.
inline TDateTime LineTime(std::string_view line) { return ParseDateTime(SampleTimeText(line)); }
inline Extended LineFlow(std::string_view line) { return ParseNumber(SampleFlowText(line)); }

// Lines first..first + count - 1 of a list, read as a list of their own: no copy. Throws
// EStringListError "List index out of bounds (<index>)" for an index outside them, counted from
// their first.
class LineRange {
  public:
    LineRange(const TStringList& lines, int first, int count)
        : lines_(&lines), first_(first), count_(count) {}
    explicit LineRange(const TStringList& lines) : LineRange(lines, 0, lines.Count()) {}

    int Count() const { return count_; }
    std::string_view operator[](int index) const {
        if (index < 0 || index >= count_) throw ListIndexOutOfBounds(index);
        return (*lines_)[first_ + index];
    }

  private:
    const TStringList* lines_;
    int first_;
    int count_;
};

// Throws EStringListError for an index outside the lines, EConvertError for a field that does not
// convert.
class LineSamples {
  public:
    explicit LineSamples(const LineRange& lines) : lines_(lines) {}
    explicit LineSamples(const TStringList& lines) : lines_(lines) {}
    TDateTime TimeAt(int index) const { return LineTime(Line(index)); }
    Extended FlowAt(int index) const { return LineFlow(Line(index)); }

  private:
    // The walk reads a line's time and then its flow: the second read finds the line at hand.
    std::string_view Line(int index) const {
        if (index != lastIndex_) {
            lastLine_ = lines_[index];
            lastIndex_ = index;
        }
        return lastLine_;
    }

    LineRange lines_;
    mutable int lastIndex_ = -1;
    mutable std::string_view lastLine_;
};

}  // namespace strivan
