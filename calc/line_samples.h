#pragma once
// Sample lines read as samples: each read converts the line's field afresh.

#include "datetime.h"
#include "number.h"
#include "sample_line.h"
#include "string_list.h"

namespace strivan {

// The time and the flow of a sample line. Throw EConvertError for a field that does not convert.
inline TDateTime LineTime(std::string_view line) { return ParseDateTime(SampleTimeText(line)); }
inline Extended LineFlow(std::string_view line) { return ParseNumber(SampleFlowText(line)); }

// Throws EStringListError for an index outside the list, EConvertError for a field that does not
// convert.
class LineSamples {
  public:
    explicit LineSamples(const TStringList& lines) : lines_(&lines) {}
    TDateTime TimeAt(int index) const { return LineTime(Line(index)); }
    Extended FlowAt(int index) const { return LineFlow(Line(index)); }

  private:
    // The walk reads a line's time and then its flow: the second read finds the line at hand.
    std::string_view Line(int index) const {
        if (index != lastIndex_) {
            lastLine_ = (*lines_)[index];
            lastIndex_ = index;
        }
        return lastLine_;
    }

    const TStringList* lines_;
    mutable int lastIndex_ = -1;
    mutable std::string_view lastLine_;
};

}  // namespace strivan
