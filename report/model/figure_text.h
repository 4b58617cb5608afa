#pragma once
// The forms in which the report writes its figures and the data's texts, one for every
// presenter: volumes as the window rounds them, flows, night flows, per cents and durations in
// either decimal symbol; texts from the data and the file system as UTF-8, cut to a readable
// length.

#include <string>
#include <string_view>

#include "night_flow.h"
#include "report.h"

namespace strivan {

// "1 h 20 min", "45 min", "3 d 2 h"; the units of days and hours may be named otherwise.
std::string DurationText(Milliseconds length, std::string_view day = "d",
                         std::string_view hour = "h");

// A time as the logger stamps it, "dd-mm-yy hh:mm": what the window's period is typed in.
std::string LoggerStampText(Milliseconds time);

// A volume as the window rounds it, to one decimal, with the chosen decimal separator.
std::string ReportVolume(Extended cubicMetres, char decimalSeparator = '.');
// `part` of `whole` in per cent with one decimal ("99.8").
std::string ReportPercent(Milliseconds part, Milliseconds whole, char decimalSeparator = '.');
// A night flow in litres per second with three decimals ("0.412").
std::string NightFlowText(Extended flow, char decimalSeparator = '.');
// A night flow as a row of the text shows it: the flow and its hour's start, "-" where the night
// has none; marked "*" where its hour meets an estimate.
std::string NightCell(const NightFlow& night);
// A text from the data as the report shows it: in UTF-8 (as Utf8Of reads it), its control
// characters shown by their codes ("\x1B"), cut to a readable length.
std::string ShownText(std::string_view text);

// A flow as the report shows it: up to ten significant digits, with the chosen decimal separator.
std::string ReportFlow(Extended litresPerSecond, char decimalSeparator = '.');

// A text as UTF-8: as it is when it is valid UTF-8 (file names on Linux), else read as
// Windows-1252 (the logger's lines, file names on Windows).
std::string Utf8Of(std::string_view text);

}  // namespace strivan
