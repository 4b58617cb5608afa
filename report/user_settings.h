#pragma once
// The user's regional settings for the report's conversions and its CSV.

#include "conversion_settings.h"

// The decimal symbol, separators, short date order and designators of the user's locale; what
// can't be read keeps its default.
ConversionSettings UserConversionSettings();
