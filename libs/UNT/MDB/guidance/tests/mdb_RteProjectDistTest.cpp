#include "UNT/MDB/guidance/mdb_RteProjectDist.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteNrstNode.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_Nod.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{
// One west-east road from 0x1000 to 0x1100 (24-bit units) at latitude 0x1000, routing nodes
// 100 (west) and 101 (east) at its ends.
mdbw::Tile_t ProjectDistTile(std::uint32_t* link)
{
    return mdbw::NrstOneRoadTile(0x1080, 0x1080, {{0x1000, 0x1000}, {0x1100, 0x1000}}, {true, true},
                                 link);
}

// The road goes on eastwards on the same link through nodes 102, 103, ...: each node leads
// back west and on east, the step east from node n being gProjectDistSteps[n - 100] metres.
std::uint32_t gProjectDistLink = 0;
std::vector<std::uint32_t> gProjectDistSteps;

int ProjectDistAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                         std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    *count = 0;
    if (node > 100)
    {
        adj[*count] = {};
        adj[*count].node_id = node - 1;
        adj[*count].link_ref = gProjectDistLink;
        adj[*count].bearing = 192;
        ++*count;
    }
    adj[*count] = {};
    adj[*count].node_id = node + 1;
    adj[*count].link_ref = gProjectDistLink;
    adj[*count].bearing = 64;
    adj[*count].adj_flags = 4;
    adj[*count].dist = node - 100 < gProjectDistSteps.size() ? gProjectDistSteps[node - 100] : 150;
    ++*count;
    return 0;
}

// A road that runs on from node 101 by the straight-on link of each node (node: next node,
// length) and leads back to the nodes it came from.
std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> gProjectDistAhead;

int ProjectDistRingAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                             std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    *count = 0;
    const auto add =
        [&](std::uint32_t to, std::uint8_t bearing, std::uint32_t flags, std::uint32_t dist)
    {
        adj[*count] = {};
        adj[*count].node_id = to;
        adj[*count].link_ref = gProjectDistLink;
        adj[*count].bearing = bearing;
        adj[*count].adj_flags = flags;
        adj[*count].dist = dist;
        ++*count;
    };
    // The start's own link from node 100 first.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> road = gProjectDistAhead;
    road[100] = {101, 612};
    const auto ahead = road.find(node);
    if (ahead != road.end())
        add(ahead->second.first, 64, 4, ahead->second.second);
    for (const auto& [from, to] : road)
        if (to.first == node)
            add(from, 192, 0, 0);
    return 0;
}

class ProjectDist : public ::testing::Test
{
protected:
    ProjectDist()
        : mTile(std::make_unique<mdbt::OpenedTile_t>(ProjectDistTile(&gProjectDistLink), false))
    {
        EXPECT_EQ(mTile->Open(), 0);
        mSaved = mdb_seams();
        mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
        { return 0; };
        mdb_seams().get_node_adj_list = ProjectDistAdjacency;
        mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                                 const MDB_rte_start_info_type*) { return 0; };
        MDB_init_route_config(&mCfg);
        // Half way along the road (about 306 m from either end), heading east.
        mStart.posn = mdbt::NrstAt(0x1080, 0x1000);
        mStart.radius = 100;
        mStart.guidance = 0xFFFFFFFF;
        mStart.heading = 64;
        mStart.heading_test = 1;
        mStart.cfg = &mCfg;
    }
    ~ProjectDist() override { mdb_seams() = mSaved; }

    int Project(std::uint32_t metres)
    {
        mdbt::NrstLine_t line;
        return MDB_project_dist_along_road(mTile->Wa(), metres, &mStart, &line.line, 0x101, &mLink,
                                           &mFrom, &mTo);
    }

    std::unique_ptr<mdbt::OpenedTile_t> mTile;
    MDB_seams_type mSaved{};
    MDB_rte_cfg_type mCfg{};
    MDB_rte_start_info_type mStart{};
    std::uint32_t mLink = 0, mFrom = 0, mTo = 0;
};
} // namespace

TEST_F(ProjectDist, FollowsTheRoadStraightOnInItsOneDirection)
{
    struct Row_t
    {
        std::uint32_t metres;
        // The step from node 103 on.
        std::uint32_t step103;
        std::uint32_t from, to;
    };
    // From the start 306 m to node 101, then 150 m steps.
    const std::vector<Row_t> rows = {
        {100, 150, 100, 101}, // within the first link
        {500, 150, 102, 103}, // the last step taken uses more than what remains
        {616, 20, 102, 103},  // a last step of 30 m or less is not taken
        {616, 40, 103, 104},  // a longer one is
        {900, 150, 104, 105},
    };
    for (const Row_t& row : rows)
    {
        gProjectDistSteps = {0, 150, 150, row.step103};
        ASSERT_EQ(Project(row.metres), 0) << row.metres;
        EXPECT_EQ(mLink, gProjectDistLink) << row.metres;
        EXPECT_EQ(mFrom, row.from) << row.metres;
        EXPECT_EQ(mTo, row.to) << row.metres;
    }
}

TEST_F(ProjectDist, NeedsExactlyOneDirection)
{
    mStart.heading_test = 0;
    EXPECT_EQ(Project(100), 3);
    EXPECT_EQ(MDB_project_dist_along_road(mTile->Wa(), 100, &mStart, nullptr, 0x101, &mLink, &mFrom,
                                          &mTo),
              1);
}

// The same one-direction road as a continuation into another map.
TEST_F(ProjectDist, NearestNodeKeepsOnlyTheDirectionsLeft)
{
    mdbt::NrstLine_t line;
    MDB_rte_goal_type goal{};
    const scposn_type at = mStart.posn;
    struct Row_t
    {
        bool heading_valid, keep;
        std::uint32_t node1, node2;
    };
    for (const Row_t& row : {Row_t{true, true, 0xFFFFFFFF, 101}, Row_t{true, false, 100, 101},
                             Row_t{false, true, 100, 101}})
    {
        ASSERT_EQ(rte_find_nrst_node(&mCfg, &line.line, mTile->Wa(), &at, &goal, true, 64,
                                     row.heading_valid, 100, true, row.keep),
                  0);
        EXPECT_EQ(goal.node1, row.node1) << row.heading_valid << row.keep;
        EXPECT_EQ(goal.node2, row.node2) << row.heading_valid << row.keep;
        EXPECT_EQ(goal.link_id, gProjectDistLink);
    }
}

TEST_F(ProjectDist, WalkEndsOnARingOfLinks)
{
    mdb_seams().get_node_adj_list = ProjectDistRingAdjacency;
    struct Row_t
    {
        const char* name;
        std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> ahead;
        std::uint32_t metres;
        std::uint32_t from, to;
    };
    const std::vector<Row_t> rows = {
        // A link of length 0 takes the walk no nearer to its end.
        {"links of length 0",
         {{101, {102, 150}}, {102, {103, 0}}, {103, {101, 0}}},
         1000,
         101,
         102},
        {"back at the first node",
         {{101, {102, 150}}, {102, {103, 150}}, {103, {101, 150}}},
         1000000000,
         103,
         101},
        // A ring behind the first node: the step cap ends the walk, 4096 = 1 + 3 x 1365 steps
        // after leaving node 101.
        {"ring further on",
         {{101, {102, 150}}, {102, {103, 150}}, {103, {104, 150}}, {104, {102, 150}}},
         4000000000u,
         104,
         102},
    };
    static_assert(gcMdbProjectDistMaxSteps == 1 + 3 * 1365);
    for (const Row_t& row : rows)
    {
        gProjectDistAhead = row.ahead;
        ASSERT_EQ(Project(row.metres), 0) << row.name;
        EXPECT_EQ(mFrom, row.from) << row.name;
        EXPECT_EQ(mTo, row.to) << row.name;
    }
}
