#pragma once
// The settings the adventure tests read, fixed before the first test: the test tree's HOME
// and XDG folders (units, waypoint preferences, caches), the time zone UTC and the locale
// en_US. Dates are compared with the same formatter, not with literal month names.

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

namespace adv::test
{
class PinnedSettings_t : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        setenv("TZ", "UTC", 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
        tzset();
    }
};

inline const auto* const gcPinnedSettings =
    ::testing::AddGlobalTestEnvironment(new PinnedSettings_t);
} // namespace adv::test
