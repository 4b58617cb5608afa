// Writes a demonstration data tree of the logger: see demo_data.h for the layout.

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "demo_data.h"
#include "local_clock.h"
#include "platform_clock.h"

using namespace strivan;

namespace {

constexpr std::string_view Usage =
    "usage: make_demo_data [--out FOLDER] [--years N] [--step SECONDS] [--base L/S]\n"
    "                      [--amplitude L/S] [--line-ends crlf|lf] [--today YYYY-MM-DD]\n"
    "       make_demo_data --district [--out FOLDER] [--years N] [--line-ends crlf|lf]\n"
    "                      [--today YYYY-MM-DD]\n"
    "\n"
    "Writes the folders Data<year> of the last N years up to today (default 3) under FOLDER\n"
    "(default demo-data): a file per closed month and, for this year, the running-month file\n"
    "up to today. One sample every SECONDS seconds (a multiple of 60, default 60), a daily\n"
    "cycle around BASE (default 2.5) with AMPLITUDE (default 1.5) litres per second, CR LF\n"
    "line ends unless lf is asked for. Today defaults to the local date, written up to now;\n"
    "a day given by --today is written whole.\n"
    "\n"
    "--district writes a small district instead: three loggers, each with such folders of its\n"
    "own under FOLDER, the inflow Indl\u00f8b (a sample a minute, standard time all year) and\n"
    "the outflows Nord (every 5 minutes, summer time) and S\u00f8ndre (every 10 minutes,\n"
    "standard time). What the inflow brings beyond the outflows is the district's use and\n"
    "loss, with a leak from a night three weeks before today; in the month before today's,\n"
    "Nord has a gap of three hours and S\u00f8ndre a line that does not read.\n";

// from_chars stops where the number ends, so a value counts only when the whole text was read: 60
// is taken, while 60s, an empty text and a leading blank or plus sign are refused. A refused text
// may still have stored a number, as 60 for 60s, so it must not be used then.
template <typename Number>
bool ParseValue(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Checks the shape and not the calendar: 2011-13-40 passes here with month 13 and day 40, and the
// ranges are left to the writing functions. Each part has a fixed width, so 2011-3-5 fails.
bool ParseDate(std::string_view text, DemoDate& date) {
    // YYYY-MM-DD
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    return ParseValue(text.substr(0, 4), date.Year) && ParseValue(text.substr(5, 2), date.Month) &&
           ParseValue(text.substr(8, 2), date.Day);
}

// Today by the local clock, and the minutes of it up to now: the data stop at now, as a
// logger's do.
std::pair<DemoDate, int> TodayUpToNow() {
    // The clock is read once for both the date and the minute; two readings around midnight could
    // pair the old date with a minute of the new day.
    const std::time_t now = SystemSecond();
    const LocalDate today = LocalDateAt(now);
    // The minutes are a count, so the running minute is included: minute 0 gives 1, and minute
    // 1439 gives 1440, the whole day.
    return {{today.Year, today.Month, today.Day}, LocalMinuteAt(now) + 1};
}

// The exit code 2 tells wrong arguments from 1, a tree that could not be written.
int BadArguments(std::string_view complaint) {
    std::cerr << "make_demo_data: " << complaint << "\n" << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    DemoDataOptions options;
    std::tie(options.Today, options.TodaysMinutes) = TodayUpToNow();
    int years = 3;
    bool district = false;
    bool patternGiven = false;  // --step, --base or --amplitude, which the district does not take
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (name == "--district") {
            district = true;
            continue;
        }
        constexpr std::string_view known[] = {"--out",       "--years",     "--step", "--base",
                                              "--amplitude", "--line-ends", "--today"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            return BadArguments("unknown option " + std::string(name));
        if (i + 1 >= argc) return BadArguments("missing value after " + std::string(name));
        // The next word is the value whatever it looks like, and the step of i keeps the loop from
        // reading it as an option.
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--out") {
            options.OutputFolder = value;
            ok = !value.empty();
        } else if (name == "--years") {
            ok = ParseValue(value, years) && years >= 1;
        } else if (name == "--step") {
            ok = ParseValue(value, options.StepSeconds);
            patternGiven = true;
        } else if (name == "--base") {
            ok = ParseValue(value, options.BaseFlow);
            patternGiven = true;
        } else if (name == "--amplitude") {
            ok = ParseValue(value, options.Amplitude);
            patternGiven = true;
        } else if (name == "--line-ends") {
            ok = value == "crlf" || value == "lf";
            options.CrLf = value == "crlf";
        } else {  // --today: the whole day, whatever the time
            // A name in the list of known options without a branch of its own would land here and
            // be read as a date.
            ok = ParseDate(value, options.Today);
            options.TodaysMinutes = 24 * 60;
        }
        if (!ok)
            return BadArguments("bad value for " + std::string(name) + ": " + std::string(value));
    }
    // Tested after the loop, so the order of the options does not matter.
    if (district && patternGiven)
        return BadArguments("--district takes no --step, --base or --amplitude");
    options.LastYear = options.Today.Year;
    // Both end years count: 3 years up to 2011 start at 2011 - 3 + 1 = 2009. Computed after the
    // loop because --today may follow --years.
    options.FirstYear = options.Today.Year - years + 1;

    try {
        // The fields not copied here, the file prefix and the leak, keep their defaults.
        DemoDistrictOptions districtOptions;
        districtOptions.OutputFolder = options.OutputFolder;
        districtOptions.FirstYear = options.FirstYear;
        districtOptions.LastYear = options.LastYear;
        districtOptions.Today = options.Today;
        districtOptions.TodaysMinutes = options.TodaysMinutes;
        districtOptions.CrLf = options.CrLf;
        const DemoDataSummary summary =
            district ? WriteDemoDistrict(districtOptions) : WriteDemoData(options);
        std::cout << "make_demo_data: " << summary.Files << " files, " << summary.Lines
                  << " lines, " << summary.Bytes << " bytes under " << options.OutputFolder << "\n";
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument is a std::exception, so its handler has to stand first; otherwise
        // options out of range would end with 1 and without the usage.
        return BadArguments(error.what());
    } catch (const std::exception& error) {
        std::cerr << "make_demo_data: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
