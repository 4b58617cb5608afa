// Prints the date order that the program would read from the user's regional settings:
// "day-month-year", "month-day-year" or "year-month-day". ./run uses it to decide whether to start
// the program with Danish settings.

#include <cstdio>

#include "regional_settings.h"

using namespace strivan;

int main(int argc, char** /*argv*/) {
    const ConversionSettings settings = ReadRegionalSettings();
    const char* order = "month-day-year";
    switch (DateOrderOf(settings.ShortDateFormat)) {
        case DateOrder::DayMonthYear:
            order = "day-month-year";
            break;
        case DateOrder::YearMonthDay:
            order = "year-month-day";
            break;
        case DateOrder::MonthDayYear:
            break;
    }
    std::puts(order);
    if (argc > 1) {
        std::printf("decimal '%c' date '%c' time '%c' format '%s' am '%s' pm '%s'\n",
                    settings.DecimalSeparator, settings.DateSeparator, settings.TimeSeparator,
                    settings.ShortDateFormat.c_str(), settings.TimeAMString.c_str(),
                    settings.TimePMString.c_str());
    }
    return 0;
}
