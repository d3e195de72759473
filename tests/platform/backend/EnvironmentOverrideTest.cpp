/*
 * Checks that an environment override lives exactly as long as its object and gives way to a value
 * already present.
 */
#include "platform/backend/EnvironmentOverride.h"

#include <gtest/gtest.h>
#include <stdlib.h>

using platform::EnvironmentOverride;

namespace {

constexpr const char* NAME = "TORNEVIK_TEST_OVERRIDE";

TEST(EnvironmentOverrideTest, anUnsetVariableHoldsTheValueAsLongAsTheObject) {
    unsetenv(NAME);
    {
        EnvironmentOverride override(NAME, "value");
        EXPECT_TRUE(override.applied());
        EXPECT_STREQ(std::getenv(NAME), "value");
    }
    // The inner block has ended, so the destructor has already removed the variable.
    EXPECT_EQ(std::getenv(NAME), nullptr);
}

TEST(EnvironmentOverrideTest, aVariableTheUserSetIsLeftAlone) {
    // An empty string still counts as set: getenv returns "" for it, not null.
    for (const char* given : {"theirs", ""}) {
        SCOPED_TRACE(given);
        setenv(NAME, given, 1);
        {
            EnvironmentOverride override(NAME, "value");
            EXPECT_FALSE(override.applied());
            EXPECT_STREQ(std::getenv(NAME), given);
        }
        EXPECT_STREQ(std::getenv(NAME), given);
    }
}

TEST(EnvironmentOverrideTest, anEmptyValueSetsNothing) {
    // The test above leaves the variable set.
    unsetenv(NAME);
    EnvironmentOverride override(NAME, "");
    EXPECT_FALSE(override.applied());
    EXPECT_EQ(std::getenv(NAME), nullptr);
}

}  // namespace
