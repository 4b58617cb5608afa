#pragma once
// The pages' scripts and style, embedded by the build from report/page: the chart library and the
// page's own code, for the page of one measuring point and for the page of several. The hashes
// ("sha256-...") name them in the page's content security policy.

#include <string_view>

namespace strivan {

extern const std::string_view PageScript;
extern const std::string_view DistrictScript;
extern const std::string_view PageStyle;
extern const std::string_view PageScriptHash;
extern const std::string_view DistrictScriptHash;
extern const std::string_view PageStyleHash;

}  // namespace strivan
