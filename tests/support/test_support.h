#pragma once
// Shared helpers of the core tests.

#include <gtest/gtest.h>

#include <string>

#include "conversion_settings.h"
#include "local_clock.h"

// Checks that `statement` throws exactly `Type` with the whole message `expected`.
#define EXPECT_THROW_MSG(statement, Type, expected)                                       \
    do {                                                                                  \
        try {                                                                             \
            statement;                                                                    \
            ADD_FAILURE() << "no " #Type " thrown by " #statement;                        \
        } catch (const Type& error) {                                                     \
            EXPECT_EQ(std::string(error.Message()), std::string(expected)) << #statement; \
        } catch (...) {                                                                   \
            ADD_FAILURE() << "another error than " #Type " thrown by " #statement;        \
        }                                                                                 \
    } while (false)

// Danish regional settings with the program's separators in force and "today" fixed; everything is
// put back when the test ends.
class FixedSettings {
  public:
    explicit FixedSettings(LocalDate today = {2026, 12, 15},
                           std::string shortDateFormat = "dd-MM-yyyy") {
        saved_ = FormatSettings();
        ConversionSettings& settings = FormatSettings();
        settings = ConversionSettings{'.', '-', ':', std::move(shortDateFormat), "AM", "PM"};
        SetLocalClock([today] { return today; });
    }
    ~FixedSettings() {
        FormatSettings() = saved_;
        SetLocalClock({});
    }
    FixedSettings(const FixedSettings&) = delete;
    FixedSettings& operator=(const FixedSettings&) = delete;

  private:
    ConversionSettings saved_;
};
