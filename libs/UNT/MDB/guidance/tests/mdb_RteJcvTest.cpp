#include "UNT/MDB/guidance/mdb_RteJcv.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_Jcv.h"
#include "mapwriter/mdbw_JcvHost.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
mdbw::JcvPath_t RjPath(std::vector<mdbw::JcvBits_t> steps, std::uint8_t count,
                       std::uint8_t direction = 0)
{
    mdbw::JcvPath_t path;
    path.entry_node = 10;
    path.steps = std::move(steps);
    path.step_count = count;
    path.direction = direction;
    path.levels = {{}};
    return path;
}

// The route X -(100)-> A -(1002)-> C [-(7777)-> E] in map 1 of the fake graph; a junction
// view file whose link 100 holds the given paths.
class RteJcv : public ::testing::Test
{
protected:
    void TearDown() override { MDB_jcv_close_wa(&mWa); }

    std::uint32_t Match(const std::vector<mdbw::JcvPath_t>& paths, bool longer, int* status)
    {
        mdbw::JcvSpec_t spec;
        spec.resources = {{1, 2, 3}};
        spec.maps = {{1, 100, {{100, paths, {}, {}, 2}}}, {2, 100, {}}};
        MDB_jcv_close_wa(&mWa);
        mBytes = mdbw::JcvFile(spec);
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 16);
        EXPECT_EQ(MDB_jcv_open_wa(&mWa), MDB_STATUS_SUCCESS);
        std::vector<std::uint8_t> bytes(4 * gcMdbRteNodeSize);
        MDB_rte_type route{};
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = longer ? 4 : 3;
        const std::uint32_t nodes[] = {5, 10, 30, 31}, links[] = {100, 1002, 7777, 0xFFFFFF};
        for (std::uint32_t i = 0; i < route.node_count; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            n.map_id = 1;
            mdb_rte_node_set_ofs(&n, nodes[i]);
            mdb_rte_node_set_link_id(&n, links[i]);
            n.flags = i == 1 ? 0x40 : 0;
        }
        rte_jcv_type jcv{};
        jcv.wa = &mWa;
        jcv.rte_data = mdbw::JcvFakeGraph_t::RteData;
        *status = rte_match_jcv(&jcv, &route, 1, nullptr);
        return route.nodes[1].flags & (gcRteNodeHasJcv | gcRteNodeJcvSecond);
    }

    mdbw::Bytes_t mBytes;
    MDB_jcv_wa_type mWa{};
    mdbw::JcvFakeGraph_t mGraph;
};

TEST_F(RteJcv, APathMatchesWhenItFollowsTheRouteToItsOwnEnd)
{
    // A to C along the route.
    const mdbw::JcvPath_t along = RjPath({mdbw::JcvChoose(1, 2)}, 1);
    // A to B: off the route at once.
    const mdbw::JcvPath_t off = RjPath({mdbw::JcvChoose(0, 2)}, 1);
    // A to C, then on into map 2 where the route does not go: it leaves the route early.
    std::vector<mdbw::JcvBits_t> beyond = {mdbw::JcvChoose(1, 2)};
    for (const mdbw::JcvBits_t& b : mdbw::JcvContinue(2, 40))
        beyond.push_back(b);
    const mdbw::JcvPath_t leaves = RjPath(beyond, 2);
    const mdbw::JcvPath_t reversed = RjPath({mdbw::JcvChoose(1, 2)}, 1, 1);
    struct Case_t
    {
        const char* name;
        std::vector<mdbw::JcvPath_t> paths;
        bool longer;
        std::uint32_t flags;
    } cases[] = {
        {"along", {along}, false, gcRteNodeHasJcv},
        {"along, the route going on", {along}, true, gcRteNodeHasJcv},
        {"off the route", {off}, false, 0},
        {"leaves the route early", {leaves}, false, 0},
        {"leaves the route early, the route going on", {leaves}, true, 0},
        {"against the route's direction", {reversed}, false, 0},
        {"the first path that matches", {off, leaves, along}, false, gcRteNodeHasJcv},
    };
    for (const Case_t& c : cases)
    {
        int status = -1;
        EXPECT_EQ(c.flags, Match(c.paths, c.longer, &status)) << c.name;
        EXPECT_EQ(0, status) << c.name;
    }
}

TEST(RteJcvMaps, MapsAndLinksWithoutJunctionViewsAreAbsentAndMissingMapsMarked)
{
    mdbw::JcvSpec_t spec;
    spec.resources = {{1, 2, 3}};
    spec.maps = {{1, 100, {{100, {RjPath({mdbw::JcvChoose(1, 2)}, 1)}, {}, {}, 2}}}};
    mdbw::Bytes_t bytes = mdbw::JcvFile(spec);
    MDB_jcv_wa_type wa{};
    wa.file = mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 16);
    ASSERT_EQ(MDB_jcv_open_wa(&wa), MDB_STATUS_SUCCESS);
    rte_jcv_type jcv{};
    jcv.wa = &wa;
    EXPECT_EQ(0, update_jcv_map_wa(&jcv, 9));
    EXPECT_EQ(0, jcv.has_map);
    ASSERT_EQ(0, update_jcv_map_wa(&jcv, 1));
    EXPECT_EQ(1, jcv.has_map);
    EXPECT_EQ(0, update_jcv_link_wa(&jcv, 555));
    EXPECT_EQ(0, jcv.has_link);
    ASSERT_EQ(0, update_jcv_link_wa(&jcv, 100));
    EXPECT_EQ(1, jcv.has_link);
    // No route map cache: the map is missing.
    MDB_rte_nod_wa_type* nod = nullptr;
    EXPECT_EQ(3, jcv_open_nod(1, &jcv, &nod));
    EXPECT_EQ(nullptr, nod);
    EXPECT_EQ(1, jcv.missing_map);
    MDB_jcv_close_wa(&wa);
}
} // namespace
