/*
 * Checks the opening of the series map that belongs to a routing graph, and the nearest-node
 * search on a writer-made tile. The first test compares counts of open files to see that a map
 * already held is not opened again; the second puts a line filter of its own in the work area and
 * looks at it after the search.
 */
#include "UNT/MDB/route/mdb_RteNrstNode.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
constexpr std::uint32_t kRteNrstNone = 0xFFFFFFFF;

// A routing graph's view of the writer-made tile served by `tile`'s host.
MDB_rte_nod_wa_type RteNrstGraphOf(mdbt::OpenedTile_t& tile)
{
    MDB_rte_nod_wa_type nod{};
    std::snprintf(nod.name, sizeof nod.name, "%s", "12345678");
    // The record uses the host of tile, so tile has to outlive it.
    nod.user_handle = tile.Host().Handle();
    nod.map_id = tile.Wa()->id.map_id;
    return nod;
}
} // namespace

TEST(RteNrstNode, SeriesMapIsOpenedOnce)
{
    std::uint32_t links[3] = {};
    mdbt::OpenedTile_t source(mdbt::NrstNetTile(links), false);
    ASSERT_EQ(source.Open(), 0);
    MDB_rte_nod_wa_type nod = RteNrstGraphOf(source);
    mdbt::OpenedTile_t series(mdbt::NrstNetTile(links), false);
    MDB_work_area_tag_type* wa = series.Wa();

    ASSERT_EQ(RTE_open_series_map(&nod, wa), 0);
    EXPECT_EQ(wa->id.map_id, nod.map_id);
    const int open = mdbw::TileHost_t::OpenFiles();
    ASSERT_EQ(RTE_open_series_map(&nod, wa), 0);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), open);

    // Another map is opened in place of the one held; a map that cannot be opened says so.
    std::snprintf(nod.name, sizeof nod.name, "%s", "NOSUCH");
    nod.map_id += 1;
    EXPECT_NE(RTE_open_series_map(&nod, wa), 0);
    EXPECT_NE(RTE_open_series_map(&nod, nullptr), 0);
}

TEST(RteNrstNode, RoadTypesAreReplacedForTheSearchAndRestored)
{
    std::uint32_t links[3] = {};
    const scposn_type at = mdbt::NrstAt(0x1010, 0x1000);
    auto tile = mdbt::NrstOpen(mdbt::NrstNetTile(links), at, 0x1000);
    MDB_work_area_tag_type* wa = tile->Wa();
    // An exclusive filter with the single type 99 is easy to recognise, and it has to come back
    // even though the search below ends with status 3.
    wa->line_filter.clear();
    wa->line_filter.make_exclusive();
    wa->line_filter.insert(99);
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    mdbt::NrstLine_t line;
    MDB_rte_goal_type goal{};
    // Starting from 7 shows that the none value found later was written by the failed search.
    goal.node1 = goal.node2 = 7;

    EXPECT_EQ(rte_find_nrst_node(&cfg, nullptr, wa, &at, &goal, true, 0, false, 100, true, true),
              1);
    // The tile's roads are of type 6, which a search may not jump onto.
    EXPECT_EQ(
        rte_find_nrst_node(&cfg, &line.line, wa, &at, &goal, true, 0, false, 100, false, true), 3);
    EXPECT_EQ(goal.node1, kRteNrstNone);
    EXPECT_EQ(goal.node2, kRteNrstNone);
    EXPECT_TRUE(wa->line_filter.exclusive());
    ASSERT_EQ(wa->line_filter.size(), 1u);
    EXPECT_EQ(wa->line_filter.begin()->Type(), 99);
}
