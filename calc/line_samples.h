#pragma once
// Sample lines read as samples: each read converts the line's field afresh.

#include "datetime.h"
#include "number.h"
#include "sample_line.h"
#include "string_list.h"

// Throws EStringListError for an index outside the list, EConvertError for a field that does not
// convert.
class LineSamples {
  public:
    explicit LineSamples(const TStringList& lines) : lines_(&lines) {}
    TDateTime TimeAt(int index) const { return ParseDateTime(SampleTimeText((*lines_)[index])); }
    Extended FlowAt(int index) const { return ParseNumber(SampleFlowText((*lines_)[index])); }

  private:
    const TStringList* lines_;
};
