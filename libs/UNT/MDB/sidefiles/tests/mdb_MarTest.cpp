// The marine graph of writer-made MAR subfiles inside OMP containers.
#include "UNT/MDB/sidefiles/mdb_Mar.h"

#include "mapwriter/mdbw_Mar.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Packs a vertex reference with the index in the low four bits and the group above them, so the
// index must stay below 16. Group 1, index 0 gives 16.
std::uint32_t MarTestRef(std::uint32_t group, std::uint32_t index)
{
    return index | group << 4;
}

// Two vertex groups; node 0 has adjacencies 0-2 and back-reference 0 (naming adjacency 1),
// node 1 only back-reference 1 (naming adjacency 0, whose second end it is), nodes 2 and 3
// nothing. Adjacency 3 names a vertex group that does not exist.
mdbw::MarLayer_t MarTestLayer(std::int32_t depth)
{
    mdbw::MarLayer_t l;
    l.depth = depth;
    l.groups = {{100, 200, {{1, 2, false}, {3, 4, true}}}, {-50, 10, {{5, 6, true}}}};
    // A node stores where its adjacencies and back-references start; the counts follow from the
    // next node's starts, and for the last node from the table sizes. The back-reference starts 0,
    // 1, 2, 2 over a table of two give counts of 1, 1, 0 and 0.
    l.nodes = {{0, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 2, 0}};
    l.nodes[1].no_radius = true;
    l.nodes[2].no_radius = true;
    l.nodes[3].no_radius = true;
    // An adjacency begins with its two ends as node number plus one, 0 meaning no end: {1, 2}
    // joins nodes 0 and 1, {1, 0} has no second end, {0, 2} no first.
    l.adjacencies = {{1, 2, MarTestRef(0, 0), MarTestRef(0, 1)},
                     {1, 0, MarTestRef(1, 0), MarTestRef(0, 0)},
                     {0, 2, MarTestRef(0, 1), MarTestRef(1, 0)},
                     {1, 2, MarTestRef(2, 0), MarTestRef(0, 0)}};
    l.back_refs = {1, 0};
    l.radius_lists = {{15, std::nullopt, 0, 1, 7}};
    // Key 3 occurs twice, key 4 is left out, and 0xFFFF is the largest two-byte height;
    // BridgeHeights looks up each of these.
    l.bridges = {{1, 500}, {2, 0xFFFF}, {3, 7}, {3, 8}, {5, 9}};
    return l;
}

class MarTestMap_t
{
public:
    explicit MarTestMap_t(const mdbw::MarValues_t& values, bool omp = true)
        : mHost(Files(values, omp), omp)
    {
    }
    // Open may have failed or not been called, hence the check. The body runs before mHost is
    // destroyed, so the host still exists when the file is closed.
    ~MarTestMap_t()
    {
        if (MDB_fopen_chk(mWa.mar_file))
            mdb_fclose(&mWa.mar_file);
    }
    // A copy would hold the same file handle, and both destructors would close it.
    MarTestMap_t(const MarTestMap_t&) = delete;
    MarTestMap_t& operator=(const MarTestMap_t&) = delete;

    [[nodiscard]] int Open() { return mdb_mar_read_header(&mWa, "M", mHost.Handle(), 77); }

    mdb_mar_wa_t mWa{};
    mdbw::TileHost_t mHost;

private:
    static std::map<std::string, mdbw::Bytes_t> Files(const mdbw::MarValues_t& values, bool omp)
    {
        const mdbw::Tile_t tile = mdbw::MakeTile({});
        if (!omp)
        {
            auto files = tile.SeparateFiles("M");
            mdbw::AddMarFile(files, "M", values);
            return files;
        }
        mdbw::Bytes_t container = tile.Omp();
        // Cleared layers with a nonzero record size leave the container without a MAR slot, which
        // is how the "no MAR slot" case comes about.
        if (!values.layers.empty() || values.layer_rec_size == 0)
            mdbw::AddMarToOmp(container, values);
        return {{"M.OMP", container}};
    }
};

mdbw::MarValues_t MarTestValues()
{
    mdbw::MarValues_t values;
    values.layers = {MarTestLayer(10), MarTestLayer(20), MarTestLayer(40)};
    return values;
}

TEST(MarTest, OpeningFromOmpContainersOnly)
{
    struct Case_t
    {
        const char* name;
        void (*change)(mdbw::MarValues_t&);
        bool omp;
        int status;
        std::uint32_t layers;
    };
    // Status 3 means that no container holds a MAR, 1 that the one found is refused, as for
    // version 2. A layer record size of 0 is no error: opening succeeds, but with a layer count of
    // 0.
    const Case_t cases[] = {
        {"in an OMP container", [](mdbw::MarValues_t&) {}, true, 0, 3},
        {"separate subfiles, a .MAR beside them", [](mdbw::MarValues_t&) {}, false, 3, 0},
        {"no MAR slot in the container", [](mdbw::MarValues_t& v) { v.layers.clear(); }, true, 3,
         0},
        {"version 2", [](mdbw::MarValues_t& v) { v.version = 2; }, true, 1, 0},
        {"layer record size 0", [](mdbw::MarValues_t& v) { v.layer_rec_size = 0; }, true, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        mdbw::MarValues_t values = MarTestValues();
        c.change(values);
        MarTestMap_t map(values, c.omp);
        EXPECT_EQ(c.status, map.Open());
        EXPECT_EQ(c.layers, map.mWa.layer_count);
        if (c.status == 0)
        {
            EXPECT_EQ(77u, map.mWa.caller_value);
        }
        if (c.status == 0 && c.layers == 0)
        {
            EXPECT_EQ(3, mdb_mar_open_layer_at_depth(&map.mWa, 0));
            mdb_mar_lyr_info_t layer;
            EXPECT_EQ(1, mdb_mar_read_layer_header(&map.mWa, 0, &layer));
        }
    }
}

TEST(MarTest, LayersByDepth)
{
    MarTestMap_t map(MarTestValues());
    ASSERT_EQ(0, map.Open());
    // Opening already selects the first layer, before a depth is asked for.
    EXPECT_EQ(10, map.mWa.layer.depth);
    EXPECT_EQ(4u, map.mWa.layer.nodes);
    EXPECT_EQ(4u, map.mWa.layer.adjacencies);
    // A depth selects the first layer at least that deep: 15 takes 20, -5 takes 10. No layer
    // reaches 41, so the call returns 3 and the current layer stays at 40. The steps share one
    // map, so their order matters.
    const struct
    {
        std::int32_t depth;
        int status;
        std::int32_t current;
    } steps[] = {{15, 0, 20}, {40, 0, 40}, {41, 3, 40}, {-5, 0, 10}, {10, 0, 10}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.status, mdb_mar_open_layer_at_depth(&map.mWa, step.depth)) << step.depth;
        EXPECT_EQ(step.current, map.mWa.layer.depth) << step.depth;
    }
}

TEST(MarTest, NodesAndTheirFlags)
{
    // The node tables have to read the same in each flag mode. The flags, set on all nodes by the
    // writer, come out as 0 in mode 0 and as 1 in the other three.
    for (const std::uint32_t mode : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(mode);
        mdbw::MarValues_t values;
        values.layers = {MarTestLayer(0)};
        values.layers[0].flag_mode = mode;
        for (mdbw::MarNode_t& node : values.layers[0].nodes)
            node.flag = true;
        MarTestMap_t map(values);
        ASSERT_EQ(0, map.Open());
        const struct
        {
            std::uint32_t first_adj, adj_count, first_bk, bk_count, radius;
        } expected[] = {{0, 4, 0, 1, 0},
                        {4, 0, 1, 1, gcMdbMarNoRadius},
                        {4, 0, 2, 0, gcMdbMarNoRadius},
                        {4, 0, 2, 0, gcMdbMarNoRadius}};
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            mdb_mar_node_t node{};
            node.index = i;
            ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &node));
            EXPECT_EQ(expected[i].first_adj, node.first_adj) << i;
            EXPECT_EQ(expected[i].adj_count, node.adj_count) << i;
            EXPECT_EQ(expected[i].first_bk, node.first_bk) << i;
            EXPECT_EQ(expected[i].bk_count, node.bk_count) << i;
            EXPECT_EQ(expected[i].radius, node.radius_offset) << i;
            EXPECT_EQ(mode != 0 ? 1 : 0, node.flag) << i;
        }
        mdb_mar_node_t beyond{};
        beyond.index = 4;
        EXPECT_EQ(1, mdb_mar_read_node(&map.mWa, &beyond));
    }
}

TEST(MarTest, AdjacenciesAsSeenFromEachEnd)
{
    mdbw::MarValues_t values;
    values.layers = {MarTestLayer(0)};
    // Without the adjacency that names a missing vertex group three are left, so the later nodes'
    // starts move from 4 to 3: node 0 then owns 0 to 2 and the others none.
    values.layers[0].adjacencies.pop_back();
    values.layers[0].nodes[1].first_adj = 3;
    values.layers[0].nodes[2].first_adj = 3;
    values.layers[0].nodes[3].first_adj = 3;
    MarTestMap_t map(values);
    ASSERT_EQ(0, map.Open());
    // A position is the group's base plus the vertex's offset, times 16, with the group's two
    // numbers taken in reverse: vertex {3, 4} in group {100, 200} gives {(200 + 3) * 16, (100 + 4)
    // * 16}.
    const scposn_type v00 = {201 * 16, 102 * 16}, v01 = {203 * 16, 104 * 16},
                      v10 = {15 * 16, -44 * 16};
    const auto same = [](const scposn_type& a, const scposn_type& b)
    { return a.lat == b.lat && a.lon == b.lon; };

    // Node 0: its three adjacencies, then the one its back-reference names.
    mdb_mar_adj_read_wa_t state{};
    // The node has to be read into the state before the first adjacency is asked for, since its
    // starts and counts drive the walk.
    state.node.index = 0;
    ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &state.node));
    // node_and_flags holds the far node in its low bits, the first vertex's flag in bit 24 and the
    // second's in bit 25. In adjacency 0 just v01 is flagged, hence node 1 with bit 25. The last
    // row equals the second because back-reference 0 names adjacency 1, whose first end is node 0,
    // so nothing is exchanged.
    const struct
    {
        std::uint32_t node_and_flags;
        scposn_type first, second;
    } expected[] = {{1 | 1u << 25, v00, v01},
                    {gcMdbMarNoNode | 1u << 24, v10, v00},
                    {1 | 1u << 24 | 1u << 25, v01, v10},
                    {gcMdbMarNoNode | 1u << 24, v10, v00}};
    mdb_mar_adj_t adjacency{};
    int status = mdb_mar_read_frst_adj(&map.mWa, &state, &adjacency);
    for (const auto& e : expected)
    {
        ASSERT_EQ(0, status);
        EXPECT_EQ(e.node_and_flags, adjacency.node_and_flags);
        EXPECT_TRUE(same(e.first, adjacency.first));
        EXPECT_TRUE(same(e.second, adjacency.second));
        status = mdb_mar_read_nxt_adj(&map.mWa, &state, &adjacency);
    }
    EXPECT_EQ(3, status);

    // Node 1 is the second end of adjacency 0: ends, vertices and flags are exchanged.
    state = {};
    state.node.index = 1;
    ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &state.node));
    ASSERT_EQ(0, mdb_mar_read_frst_adj(&map.mWa, &state, &adjacency));
    EXPECT_EQ(0u | 1u << 24, adjacency.node_and_flags);
    EXPECT_TRUE(same(v01, adjacency.first));
    EXPECT_TRUE(same(v00, adjacency.second));
    EXPECT_EQ(3, mdb_mar_read_nxt_adj(&map.mWa, &state, &adjacency));

    // Node 2 has none; adjacency 2 seen from its second end has no first end.
    state = {};
    state.node.index = 2;
    ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &state.node));
    EXPECT_EQ(3, mdb_mar_read_frst_adj(&map.mWa, &state, &adjacency));
    EXPECT_EQ(3, mdb_mar_read_adj(&map.mWa, 2, 1, &adjacency));
    // Index 3 is past the three adjacencies left, and 2 past the two back-references. A bad index
    // gives 1, unlike the 3 for an end that is absent.
    EXPECT_EQ(1, mdb_mar_read_adj(&map.mWa, 3, 0, &adjacency));
    EXPECT_EQ(1, mdb_mar_read_bk_adj(&map.mWa, 2, 0, &adjacency));
}

TEST(MarTest, AVertexOutsideItsTablesIsAbsent)
{
    MarTestMap_t map(MarTestValues());
    ASSERT_EQ(0, map.Open());
    mdb_mar_adj_t adjacency{};
    // Here index 3 is valid, but its first vertex reference names group 2 while the layer has
    // groups 0 and 1, so the result is 3 and not the 1 of a bad index.
    EXPECT_EQ(3, mdb_mar_read_adj(&map.mWa, 3, 0, &adjacency));
}

TEST(MarTest, BridgeHeights)
{
    MarTestMap_t map(MarTestValues());
    ASSERT_EQ(0, map.Open());
    // A single match gives the height, the doubled key 3 gives 1, and keys before, between or
    // after the stored ones give 3. The all-ones 0xFFFF comes back widened to 0xFFFFFFFF.
    const struct
    {
        std::uint32_t key;
        int status;
        std::uint32_t height;
    } cases[] = {{1, 0, 500}, {2, 0, 0xFFFFFFFF}, {3, 1, 0}, {4, 3, 0},
                 {5, 0, 9},   {0, 3, 0},          {6, 3, 0}};
    for (const auto& c : cases)
    {
        std::uint32_t height = 0;
        EXPECT_EQ(c.status, mdb_mar_read_bridge_height(&map.mWa, c.key, &height)) << c.key;
        if (c.status == 0)
        {
            EXPECT_EQ(c.height, height) << c.key;
        }
    }
    // A height of 6 bytes does not fit the 32 bits it is read into.
    mdbw::MarValues_t wide = MarTestValues();
    wide.layers[0].height_width = 6;
    MarTestMap_t wide_map(wide);
    ASSERT_EQ(0, wide_map.Open());
    std::uint32_t height = 0;
    EXPECT_EQ(1, mdb_mar_read_bridge_height(&wide_map.mWa, 1, &height));
}

TEST(MarTest, RadiusEntriesScaled)
{
    MarTestMap_t map(MarTestValues());
    ASSERT_EQ(0, map.Open());
    mdb_mar_node_t node{};
    ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &node));
    // 4-bit values scaled to 255 - 55 = 200: 15 -> 200, 0 and 1 -> 13, 7 -> 93; an entry
    // without a value (or past the list, in its padding) 255; past the data 1.
    const struct
    {
        std::uint32_t entry;
        int status;
        std::uint8_t radius;
    } cases[] = {{0, 0, 200}, {1, 0, 255}, {2, 0, 13},         {3, 0, 13},
                 {4, 0, 93},  {6, 0, 255}, {0xFFFFFFFF, 0, 0}, {40, 1, 0}};
    // The scaling is value * 200 / 15, rounded down, with 0 treated as 1: 7 gives 1400 / 15 = 93.
    // Entry 0xFFFFFFFF is a case of its own that succeeds with radius 0.
    for (const auto& c : cases)
    {
        std::uint8_t radius = 0;
        EXPECT_EQ(c.status, mdb_mar_read_radius(&map.mWa, &node, c.entry, &radius)) << c.entry;
        if (c.status == 0)
        {
            EXPECT_EQ(c.radius, radius) << c.entry;
        }
    }
    mdb_mar_node_t none{};
    // Node 1 has no radius list, which is not an error: the call succeeds with 255, the same as
    // for an entry without a value.
    none.index = 1;
    ASSERT_EQ(0, mdb_mar_read_node(&map.mWa, &none));
    std::uint8_t radius = 0;
    ASSERT_EQ(0, mdb_mar_read_radius(&map.mWa, &none, 0, &radius));
    EXPECT_EQ(255, radius);
}
} // namespace
