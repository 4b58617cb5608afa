#pragma once
// Reads the user's regional settings into the conversion settings: the decimal point, the date and
// time separators (the first character of the short date and short time patterns that is not a
// letter), the short date pattern and the AM/PM texts. What can't be read keeps its default.

#include <QLocale>

#include "conversion_settings.h"

ConversionSettings ReadRegionalSettings(const QLocale& locale);
