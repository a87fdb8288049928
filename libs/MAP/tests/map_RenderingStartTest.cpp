// The start-up of map drawing builds the shared objects once, whoever constructs it again.
#include "map_TestDisplay.h"

#include "MAP/map_RenderingSingletonInitializer.h"

#include "MAP/linux/map_ImageBroadcaster.h"

#include "MAP/map_ApplicationOptions.h"
#include "MAP/map_Constants.h"
#include "MAP/map_DisplaySettings.h"
#include "MAP/map_FeatureTypes.h"
#include "MAP/map_MapFilters.h"

#include "MAT/mat_Units.h"
#include "MPL/filter/mpl_Filter.h"
#include "TST/tst_FreshProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <thread>
#include <vector>

namespace
{
// The starting thread's own map image list is among them.
std::array<const void*, 9> SharedObjects()
{
    return {&map::ApplicationOptions(), &mat::Units(),
            &map::MapDetailTable(),     &map::DisplaySettings(),
            map::ImageBroadcaster(),    &map::ImageBroadcaster()->GetMapImageList(),
            &map::MapPoints(),          &map::FishingLineZOrderFilters(),
            &mpl::ExcludeDepthFilter()};
}

// The display settings read the route profiles, so a profile manager is installed.
class RenderingStart : public map::test::DisplayTest
{
};

TEST_F(RenderingStart, EveryStartAfterTheFirstBuildsNothingNew)
{
    tst::InFreshProcess(
        []
        {
            const map::RenderingSingletonInitializer_t first;
            const std::array<const void*, 9> built = SharedObjects();
            std::latch start(4);
            std::vector<std::jthread> views;
            for (int i = 0; i < 4; ++i)
                views.emplace_back(
                    [&start]
                    {
                        start.arrive_and_wait();
                        const map::RenderingSingletonInitializer_t again;
                    });
            views.clear();
            EXPECT_EQ(built, SharedObjects());
        });
}
} // namespace
