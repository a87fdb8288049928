#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
constexpr std::uint32_t gcNetTestNone = 0xFFFFFFFF;

// Subdivision 1 (level 1) holds line 0x10001; subdivision 2 (level 0) lines 0x20001-0x20003,
// a road drawn west to east in three pieces.
struct NetTestMap_t
{
    std::map<const char*, std::uint32_t> links;
    mdbw::Tile_t tile;
};

NetTestMap_t NetTestMakeMap(bool frmt2 = false)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, -0x10, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 1, -0x100, 0, mdbw::EncodeDeltas({{0x40, 0}, {0x40, 0x10}})),
        mdbw::ShapeRecord(0x06, 1, -0x80, 0x10, mdbw::EncodeDeltas({{0x80, 0}})),
        mdbw::ShapeRecord(0x06, 1, 0, 0x10, mdbw::EncodeDeltas({{0x100, -0x10}})),
    });
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;

    NetTestMap_t m;
    mdbw::NetRoads_t roads(2);
    mdbw::NetRoad_t road;
    road.labels = {{0x11}, {0x12}, {0x13, 0xABCDEF}};
    road.length = 0x300;
    road.lines = {{0x20001, 0x20002, 0x20003}, {0x10001}};
    road.special = true;
    m.links["road"] = roads.Add(road);
    mdbw::NetRoad_t wide;
    wide.labels = {{0x21, 0x55}, {0x22}};
    wide.wide_counts = true;
    wide.lines = {{0x20002}};
    m.links["wide"] = roads.Add(wide);
    mdbw::NetRoad_t four;
    four.labels = {{0x31}, {0x32, 7}, {0x33}, {0x34}};
    four.lines = {{0x20003, 0x20003}};
    m.links["four"] = roads.Add(four);
    m.tile = mdbw::MakeTile(v);
    if (frmt2)
    {
        mdbw::NetLinks2_t links(1);
        mdbw::NetLink2_t a;
        a.labels = {{0x11, true}, {0x12, true}, {0x13, false}};
        a.nibbles = {1, 2, 3};
        a.value_width = 4;
        a.values = {5, 6, 7};
        a.reference = 0x123456;
        a.blocks[1] = {9, 9};
        a.guidance_size = 2;
        a.guidance = {0x21, 0x43};
        a.road_flag4 = true;
        m.links["road"] = links.Add(a);
        mdbw::NetLink2_t b;
        b.labels = {{0x21, false}, {0x22, true}};
        b.address = {1, 2, 3};
        b.class_bit = true;
        m.links["wide"] = links.Add(b);
        m.links["bare"] = links.Add(mdbw::NetLink2_t{});
        mdbw::PutNetLinks2(m.tile.Get("NET"), links);
        m.tile.Get("NET").Put32(63, 0x8000);
        // 2 bits slot, 5 bits link id, 2 bits postcode, 2 bits city.
        mdbw::PutNetBitRoadTable(m.tile.Get("NET"), 11,
                                 {{{1, 2}, {m.links["wide"], 5}, {0, 2}, {3, 2}},
                                  {{0, 2}, {m.links["road"], 5}, {2, 2}, {0, 2}}});
        mdbw::PutNetLinkBlocks(m.tile.Get("NET"), {0, 3}, 1);
        return m;
    }
    mdbw::PutNetRoads(m.tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(m.tile.Get("NET"),
                          {{m.links["four"], 1}, {m.links["road"], 0}, {m.links["wide"], 2}});
    mdbw::PutNetLinkBlocks(m.tile.Get("NET"), {0, 40, 0x1234}, 2);
    return m;
}

struct NetTestLine_t
{
    NetTestLine_t() { MDB_init_line(&line, 0); }
    ~NetTestLine_t() { mdb_free_ual(&line.ual); }
    NetTestLine_t(const NetTestLine_t&) = delete;
    NetTestLine_t& operator=(const NetTestLine_t&) = delete;
    MDB_uline_type line = {};
};

class NetLinks : public ::testing::Test
{
protected:
    NetLinks() : mMap(NetTestMakeMap()), mTile(mMap.tile, false)
    {
        EXPECT_EQ(mTile.Open(), 0);
        Wa()->search.rsltn_level = 0;
    }
    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }
    std::uint32_t Link(const char* name) { return mMap.links.at(name); }
    MDB_ulnk_hdr_type Header(const char* name, std::uint8_t reversed = 0)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = Link(name);
        EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, reversed), 0) << name;
        return h;
    }
    // The first point's longitude of every line of a walk, and the walk's end status.
    std::vector<std::int32_t> Walk(MDB_ulnk_hdr_type& h, int* end)
    {
        std::vector<std::int32_t> starts;
        NetTestLine_t l;
        int status = MDB_get_lnk_1st_line(Wa(), &h, &l.line, 10);
        for (; status == 0; status = MDB_get_lnk_next_line(Wa(), &h, &l.line, 10))
        {
            EXPECT_EQ(l.line.ual.id, gcNetTestNone);
            starts.push_back(l.line.ual.points.items[0].lon);
        }
        *end = status;
        return starts;
    }

    NetTestMap_t mMap;
    mdbt::OpenedTile_t mTile;
};

TEST_F(NetLinks, HeadersKeepNetIdsLevelsAndWideCounts)
{
    MDB_ulnk_hdr_type h = Header("road");
    EXPECT_EQ(h.labels[0].label, 0x11u);
    EXPECT_EQ(h.labels[1].net_id, gcNetTestNone);
    // The third label with bit 22 takes 6 bytes and keeps its net id.
    EXPECT_EQ(h.labels[2].label, 0x13u);
    EXPECT_EQ(h.labels[2].net_id, 0xABCDEFu);
    EXPECT_EQ(h.labels[3].label, gcNetTestNone);
    EXPECT_EQ(h.road_length, 0x30000u);
    EXPECT_EQ(h.special_road, 1);
    EXPECT_EQ(h.line_count, 3);
    EXPECT_EQ(h.highest_level, 1);
    // The label-info byte is absent.
    EXPECT_EQ(h.label_info, 0xF0);

    Wa()->search.rsltn_level = 1;
    h = Header("road", 1);
    EXPECT_EQ(h.line_count, 1);
    EXPECT_EQ(h.line_index, 0);

    Wa()->search.rsltn_level = 0;
    h = Header("wide");
    EXPECT_EQ(h.labels[0].net_id, 0x55u);
    EXPECT_EQ(h.labels[1].label, 0x22u);
    EXPECT_EQ(h.line_count, 1);
    h = Header("four");
    EXPECT_EQ(h.labels[3].label, 0x34u);
    EXPECT_EQ(h.labels[1].net_id, 7u);

    std::uint32_t ids[4];
    ASSERT_EQ(mdb_lnk2net_id(Wa(), Link("road"), gcNetTestNone, 4, ids), 0);
    EXPECT_EQ(ids[2], 0xABCDEFu);
    EXPECT_EQ(ids[0], gcNetTestNone);
    ASSERT_EQ(mdb_lnk2net_id(Wa(), Link("four"), 0x32, 0, ids), 0);
    EXPECT_EQ(ids[0], 7u);
    EXPECT_EQ(mdb_lnk2net_id(Wa(), Link("four"), 0x31, 0, ids), 3);
    EXPECT_EQ(mdb_lnk2net_id(Wa(), Link("road"), gcNetTestNone, 1, ids), 3);
    std::uint32_t line = 0;
    ASSERT_EQ(mdb_lnk2line_id(Wa(), Link("road"), &line), 0);
    EXPECT_EQ(line, 0x20001u);
}

TEST_F(NetLinks, LineWalksRunBothWaysAndPositionsMapThroughTheDirection)
{
    MDB_ulnk_hdr_type h = Header("road");
    int end = 0;
    const std::vector<std::int32_t> forward = Walk(h, &end);
    EXPECT_EQ(end, 3);
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_LT(forward[0], forward[1]);
    EXPECT_LT(forward[1], forward[2]);

    h = Header("road", 1);
    const std::vector<std::int32_t> backward = Walk(h, &end);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(backward, std::vector<std::int32_t>(forward.rbegin(), forward.rend()));
    // A reversed walk ends below the first line.
    EXPECT_EQ(h.line_index, 0xFFFF);

    h = Header("road", 1);
    std::uint32_t ids[3];
    ASSERT_EQ(MDB_get_lnk_lines(Wa(), &h, ids, 2), 0);
    EXPECT_EQ(ids[0], 0x20003u);
    EXPECT_EQ(ids[1], 0x20002u);
    EXPECT_EQ(MDB_get_lnk_lines(Wa(), &h, ids, 2), 3);
    EXPECT_EQ(h.line_index, 0);

    std::uint16_t index = 9;
    ASSERT_EQ(MDB_line_2_lnk_feat_ndx(Wa(), &h, 0x20001, &index), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(MDB_line_2_lnk_feat_ndx(Wa(), &h, 0x10001, &index), 1);
    EXPECT_EQ(h.line_index, 0);
    NetTestLine_t l;
    ASSERT_EQ(MDB_get_line_from_lnk_feat_ndx(Wa(), &h, 0, &l.line, 10), 0);
    EXPECT_EQ(l.line.ual.points.items[0].lon, forward[2]);
    EXPECT_EQ(MDB_get_line_from_lnk_feat_ndx(Wa(), &h, 3, &l.line, 10), 3);
    // The same line twice: the last position counts.
    h = Header("four");
    ASSERT_EQ(MDB_line_2_lnk_feat_ndx(Wa(), &h, 0x20003, &index), 0);
    EXPECT_EQ(index, 1);

    std::uint8_t has = 9;
    ASSERT_EQ(MDB_lnk_has_geo_at_lvl(Wa(), &h, &has), 0);
    EXPECT_EQ(has, 1);
    Wa()->search.rsltn_level = 1;
    h = Header("four");
    ASSERT_EQ(MDB_lnk_has_geo_at_lvl(Wa(), &h, &has), 0);
    EXPECT_EQ(has, 0);
}

TEST_F(NetLinks, BoxesComeFromTheLowestLinesOnTheLevelGrid)
{
    NetTestLine_t l;
    MDB_ulnk_hdr_type h{};
    h.link_id = Link("road");
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0, &l.line, 10), 0);
    // The first line's first point and the last line's last point, widened by one grid unit
    // (256 at 24 bits) and snapped.
    for (const std::int32_t v : {h.box.north, h.box.east, h.box.south, h.box.west})
        EXPECT_EQ(v % 256, 0);
    EXPECT_LE(h.box.west, (-0x100 - 0x10) * 256 - 256);
    EXPECT_GE(h.box.east, 0x100 * 256);
    EXPECT_GT(h.box.north, h.box.south);
    // One line in the lowest group: that line's box.
    h.link_id = Link("wide");
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0, &l.line, 10), 0);
    EXPECT_EQ(h.box.west % 256, 0);
    EXPECT_LT(h.box.east - h.box.west, 0x200 * 256);
    // Without a cap the box is the world.
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0, &l.line, 0), 0);
    EXPECT_EQ(h.box.north, 0x40000000);
}

TEST_F(NetLinks, CountsReachingPastTheSectionAreErrors)
{
    MDB_ulnk_hdr_type h{};
    h.link_id = Link("road");
    // Cut the road section inside the record's line references.
    Wa()->net.road_size = (Link("road") << 2) + 20;
    EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 1);
    // Past the section: no such link.
    h.link_id = Link("four");
    EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 3);
    h.link_id = gcNetTestNone;
    EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 3);
}

// The projection onto a segment by its longitude; the distance is the sum of the offsets.
std::uint32_t NetTestNearest(const scposn_type* a, const scposn_type* b, const scposn_type* p,
                             scposn_type* nearest, std::int32_t)
{
    const double span = static_cast<double>(b->lon) - a->lon;
    const double t =
        span == 0 ? 0 : std::clamp((static_cast<double>(p->lon) - a->lon) / span, 0.0, 1.0);
    nearest->lat = static_cast<std::int32_t>(a->lat + t * (static_cast<double>(b->lat) - a->lat));
    nearest->lon = static_cast<std::int32_t>(a->lon + t * span);
    return static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(p->lat) - nearest->lat) +
                                      std::abs(static_cast<std::int64_t>(p->lon) - nearest->lon));
}

TEST_F(NetLinks, SublinksByProjectionAndTheirWalks)
{
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().nearest_segpnt = NetTestNearest;
    const std::int32_t lat = 0x1000 << 8;
    // On line 0's first segment, and on line 2's first segment.
    const scposn_type west{lat, -0xE0 << 8}, east{lat + (8 << 8), 0x80 << 8};
    NetTestLine_t l;
    struct Case_t
    {
        scposn_type from, to;
        std::uint16_t start_line, start_point, end_line, end_point;
        std::vector<std::uint32_t> counts;
        std::int32_t first_lon, last_lon;
    };
    const Case_t cases[] = {
        {west, east, 0, 1, 2, 0, {3, 2, 2}, west.lon, east.lon},
        {east, west, 2, 0, 0, 1, {2, 2, 3}, east.lon, west.lon},
    };
    for (const Case_t& c : cases)
    {
        const scposn_type positions[2] = {c.from, c.to};
        MDB_sublink_type sub{};
        ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), positions, nullptr, &sub), 0);
        EXPECT_EQ(sub.start_line, c.start_line);
        EXPECT_EQ(sub.start_point, c.start_point);
        EXPECT_EQ(sub.end_line, c.end_line);
        EXPECT_EQ(sub.end_point, c.end_point);
        EXPECT_EQ(sub.start.lat, static_cast<std::int32_t>(0xBFFFFFFF));
        EXPECT_GT(sub.length_level >> 4, 0u);

        MDB_lnk_dscrptr_type d{1, 0, c.from, c.to, Link("road"), &sub};
        MDB_netline_ws_type ws{};
        std::vector<std::uint32_t> counts;
        std::int32_t first_lon = 0, last_lon = 0;
        int status = MDB_get_1st_net_line(Wa(), &l.line, 100, &d, &ws);
        for (; status == 0; status = MDB_get_nxt_net_line(Wa(), &l.line, 100, &d, &ws))
        {
            if (counts.empty())
                first_lon = l.line.ual.points.items[0].lon;
            counts.push_back(l.line.ual.points.count);
            last_lon = l.line.ual.points.items[l.line.ual.points.count - 1].lon;
        }
        EXPECT_EQ(status, 3);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(first_lon, c.first_lon);
        EXPECT_EQ(last_lon, c.last_lon);
    }

    // With the box test only the lines in the search window come back: here the east line.
    {
        const scposn_type positions[2] = {west, east};
        MDB_sublink_type sub{};
        ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), positions, nullptr, &sub), 0);
        MDB_lnk_dscrptr_type d{1, 0, west, east, Link("road"), &sub};
        MDB_netline_ws_type ws{};
        ws.box_test = 1;
        Wa()->search.srch_bbox.outer = {lat + (0x20 << 8), 0x200 << 8, lat - (0x20 << 8),
                                        0x10 << 8};
        std::vector<std::uint32_t> counts;
        int status = MDB_get_1st_net_line(Wa(), &l.line, 100, &d, &ws);
        for (; status == 0; status = MDB_get_nxt_net_line(Wa(), &l.line, 100, &d, &ws))
            counts.push_back(l.line.ual.points.count);
        EXPECT_EQ(status, 3);
        EXPECT_EQ(counts, std::vector<std::uint32_t>{2});
    }

    // Both on the same point of the same line: degenerate, walked as one line.
    const scposn_type near_west{lat, -0xD0 << 8};
    const scposn_type same[2] = {west, near_west};
    MDB_sublink_type sub{};
    ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), same, nullptr, &sub), 0);
    EXPECT_EQ(sub.start_line, 0xFFFF);
    MDB_lnk_dscrptr_type d{1, 0, west, near_west, Link("road"), &sub};
    MDB_netline_ws_type ws{};
    ASSERT_EQ(MDB_get_1st_net_line(Wa(), &l.line, 100, &d, &ws), 0);
    EXPECT_EQ(l.line.ual.points.count, 2u);
    EXPECT_EQ(MDB_get_nxt_net_line(Wa(), &l.line, 100, &d, &ws), 3);

    // A position well off the road keeps its projection; the whole link by mode.
    const scposn_type off[2] = {{lat + (0x100 << 8), -0xE0 << 8}, east};
    ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), off, nullptr, &sub), 0);
    EXPECT_EQ(sub.start.lat, lat);
    EXPECT_EQ(sub.end.lat, static_cast<std::int32_t>(0xBFFFFFFF));
    const std::uint8_t whole = 0x80;
    ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), off, &whole, &sub), 0);
    EXPECT_EQ(sub.start_line, 2);
    EXPECT_EQ(sub.start_point, 1);
    EXPECT_EQ(sub.end_line, 0);
    EXPECT_EQ(sub.length_level >> 4, 0x30000u);
    mdb_seams() = saved;
}

// Distances along the road from its west end, by the position's longitude (flat units are
// the 32-bit coordinate differences here, near the equator).
int NetTestDistances(MDB_work_area_tag_type*, std::uint32_t, const scposn_type* position,
                     MDB_uline_type*, std::uint32_t, std::uint32_t* nearest, std::uint32_t* length)
{
    *nearest = static_cast<std::uint32_t>(position->lon + (0x100 << 8));
    *length = 0x200 << 8;
    return 0;
}

TEST_F(NetLinks, ChainWalksCutTheirEnds)
{
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_distances = NetTestDistances;
    Wa()->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    const std::int32_t lat = 0x1000 << 8;
    NetTestLine_t l;
    struct Case_t
    {
        std::uint32_t entry;
        scposn_type from, to;
        std::vector<std::uint32_t> counts;
    };
    const std::uint32_t road = Link("road");
    const Case_t cases[] = {
        // One link, start and end on its first line: that line cut at both ends.
        {road, {lat, -0xE0 << 8}, {lat + (8 << 8), -0xA0 << 8}, {3}},
        // Start on the first line, end on the last.
        {road, {lat, -0xE0 << 8}, {lat + (8 << 8), 0x80 << 8}, {3, 2, 2}},
        // Reversed: from the east end's line to the first line.
        {road | 0x400000, {lat + (8 << 8), 0x80 << 8}, {lat, -0xE0 << 8}, {2, 2, 3}},
    };
    for (const Case_t& c : cases)
    {
        MDB_lnk_dscrptr_type d{0, 1, c.from, c.to, gcNetTestNone, nullptr, &c.entry};
        MDB_netline_ws_type ws{};
        std::vector<std::uint32_t> counts;
        scposn_type first{}, last{};
        int status = MDB_get_1st_net_line(Wa(), &l.line, 100, &d, &ws);
        for (; status == 0; status = MDB_get_nxt_net_line(Wa(), &l.line, 100, &d, &ws))
        {
            if (counts.empty())
                first = l.line.ual.points.items[0];
            counts.push_back(l.line.ual.points.count);
            last = l.line.ual.points.items[l.line.ual.points.count - 1];
        }
        EXPECT_EQ(status, 3);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(first.lon, c.from.lon);
        EXPECT_EQ(last.lon, c.to.lon);
    }
    mdb_seams() = saved;
}

// A link of three lines whose middle line lies beside the others but belongs to a small
// subdivision far to the north, then a last link. The middle line is passed over unread when
// its subdivision lies outside the window, though its own points lie inside.
TEST(NetLinesChain, MiddleLinesOfSubdivisionsOutsideTheWindowArePassedOver)
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[2] = {0, 1, 0, 0x3000, 0x10, 0x10, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 1, -0x100, 0x10, mdbw::EncodeDeltas({{0x80, 0}})),
        mdbw::ShapeRecord(0x06, 1, -0x40, 0x10, mdbw::EncodeDeltas({{0x40, 0}})),
    });
    s[2].sections[2] = mdbw::ShapeRecord(0x06, 1, -0x80, -0x1FF0, mdbw::EncodeDeltas({{0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    mdbw::NetRoads_t roads;
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001, 0x30001, 0x20002}};
    const std::uint32_t middle = roads.Add(road);
    road.lines = {{0x20002}};
    const std::uint32_t last = roads.Add(road);
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::PutNetRoads(t.Get("NET"), roads);
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.rsltn_level = 0;
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_distances = NetTestDistances;

    const std::int32_t lat = 0x1010 << 8;
    const std::uint32_t chain[2] = {middle, last};
    MDB_lnk_dscrptr_type d{0,       2,    {lat, -0xE0 << 8}, {lat, -0x20 << 8}, gcNetTestNone,
                           nullptr, chain};
    struct Case_t
    {
        std::int32_t north;
        std::vector<std::int32_t> starts;
    };
    for (const Case_t& c : {
             // The window reaches the northern subdivision: the middle line is read.
             Case_t{0x3100 << 8, {-0xE0 << 8, -0x80 << 8, -0x40 << 8, -0x40 << 8}},
             Case_t{0x1100 << 8, {-0xE0 << 8, -0x40 << 8, -0x40 << 8}},
         })
    {
        wa->search.srch_bbox.outer = {c.north, 0x7FFFFFFF, 0xF00 << 8, INT32_MIN};
        NetTestLine_t l;
        MDB_netline_ws_type ws{};
        std::vector<std::int32_t> starts;
        int status = MDB_get_1st_net_line(wa, &l.line, 100, &d, &ws);
        for (; status == 0; status = MDB_get_nxt_net_line(wa, &l.line, 100, &d, &ws))
            starts.push_back(l.line.ual.points.items[0].lon);
        EXPECT_EQ(status, 3);
        EXPECT_EQ(starts, c.starts) << c.north;
    }
    mdb_seams() = saved;
}

// The second line read has a split half-way (code 0x21) and its run-ending entry (0x43).
unsigned gNetTestSplitCalls = 0;
bool gNetTestSplitsOnFirst = false;
bool gNetTestSplitsOnLast = false;
int NetTestSplits(MDB_work_area_tag_type*, std::uint32_t, MDB_2d_split_type* splits,
                  std::uint8_t* count)
{
    *count = 0;
    const unsigned call = gNetTestSplitCalls++;
    if (call == 0 && gNetTestSplitsOnFirst)
    {
        // On the first line's first segment: one split before the start (64) and one after it
        // (192); the start lies half-way.
        splits[0] = {0, 64, 0x11};
        splits[1] = {0, 192, 0x22};
        splits[2] = {2, 0, 0x33};
        *count = 3;
    }
    if (call == 2 && gNetTestSplitsOnLast)
    {
        // On the last line's first segment, a quarter along (code 0x56), then 0x78.
        splits[0] = {0, 64, 0x56};
        splits[1] = {1, 0, 0x78};
        *count = 2;
    }
    if (call == 1)
    {
        splits[0] = {0, 128, 0x21};
        splits[1] = {1, 0, 0x43};
        *count = 2;
    }
    return 0;
}

TEST_F(NetLinks, SublinkWalksInsertAndStampSplitsWithinThePointCap)
{
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().nearest_segpnt = NetTestNearest;
    mdb_seams().get_2d_line_splits = NetTestSplits;
    const std::int32_t lat = 0x1000 << 8;
    const scposn_type positions[2] = {{lat, -0xE0 << 8}, {lat + (8 << 8), 0x80 << 8}};
    NetTestLine_t l;
    MDB_sublink_type sub{};
    ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), positions, nullptr, &sub), 0);
    MDB_lnk_dscrptr_type d{1, 0, positions[0], positions[1], Link("road"), &sub};
    for (const std::uint16_t cap : {100, 4})
    {
        gNetTestSplitCalls = 0;
        MDB_netline_ws_type ws{};
        std::vector<std::vector<std::pair<int, int>>> codes;
        int status = MDB_get_1st_net_line(Wa(), &l.line, 0x8000 | cap, &d, &ws);
        for (; status == 0; status = MDB_get_nxt_net_line(Wa(), &l.line, 0x8000 | cap, &d, &ws))
        {
            codes.emplace_back();
            for (std::uint32_t i = 0; i < l.line.ual.points.count; ++i)
                codes.back().emplace_back(l.line.ual.points.items[i].lat & 0xF,
                                          l.line.ual.points.items[i].lon & 0xF);
        }
        EXPECT_EQ(status, 3);
        EXPECT_EQ(ws.splits, nullptr);
        ASSERT_EQ(codes.size(), 3u);
        if (cap == 100)
        {
            // The middle line gains its split point; its runs carry their codes.
            EXPECT_EQ(codes[1], (std::vector<std::pair<int, int>>{{2, 1}, {2, 1}, {4, 3}}));
            EXPECT_EQ(codes[2], (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
        }
        else
        {
            // Points plus splits reach the cap: no split points, nothing stamped from then on.
            EXPECT_EQ(codes[1].size(), 2u);
            EXPECT_EQ(codes[2].size(), 2u);
        }
    }

    // The start cut drops the split before the start and rescales the one after it: the
    // first line keeps the start, one split point, then its two points.
    gNetTestSplitsOnFirst = true;
    gNetTestSplitCalls = 0;
    MDB_netline_ws_type ws{};
    ASSERT_EQ(MDB_get_1st_net_line(Wa(), &l.line, 0x8000 | 100, &d, &ws), 0);
    ASSERT_EQ(l.line.ual.points.count, 4u);
    const scposn_type* p = l.line.ual.points.items;
    EXPECT_EQ(p[0].lat & 0xF, 2);
    EXPECT_EQ(p[1].lat & 0xF, 2);
    EXPECT_EQ(p[2].lat & 0xF, 3);
    // The split point lies between the start and the segment's end, past half-way.
    EXPECT_GT(p[1].lon & ~0xF, (-0xE0 << 8) + 0x1000);
    EXPECT_LT(p[1].lon & ~0xF, -0xC0 << 8);
    std::free(ws.splits);

    // A sublink at one point of the first line: its line takes the code of the run that point
    // lies in.
    const scposn_type same[2] = {{lat, -0xE0 << 8}, {lat, -0xD0 << 8}};
    MDB_sublink_type at_point{};
    ASSERT_EQ(MDB_get_sublink(Wa(), &l.line, 100, Link("road"), same, nullptr, &at_point), 0);
    ASSERT_EQ(at_point.start_line, 0xFFFF);
    MDB_lnk_dscrptr_type one{1, 0, same[0], same[1], Link("road"), &at_point};
    gNetTestSplitCalls = 0;
    ws = {};
    ASSERT_EQ(MDB_get_1st_net_line(Wa(), &l.line, 0x8000 | 100, &one, &ws), 0);
    ASSERT_EQ(l.line.ual.points.count, 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(l.line.ual.points.items[i].lat & 0xF, 1);
        EXPECT_EQ(l.line.ual.points.items[i].lon & 0xF, 1);
    }
    EXPECT_EQ(MDB_get_nxt_net_line(Wa(), &l.line, 0x8000 | 100, &one, &ws), 3);
    EXPECT_EQ(ws.splits, nullptr);
    gNetTestSplitsOnFirst = false;

    // The end cut keeps the last line's first point; its split waits for the appended end and
    // lands on the new segment with its code, the end taking the following run's code.
    gNetTestSplitsOnLast = true;
    gNetTestSplitCalls = 0;
    ws = {};
    int status = MDB_get_1st_net_line(Wa(), &l.line, 0x8000 | 100, &d, &ws);
    for (unsigned k = 1; status == 0 && k < 3; ++k)
        status = MDB_get_nxt_net_line(Wa(), &l.line, 0x8000 | 100, &d, &ws);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(l.line.ual.points.count, 3u);
    p = l.line.ual.points.items;
    EXPECT_EQ(p[0].lat & 0xF, 5);
    EXPECT_EQ(p[0].lon & 0xF, 6);
    EXPECT_EQ(p[1].lat & 0xF, 5);
    EXPECT_EQ(p[2].lat & 0xF, 7);
    EXPECT_EQ(p[2].lon & 0xF, 8);
    // The split's place, a quarter along the original segment: half-way to the end.
    EXPECT_NEAR(p[1].lon, 0x40 << 8, 0x100);
    EXPECT_EQ(MDB_get_nxt_net_line(Wa(), &l.line, 0x8000 | 100, &d, &ws), 3);
    gNetTestSplitsOnLast = false;
    mdb_seams() = saved;
}

// The prefix of a record at the start of the road section would lie outside it.
TEST(NetLinksPrefix, APrefixBelowTheSectionIsAnError)
{
    mdbw::NetRoads_t roads;
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.label_info = 1;
    ASSERT_EQ(roads.Add(road), 1u);
    mdbw::TileValues_t v;
    v.net = true;
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::PutNetRoads(t.Get("NET"), roads);
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_ulnk_hdr_type h{};
    h.link_id = 1;
    ASSERT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 0);
    EXPECT_EQ(h.label_info, 1);
    tile.Wa()->net.road_offset += 1;
    tile.Wa()->net.road_size -= 1;
    h.link_id = 0;
    EXPECT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 1);
}

TEST_F(NetLinks, RoadTableAndLinkBlocks)
{
    mdb_lnk_loc_type loc{};
    ASSERT_EQ(mdb_get_lnk_loc(Wa(), Wa()->net.net_file, 2, &loc), 0);
    EXPECT_EQ(loc.link_id, Link("wide"));
    EXPECT_EQ(loc.label_slot, 2u);
    EXPECT_EQ(loc.city, gcNetTestNone);
    EXPECT_EQ(mdb_get_lnk_loc(Wa(), Wa()->net.net_file, 3, &loc), 3);

    struct Case_t
    {
        std::uint32_t link;
        int status;
        std::uint32_t block;
    };
    for (const Case_t& c : {Case_t{0, 0, 0}, Case_t{39, 0, 0}, Case_t{40, 0, 1},
                            Case_t{0x1233, 0, 1}, Case_t{0x1234, 0, 2}, Case_t{0xFFFFFF, 0, 2}})
    {
        std::uint32_t block = 0;
        EXPECT_EQ(mdb_find_link_node_block_ndx(Wa(), c.link, &block), c.status) << c.link;
        EXPECT_EQ(block, c.block) << c.link;
    }
}

// Format-2 lines come from the routing graph: the fake hands out the classic lines of
// subdivision 2 by feature index, so that both formats draw the same road.
int NetTestFetch(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint32_t cap, void*)
{
    if (wa->road_ref.link_block != 0 || wa->road_ref.link_index != 7 || wa->search.rsltn_level != 0)
        return 1;
    MDB_init_line(line, 0x20001u + wa->road_ref.feature_index);
    return MDB_get_line(wa, line, static_cast<std::uint16_t>(cap), nullptr);
}

int NetTestNodeInfo(MDB_work_area_tag_type*, std::uint32_t link_id, std::uint32_t block,
                    std::uint16_t* link_index, std::uint16_t* line_count)
{
    if (block != 0 || link_id != 0)
        return 1;
    *link_index = 7;
    if (line_count)
        *line_count = 3;
    return 0;
}

class NetLinksFrmt2 : public NetLinks
{
protected:
    NetLinksFrmt2() : mFrmt2(NetTestMakeMap(true)), mTile2(mFrmt2.tile, false)
    {
        EXPECT_EQ(mTile2.Open(), 0);
        mSaved = mdb_seams();
        mdb_seams().fetch_link_geo_feature_frmt2 = NetTestFetch;
        mdb_seams().get_lnk_node_info_frmt2 = NetTestNodeInfo;
    }
    ~NetLinksFrmt2() override { mdb_seams() = mSaved; }
    MDB_ulnk_hdr_type Header2(const char* name, std::uint8_t reversed = 0)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = mFrmt2.links.at(name);
        EXPECT_EQ(MDB_get_lnk_hdr(mTile2.Wa(), &h, reversed), 0) << name;
        return h;
    }

    NetTestMap_t mFrmt2;
    mdbt::OpenedTile_t mTile2;
    MDB_seams_type mSaved{};
};

TEST_F(NetLinksFrmt2, RecordsGiveSlotsCodesAndOffsets)
{
    MDB_ulnk_hdr_type h = Header2("road");
    EXPECT_EQ(h.labels[0].label, 0x11u);
    EXPECT_EQ(h.labels[2].label, 0x13u);
    EXPECT_EQ(h.labels[3].label, gcNetTestNone);
    EXPECT_EQ(h.labels[2].net_id, gcNetTestNone);
    // The third label is the first unmarked one (k = 2): code k + 1, and bit 3 for the
    // reference.
    EXPECT_EQ(h.label_info, 3 | 8);
    EXPECT_EQ(h.frmt2_ref, 0x123456u);
    EXPECT_EQ(h.nibbles[1], 2);
    EXPECT_EQ(h.values[2], 7);
    EXPECT_EQ(h.road_flag4, 1);
    EXPECT_EQ(h.guidance_size, 2);
    EXPECT_NE(h.opt_offsets[1], 0u);
    EXPECT_EQ(h.opt_offsets[0], 0u);
    EXPECT_EQ(h.guidance_offset, h.opt_offsets[1] + 3);
    EXPECT_EQ(h.rte_class, 2);
    EXPECT_EQ(h.line_count, 0xFFFF);
    EXPECT_EQ(h.rte_rec_flag, 1);

    // The first label unmarked: code 0; an address block is skipped.
    h = Header2("wide");
    EXPECT_EQ(h.label_info, 0);
    EXPECT_EQ(h.labels[1].label, 0x22u);
    EXPECT_EQ(h.adr_flag, 1);
    EXPECT_EQ(h.rte_class, 1);
    // No labels: one label, id 0.
    h = Header2("bare");
    EXPECT_EQ(h.labels[0].label, 0u);
    EXPECT_EQ(h.labels[1].label, gcNetTestNone);
    // All four marked: k = 4, code 5.
    mdbw::NetLinks2_t links;
    mdbw::NetLink2_t all;
    all.labels = {{1, true}, {2, true}, {3, true}, {4, true}};
    links.Add(all);
    mdbw::Tile_t t = mFrmt2.tile;
    mdbw::PutNetLinks2(t.Get("NET"), links);
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);
    h = {};
    h.link_id = 0;
    ASSERT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 0);
    EXPECT_EQ(h.label_info & 7, 5);
    // A record position past the section is an error.
    h.link_id = 0x1000;
    EXPECT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 1);
}

TEST_F(NetLinksFrmt2, BitRoadTableEntriesAndLineWalksMatchTheClassicRoad)
{
    mdbt::OpenedTile_t& tile = mTile2;
    tile.Wa()->lbl.postcode_tbl.count = 3;
    tile.Wa()->lbl.city_tbl.count = 3;
    mdb_lnk_loc_type loc{};
    ASSERT_EQ(mdb_get_lnk_loc(tile.Wa(), tile.Wa()->net.net_file, 0, &loc), 0);
    EXPECT_EQ(loc.label_slot, 1u);
    EXPECT_EQ(loc.link_id, mFrmt2.links.at("wide"));
    // A postcode field of 0 is none.
    EXPECT_EQ(loc.postcode, gcNetTestNone);
    EXPECT_EQ(loc.city, 3u);
    ASSERT_EQ(mdb_get_lnk_loc(tile.Wa(), tile.Wa()->net.net_file, 1, &loc), 0);
    EXPECT_EQ(loc.postcode, 2u);
    EXPECT_EQ(loc.city, gcNetTestNone);
    EXPECT_EQ(mdb_get_lnk_loc(tile.Wa(), tile.Wa()->net.net_file, 2, &loc), 3);

    tile.Wa()->search.rsltn_level = 0;
    for (const std::uint8_t reversed : {0, 1})
    {
        MDB_ulnk_hdr_type classic = Header("road", reversed);
        int end = 0;
        const std::vector<std::int32_t> expected = Walk(classic, &end);
        MDB_ulnk_hdr_type h = Header2("road", reversed);
        std::vector<std::int32_t> got;
        NetTestLine_t l;
        int status = MDB_get_lnk_1st_line(tile.Wa(), &h, &l.line, 10);
        for (; status == 0; status = MDB_get_lnk_next_line(tile.Wa(), &h, &l.line, 10))
            got.push_back(l.line.ual.points.items[0].lon);
        EXPECT_EQ(status, 3);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(h.link_block, 0u);
        EXPECT_EQ(h.link_index, 7);
    }
}
} // namespace
