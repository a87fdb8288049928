/*
 * Pins the exact text of a non-fatal error line and checks that reporting one returns normally.
 */
#include "ERR/err_NonFatalError.h"

#include <gtest/gtest.h>

namespace
{
using err::NonFatalError_t;

TEST(NonFatalError, TheLineJoinsItsPartsWithOneBlankEach)
{
    const glo::Exception_t error("F.cpp", 12, std::wstring(L"R"), std::string(), false);
    EXPECT_EQ(NonFatalError_t::Text("G.cpp", 176, NonFatalError_t::Message(error), error.SubId()),
              L"Error: G.cpp 176 F.cpp:12, R\n");
    EXPECT_EQ(NonFatalError_t::Text("G.cpp", 176, L"M", "S"), L"Error: G.cpp 176 S M\n");
    // An empty sub id takes its blank with it, while the blank before the message stays even when
    // the message is empty.
    EXPECT_EQ(NonFatalError_t::Text("G.cpp", 7, L"", ""), L"Error: G.cpp 7 \n");
}

TEST(NonFatalError, ReportingAnExceptionNeitherThrowsNorStops)
{
    const glo::Exception_t error("F.cpp", 12, std::wstring(L"R"), std::string(), false);
    // Constructing the temporary is itself the report.
    EXPECT_NO_THROW(NonFatalError_t(__FILE__, __LINE__, error));
    EXPECT_NO_THROW(NonFatalError_t::Report(__FILE__, __LINE__, L"Unknown error", ""));
}
} // namespace
