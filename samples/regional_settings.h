#pragma once
// The user's regional settings, read from the operating system: on Windows the user's locale
// (GetLocaleInfoEx), elsewhere the C library's locale of the environment (LC_ALL, LC_TIME,
// LC_NUMERIC, LANG). Texts are turned into Windows-1252 (the ANSI code page on Windows); a
// separator counts only when it is one such character, and a value that has no such form keeps
// its default. The designators may be empty.

#include "conversion_settings.h"

namespace strivan {

ConversionSettings ReadRegionalSettings();

// The language of the user's settings as its two- or three-letter ISO 639 code ("da", "en"), in
// lower case; empty when the settings name none (the "C" locale).
std::string ReadUserLanguage();

}  // namespace strivan
