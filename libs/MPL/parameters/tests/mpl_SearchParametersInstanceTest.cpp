// The process's one set of search parameters; each case in a program of its own, since the
// table is chosen on the first call.
#include "MPL/parameters/mpl_SearchParametersInstance.h"

#include "MPL/parameters/mpl_MarineSearchParameters.h"

#include "TST/tst_FreshProcess.h"

#include <gtest/gtest.h>

#include <thread>

// The outdoor table is built by the first call to MdbSearchParameters, so the order of calls in
// the body is the thing under test.
TEST(SearchParametersInstance, OutdoorByDefaultAndAChoiceMadeLaterChangesOnlyTheFlag)
{
    tst::InFreshProcess(
        []
        {
            EXPECT_FALSE(mpl::DoesAppUseMarineSearchParameters());
            mpl::MdbSearchParameters_t& first = mpl::MdbSearchParameters();
            // A pointer cast gives null instead of throwing when the type does not match, so this
            // pair of checks pins the concrete type.
            EXPECT_NE(nullptr, dynamic_cast<mpl::OutdoorSearchParameters_t*>(&first));
            EXPECT_EQ(nullptr, dynamic_cast<mpl::MarineSearchParameters_t*>(&first));
            EXPECT_EQ(24u, first.Root().Children().size());

            // The table exists by now. The flag flips, but the address compared below is still
            // that of the outdoor table.
            mpl::AppUsesMarineSearchParameters();
            EXPECT_TRUE(mpl::DoesAppUseMarineSearchParameters());
            EXPECT_EQ(&first, &mpl::MdbSearchParameters());
        });
}

TEST(SearchParametersInstance, MarineWhenChosenFirst)
{
    tst::InFreshProcess(
        []
        {
            // Must come before the first request for the table, which fixes its type.
            mpl::AppUsesMarineSearchParameters();
            EXPECT_NE(nullptr,
                      dynamic_cast<mpl::MarineSearchParameters_t*>(&mpl::MdbSearchParameters()));
            // 0x180 is bits 7 and 8.
            EXPECT_EQ(0x180u, mpl::MdbSearchParameters().GenerateFilterMask(243, 394).Value());
        });
}

TEST(SearchParametersInstance, TwoFirstCallersShareOneInstance)
{
    tst::InFreshProcess(
        []
        {
            // Each thread writes its own element, and both are joined before either is read, so
            // the array needs no lock.
            mpl::MdbSearchParameters_t* seen[2] = {nullptr, nullptr};
            std::thread a([&] { seen[0] = &mpl::MdbSearchParameters(); });
            std::thread b([&] { seen[1] = &mpl::MdbSearchParameters(); });
            a.join();
            b.join();
            EXPECT_NE(nullptr, seen[0]);
            EXPECT_EQ(seen[0], seen[1]);
            EXPECT_EQ(24u, seen[0]->Root().Children().size());
        });
}
