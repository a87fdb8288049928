#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

TEST(Exception, KeepsItsFieldsAndGivesTheReasonInCodePage1252)
{
    const glo::Exception_t e("a.cpp", 12, std::wstring(L"caf\u00e9"), "sub", false);
    EXPECT_EQ(e.File(), "a.cpp");
    EXPECT_EQ(e.Line(), 12);
    EXPECT_EQ(e.SubId(), "sub");
    EXPECT_STREQ(e.what(), "caf\xe9");
}
