/*
 * Checks that a line's points and its list of split entries are edited in step, and that sublinks
 * of a road link are found and walked correctly. The split functions run directly on small point
 * lists, and one walk uses a descriptor with no link behind it. Two further tests build a map in
 * memory, open it and query it through the tile's work area. They replace entries of the shared
 * mdb_seams() table, so they copy the table first and put it back at the end. In the status
 * values, 0 is success, 1 a request that cannot be met and 3 the end of a walk.
 */
#include "UNT/MDB/graph/mdb_NetLines.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// As a signed value this is -0x40000001, one below -0x40000000, so it cannot be mistaken for a
// real latitude. Only the latitude of a position carries the marker; the longitude beside it has
// no meaning then.
constexpr std::int32_t gcNetLinesTestUnset = static_cast<std::int32_t>(0xBFFFFFFF);

// Owns a point list for the length of a test. The destructor frees the list, so copying is
// deleted: two copies would free the same items twice.
struct NetLinesTestPoints_t
{
    explicit NetLinesTestPoints_t(const std::vector<scposn_type>& points)
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        for (const scposn_type& p : points)
            EXPECT_EQ(mdb_posn_list_append(&list, p), 0);
    }
    ~NetLinesTestPoints_t() { mdb_posn_list_free(&list); }
    NetLinesTestPoints_t(const NetLinesTestPoints_t&) = delete;
    NetLinesTestPoints_t& operator=(const NetLinesTestPoints_t&) = delete;
    // Copies the points out as (latitude, longitude) pairs, which already have operator==, so a
    // whole line can be compared in one expectation.
    std::vector<std::pair<std::int32_t, std::int32_t>> Pairs() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (std::uint32_t i = 0; i < list.count; ++i)
            out.emplace_back(list.items[i].lat, list.items[i].lon);
        return out;
    }
    MDB_posn_list_type list = {};
};

TEST(NetLinesSplits, InsertStampMirrorAndAppend)
{
    // Three points along the equator; a split half-way along segment 0 (code 0x12) and the
    // run-ending entry at the last point (code 0x34).
    NetLinesTestPoints_t line({{0, 0}, {0, 0x1000}, {0x800, 0x1000}});
    // An entry is {segment, fraction, code}. The fraction counts in 255ths of the segment, and 0
    // means that the entry stands on the point itself and adds none. The code belongs to the run
    // that ends at the entry.
    MDB_2d_split_type splits[2] = {{0, 128, 0x12}, {2, 0, 0x34}};
    // Points plus splits not below the cap: the line stays as it is.
    EXPECT_EQ(mdb_split_insert(&line.list, splits, 2, 5), 1);
    EXPECT_EQ(line.list.count, 3u);
    EXPECT_EQ(splits[0].segment, 0);

    // The cap is tested against points plus entries, 3 + 2 = 5, which must be below it. That holds
    // although the second entry has fraction 0 and the line grows to 4 points, not 5.
    ASSERT_EQ(mdb_split_insert(&line.list, splits, 2, 6), 0);
    // 4096 * 128 / 255 gives 2056 (0x808), slightly past the true middle at 2048, because the
    // divisor is 255 and not 256.
    const std::int32_t half = 0x1000 * 128 / 255;
    EXPECT_EQ(line.Pairs(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                {0, 0}, {0, half}, {0, 0x1000}, {0x800, 0x1000}}));
    // After the insert an entry's segment is the index of its own point: the new point is number
    // 1, and the old last point moves from 2 to 3.
    EXPECT_EQ(splits[0].segment, 1);
    EXPECT_EQ(splits[1].segment, 3);
    // The code's high four bits replace the low four of the latitude and its low four those of the
    // longitude. With 0x12 the split point's longitude 0x808 becomes 0x802. Points 0 and 1 take
    // 0x12, and points 2 and 3, up to the second entry, take 0x34.
    mdb_split_stamp(&line.list, splits, 2);
    EXPECT_EQ(line.Pairs(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                {1, 2}, {1, (half & ~0xF) | 2}, {3, 0x1004}, {0x803, 0x1004}}));

    // Two splits on one segment and an entry sitting on a point between inserted ones.
    NetLinesTestPoints_t three({{0, 0}, {0, 0x1000}, {0, 0x2000}});
    // Three entries have a fraction, so 3 points become 6. Entry {1, 0, 3} adds nothing, but its
    // point 1 moves to index 3 behind the two points inserted before it.
    MDB_2d_split_type many[5] = {{0, 64, 1}, {0, 192, 2}, {1, 0, 3}, {1, 128, 4}, {2, 0, 5}};
    ASSERT_EQ(mdb_split_insert(&three.list, many, 5, 100), 0);
    EXPECT_EQ(three.Pairs(),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0},
                                                                  {0, 0x1000 * 64 / 255},
                                                                  {0, 0x1000 * 192 / 255},
                                                                  {0, 0x1000},
                                                                  {0, 0x1000 + 0x1000 * 128 / 255},
                                                                  {0, 0x2000}}));
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(many[i].segment, i + 1) << i;

    // Mirroring a 4-point line: runs keep their codes.
    MDB_2d_split_type mirrored[3] = {{0, 55, 0x01}, {1, 0, 0x02}, {3, 0, 0x03}};
    // Entries swap ends and fractions become 255 minus the old one: {0, 55} turns into segment 4 -
    // 2 - 0 = 2 with fraction 200. Since a code belongs to the run before its entry, codes cannot
    // simply travel with the positions. The run from point 1 to point 3 now comes first, so 0x03
    // goes to the entry at point 2.
    ASSERT_EQ(mdb_split_mirror(mirrored, 3, 4), 0);
    EXPECT_EQ(mirrored[0].segment, 2);
    EXPECT_EQ(mirrored[0].fraction, 0);
    EXPECT_EQ(mirrored[0].code, 0x03);
    EXPECT_EQ(mirrored[1].segment, 2);
    EXPECT_EQ(mirrored[1].fraction, 200);
    EXPECT_EQ(mirrored[1].code, 0x02);
    EXPECT_EQ(mirrored[2].segment, 3);
    EXPECT_EQ(mirrored[2].code, 0x01);
    // A 4-point line has point indexes 0 to 3, so an entry at 4 is refused.
    MDB_2d_split_type outside[1] = {{4, 0, 1}};
    EXPECT_EQ(mdb_split_mirror(outside, 1, 4), 1);

    // The run-ending entry follows an appended point; an entry inside the line does not.
    MDB_2d_split_type ending[2] = {{1, 9, 1}, {3, 0, 2}};
    // The last argument is the point count after the append. Entry 3 was the last of 4 points, so
    // with 5 points it moves to 4.
    mdb_split_appended(ending, 2, 5);
    EXPECT_EQ(ending[1].segment, 4);
    mdb_split_appended(ending, 1, 6);
    EXPECT_EQ(ending[0].segment, 1);

    const scposn_type a{0, 0}, b{0, 1000}, middle{0, 500}, near{0, 0};
    EXPECT_EQ(mdb_split_fraction(&a, &b, &middle), 128);
    // A position at the segment's start gives 1 instead of 0, because a fraction of 0 would mean
    // an entry on a point and no split would be inserted.
    EXPECT_EQ(mdb_split_fraction(&a, &b, &near), 1);
}

TEST(NetLinesWalk, SublinkWithoutLinkIsOneLineThenTheEnd)
{
    // The work area is raw storage from operator new, so it has to be set up by
    // MDB_create_work_area before use and destroyed before the matching operator delete.
    MDB_work_area_tag_type* wa =
        static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    MDB_sublink_type sublink{};
    sublink.start = {100, 100};
    sublink.end = {gcNetLinesTestUnset, 0};
    // With no link id there are no stored lines to read, so the line is made from the descriptor:
    // its from position, the sublink's start and end where these are set, and its to position.
    // Here that gives {0, 0}, {100, 100}, {200, 300}.
    MDB_lnk_dscrptr_type d{1, 0, {0, 0}, {200, 300}, 0xFFFFFFFF, &sublink};
    MDB_netline_ws_type ws{};
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    // The low bits of this argument are the point cap, here 10; bit 15 asks for splits, which is
    // why the walk then holds a split buffer.
    ASSERT_EQ(MDB_get_1st_net_line(wa, &line, 0x8000 | 10, &d, &ws), 0);
    EXPECT_NE(ws.splits, nullptr);
    ASSERT_EQ(line.ual.points.count, 3u);
    EXPECT_EQ(line.ual.points.items[1].lat, 100);
    EXPECT_EQ(line.ual.points.items[2].lon, 300);
    EXPECT_EQ(line.ual.box.north, 200);
    EXPECT_EQ(MDB_get_nxt_net_line(wa, &line, 10, &d, &ws), 3);
    // The split buffer is freed at the end.
    EXPECT_EQ(ws.splits, nullptr);
    // With both sublink positions unset only the descriptor's two ends remain.
    sublink.start.lat = gcNetLinesTestUnset;
    ASSERT_EQ(MDB_get_1st_net_line(wa, &line, 10, &d, &ws), 0);
    EXPECT_EQ(line.ual.points.count, 2u);
    mdb_free_ual(&line.ual);
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
}

// A road of two lines with segment-point marks: points p0 p1* p2 | p2 q1 q2* (the repeated p2
// counts once); segment points 0 (p0), 1 (p1) and 2 (q2).
TEST(NetLinesWalk, SegmentPointsGiveSublinksAndPointBlocks)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    // Offsets are in map units from the subdivision's centre, as (longitude, latitude). The first
    // line runs (0, 0), (0x40, 1), (0x80, 1); the second starts there and goes on to (0xC0, 3) and
    // (0x100, 4).
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 0xC00000, 0, 0,
                          mdbw::EncodeDeltas({{0x40, 1}, {0x40, 0}}, 15, true)),
        mdbw::ShapeRecord(0x06, 0xC00000, 0x80, 1,
                          mdbw::EncodeDeltas({{0x40, 2}, {0x40, 1}}, 15, true)),
    });
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    v.nod = true;
    mdbw::NetRoads_t roads;
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001, 0x20002}};
    road.rte_size_code = 1;
    road.rte_pointer = 1;
    const std::uint32_t link = roads.Add(road);
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::PutNetRoads(t.Get("NET"), roads);
    // Nodes 500, 501 and 502 at the three segment points.
    mdbw::NodRoad_t nodes;
    nodes.first_node = 500;
    nodes.nodes = {true, true, true};
    // The leading byte puts the record at index 1 of the data, in agreement with rte_pointer = 1
    // above.
    mdbw::Bytes_t data = {0};
    const mdbw::Bytes_t record = mdbw::NodRoadRecord(nodes);
    data.insert(data.end(), record.begin(), record.end());
    mdbw::PutNodRoadData(t.Get("NOD"), data);
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);

    void* block = nullptr;
    EXPECT_EQ(MDB_get_link_aseg_line(tile.Wa(), link, 1, 1, 0, &block), 1);
    // The segment points are given in descending order, yet the points come back in link order
    // from p1 to q2. Equal segment points, as in the call before, give no line.
    ASSERT_EQ(MDB_get_link_aseg_line(tile.Wa(), link, 2, 1, 0, &block), 0);
    std::uint32_t count = 0;
    std::memcpy(&count, block, 4);
    ASSERT_EQ(count, 4u);
    scposn_type first{}, last{};
    // The block is a 4-byte count followed by 8-byte points, so point i starts at 4 + 8 * i.
    std::memcpy(&first, static_cast<std::uint8_t*>(block) + 4, 8);
    std::memcpy(&last, static_cast<std::uint8_t*>(block) + 4 + 3 * 8, 8);
    // The level has 24-bit coordinates, so one map unit is 256 in the 32-bit positions.
    const std::int32_t lat = 0x1000 << 8, lon = 0;
    EXPECT_EQ(first.lat, lat + (1 << 8));
    EXPECT_EQ(first.lon, lon + (0x40 << 8));
    EXPECT_EQ(last.lat, lat + (4 << 8));
    EXPECT_EQ(last.lon, lon + (0x100 << 8));
    // With the marks kept, the marked points carry the low bit; the block is replaced.
    ASSERT_EQ(MDB_get_link_aseg_line(tile.Wa(), link, 0, 2, 1, &block), 0);
    std::memcpy(&count, block, 4);
    ASSERT_EQ(count, 5u);
    std::memcpy(&first, static_cast<std::uint8_t*>(block) + 4 + 8, 8);
    EXPECT_EQ(first.lat & 1, 1);
    // The caller owns the returned block and releases it with free.
    std::free(block);

    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    scposn_type a{}, b{};
    MDB_sublink_type sublink{};
    ASSERT_EQ(MDB_get_sublink_aseg_idxs(tile.Wa(), &line, 100, link, 1, 2, &a, &b, &sublink), 0);
    EXPECT_EQ(sublink.start_line, 0);
    EXPECT_EQ(sublink.start_point, 1);
    EXPECT_EQ(sublink.end_line, 1);
    EXPECT_EQ(sublink.end_point, 2);
    EXPECT_EQ(a.lat & 1, 0);
    EXPECT_EQ(b.lon, lon + (0x100 << 8));
    // The length sits above the low four bits of length_level, hence the shift.
    EXPECT_GT(sublink.length_level >> 4, 0u);
    EXPECT_EQ(MDB_get_sublink_aseg_idxs(tile.Wa(), &line, 100, link, 1, 3, &a, &b, &sublink), 1);

    // Between routing nodes: nodes 501 and 502 sit at segment points 1 and 2.
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    // Gives each node one neighbour, the next number up, so that node 501 leads to 502.
    mdb_seams().get_node_adj_list = [](MDB_rte_nod_wa_type*, std::uint32_t node,
                                       MDB_adj_node_info_type* adj, std::uint8_t,
                                       std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
    {
        adj[0] = {};
        adj[0].adj_flags = 4;
        adj[0].node_id = node + 1;
        *count = 1;
        return 0;
    };
    // Both positions are zero, yet the result must equal the sublink found by segment points,
    // which shows that the node numbers decide the ends.
    const scposn_type positions[2] = {{0, 0}, {0, 0}};
    const std::uint32_t between[2] = {501, 502};
    MDB_sublink_type by_nodes{};
    ASSERT_EQ(MDB_get_sublink_nodes(tile.Wa(), &line, 100, link, positions, between, &by_nodes), 0);
    EXPECT_EQ(by_nodes.start_line, sublink.start_line);
    EXPECT_EQ(by_nodes.start_point, sublink.start_point);
    EXPECT_EQ(by_nodes.end_line, sublink.end_line);
    EXPECT_EQ(by_nodes.end_point, sublink.end_point);
    EXPECT_EQ(by_nodes.length_level, sublink.length_level);
    // The road's nodes are 500 to 502, so 777 cannot be placed on it.
    const std::uint32_t unknown[2] = {501, 777};
    EXPECT_EQ(MDB_get_sublink_nodes(tile.Wa(), &line, 100, link, positions, unknown, &by_nodes), 1);

    // Where node 502 lies: the link's last point.
    MDB_rte_aseg_info_tag_type info{};
    info.link_id = link;
    info.node_id = 502;
    ASSERT_EQ(MDB_get_node_segpoint(tile.Wa(), &line, 100, &info), 0);
    EXPECT_EQ(info.segpoint, 2);
    EXPECT_EQ(info.ordinal, 2);
    EXPECT_EQ(info.line_index, 1);
    EXPECT_EQ(info.point_index, 2);
    EXPECT_EQ(info.position.lon, lon + (0x100 << 8));
    EXPECT_EQ(info.reserved, 0xFFFFFFFFu);
    // From the link's start, longer than the sublink from segment point 1.
    EXPECT_GT(info.distance, sublink.length_level >> 4);
    mdb_seams() = saved;
    mdb_free_ual(&line.ual);
}

// Projection onto a segment along the longitude; the distance is the sum of the offsets.
std::uint32_t NetLinesTestNearest(const scposn_type* a, const scposn_type* b, const scposn_type* p,
                                  scposn_type* nearest, std::int32_t)
{
    // std::clamp needs its bounds in order, whichever way the segment runs. The 64-bit type keeps
    // the differences below from overflowing. Taking the latitude from one end is enough because
    // the test line runs at constant latitude.
    const std::int64_t lo = std::min(a->lon, b->lon), hi = std::max(a->lon, b->lon);
    nearest->lat = a->lat;
    nearest->lon = static_cast<std::int32_t>(std::clamp<std::int64_t>(p->lon, lo, hi));
    return static_cast<std::uint32_t>(std::abs(std::int64_t{p->lat} - nearest->lat) +
                                      std::abs(std::int64_t{p->lon} - nearest->lon));
}

// One one-way line of type 12 (p0 p1 p2 p3, west to east) under a special road and a plain
// one. A start exactly on p2 meets the segments p1-p2 and p2-p3; an end inside p0-p1 lies
// before it. On the special road with bit 15 the start goes back to the segment p1-p2.
TEST(NetLinesWalk, SpecialOneWayRoadKeepsTheStartOnTheEarlierSegment)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] =
        mdbw::ShapeRecord(0x4C, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}, {0x40, 0}, {0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // This map has lines of types 6 and 12, so the list needs an entry of three values for both.
    v.type_lists[0] = {6, 0, 0, 12, 0, 0};
    v.net = true;
    mdbw::NetRoads_t roads;
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001}};
    const std::uint32_t plain = roads.Add(road);
    // The same road is added again with just this flag changed, so a different result can only
    // come from the flag.
    road.special = true;
    const std::uint32_t special = roads.Add(road);
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::PutNetRoads(t.Get("NET"), roads);
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().nearest_segpnt = NetLinesTestNearest;

    const std::int32_t lat = 0x1000 << 8;
    // The start is on p2 at 0x80 and the end at 0x20, so the sublink runs against the line's
    // drawing direction.
    const scposn_type positions[2] = {{lat, 0x80 << 8}, {lat, 0x20 << 8}};
    struct Case_t
    {
        std::uint32_t link;
        std::uint16_t cap;
        std::uint16_t start_point;
    };
    // Both conditions are needed: without bit 15 or on the plain road, the start stays at point 2.
    for (const Case_t& c : {Case_t{special, 0x8000 | 100, 1}, Case_t{special, 100, 2},
                            Case_t{plain, 0x8000 | 100, 2}})
    {
        MDB_uline_type line{};
        MDB_init_line(&line, 0);
        MDB_sublink_type sub{};
        ASSERT_EQ(MDB_get_sublink(tile.Wa(), &line, c.cap, c.link, positions, nullptr, &sub), 0);
        EXPECT_EQ(sub.start_line, 0) << c.link << " " << c.cap;
        EXPECT_EQ(sub.start_point, c.start_point) << c.link << " " << c.cap;
        // The end lies inside its segment and comes first: its point moves on by one.
        EXPECT_EQ(sub.end_point, 1) << c.link << " " << c.cap;
        // From 0x80 back to 0x20 is 0x60 map units; the tolerance of 2 allows for rounding.
        EXPECT_NEAR(sub.length_level >> 4, 0x60 << 8, 2);
        // The start lies on the road, so no separate projected point is stored and the latitude
        // keeps the marker.
        EXPECT_EQ(sub.start.lat, gcNetLinesTestUnset);
        mdb_free_ual(&line.ual);
    }
    mdb_seams() = saved;
}
} // namespace
