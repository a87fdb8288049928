// The map library's exceptions and the engine status check.
#include "MPL/core/mpl_Exception.h"

#include "GLO/glo_Blackbox.h"

#include <gtest/gtest.h>

// Each row holds a status and the outcome expected under each of the three kinds. Status 0 passes
// everywhere and 1 nowhere; 3 and 4 fail only the strict kind, while 5, 7 and the negative -2 pass
// only MdbFailureOnly. The later parts check the texts of the exception and of the black box, and
// the form that takes a bool.
TEST(MdbAssert, PassesByKindAndThrowsWithMapAndStatus)
{
    struct Case_t
    {
        int status;
        bool passes[3]; // MdbStrict, MdbNotFoundOk, MdbFailureOnly
    } cases[] = {
        {0, {true, true, true}},    {1, {false, false, false}}, {3, {false, true, true}},
        {4, {false, true, true}},   {5, {false, false, true}},  {7, {false, false, true}},
        {-2, {false, false, true}},
    };
    for (const Case_t& c : cases)
        for (unsigned kind = 0; kind < 3; ++kind)
        {
            bool passed = true;
            try
            {
                // The kind is cast from the loop index, so the columns of passes must keep the
                // order of the enum's values 0, 1 and 2.
                mpl::MdbAssert(c.status, "here.cpp", 1, static_cast<mpl::MdbReturnCodes_t>(kind),
                               0);
            }
            catch (const mpl::MdbException_t&)
            {
                passed = false;
            }
            EXPECT_EQ(c.passes[kind], passed) << c.status << " kind " << kind;
        }

    try
    {
        mpl::MdbAssert(5, "caller.cpp", 10, mpl::MdbStrict, 42);
        // FAIL ends the test at once, so a missing throw isn't taken for a pass.
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Map: 42\nError code: 5\n", e.Reason());
        EXPECT_EQ("5", e.SubId());
        EXPECT_EQ("caller.cpp", e.File());
        EXPECT_EQ(10, e.Line());
    }
    EXPECT_NE(std::string::npos,
              glo::Blackbox().CurrentText().find(" Error: 5 Map: 42\n File: caller.cpp Line: 10"));

    try
    {
        // Map 0 drops the map line from the reason, while the black box still writes "Map: 0".
        mpl::MdbAssert(1, "zero.cpp", 7, mpl::MdbFailureOnly, 0);
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Error code: 1\n", e.Reason());
    }
    EXPECT_NE(std::string::npos,
              glo::Blackbox().CurrentText().find(" Error: 1 Map: 0\n File: zero.cpp Line: 7"));

    EXPECT_NO_THROW(mpl::MdbAssert(true, "ok.cpp", 3, 9));
    try
    {
        // A false condition throws with code 1 in the reason, yet its black box entry holds no
        // error number.
        mpl::MdbAssert(false, "bool.cpp", 8, 9);
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(L"Map: 9\nError code: 1\n", e.Reason());
    }
    const std::string box = glo::Blackbox().CurrentText();
    EXPECT_NE(std::string::npos, box.find(" Map: 9\n File: bool.cpp Line: 8"));
    // The whole log can be searched for the absent text because no other call in this test fails
    // with map 9.
    EXPECT_EQ(std::string::npos, box.find(" Error: 1 Map: 9"));
}

// The exception keeps the status, the engine function and the map, and the black box names the
// function; the reason stays the status line.
TEST(MdbAssert, KeepsTheStatusTheFunctionAndTheMap)
{
    try
    {
        mpl::MdbAssert(2, "caller.cpp", 11, mpl::MdbStrict, 42, "MDB_get_pnt");
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(2, e.Status());
        EXPECT_EQ("MDB_get_pnt", e.Function());
        EXPECT_EQ(42u, e.MapId());
        EXPECT_EQ(L"Map: 42\nError code: 2\n", e.Reason());
    }
    EXPECT_NE(std::string::npos,
              glo::Blackbox().CurrentText().find(
                  " Error: 2 Map: 42\n File: caller.cpp Line: 11 Function: MDB_get_pnt"));
}

TEST(MplExceptions, TextsAndFamily)
{
    const mpl::SearchException_t search("s.cpp", 1, 3, L"Main");
    EXPECT_EQ(L"Error code: 3\nString: Main\n", search.Reason());
    EXPECT_EQ("3", search.SubId());
    EXPECT_EQ(L"gone", mpl::MapException_t("m.cpp", 2, L"gone").Reason());
    EXPECT_EQ("", mpl::Exception_t("e.cpp", 3, L"x").SubId());

    // EXPECT_THROW also accepts derived types, so these lines check the family: a handler for
    // MdbException_t catches a search failure too, and one for glo::Exception_t catches all four
    // types.
    EXPECT_THROW(throw mpl::SearchException_t("s.cpp", 1, 3, L"Main"), mpl::MdbException_t);
    EXPECT_THROW(throw mpl::SearchException_t("s.cpp", 1, 3, L"Main"), glo::Exception_t);
    EXPECT_THROW(throw mpl::MdbException_t("d.cpp", 1, 1, L""), glo::Exception_t);
    EXPECT_THROW(throw mpl::MapException_t("m.cpp", 1, L""), glo::Exception_t);
    EXPECT_THROW(throw mpl::Exception_t("e.cpp", 1, L""), glo::Exception_t);
}
