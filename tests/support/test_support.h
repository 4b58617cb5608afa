#pragma once
// Shared helpers of the core tests.

#include <gtest/gtest.h>

#include <string>

#include "danish_settings.h"

namespace strivan {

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

}  // namespace strivan
