/*
 * Checks that mdb::CheckStatus lets success through and turns other statuses into a StatusError_t
 * carrying the code, map, subfile and source position.
 */
#include "UNT/MDB/core/mdb_Status.h"

#include <gtest/gtest.h>

namespace
{
// Stands for an engine call: returns the status it is given.
[[nodiscard]] int EngineCall(int status)
{
    return status;
}
} // namespace

TEST(EngineStatus, SuccessPassesAndEveryOtherStatusThrowsWithCodeMapAndSubfile)
{
    EXPECT_NO_THROW(mdb::CheckStatus(EngineCall(MDB_STATUS_SUCCESS), "12345678", "TRE", "f", 1));

    // The engine's own failures, and a host file hook's status passed on unchanged.
    for (const int status :
         {int{MDB_STATUS_FAILURE}, int{MDB_STATUS_LIMIT}, int{MDB_STATUS_NOTHING}, 17, -5})
    {
        try
        {
            // The file and line are invented, so the checks below show that they come from the
            // arguments and not from the place of the throw.
            mdb::CheckStatus(EngineCall(status), "12345678", "RGN", "caller.cpp", 42);
            // Reached when nothing was thrown; it records the failure and lets the loop go on to
            // the next status.
            ADD_FAILURE() << "status " << status << " passed";
        }
        catch (const mdb::StatusError_t& e)
        {
            EXPECT_EQ(status, e.Status());
            EXPECT_EQ("12345678", e.Map());
            EXPECT_EQ("RGN", e.Subfile());
            EXPECT_EQ(std::to_string(status), e.SubId());
            EXPECT_EQ(L"Map: 12345678\nSubfile: RGN\nError code: " + std::to_wstring(status) +
                          L"\n",
                      e.Reason());
            EXPECT_EQ("caller.cpp", e.File());
            EXPECT_EQ(42, e.Line());
        }
    }
}

TEST(EngineStatus, IsCaughtAsAnExceptionOfTheFamily)
{
    // Catching by the base type keeps handlers written for glo::Exception_t working for engine
    // failures.
    EXPECT_THROW(mdb::CheckStatus(MDB_STATUS_FAILURE, "map", "", __FILE__, __LINE__),
                 glo::Exception_t);
}
