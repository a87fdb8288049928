#include "UNT/MDB/graph/mdb_RteNodesAlong.h"

#include "UNT/MDB/graph/mdb_RteGeom.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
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
    // The NET file: the bytes given end just before the record of the road's link_ref.
    void PutPrefix(const mdbw::Bytes_t& prefix)
    {
        mNet.assign(kAlongRoadRef + 8, 0);
        std::copy(prefix.begin(), prefix.end(), mNet.begin() + kAlongRoadRef - prefix.size());
        mWa->net.net_file =
            mdbw::OpenMemoryFile(mNet.data(), static_cast<std::uint32_t>(mNet.size()), 16);
        mWa->net.road_size = static_cast<std::uint32_t>(mNet.size());
    }
    // The RGN file holding a huffman table as record 0, the NET table of the map.
    void PutHuffman(const mdbw::Bytes_t& record)
    {
        mRgn = record;
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mRgn.data(), static_cast<std::uint32_t>(mRgn.size()), 16);
        mWa->rgn.huff_recs_offset = 0;
        mWa->rgn.huff_recs_size = static_cast<std::uint32_t>(mRgn.size());
        mWa->net.net_flags = 0;
    }
    ~AlongArea_t()
    {
        if (!mNet.empty())
            mdb_fclose(&mWa->net.net_file);
        if (!mRgn.empty())
            mdb_fclose(&mWa->rgn.rgn_file);
        for (std::uint8_t*& cached : mWa->rgn.huff_cache)
            std::free(cached);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    AlongArea_t(const AlongArea_t&) = delete;
    AlongArea_t& operator=(const AlongArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }

private:
    MDB_work_area_tag_type* mWa;
    mdbw::Bytes_t mNet;
    mdbw::Bytes_t mRgn;
};

// Nodes of a block at (i, i) in units of 2^12, with its links: the road's link (relative,
// starting at node road_start) at index road_link and an absolute link of another road.
struct AlongBlock_t
{
    std::size_t nodes;
    std::uint8_t road_link;
    std::size_t road_start;
    // The road link's flags 16-19 (bit 0: relative).
    std::uint8_t road_head = 1;
    // The road link's flag 25 (2-D splits).
    bool splits = false;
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
        road.head_high = blocks[b].road_head;
        road.flags1 = blocks[b].splits ? 1 : 0;
        road.ref = kAlongRoadRef - g.blocks2[b].link_ref_base;
        if (layout)
            road.node_dist = layout->block_ids[b] - layout->node_offsets[b][blocks[b].road_start];
        other.ref = kAlongOtherRef;
        mdbw::NodPutLinks2(g.blocks2[b], links, false);
    }
}

// Nodes and blocks lie lon0 further east (modulo 2^32).
AlongGraph_t AlongBuild(const std::vector<AlongBlock_t>& blocks,
                        const std::vector<mdbw::NodAdjLink_t>& links, bool sequential,
                        std::int32_t lon0 = 0)
{
    AlongGraph_t r;
    mdbw::NodGraph_t& g = r.graph;
    int at = 0;
    for (const AlongBlock_t& spec : blocks)
    {
        mdbw::NodBlock2_t b;
        b.flags = 8u << 2 | 8u << 7; // 16-bit references, 8 of them node distance when relative
        if (spec.splits)
            b.link_flag_mask = 0x80; // link flag 25
        b.link_ref_base = 0x100;
        b.lon = lon0;
        for (std::size_t i = 0; i < spec.nodes; ++i, ++at)
        {
            mdbw::NodNode2_t n;
            n.lat = at << 12;
            n.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(lon0) +
                                              static_cast<std::uint32_t>((at * 3 % 7) << 12));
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
    std::vector<scposn_type> positions;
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
    const auto note = [&]
    {
        w.nodes.push_back(draw.node.node_id);
        w.positions.push_back({draw.node.rounded_lat, draw.node.rounded_lon});
    };
    note();
    int status = 0;
    for (int i = 0; i < 20 && (status = mdb_get_next_lnk_node_frmt2(&draw)) == 0; ++i)
        note();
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

namespace
{
// Symbols 0-15 in four bits each.
mdbw::HuffmanCode_t GeomCode()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t sym = 0; sym < 16; ++sym)
        spec.codes.push_back({sym, 4});
    return mdbw::HuffmanCode_t(spec);
}

struct GeomRoad_t
{
    int status = -1;
    std::vector<scposn_type> points;
    MDB_bbox_type box{};
    std::vector<std::uint32_t> info_nodes;
    std::vector<std::uint16_t> info_points;
    // The road's nodes by the road-node walk, and how it ended.
    std::vector<std::uint32_t> walk;
    int walk_status = -1;
    std::uint32_t split_ref = 0;
    std::uint8_t split_count = 0;
    std::vector<std::uint16_t> first_bytes;
    std::uint8_t trailing = 0;
};

// Segment `segment` of the road of kAlongBlocks built as a line.
GeomRoad_t GeomBuild(const AlongGraph_t& built, const mdbw::Bytes_t& prefix, std::uint8_t segment,
                     std::uint32_t limit, std::uint8_t level = 0)
{
    NodTestGraph_t graph(built.graph);
    AlongArea_t area(graph);
    area.PutPrefix(prefix);
    area.PutHuffman(GeomCode().Record());
    MDB_work_area_tag_type* wa = area.Wa();
    wa->road_ref.link_block = 0;
    wa->road_ref.link_index = 0;
    wa->road_ref.feature_index = segment;
    wa->search.rsltn_level = level;
    wa->subdiv.bits = 20;
    wa->subdiv.centre = {0x100000, 0x200000};
    MDB_uline_type line{};
    MDB_init_line(&line, 0x20001);
    MDB_uline_node_info_type block[gcMdbNodeInfoEntries] = {};
    MDB_uline_optional_info_type info{0, block};
    GeomRoad_t r;
    auto road = std::make_unique<MDB_rte_road_nodes_type>();
    road->road_ref = kAlongRoadRef;
    road->blk_ndx = 0;
    road->link_ndx = 0;
    std::uint32_t node = 0;
    // Through the engine's table, as its road readers call it; more calls than any road here
    // has nodes.
    r.walk_status = mdb_seams().rte_get_1st_node_frmt2(wa, road.get(), &node);
    for (int i = 0; i < 4096 && r.walk_status == 0; ++i)
    {
        r.walk.push_back(node);
        r.walk_status = mdb_seams().rte_get_nxt_node_frmt2(wa, road.get(), &node);
    }
    r.status = mdb_fetch_link_geo_feature_frmt2(wa, &line, limit, &info);
    r.split_ref = line.geo_feature_id;
    r.trailing = line.routing_bytes[1];
    MDB_2d_split_type splits[gcMdbMaxLineSplits];
    if (r.status == 0 && MDB_get_2d_line_splits(wa, r.split_ref, splits, &r.split_count) == 0)
        for (std::uint8_t i = 0; i < r.split_count; ++i)
            r.first_bytes.push_back(splits[i].segment);
    r.points.assign(line.ual.points.items, line.ual.points.items + line.ual.points.count);
    r.box = line.ual.box;
    for (std::uint8_t i = 0; i < info.count; ++i)
    {
        r.info_points.push_back(block[i].point);
        r.info_nodes.push_back(block[i].values[0]);
    }
    EXPECT_EQ(0x20001u, line.ual.id);
    mdb_free_ual(&line.ual);
    return r;
}

// Three segments: A B, B C E (across the blocks) and E F. Read backward: a one-byte length of
// 2, then head 0100 (3 segments, 4-bit values) and the node steps 1 and 2.
const mdbw::Bytes_t kGeomCounts = {0x20, 0x41, 0x05};
} // namespace

TEST(RteGeom, SegmentsOfARoadWithoutShapeRecordsComeFromItsNodes)
{
    const AlongGraph_t built = AlongBuild(kAlongBlocks, kAlongLinks, false);
    const AlongWalk_t walk = AlongRun(built, 0);
    ASSERT_EQ(5u, walk.positions.size());
    const auto& at = walk.positions;
    const auto marked = [](scposn_type p)
    {
        p.lat |= 1;
        return p;
    };
    struct Case_t
    {
        std::uint8_t segment;
        std::uint32_t limit;
        int status;
        std::vector<scposn_type> points;
        std::vector<std::size_t> nodes;
    } cases[] = {
        {0, 100, 0, {at[0], at[1]}, {0, 1}},
        {1, 100, 0, {at[1], at[2], at[3]}, {1, 2, 3}},
        {2, 100, 0, {at[3], at[4]}, {3, 4}},
        {1, 2, 0, {at[1], at[2]}, {1, 2}},
        // Interior nodes are marked, the first point never and the road's last point neither.
        {1, 100 | gcMdbRteGeoNodeMark, 0, {at[1], marked(at[2]), marked(at[3])}, {1, 2, 3}},
        {2, 100 | gcMdbRteGeoNodeMark, 0, {at[3], at[4]}, {3, 4}},
        {3, 100, 3, {}, {}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.segment) << " limit " << c.limit);
        const GeomRoad_t r = GeomBuild(built, kGeomCounts, c.segment, c.limit);
        EXPECT_EQ(c.status, r.status);
        ASSERT_EQ(c.points.size(), r.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i)
        {
            EXPECT_EQ(c.points[i].lat, r.points[i].lat) << i;
            EXPECT_EQ(c.points[i].lon, r.points[i].lon) << i;
        }
        std::vector<std::uint32_t> nodes;
        for (const std::size_t n : c.nodes)
            nodes.push_back(walk.nodes[n]);
        EXPECT_EQ(nodes, r.info_nodes);
        for (std::size_t i = 0; i < r.info_points.size(); ++i)
            EXPECT_EQ(i, r.info_points[i]);
        // The box holds the node positions, without their marks.
        for (const scposn_type& p : c.points)
        {
            EXPECT_LE(p.lat & ~1, r.box.north);
            EXPECT_GE(p.lat & ~1, r.box.south);
            EXPECT_LE(p.lon, r.box.east);
            EXPECT_GE(p.lon, r.box.west);
        }
    }
}

TEST(RteGeom, ALimitBelowTwoSetsOnlyTheBoxAndOneSegmentRoadsNeedNoCounts)
{
    const AlongGraph_t built = AlongBuild(kAlongBlocks, kAlongLinks, true);
    GeomRoad_t r = GeomBuild(built, kGeomCounts, 0, 1);
    ASSERT_EQ(0, r.status);
    EXPECT_TRUE(r.points.empty());
    EXPECT_EQ(1 << 30, r.box.north);
    EXPECT_EQ(-(1 << 30), r.box.south);
    EXPECT_EQ(0x7FFFFFFF, r.box.east);
    EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), r.box.west);

    // Link flag 17: one segment and no prefix at all, drawn at any level.
    std::vector<AlongBlock_t> blocks = kAlongBlocks;
    for (AlongBlock_t& b : blocks)
        b.road_head = 1 | 2;
    const AlongGraph_t single = AlongBuild(blocks, kAlongLinks, true);
    r = GeomBuild(single, {}, 0, 100);
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(AlongRun(single, 0).nodes, r.info_nodes);
    EXPECT_EQ(3, GeomBuild(single, {}, 1, 100).status);
    // Shape records are not read here.
    for (AlongBlock_t& b : blocks)
        b.road_head = 1 | 4;
    EXPECT_EQ(1, GeomBuild(AlongBuild(blocks, kAlongLinks, true), kGeomCounts, 0, 100).status);
    EXPECT_EQ(mdb_seams().fetch_link_geo_feature_frmt2, &mdb_fetch_link_geo_feature_frmt2);
}

TEST(RteGeom, ARoadAcrossTheMeridianOf180DegreesKeepsANarrowBox)
{
    // A to E, one segment without node counts, from 0x7FFFE000 east over the meridian to
    // 0x80004000 (node offsets 0, 3, 6, 2 and 5 times 0x1000).
    constexpr std::int32_t kWest = 0x7FFFE000;
    const std::vector<mdbw::NodAdjLink_t> links = {
        {0, 0, 0, 1, 0, 0}, {0, 1, 0, 2, 0, 0}, {0, 2, 0, 3, 0, 0}, {0, 3, 0, 4, 0, 0}};
    const AlongGraph_t built = AlongBuild({{5, 0, 0, 1 | 2}}, links, false, kWest);
    const GeomRoad_t r = GeomBuild(built, {}, 0, 100);
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(5u, r.points.size());
    EXPECT_EQ(kWest, r.box.west);
    EXPECT_EQ(static_cast<std::int32_t>(0x80004000u), r.box.east);
    EXPECT_EQ(r.points[0].lat, r.box.south);
    EXPECT_EQ(r.points[4].lat, r.box.north);
}

namespace
{
// A shape record in reading order: the pair (length, the stream's first two bits) and then the
// stream's other bits in whole bytes.
mdbw::Bytes_t GeomRecordBytes(const mdbw::MsbBits_t& stream)
{
    const mdbw::Bytes_t b = stream.Bytes();
    const auto bit = [&](std::size_t i) { return b[i / 8] >> (7 - i % 8) & 1; };
    mdbw::MsbBits_t rest;
    for (std::size_t i = 2; i < stream.Size(); ++i)
        rest.Put(bit(i), 1);
    const mdbw::Bytes_t tail = rest.Bytes();
    mdbw::Bytes_t out = {static_cast<std::uint8_t>(tail.size() << 3 | bit(0) << 2 | bit(1) << 1)};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The prefix in file order: a length, node counts (4-bit values: bit 3 the segment's shape
// flag, bits 0-2 its node steps) and the records, all read backward.
mdbw::Bytes_t GeomPrefix(const std::vector<std::uint8_t>& values,
                         const std::vector<mdbw::MsbBits_t>& records)
{
    mdbw::MsbBits_t counts;
    counts.Put((values.size() - 1) << 2, 4);
    for (const std::uint8_t v : values)
        counts.Put(v, 4);
    mdbw::Bytes_t body = counts.Bytes();
    for (const mdbw::MsbBits_t& r : records)
    {
        const mdbw::Bytes_t bytes = GeomRecordBytes(r);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    mdbw::Bytes_t reading = {static_cast<std::uint8_t>(body.size() << 1 | 1)};
    reading.insert(reading.end(), body.begin(), body.end());
    return mdbw::Bytes_t(reading.rbegin(), reading.rend());
}

// A record's header: flag, backward and node-bit modes, then the longitude's and the
// latitude's sign modes (the bits as written).
mdbw::MsbBits_t GeomHeader(bool flag, bool backward, bool node_bit,
                           std::pair<std::uint32_t, unsigned> lon,
                           std::pair<std::uint32_t, unsigned> lat)
{
    mdbw::MsbBits_t b;
    b.Put(flag, 1).Put(backward, 1).Put(node_bit, 1).Put(lon.first, lon.second);
    b.Put(lat.first, lat.second);
    return b;
}

constexpr std::pair<std::uint32_t, unsigned> kGeomSignBits{0, 1};
constexpr std::pair<std::uint32_t, unsigned> kGeomNegative{3, 2};

// The road A B C | E F with shape points on the stretch from A to B, in two segments: A B C
// and C E F.
AlongGraph_t GeomShapedRoad(bool sequential, std::uint8_t head = 1 | 4)
{
    std::vector<mdbw::NodAdjLink_t> links = kAlongLinks;
    links.back().shape = true;
    std::vector<AlongBlock_t> blocks = kAlongBlocks;
    for (AlongBlock_t& b : blocks)
        b.road_head = head; // relative, with shape records
    return AlongBuild(blocks, links, sequential);
}

scposn_type GeomOffset(scposn_type p, std::int32_t dlat, std::int32_t dlon)
{
    return {p.lat + dlat * 0x100, p.lon + dlon * 0x100};
}

void GeomExpectPoints(const std::vector<scposn_type>& expected, const GeomRoad_t& r)
{
    ASSERT_EQ(expected.size(), r.points.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].lat, r.points[i].lat) << i;
        EXPECT_EQ(expected[i].lon, r.points[i].lon) << i;
    }
}
} // namespace

TEST(RteGeom, ShapePointsBetweenTheNodesInRunsAndWithNodeBits)
{
    const mdbw::HuffmanCode_t code = GeomCode();
    // Run mode: a run of two points (+1, -2) and (+3, -1) in longitude, latitude (latitudes
    // negated by their sign mode); then straight on to C.
    mdbw::MsbBits_t runs = GeomHeader(false, false, false, kGeomSignBits, kGeomNegative);
    runs.PutCode(code, 2);
    runs.PutCode(code, 1).Put(0, 1).PutCode(code, 2);
    runs.PutCode(code, 3).Put(0, 1).PutCode(code, 1);
    // Node-bit mode with flags: the same points, the first flagged, the second ending the run.
    mdbw::MsbBits_t bits = GeomHeader(true, false, true, kGeomSignBits, kGeomNegative);
    bits.PutCode(code, 1).Put(0, 1).PutCode(code, 2).Put(1, 1).Put(0, 1);
    bits.PutCode(code, 3).Put(0, 1).PutCode(code, 1).Put(0, 1).Put(1, 1);
    for (const bool sequential : {false, true})
    {
        SCOPED_TRACE(sequential ? "sequential" : "compact");
        const AlongGraph_t built = GeomShapedRoad(sequential);
        const AlongWalk_t walk = AlongRun(built, 0);
        ASSERT_EQ(5u, walk.positions.size());
        const auto& at = walk.positions;
        const scposn_type p1 = GeomOffset(at[0], -2, 1), p2 = GeomOffset(p1, -1, 3);
        for (const mdbw::MsbBits_t* record : {&runs, &bits})
        {
            // Segment 1 has no record of its own.
            const mdbw::Bytes_t prefix = GeomPrefix({2}, {*record});
            GeomRoad_t r = GeomBuild(built, prefix, 0, 100);
            ASSERT_EQ(0, r.status);
            GeomExpectPoints({at[0], p1, p2, at[1], at[2]}, r);
            EXPECT_EQ((std::vector<std::uint32_t>{walk.nodes[0], walk.nodes[1], walk.nodes[2]}),
                      r.info_nodes);
            EXPECT_EQ((std::vector<std::uint16_t>{0, 3, 4}), r.info_points);
            r = GeomBuild(built, prefix, 1, 100);
            ASSERT_EQ(0, r.status);
            GeomExpectPoints({at[2], at[3], at[4]}, r);
            // The limit stops the line inside the run.
            GeomExpectPoints({at[0], p1}, GeomBuild(built, prefix, 0, 2));
        }
        // With the mark flag: interior nodes and flagged points are marked, not the first.
        const GeomRoad_t r =
            GeomBuild(built, GeomPrefix({2}, {bits}), 0, 100 | gcMdbRteGeoNodeMark);
        ASSERT_EQ(0, r.status);
        GeomExpectPoints({at[0],
                          {p1.lat | 1, p1.lon},
                          p2,
                          {at[1].lat | 1, at[1].lon},
                          {at[2].lat | 1, at[2].lon}},
                         r);
    }
}

TEST(RteGeom, ARoadWithoutNodeCountsHasOneShapeRecordAndNoLength)
{
    const mdbw::HuffmanCode_t code = GeomCode();
    // Link flags 17 and 18: the record lies right before the road record, nothing else.
    const AlongGraph_t built = GeomShapedRoad(false, 1 | 2 | 4);
    const AlongWalk_t walk = AlongRun(built, 0);
    ASSERT_EQ(5u, walk.positions.size());
    const auto& at = walk.positions;
    mdbw::MsbBits_t runs = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    runs.PutCode(code, 1).PutCode(code, 2).Put(0, 1).PutCode(code, 1).Put(1, 1);
    const mdbw::Bytes_t record = GeomRecordBytes(runs);
    const mdbw::Bytes_t prefix(record.rbegin(), record.rend());
    const GeomRoad_t r = GeomBuild(built, prefix, 0, 100);
    ASSERT_EQ(0, r.status);
    GeomExpectPoints({at[0], GeomOffset(at[0], -1, 2), at[1], at[2], at[3], at[4]}, r);
    EXPECT_EQ(walk.nodes, r.info_nodes);
    EXPECT_EQ(walk.nodes, r.walk);
    EXPECT_EQ(3, GeomBuild(built, prefix, 1, 100).status);
}

TEST(RteGeom, AZeroPointEndsTheRecordAndABackwardRecordEndsTheSegmentBefore)
{
    const mdbw::HuffmanCode_t code = GeomCode();
    const AlongGraph_t built = GeomShapedRoad(false);
    const AlongWalk_t walk = AlongRun(built, 0);
    ASSERT_EQ(5u, walk.positions.size());
    const auto& at = walk.positions;

    mdbw::MsbBits_t zero = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    zero.PutCode(code, 2).PutCode(code, 0).PutCode(code, 0);
    GeomRoad_t r = GeomBuild(built, GeomPrefix({2}, {zero}), 0, 100);
    ASSERT_EQ(0, r.status);
    GeomExpectPoints({at[0]}, r);

    // Segment 0 as a run of one point; segment 1 begins with two points coded backward from C
    // (each the point after it less its delta).
    mdbw::MsbBits_t first = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    first.PutCode(code, 1).PutCode(code, 1).Put(0, 1).PutCode(code, 1).Put(0, 1);
    mdbw::MsbBits_t back = GeomHeader(false, true, false, kGeomSignBits, kGeomSignBits);
    back.PutCode(code, 2);
    back.PutCode(code, 4).Put(1, 1).PutCode(code, 0);
    back.PutCode(code, 0).PutCode(code, 5).Put(0, 1);
    const mdbw::Bytes_t prefix = GeomPrefix({0x8 | 2}, {first, back});
    r = GeomBuild(built, prefix, 0, 100);
    ASSERT_EQ(0, r.status);
    // Without C, which the next segment's backward run reaches.
    GeomExpectPoints({at[0], GeomOffset(at[0], 1, 1), at[1]}, r);
    r = GeomBuild(built, prefix, 1, 100);
    ASSERT_EQ(0, r.status);
    const scposn_type q2 = GeomOffset(at[2], -5, 0), q1 = GeomOffset(q2, 0, 4);
    GeomExpectPoints({q1, q2, at[2], at[3], at[4]}, r);
    EXPECT_EQ((std::vector<std::uint32_t>{walk.nodes[2], walk.nodes[3], walk.nodes[4]}),
              r.info_nodes);
}

TEST(RteGeom, ARecordWithoutBytesFails)
{
    const AlongGraph_t built = GeomShapedRoad(false);
    // A pair announcing no bytes.
    mdbw::Bytes_t prefix = GeomPrefix({2}, {});
    prefix.insert(prefix.begin(), 0x00);
    prefix.back() = static_cast<std::uint8_t>((2 << 1) | 1);
    EXPECT_EQ(1, GeomBuild(built, prefix, 0, 100).status);
}

TEST(RteGeom, SplitReferencesFollowTheLinesInStorageOrder)
{
    std::vector<AlongBlock_t> blocks = kAlongBlocks;
    blocks[0].splits = true;
    const AlongGraph_t built = AlongBuild(blocks, kAlongLinks, false);
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide ? "two-byte indexes" : "one-byte indexes");
        const std::uint8_t size = wide ? 4 : 3;
        // Reading order: the length, the node counts, the split area's pair, then per line a
        // count and its splits (line 0: one split, line 1: none, line 2: two).
        mdbw::Bytes_t reading = {0x05, 0x41, 0x20, static_cast<std::uint8_t>(wide ? 0x06 : 0x02)};
        const auto add = [&](std::uint8_t count, std::uint8_t first)
        {
            reading.push_back(count);
            for (std::uint8_t i = 0; i < count; ++i)
                for (std::uint8_t k = 0; k < size; ++k)
                    reading.push_back(static_cast<std::uint8_t>(k == 0 ? first + i : 0));
        };
        add(1, 7);
        add(0, 0);
        add(2, 9);
        const mdbw::Bytes_t prefix(reading.rbegin(), reading.rend());
        const std::uint32_t wide_bit = wide ? 1u << 27 : 0;
        GeomRoad_t r = GeomBuild(built, prefix, 0, 100);
        ASSERT_EQ(0, r.status);
        // The count byte of line 0 is the fifth byte read, below the road record at 0x105.
        EXPECT_EQ((0x105u - 4) | wide_bit, r.split_ref);
        EXPECT_EQ(std::vector<std::uint16_t>{7}, r.first_bytes);
        r = GeomBuild(built, prefix, 1, 100);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(0xFFFFFFFFu, r.split_ref);
        r = GeomBuild(built, prefix, 2, 100);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ((0x105u - 4 - 1 - size - 1) | wide_bit, r.split_ref);
        EXPECT_EQ((std::vector<std::uint16_t>{9, 10}), r.first_bytes);
    }
}

TEST(RteGeom, TheRoadNodeWalkGivesEachNodeOnceAndFlaggedShapePoints)
{
    const mdbw::HuffmanCode_t code = GeomCode();
    const AlongGraph_t built = GeomShapedRoad(false);
    const AlongWalk_t walk = AlongRun(built, 0);
    ASSERT_EQ(5u, walk.nodes.size());
    const auto& n = walk.nodes;
    constexpr std::uint32_t kFlagged = 0xFFFFFFFF;
    // Node-bit mode, the first of the two shape points flagged.
    mdbw::MsbBits_t flagged = GeomHeader(true, false, true, kGeomSignBits, kGeomSignBits);
    flagged.PutCode(code, 1).Put(0, 1).PutCode(code, 2).Put(0, 1).Put(1, 1).Put(0, 1);
    flagged.PutCode(code, 3).Put(0, 1).PutCode(code, 1).Put(0, 1).Put(0, 1).Put(1, 1);
    // Two points coded backward from the road's first node, then one on the way to B.
    mdbw::MsbBits_t back = GeomHeader(false, true, false, kGeomSignBits, kGeomSignBits);
    back.PutCode(code, 2);
    back.PutCode(code, 4).Put(1, 1).PutCode(code, 0);
    back.PutCode(code, 0).PutCode(code, 5).Put(0, 1);
    back.PutCode(code, 1).PutCode(code, 2).Put(0, 1).PutCode(code, 1).Put(0, 1);
    // A record without points (its first run is empty).
    mdbw::MsbBits_t none = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    none.PutCode(code, 0);
    // A record that ends before its segment's nodes: a zero point where A's stretch begins.
    mdbw::MsbBits_t cut = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    cut.PutCode(code, 2).PutCode(code, 0).PutCode(code, 0);
    struct Case_t
    {
        const char* name;
        mdbw::Bytes_t prefix;
        std::vector<std::uint32_t> nodes;
    } cases[] = {
        {"flagged", GeomPrefix({2}, {flagged}), {n[0], kFlagged, n[1], n[2], n[3], n[4]}},
        {"backward first", GeomPrefix({2}, {back}), {kFlagged, n[0], n[1], n[2], n[3], n[4]}},
        // A segment of no node steps adds no node.
        {"empty segment", GeomPrefix({0, 2}, {none}), {n[0], n[1], n[2], n[3], n[4]}},
        // The segment's nodes are still nodes of the road.
        {"record ends first", GeomPrefix({2}, {cut}), {n[0], n[1], n[2], n[3], n[4]}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GeomRoad_t r = GeomBuild(built, c.prefix, 0, 100);
        EXPECT_EQ(3, r.walk_status);
        EXPECT_EQ(c.nodes, r.walk);
    }
}

TEST(RteGeom, TheRoadNodeWalkTakesARoadOfAnyLength)
{
    // 1,500 nodes in 100 blocks of 15, each block's last node joined to the next block's first;
    // two segments of 500 and 1,000 nodes (node counts with 10-bit values), no shape records.
    constexpr std::uint32_t kBlocks = 100, kPerBlock = 15;
    const std::vector<AlongBlock_t> blocks(kBlocks, AlongBlock_t{kPerBlock, 0, 0});
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t b = 0; b < kBlocks; ++b)
        for (std::uint32_t i = 0; i < kPerBlock; ++i)
            if (i + 1 < kPerBlock)
                links.push_back({b, i, b, i + 1, 0, 0});
            else if (b + 1 < kBlocks)
                links.push_back({b, i, b + 1, 0, 0, 0});
    const AlongGraph_t built = AlongBuild(blocks, links, false);
    mdbw::MsbBits_t counts;
    counts.Put(0b0011, 4).Put(500, 10);
    const mdbw::Bytes_t body = counts.Bytes();
    mdbw::Bytes_t reading = {static_cast<std::uint8_t>(body.size() << 1 | 1)};
    reading.insert(reading.end(), body.begin(), body.end());
    const GeomRoad_t r = GeomBuild(built, mdbw::Bytes_t(reading.rbegin(), reading.rend()), 0, 2);
    std::vector<std::uint32_t> ids;
    for (const std::vector<std::uint32_t>& block : built.layout.node_ids)
        ids.insert(ids.end(), block.begin(), block.end());
    ASSERT_EQ(1500u, ids.size());
    EXPECT_EQ(3, r.walk_status);
    EXPECT_EQ(ids, r.walk);
}

TEST(RteGeom, TheRoadNodeWalkEndsOnARoadThatLoops)
{
    // A B A B ...: the road's link goes on from B back to A.
    const std::vector<mdbw::NodAdjLink_t> links = {{0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}};
    const AlongGraph_t built = AlongBuild({{2, 0, 0}}, links, false);
    NodTestGraph_t graph(built.graph);
    AlongArea_t area(graph);
    area.PutPrefix(kGeomCounts);
    MDB_rte_road_nodes_type road{};
    road.road_ref = kAlongRoadRef;
    road.blk_ndx = 0;
    road.link_ndx = 0;
    std::uint32_t node = 0, results = 0;
    int status = mdb_rte_get_1st_node_frmt2(area.Wa(), &road, &node);
    for (; status == 0 && results <= gcMdbRteRoadMaxNodes; ++results)
        status = mdb_rte_get_nxt_node_frmt2(area.Wa(), &road, &node);
    EXPECT_EQ(1, status);
    EXPECT_EQ(gcMdbRteRoadMaxNodes, results);
    EXPECT_EQ(0xFFFFFFFFu, node);
    // The walk stays ended.
    EXPECT_EQ(3, mdb_rte_get_nxt_node_frmt2(area.Wa(), &road, &node));
}

namespace
{
// Routing level: the node counts (three segments, steps 2 and 0) and segment 0's record (one
// without points); level 1: two lines, the second closing the level; level 2: one line, the
// last. A coarser-level record: the pair's value holds its level flags (w = 2), then 16 bits
// of longitude and of latitude offset, the sign modes (longitude per delta, latitude negative)
// and deltas up to a pair of zeros. In reading order, with the length in front.
mdbw::Bytes_t GeomCoarseReading()
{
    const mdbw::HuffmanCode_t code = GeomCode();
    const auto coarse = [&](std::int16_t lon, std::int16_t lat, std::uint8_t flags)
    {
        mdbw::MsbBits_t b;
        b.Put(static_cast<std::uint16_t>(lon), 16).Put(static_cast<std::uint16_t>(lat), 16);
        b.Put(0, 1).Put(0b11, 2);
        b.PutCode(code, 2).Put(0, 1).PutCode(code, 1); // (+2, -1)
        b.PutCode(code, 0).PutCode(code, 0);
        const mdbw::Bytes_t bytes = b.Bytes();
        mdbw::Bytes_t out = {static_cast<std::uint8_t>(bytes.size() << 3 | flags << 1)};
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    mdbw::MsbBits_t none = GeomHeader(false, false, false, kGeomSignBits, kGeomSignBits);
    none.PutCode(code, 0);
    mdbw::Bytes_t body = {0x42, 0x00};
    for (const mdbw::Bytes_t& part :
         {GeomRecordBytes(none), coarse(5, -3, 0), coarse(7, 1, 1), coarse(-2, 4, 2)})
        body.insert(body.end(), part.begin(), part.end());
    mdbw::Bytes_t reading = {static_cast<std::uint8_t>(body.size() << 1 | 1)};
    reading.insert(reading.end(), body.begin(), body.end());
    return reading;
}

AlongGraph_t GeomCoarseRoad(bool splits)
{
    std::vector<AlongBlock_t> blocks = kAlongBlocks;
    for (AlongBlock_t& b : blocks)
        b.road_head = 1 | 4 | 8; // relative, shape records, coarser levels
    blocks[0].splits = splits;
    return AlongBuild(blocks, kAlongLinks, false);
}
} // namespace

TEST(RteGeom, CoarserLevelsFollowTheRoutingLevelsRecords)
{
    const AlongGraph_t built = GeomCoarseRoad(false);
    const mdbw::Bytes_t reading = GeomCoarseReading();
    const mdbw::Bytes_t prefix(reading.rbegin(), reading.rend());
    const auto at = [](std::int32_t lon, std::int32_t lat) {
        return scposn_type{0x100000 + lat * 0x1000, 0x200000 + lon * 0x1000};
    };
    struct Case_t
    {
        std::uint8_t level, line;
        int status;
        std::vector<scposn_type> points;
    } cases[] = {
        {1, 0, 0, {at(5, -3), at(7, -4)}},
        {1, 1, 0, {at(7, 1), at(9, 0)}},
        {2, 0, 0, {at(-2, 4), at(0, 3)}},
        {1, 2, 3, {}},
        {3, 0, 3, {}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " line " << int(c.line));
        const GeomRoad_t r = GeomBuild(built, prefix, c.line, 100, c.level);
        EXPECT_EQ(c.status, r.status);
        GeomExpectPoints(c.points, r);
    }
}

TEST(RteGeom, CoarserLinesFollowAllRoutingLinesInTheSplitAreaAndEveryLineGetsItsTrailingByte)
{
    const AlongGraph_t built = GeomCoarseRoad(true);
    // The split area after what the length covers: per line (three segments, then the coarser
    // levels' three lines) one split whose first byte is 10 + the line's storage index; with
    // value bit 2 a trailing byte 0x5A after the last line.
    for (const bool trailing : {false, true})
    {
        SCOPED_TRACE(trailing ? "trailing byte" : "no trailing byte");
        mdbw::Bytes_t reading = GeomCoarseReading();
        const std::uint8_t value = trailing ? 1 | 4 : 1;
        reading.insert(reading.end(), {static_cast<std::uint8_t>(1 | value << 2), 0x00});
        for (std::uint8_t line = 0; line < 6; ++line)
            reading.insert(reading.end(), {1, static_cast<std::uint8_t>(10 + line), 0, 0});
        if (trailing)
            reading.push_back(0x5A);
        const mdbw::Bytes_t prefix(reading.rbegin(), reading.rend());
        const struct
        {
            std::uint8_t level, line, index;
        } cases[] = {{0, 0, 0}, {0, 2, 2}, {1, 0, 3}, {1, 1, 4}, {2, 0, 5}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "level " << int(c.level) << " line " << int(c.line));
            const GeomRoad_t r = GeomBuild(built, prefix, c.line, 100, c.level);
            ASSERT_EQ(0, r.status);
            EXPECT_EQ(std::vector<std::uint16_t>{static_cast<std::uint16_t>(10 + c.index)},
                      r.first_bytes);
            EXPECT_EQ(trailing ? 0x5A : 0, r.trailing);
        }
    }
    // Value bit 2 without bit 0: the trailing byte follows the pair, and no line has splits.
    mdbw::Bytes_t reading = GeomCoarseReading();
    reading.insert(reading.end(), {static_cast<std::uint8_t>(1 | 4 << 2), 0x00, 0x77});
    const GeomRoad_t r = GeomBuild(built, mdbw::Bytes_t(reading.rbegin(), reading.rend()), 1, 100);
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(0xFFFFFFFFu, r.split_ref);
    EXPECT_EQ(0x77, r.trailing);
}
