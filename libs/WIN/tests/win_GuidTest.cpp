/*
 * Checks that two calls in a row give different identifiers, and that one has 36 characters:
 * hyphens at indexes 8, 13, 18 and 23, digits or upper-case hexadecimal letters elsewhere.
 */
#include "WIN/win_Guid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(Guid, EveryCallGivesANewIdentifierOfTheStandardForm)
{
    const std::string first = win::CreateGUID();
    EXPECT_NE(win::CreateGUID(), first);
    ASSERT_EQ(first.size(), 36u);
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(first[i], '-');
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(first[i])) &&
                        !std::islower(first[i]))
                << first;
    }
}
