#include "UNT/MDB/mdb_RteNodesAlong.h"

#include "UNT/MDB/mdb_Seams.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kAlongRoadRef = 0x105;
constexpr std::uint32_t kAlongOtherRef = 0x321;

// A map work area over a test graph's NOD state.
class AlongArea_t
{
public:
    explicit AlongArea_t(NodTestGraph_t& graph)
        : mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        MDB_copy_node_work_area(&mWa->nod_wa, graph.Nod());
        mWa->tre.min_level = 0;
        mWa->tre.level_bits[0] = 24;
    }
    ~AlongArea_t()
    {
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    AlongArea_t(const AlongArea_t&) = delete;
    AlongArea_t& operator=(const AlongArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }

private:
    MDB_work_area_tag_type* mWa;
};

// Nodes of a block at (i, i) in units of 2^12, with its links: the road's link (relative,
// starting at node road_start) at index road_link and an absolute link of another road.
struct AlongBlock_t
{
    std::size_t nodes;
    std::uint8_t road_link;
    std::size_t road_start;
};

struct AlongGraph_t
{
    mdbw::NodGraph_t graph;
    mdbw::NodGraphLayout_t layout;
};

void AlongPutLinks(mdbw::NodGraph_t& g, const std::vector<AlongBlock_t>& blocks,
                   const mdbw::NodGraphLayout_t* layout)
{
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        std::vector<mdbw::NodLink2_t> links(2);
        mdbw::NodLink2_t& road = links[blocks[b].road_link];
        mdbw::NodLink2_t& other = links[1 - blocks[b].road_link];
        road.head_high = 1; // relative
        road.ref = kAlongRoadRef - g.blocks2[b].link_ref_base;
        if (layout)
            road.node_dist = layout->block_ids[b] - layout->node_offsets[b][blocks[b].road_start];
        other.ref = kAlongOtherRef;
        mdbw::NodPutLinks2(g.blocks2[b], links, false);
    }
}

AlongGraph_t AlongBuild(const std::vector<AlongBlock_t>& blocks,
                        const std::vector<mdbw::NodAdjLink_t>& links, bool sequential)
{
    AlongGraph_t r;
    mdbw::NodGraph_t& g = r.graph;
    int at = 0;
    for (const AlongBlock_t& spec : blocks)
    {
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2 | 8u << 7; // 16-bit references, 8 of them node distance when relative
        b.link_ref_base = 0x100;
        for (std::size_t i = 0; i < spec.nodes; ++i, ++at)
        {
            mdbw::NodNode2_t n;
            n.lat = at << 12;
            n.lon = (at * 3 % 7) << 12;
            b.nodes.push_back(n);
        }
        mdbw::NodPutLinkTypes(b, {{6, 0}}, 2);
        g.blocks2.push_back(b);
    }
    AlongPutLinks(g, blocks, nullptr);
    mdbw::NodAdjLists(g, links, sequential, &r.layout);
    AlongPutLinks(g, blocks, &r.layout);
    return r;
}

struct AlongWalk_t
{
    int start = -1;
    int end = -1;
    std::vector<std::uint32_t> nodes;
};

// The road's nodes from the start of link road_link of block 0.
AlongWalk_t AlongRun(const AlongGraph_t& built, std::uint8_t road_link,
                     const mpl::Filter_t* filter = nullptr)
{
    NodTestGraph_t graph(built.graph);
    EXPECT_EQ(0, graph.OpenStatus());
    EXPECT_EQ(built.layout.node_ids, graph.Layout().node_ids);
    AlongArea_t area(graph);
    area.Wa()->search.active_filter = filter;
    AlongWalk_t w;
    MDB_lnk_draw_type draw;
    w.start = mdb_init_lnk_draw_frmt2(area.Wa(), 0, road_link, &draw);
    if (w.start != 0)
        return w;
    w.nodes.push_back(draw.node.node_id);
    int status = 0;
    for (int i = 0; i < 20 && (status = mdb_get_next_lnk_node_frmt2(&draw)) == 0; ++i)
        w.nodes.push_back(draw.node.node_id);
    w.end = status;
    return w;
}

// Block 0: A B C D; block 1: E F X. The road runs A B C | E F; at B and at E another road
// leaves first (B to D as link 1, E to X as link 0: in block 1 the road is link 1).
const std::vector<AlongBlock_t> kAlongBlocks = {{4, 0, 0}, {3, 1, 0}};
const std::vector<mdbw::NodAdjLink_t> kAlongLinks = {
    {1, 0, 1, 2, 0, 0}, {1, 0, 1, 1, 1, 0}, {0, 2, 1, 0, 0, 0},
    {0, 1, 0, 3, 1, 0}, {0, 1, 0, 2, 0, 0}, {0, 0, 0, 1, 0, 0},
};
} // namespace

TEST(RteNodesAlong, TheRoadCrossesIntoTheNextBlockByItsLinkRef)
{
    for (const bool sequential : {false, true})
    {
        SCOPED_TRACE(sequential ? "sequential" : "compact");
        const AlongGraph_t built = AlongBuild(kAlongBlocks, kAlongLinks, sequential);
        const AlongWalk_t w = AlongRun(built, 0);
        ASSERT_EQ(0, w.start);
        EXPECT_EQ(3, w.end);
        const auto& ids = built.layout.node_ids;
        EXPECT_EQ(
            (std::vector<std::uint32_t>{ids[0][0], ids[0][1], ids[0][2], ids[1][0], ids[1][1]}),
            w.nodes);
    }
}

TEST(RteNodesAlong, ARoadWithoutForwardAdjacencyIsItsFirstNode)
{
    // The road's link leaves A only backward (it is drawn from B to A).
    const std::vector<mdbw::NodAdjLink_t> links = {{0, 1, 0, 0, 0, 0}, {0, 1, 0, 2, 1, 0}};
    for (const bool sequential : {false, true})
    {
        SCOPED_TRACE(sequential ? "sequential" : "compact");
        const AlongGraph_t built = AlongBuild({{3, 0, 0}}, links, sequential);
        const AlongWalk_t w = AlongRun(built, 0);
        ASSERT_EQ(0, w.start);
        EXPECT_EQ(3, w.end);
        EXPECT_EQ(std::vector<std::uint32_t>{built.layout.node_ids[0][0]}, w.nodes);
    }
}

TEST(RteNodesAlong, TheTypeFilterAndBadLinksStopTheStart)
{
    const AlongGraph_t built = AlongBuild(kAlongBlocks, kAlongLinks, false);
    mpl::Filter_t only7;
    only7.make_inclusive();
    only7.insert(7);
    EXPECT_EQ(3, AlongRun(built, 0, &only7).start);
    mpl::Filter_t only6;
    only6.make_inclusive();
    only6.insert(6);
    EXPECT_EQ(0, AlongRun(built, 0, &only6).start);
    // Link 1 is coded absolutely: it names no first node.
    EXPECT_EQ(1, AlongRun(built, 1).start);
    EXPECT_EQ(1, AlongRun(built, 2).start);
    EXPECT_EQ(mdb_seams().init_lnk_draw_frmt2, &mdb_init_lnk_draw_frmt2);
}
