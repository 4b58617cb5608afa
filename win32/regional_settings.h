#pragma once
// Reads the Windows user's regional settings into the conversion settings: decimal symbol, date
// and time separators, short date pattern and the AM/PM designators. A separator must be one
// character of the ANSI code page; what can't be read keeps its default.

#include "conversion_settings.h"

ConversionSettings ReadRegionalSettings();
