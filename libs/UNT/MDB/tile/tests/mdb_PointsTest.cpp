/*
 * Builds tiles from a few subdivisions and checks how points are found in them: by walking from
 * first to next, by id, through windows and type filters, and with extra low coordinate bits.
 * Resolution levels, box geometry and highway exits are tested too. Window, filter, current
 * subdivision and reading cursors live in the work area, so they are set before the first point is
 * asked for and carry over to later calls. A point id is the subdivision number times 0x10000 plus
 * the point's number. Status 0 is a result, 3 the end or nothing found, and 1 unreadable data.
 */
#include "UNT/MDB/tile/mdb_Points.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_FeatureTypes.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The order is north, east, south, west, in units where 0x40000000 is 90 degrees, so the box spans
// all longitudes from INT32_MIN, which is -180 degrees.
constexpr MDB_bbox_type kPointsWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

// A parent at level 1 with two children at level 0: the west one has two basic and four
// information points (two of 9 bytes), the east one a single basic point.
mdbw::TileValues_t PointsValues()
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    // The values are level, parent number counted from 1 (0 for none), centre longitude and
    // latitude, then half width and height. They are in 24-bit units, and one of these is 0x100 in
    // the coordinates read back, so -0x800 becomes -0x80000.
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[0] =
        mdbw::Concat({mdbw::PointRecord(0x10, 5, 0, 0), mdbw::PointRecord(0x11, 6, 0x10, -0x10)});
    // A subtype adds a byte, so these records are 8, 9, 9 and 8 bytes long. The n-th one can be
    // found only by passing over those in front of it.
    s[1].sections[1] = mdbw::Concat({mdbw::InfoPointRecord(0x20, 0x10005, true, 1, 1),
                                     mdbw::InfoPointRecord(0x21, 7, false, 2, 2, 3),
                                     mdbw::InfoPointRecord(0x22, 8, false, 3, 3, 4),
                                     mdbw::InfoPointRecord(0x23, 9, false, 4, 4)});
    s[2].sections[0] = mdbw::PointRecord(0x10, 1, 0, 0);
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // Point types: type, level, subtype.
    v.type_lists[2] = {0x10, 0, 0, 0x11, 0, 0, 0x20, 0, 0, 0x21, 0, 3, 0x22, 0, 4, 0x23, 0, 0};
    return v;
}

using PointsRow_t =
    std::tuple<std::uint32_t, std::uint16_t, std::uint8_t, std::int32_t, std::int32_t>;

// One point object serves the whole walk, since the next call goes on from it. `end_status` tells
// a finished walk, 3, from a broken one, 1.
std::vector<PointsRow_t> PointsWalk(MDB_work_area_tag_type* wa, int* end_status = nullptr)
{
    std::vector<PointsRow_t> rows;
    MDB_upnt_type p;
    int status = MDB_get_1st_pnt(wa, &p, nullptr);
    for (; status == 0; status = MDB_get_nxt_pnt(wa, &p, nullptr))
        rows.emplace_back(p.id, p.type, p.subtype, p.lat, p.lon);
    if (end_status)
        *end_status = status;
    return rows;
}

// The default inner box is the invalid one, which cuts nothing out of the outer window.
void PointsWindow(MDB_work_area_tag_type* wa, const MDB_bbox_type& outer,
                  const MDB_bbox_type& inner = *MDB_get_invalid_bbox())
{
    wa->search.srch_bbox.outer = outer;
    wa->search.srch_bbox.inner = inner;
}

TEST(Points, WalkListsEveryPointAlikeFromSeparateFilesAndOmp)
{
    const mdbw::Tile_t t = mdbw::MakeTile(PointsValues());
    std::vector<PointsRow_t> walks[2];
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(t, omp);
        ASSERT_EQ(tile.Open(), 0);
        PointsWindow(tile.Wa(), kPointsWorld);
        int end = 0;
        walks[omp] = PointsWalk(tile.Wa(), &end);
        EXPECT_EQ(end, 3);
    }
    EXPECT_EQ(walks[0], walks[1]);
    // The second point's offsets of 0x10 and -0x10 become 0x1000 east and 0x1000 south. Numbering
    // runs on from basic to information points, so 0x20003 is the first of the latter. The parent,
    // subdivision 1, has no points and adds no rows.
    const std::int32_t lat = 0x100000;
    const std::int32_t west = -0x80000;
    const std::vector<PointsRow_t> expected = {
        {0x20001, 0x10, 0, lat, west},
        {0x20002, 0x11, 0, lat - 0x1000, west + 0x1000},
        {0x20003, 0x20, 0, lat + 0x100, west + 0x100},
        {0x20004, 0x21, 3, lat + 0x200, west + 0x200},
        {0x20005, 0x22, 4, lat + 0x300, west + 0x300},
        {0x20006, 0x23, 0, lat + 0x400, west + 0x400},
        {0x30001, 0x10, 0, lat, 0x80000},
    };
    EXPECT_EQ(walks[0], expected);
}

TEST(Points, FiltersWindowsAndSingleSubdivision)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(PointsValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    PointsWindow(wa, kPointsWorld);
    const auto ids = [wa]()
    {
        std::vector<std::uint32_t> out;
        for (const PointsRow_t& row : PointsWalk(wa))
            out.push_back(std::get<0>(row));
        return out;
    };
    wa->point_filter.make_inclusive();
    // Inserted without a subtype, 0x21 still matches the point of subtype 3, 0x20004.
    wa->point_filter.insert(0x21);
    wa->point_filter.insert(0x10);
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x20001, 0x20004, 0x30001}));
    // An inclusive filter of absent types ends at once.
    wa->point_filter.clear();
    // Clearing drops the types but keeps the inclusive mode. In exclusive mode this filter would
    // let every point through, as none has type 0x30.
    wa->point_filter.insert(0x30);
    int end = 0;
    EXPECT_TRUE(PointsWalk(wa, &end).empty());
    EXPECT_EQ(end, 3);
    wa->point_filter.clear();
    wa->point_filter.make_exclusive();
    wa->point_filter.insert(0x10);
    wa->point_filter.insert(0x20);
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x20002, 0x20004, 0x20005, 0x20006}));
    // The mode is still exclusive, and with no types in it nothing is excluded, so from here the
    // windows alone decide.
    wa->point_filter.clear();
    // A window around the east child's point; an inner box holding it too leaves nothing.
    const MDB_bbox_type east = {0x100100, 0x80100, 0x0FFF00, 0x7FF00};
    PointsWindow(wa, east);
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30001}));
    PointsWindow(wa, east, east);
    EXPECT_TRUE(ids().empty());
    // A single subdivision ignores the window.
    wa->search.single_subdiv = 3;
    // The window of the walk before is still set and by itself leaves nothing, so this point comes
    // from the choice of subdivision 3.
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30001}));
}

// One parent over `children` children in a row, each with `basic` basic points of types 0x10 to
// 0x13 and `info` information points of types 0x20 and 0x21 (subtype 3), spread over it.
mdbw::TileValues_t PointsManyValues(unsigned children, unsigned basic, unsigned info)
{
    std::vector<mdbw::SubdivSpec_t> s(1 + children);
    // The children are 0x200 wide and lie side by side from longitude 0, which puts the parent's
    // centre at children * 0x100, or 0x500 for five.
    s[0] = {1, 0, static_cast<std::int32_t>(children) * 0x100, 0, 0x7FFF, 0x1000, {}, 0};
    for (unsigned c = 0; c < children; ++c)
    {
        mdbw::SubdivSpec_t& d = s[1 + c];
        d = {0, 1, static_cast<std::int32_t>(c) * 0x200 + 0x100, 0, 0x100, 0x100, {}, 0};
        const auto add = [](mdbw::Bytes_t& section, const mdbw::Bytes_t& record)
        { section.insert(section.end(), record.begin(), record.end()); };
        // Gives offsets from -0xFF to 0xFF, inside the child's half size of 0x100; with step 37,
        // record 1 lands at 37 - 255 = -218. Positions repeat after 511 records, and in longer
        // lists the ids tell such points apart.
        const auto at = [](unsigned i, unsigned step)
        { return static_cast<std::int16_t>(static_cast<int>(i * step % 0x1FF) - 0xFF); };
        for (unsigned i = 0; i < basic; ++i)
            add(d.sections[0], mdbw::PointRecord(static_cast<std::uint8_t>(0x10 + i % 4), 1,
                                                 at(i, 37), at(i, 91)));
        // Records of 8 bytes alternate with records of 9, because -1 leaves the subtype out.
        for (unsigned i = 0; i < info; ++i)
            add(d.sections[1], mdbw::InfoPointRecord(i % 2 ? 0x21 : 0x20, 2, false, at(i, 53),
                                                     at(i, 29), i % 2 ? 3 : -1));
    }
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[2] = {0x10, 0, 0, 0x11, 0, 0, 0x12, 0, 0, 0x13, 0, 0, 0x20, 0, 0, 0x21, 0, 3};
    return v;
}

// Runs the same steps on two work areas: one keeps decoded points from step to step, the other is
// opened afresh for each step and has nothing left from earlier ones. Keeping must not change what
// a caller sees, so rows, end status, last point and current subdivision have to agree.
TEST(Points, WalkedAgainThroughKeptPointsAsDecodingEachWould)
{
    // More children than kept point lists; then more points than are kept in all.
    const mdbw::Tile_t tiles[] = {mdbw::MakeTile(PointsManyValues(20, 5, 3)),
                                  mdbw::MakeTile(PointsManyValues(5, 2700, 800))};
    // Takes the edges in 24-bit units, west first, and returns them in the box's own order and
    // 32-bit units.
    const auto box24 = [](std::int32_t west, std::int32_t south, std::int32_t east,
                          std::int32_t north) -> MDB_bbox_type {
        return {north * 256, east * 256, south * 256, west * 256};
    };
    const MDB_bbox_type none = *MDB_get_invalid_bbox();
    const struct
    {
        const char* name;
        MDB_bbox_type outer, inner;
        // An inclusive filter of types and subtypes, or none.
        std::vector<std::pair<std::uint16_t, std::uint8_t>> types;
        std::size_t stop_after; // rows before the walk is left
    } steps[] = {
        {"world, left after 7", kPointsWorld, none, {}, 7},
        {"a window over three children", box24(0x300, -0x80, 0x900, 0x80), none, {}, SIZE_MAX},
        {"the same, two types",
         box24(0x300, -0x80, 0x900, 0x80),
         none,
         {{0x11, 0}, {0x21, 3}},
         SIZE_MAX},
        {"a ring",
         box24(0x200, -0x100, 0xA00, 0x100),
         box24(0x400, -0x40, 0x800, 0x40),
         {},
         SIZE_MAX},
        {"world", kPointsWorld, none, {}, SIZE_MAX},
        {"world, information points", kPointsWorld, none, {{0x20, 0}, {0x21, 3}}, SIZE_MAX},
    };
    for (const mdbw::Tile_t& t : tiles)
    {
        mdbt::OpenedTile_t tile(t, false);
        ASSERT_EQ(tile.Open(), 0);
        mdb_keep_subdiv_points(tile.Wa(), true);
        // The order matters for the work area that keeps points: the first step leaves its walk
        // early, so the next one starts after an unfinished walk.
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.name);
            mdbt::OpenedTile_t fresh(t, false);
            ASSERT_EQ(fresh.Open(), 0);
            std::vector<PointsRow_t> rows[2];
            int ends[2] = {};
            MDB_upnt_type last[2];
            MDB_work_area_tag_type* was[2] = {tile.Wa(), fresh.Wa()};
            for (int k = 0; k < 2; ++k)
            {
                MDB_work_area_tag_type* wa = was[k];
                PointsWindow(wa, step.outer, step.inner);
                // The reused work area still has the filter of the step before. A step without
                // types gets an empty exclusive filter, which lets all points pass.
                wa->point_filter.clear();
                if (step.types.empty())
                    wa->point_filter.make_exclusive();
                else
                    wa->point_filter.make_inclusive();
                for (const auto& [type, subtype] : step.types)
                    wa->point_filter.insert(type, subtype);
                MDB_upnt_type& p = last[k];
                int status = MDB_get_1st_pnt(wa, &p, nullptr);
                // The limit is tested after the next point has been read, so a walk left after 7
                // rows ends with status 0 and its eighth point in `p`.
                for (; status == 0 && rows[k].size() < step.stop_after;
                     status = MDB_get_nxt_pnt(wa, &p, nullptr))
                    rows[k].emplace_back(p.id, p.type, p.subtype, p.lat, p.lon);
                ends[k] = status;
            }
            EXPECT_EQ(rows[0], rows[1]);
            EXPECT_EQ(ends[0], ends[1]);
            EXPECT_EQ(last[0].id, last[1].id);
            EXPECT_EQ(tile.Wa()->tre.subdiv_number, fresh.Wa()->tre.subdiv_number);
        }
    }
}

TEST(Points, ReadingByIdUsesTheInformationCursor)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(PointsValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0x20003); // n + 1: byte 3 is 0x41
    ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
    // The 0x40 in byte 3 says that the value is a point-information offset: it goes to info_offset
    // without that bit, and the label stays -1. The record of 0x20005 lacks the bit, so its 8 is a
    // label.
    EXPECT_EQ(p.info_offset, 0x10005);
    EXPECT_EQ(p.label, -1);
    // n + 3 reads on from the cursor, past the record in between (8, 9 and 9 bytes), from the
    // bytes already read ahead.
    const MDB_rgn_section_type& info = wa->subdiv.sections[MDB_SECTION_SECOND_POINTS];
    // The cursor counts from 1 within its section, so after the first record it stands at 2.
    // `info` refers to the work area itself and shows later moves too.
    EXPECT_EQ(info.next_number, 2);
    const std::uint64_t before = tile.Host().Reads();
    MDB_init_pnt(&p, 0x20005);
    ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
    EXPECT_EQ(tile.Host().Reads() - before, 0u);
    // Point 5 is the third record of this section, as the two basic points are numbered first, and
    // the cursor moves on to 4.
    EXPECT_EQ(info.next_number, 4);
    EXPECT_EQ(info.next_offset, info.start + 8 + 9 + 9);
    EXPECT_EQ(p.type, 0x22);
    EXPECT_EQ(p.subtype, 4);
    EXPECT_EQ(p.label, 8);
    // Beyond the last point, and an extended id: nothing.
    MDB_init_pnt(&p, 0x20007);
    // Two basic and four information points make six, so number 7 is just past the end. In 0x28001
    // the bit 0x8000 makes the id an extended one.
    EXPECT_EQ(MDB_get_pnt(wa, &p, nullptr), 3);
    MDB_init_pnt(&p, 0x28001);
    EXPECT_EQ(MDB_get_pnt(wa, &p, nullptr), 3);
}

// With its last byte cut off, the record still announces a subtype that is no longer there, so the
// walk ends with 1 and not 3. It also stops before the east child, whose own point is complete.
TEST(Points, RecordCutByTheSectionEndFails)
{
    mdbw::TileValues_t v = PointsValues();
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    // A 9-byte record whose subtype byte lies past the subdivision's data.
    s[1].sections[1] = mdbw::InfoPointRecord(0x21, 7, false, 2, 2, 3);
    s[1].sections[1].pop_back();
    s[2].sections[0] = mdbw::PointRecord(0x10, 1, 0, 0);
    mdbw::PutSubdivisions(v, s);
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    PointsWindow(tile.Wa(), kPointsWorld);
    int end = 0;
    EXPECT_TRUE(PointsWalk(tile.Wa(), &end).empty());
    EXPECT_EQ(end, 1);
}

// The finest level with no more bits than asked for is taken, so 23 gives level 1 with its 22
// bits. A positive step then moves to coarser levels and a negative one to finer, held within 0 to
// 2: 25 with step 5 gives level 2. Level 3 carries the extra mark in `levels` and is not chosen
// even for 10 bits.
TEST(Points, ResolutionChoosesLevelsAndSteps)
{
    std::vector<mdbw::SubdivSpec_t> s(4);
    // Makes a chain from level 3 down to level 0, in which subdivision i + 1 has subdivision i as
    // its parent and the first has none.
    for (unsigned i = 0; i < 4; ++i)
        s[i] = {static_cast<std::uint8_t>(3 - i),
                static_cast<std::uint16_t>(i),
                0,
                0,
                0x100,
                0x100,
                {},
                0};
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}, {2, 20, 0}, {3, 18, 0, true}};
    mdbw::PutSubdivisions(v, s);
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    struct Case_t
    {
        std::uint8_t bits;
        std::int16_t step;
        std::uint8_t level;
    };
    const Case_t cases[] = {{23, 0, 1}, {25, 0, 0},  {10, 0, 2},
                            {25, 1, 1}, {23, -1, 0}, {25, 5, 2}};
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(MDB_set_rsltn(wa, c.bits, c.step), wa->tre.level_display_bits[c.level]);
        EXPECT_EQ(wa->search.rsltn_level, c.level) << int(c.bits) << " " << c.step;
    }
}

// A box whose west edge is greater than its east edge runs across 180 degrees. It holds longitudes
// from the west edge upwards and those up to the east edge, so INT32_MIN is inside and 0 is not.
TEST(Points, BoxTestsAcross180Degrees)
{
    // West edge 157.5 degrees east, east edge 157.5 degrees west.
    const MDB_bbox_type box = {0x100000, -0x70000000, -0x100000, 0x70000000};
    std::uint8_t inside = 0;
    const scposn_type at180 = {0, INT32_MIN};
    MDB_pnt_in_bbx(&box, &at180, &inside);
    EXPECT_EQ(inside, 1);
    const scposn_type at0 = {0, 0};
    MDB_pnt_in_bbx(&box, &at0, &inside);
    EXPECT_EQ(inside, 0);
    // A box across 180 degrees overlaps one just east of it, and holds one around 180.
    const MDB_bbox_type east = {0x1000, -0x6FFFF000, -0x1000, -0x71000000};
    std::uint8_t flag = 0;
    // The wide box ends at -0x70000000, and the other one runs from -0x71000000 to just past that,
    // so they share a strip.
    MDB_bbxs_ovrlp(&box, &east, &flag);
    EXPECT_EQ(flag, 1);
    const MDB_bbox_type around = {0x1000, -0x7F000000, -0x1000, 0x7F000000};
    // The first box is the container. With the two swapped below, the narrow box cannot hold the
    // wide one.
    mdb_rgn_in_bbx(&box, &around, &flag);
    EXPECT_EQ(flag, 1);
    mdb_rgn_in_bbx(&around, &box, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(MDB_scale_s32(INT32_MIN, INT32_MIN, INT32_MIN), INT32_MIN); // 2ab would overflow
    // 7 * 3 / 2 is 10.5, and the half is rounded up.
    EXPECT_EQ(MDB_scale_s32(7, 3, 2), 11);
    // Distances to a box near the equator (flat units).
    const MDB_bbox_type small = {100, 300, -100, 200};
    const scposn_type origin = {0, 0};
    const scposn_type above = {500, 250};
    const scposn_type above_west = {500, 0};
    // From the origin the nearest edge is the west one at 200. From latitude 500, longitude 0 it
    // is the north-west corner, 400 and 200 away, or about 447. The maximum goes to the farthest
    // corner: 100 and 300 from the origin give about 316, and 600 and 50 from `above` give about
    // 602.
    EXPECT_NEAR(MDB_min_dst_to_bbx(&origin, &small), 200, 1);
    EXPECT_EQ(MDB_min_dst_to_bbx(&above, &small), 400u);
    EXPECT_NEAR(MDB_min_dst_to_bbx(&above_west, &small), 447, 1);
    EXPECT_NEAR(MDB_max_dst_to_bbx(&origin, &small), 316, 1);
    EXPECT_NEAR(MDB_max_dst_to_bbx(&above, &small), 602, 1);
    // Direction codes of segments from a point at 45 degrees north.
    const scposn_type from = {0x20000000, 0x1000};
    // Code 1 is a segment without length, and 2 to 9 go clockwise from north in eighths of a turn.
    // Longitude units are shorter at this latitude, but 0x10000 north with 0x11000 east still
    // counts as north-east.
    const std::pair<scposn_type, std::uint8_t> directions[] = {
        {{0x20000000, 0x1000}, 1},   {{0x20010000, 0x1000}, 2},   {{0x20010000, 0x12000}, 3},
        {{0x20000000, 0x12000}, 4},  {{0x1FFF0000, 0x12000}, 5},  {{0x1FFF0000, 0x1000}, 6},
        {{0x1FFF0000, -0x10000}, 7}, {{0x20000000, -0x10000}, 8}, {{0x20010000, -0x10000}, 9}};
    for (const auto& [to, code] : directions)
        EXPECT_EQ(mdb_determine_1way_dir(&from, &to), code) << to.lat << " " << to.lon;
}

// A highway record has a 3-byte label, low byte first, and then its first exit. The exit count is
// derived: the next highway's first exit less this one's, 4 - 1 = 3, and for the last highway up
// to the end of the exit table, 7 - 6 + 1 = 2.
TEST(Points, ExitRoadsOfHighways)
{
    mdbw::TileValues_t v = PointsValues();
    // Three highways with first exits 1, 4 and 6 in an exit table of 7 records.
    v.highways = {0x01, 0, 0, 1, 0, 0, 0x02, 0, 0x01, 4, 0, 0, 0x03, 0, 0, 6, 0, 0};
    v.exits = mdbw::Bytes_t(7 * 3, 0);
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    struct Case_t
    {
        std::uint32_t highway;
        int status;
        std::int32_t label, first;
        std::int16_t count;
    };
    const Case_t cases[] = {{1, 0, 1, 1, 3},
                            {2, 0, 0x10002, 4, 2},
                            {3, 0, 3, 6, 2},
                            {4, 3, -1, -1, 0},
                            {0, 3, -1, -1, 0}};
    for (const Case_t& c : cases)
    {
        // Starts from zeros, so the -1 expected for highways 0 and 4, outside the table of three,
        // must come from the call.
        MDB_ex_rd_type exits = {};
        exits.highway = c.highway;
        EXPECT_EQ(MDB_get_road_exit_list(tile.Wa(), &exits), c.status) << c.highway;
        EXPECT_EQ(exits.road_label, c.label);
        EXPECT_EQ(exits.first_exit, c.first);
        EXPECT_EQ(exits.exit_count, c.count);
    }
}

// A refinement unit is 0x80, half of a 24-bit step, and so finer than a point record can express.
// A point takes 4 bits, longitude before latitude, so a child's single byte serves two points.
TEST(Points, RefinementAddsLowBitsAndStaysInItsTable)
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[0] = mdbw::Concat({mdbw::PointRecord(1, 0, 0, 0), mdbw::PointRecord(2, 0, 0, 0)});
    for (std::uint8_t i = 0; i < 3; ++i)
        s[2].sections[0] = mdbw::Concat({s[2].sections[0], mdbw::PointRecord(3, 0, i, 0)});
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[2] = {1, 0, 0, 2, 0, 0, 3, 0, 0};
    // Refinement width 1 (flags bits 11-13), its table named by extra section 1 (bit 14): one
    // byte for each child, so the east child's third point has no bits.
    v.ext_offsets_flags = 1u << 11 | 1u << 14;
    v.ext_offsets_rec_size = 4;
    // There is one offset for each of the three subdivisions and a closing one. A subdivision's
    // bytes run from its offset to the next: none for the parent, 0 to 1 for the west child and 1
    // to 2 for the east.
    v.ext_offsets = mdbw::Concat({mdbw::Le32(0), mdbw::Le32(0), mdbw::Le32(1), mdbw::Le32(2)});
    mdbw::RgnExtension_t ext;
    ext.refinement_base = mdbw::kRgnExtensionData;
    v.rgn_flags = 1;
    // West child: point 1 lon +1, lat -1; point 2 lon -2, lat 0 (2-bit values, low bits first).
    v.rgn_extension = mdbw::RgnExtension(ext, {0x2D, 0x00});
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    MDB_upnt_type p;
    MDB_init_pnt(&p, 0x20001);
    ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
    // 0x2D is 0010 1101 in binary. From the low end, 01 is +1 and 11 is -1 for the first point,
    // then 10 is -2 and 00 is 0 for the second.
    EXPECT_EQ(p.lon, -0x80000 + 0x80);
    EXPECT_EQ(p.lat, 0x100000 - 0x80);
    MDB_init_pnt(&p, 0x20002);
    ASSERT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
    EXPECT_EQ(p.lon, -0x80000 - 0x100);
    EXPECT_EQ(p.lat, 0x100000);
    MDB_init_pnt(&p, 0x30002);
    // The second point still finds its bits, all zero, in the upper half of the east child's byte.
    // The third would need bits past that byte, and the read fails with 1 instead of returning an
    // unrefined position.
    EXPECT_EQ(MDB_get_pnt(wa, &p, nullptr), 0);
    MDB_init_pnt(&p, 0x30003);
    EXPECT_EQ(MDB_get_pnt(wa, &p, nullptr), 1);
}
} // namespace
