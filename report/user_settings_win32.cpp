// The user's regional settings from Windows, read as the window reads them.

#include "regional_settings.h"
#include "user_settings.h"

ConversionSettings UserConversionSettings() { return ReadRegionalSettings(); }
