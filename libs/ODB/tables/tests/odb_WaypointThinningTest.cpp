#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using Table_t = Database_t::WaypointTable_t;

std::int64_t Apart(std::int32_t a, std::int32_t b)
{
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

// Waypoints at random, fixed positions in a square of the given side.
Table_t Scattered(int count, int side)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, side);
    Table_t table;
    for (int i = 0; i < count; ++i)
        table.insert({Key(L"W" + std::to_wstring(i)),
                      Waypoint_t(At(coordinate(random), coordinate(random)))});
    return table;
}

// What the traversals promise whatever the tree's shape: a waypoint left out by the thinning
// shares a narrow subtree with a kept one, so the two lie within the distance in latitude or
// in longitude; a group is a subtree narrow in both, so its members lie within the distance
// in both; groups never share a waypoint.
TEST(WaypointThinning, ResultsKeepTheRulesOfTheTreeWalk)
{
    const Table_t table = Scattered(600, 4000000);
    for (const std::int32_t minDist :
         {0, 10000, 100000, 1000000, std::numeric_limits<std::int32_t>::max()})
    {
        SCOPED_TRACE(minDist);
        const auto kept = table.FilterByMinDistance(minDist);
        std::set<std::wstring> keptNames;
        for (const Table_t::Entry_t entry : *kept)
            keptNames.insert(entry->first.Name());
        EXPECT_EQ(keptNames.size(), kept->size());
        ASSERT_FALSE(kept->empty());
        for (auto entry = table.begin(); entry != table.end(); ++entry)
        {
            if (keptNames.count(entry->first.Name()) != 0)
                continue;
            const geo::Position_t& left = entry->second.Position();
            EXPECT_TRUE(
                std::any_of(kept->begin(), kept->end(),
                            [&](const Table_t::Entry_t k)
                            {
                                const geo::Position_t& p = k->second.Position();
                                return Apart(p.Lat().Value(), left.Lat().Value()) <= minDist ||
                                       Apart(p.Lon().Value(), left.Lon().Value()) <= minDist;
                            }))
                << entry->first.Name();
        }

        const auto groups = table.GroupByMinDistance(minDist);
        std::set<std::wstring> grouped;
        for (const auto& group : *groups)
        {
            ASSERT_FALSE(group.empty());
            for (const auto& a : group)
            {
                EXPECT_TRUE(grouped.insert(a->first.Name()).second) << a->first.Name();
                for (const auto& b : group)
                {
                    EXPECT_LE(Apart(a->second.Position().Lat().Value(),
                                    b->second.Position().Lat().Value()),
                              minDist);
                    EXPECT_LE(Apart(a->second.Position().Lon().Value(),
                                    b->second.Position().Lon().Value()),
                              minDist);
                }
            }
        }
        // Distinct random positions leave no subtree narrow at 0; at the widest distance every
        // branch of the root is narrow, so all survive grouping and one per branch the thinning.
        if (minDist == 0)
        {
            EXPECT_EQ(kept->size(), table.size());
            EXPECT_TRUE(groups->empty());
        }
        if (minDist == std::numeric_limits<std::int32_t>::max())
        {
            EXPECT_EQ(grouped.size(), table.size());
            EXPECT_EQ(kept->size(), groups->size());
            EXPECT_LE(kept->size(), 8u);
        }
    }
}

TEST(WaypointThinning, SmallTablesAndTheDateLine)
{
    Table_t table;
    EXPECT_TRUE(table.FilterByMinDistance(0)->empty());
    EXPECT_TRUE(table.GroupByMinDistance(0)->empty());

    // A root leaf: every waypoint kept, no group, however far the distance.
    for (int i = 0; i < 8; ++i)
        table.insert({Key(L"W" + std::to_wstring(i)), Waypoint_t(At(0, i))});
    EXPECT_EQ(table.FilterByMinDistance(std::numeric_limits<std::int32_t>::max())->size(), 8u);
    EXPECT_TRUE(table.GroupByMinDistance(std::numeric_limits<std::int32_t>::max())->empty());

    // A proximity circle across the 180° meridian is indexed as two rectangles.
    Table_t dateLine;
    Waypoint_t near(At(0, std::numeric_limits<std::int32_t>::max() - 10));
    near.Proximity(1000.0);
    dateLine.insert({Key(L"Far east"), near});
    const auto kept = dateLine.FilterByMinDistance(0);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ(kept->front(), kept->back());
}

// The thinned query indexes its candidates by their proximity rectangles, as the table does:
// waypoints on one parallel are narrow in latitude only without a proximity.
TEST(WaypointThinning, ThinnedQueriesSeeProximityCircles)
{
    const auto query = [](bool withProximity)
    {
        Database_t db(Name_t(L"Line"), 32);
        for (int i = 0; i < 40; ++i)
        {
            Waypoint_t wpt(At(0, test::Arc(1000) * i));
            if (withProximity)
                wpt.Proximity(100.0);
            db.wpt_insert(Key(L"W" + std::to_wstring(i)), wpt);
        }
        bool thinned = false;
        const auto found =
            db.wpt_find_distfiltered(geo::Box_t(At(1000, test::Arc(50000)), At(-1000, -1)),
                                     geo::Semicircle_t(1), 10, thinned);
        EXPECT_TRUE(thinned);
        return found.size();
    };
    EXPECT_EQ(query(true), 40u);
    const std::size_t bare = query(false);
    EXPECT_GE(bare, 2u);
    EXPECT_LE(bare, 8u);
}
} // namespace
} // namespace odb
