#include "MAP/map_ApplicationOptions.h"
#include "MAP/map_Color.h"
#include "MAP/map_ColorReplacementTable.h"
#include "MAP/map_Constants.h"
#include "MAP/map_FeatureTypes.h"
#include "MAP/map_PresetFilters.h"
#include "MAP/map_SymbolTables.h"

#include "TST/tst_FreshProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <thread>
#include <vector>

namespace
{
// What one thread saw of the process-wide tables on its first use of them.
struct FirstUseSeen_t
{
    std::array<const void*, 8> mTables{};
    std::uint32_t mColor = 0;
    int mDefaultImage = 0;
    int mIalaImage = 0;
    std::uint32_t mPointClass = 0;
    bool mServicePasses = true;
    std::uint32_t mBuoyColor = 0;

    bool operator==(const FirstUseSeen_t&) const = default;
};

FirstUseSeen_t UseEveryTable()
{
    FirstUseSeen_t seen;
    seen.mColor = map::LookupColor(17).GetValue();
    seen.mDefaultImage = map::LookupDefaultSymbolImage(0x16, 22);
    seen.mIalaImage = map::LookupIALASymbolImage(0x102, 0);
    seen.mPointClass = map::MapPoints().Lookup(0x114, 13);
    seen.mServicePasses = map::ServiceFilter().has(0x2f, 3);
    seen.mBuoyColor = map::ColorReplacementTable().BouyColors(13).mValues[1];
    seen.mTables = {&map::MapDetailTable(),
                    &map::MapAreas(),
                    &map::MapLines(),
                    &map::MapPoints(),
                    &map::AllLineFilter(),
                    &map::ExcludeTideStationsFilter(),
                    &map::ColorReplacementTable(),
                    &map::ApplicationOptions()};
    return seen;
}

TEST(MapTables, ConcurrentFirstUsesBuildEachTableOnce)
{
    tst::InFreshProcess(
        []
        {
            constexpr int threadCount = 8;
            std::latch start(threadCount);
            std::vector<FirstUseSeen_t> seen(threadCount);
            std::vector<std::thread> threads;
            for (int i = 0; i < threadCount; ++i)
                threads.emplace_back(
                    [&, i]
                    {
                        start.arrive_and_wait();
                        seen[i] = UseEveryTable();
                        if (i % 2 == 0)
                        {
                            map::InitializeColorTables();
                            map::InitializeFilterTypes();
                            map::InitializeSymbolTables();
                            map::InitializeColorReplacementTable();
                        }
                    });
            for (std::thread& thread : threads)
                thread.join();
            EXPECT_EQ(seen[0].mColor, 0xFF0000FFu);
            EXPECT_EQ(seen[0].mDefaultImage, 62);
            EXPECT_EQ(seen[0].mIalaImage, 152);
            EXPECT_EQ(seen[0].mPointClass, 13u);
            EXPECT_FALSE(seen[0].mServicePasses);
            EXPECT_EQ(seen[0].mBuoyColor, map::gcYellow.GetValue());
            for (int i = 1; i < threadCount; ++i)
                EXPECT_EQ(seen[i], seen[0]) << i;
        });
}
} // namespace
