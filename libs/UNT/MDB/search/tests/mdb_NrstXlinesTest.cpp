/*
 * Checks two layers of the crossing search: the test of two single segments, and the search that
 * takes the line nearest to a position and lists the lines meeting it at one point. The segment
 * test runs from a table of rows. The other tests build a small tile in memory, open it around a
 * position and compare the records, which come in ascending line type with the number of lines in
 * the first one. Shapes are written in map units and results come back 256 times finer, hence the
 * factor in the expected positions.
 */
#include "UNT/MDB/search/mdb_NrstXlines.h"

#include "UNT/MDB/search/mdb_NrstLines.h"

#include "mapwriter/mdbw_Net.h"

#include "mdb_NrstTestSupport.h"

#include <vector>

namespace
{
using mdbt::NrstAt;

TEST(NrstXlines, SegmentCrossingTest)
{
    // Positions are latitude first, then longitude. A crossing is rounded to the nearest multiple
    // of 256: the X meets at 500, 500 and gives 512, 512, while the T-junction at longitude 301
    // gives 256. Segments that share an end point, overlap on one line or run parallel do not
    // count as crossing.
    struct Row_t
    {
        const char* what;
        scposn_type a[2], b[2];
        std::uint8_t crosses;
        scposn_type at;
    };
    const std::int32_t none = static_cast<std::int32_t>(0xBFFFFFFF);
    const Row_t rows[] = {
        {"X", {{0, 0}, {1000, 1000}}, {{0, 1000}, {1000, 0}}, 1, {512, 512}},
        {"T-junction, rounded", {{0, 0}, {0, 1000}}, {{-500, 301}, {0, 301}}, 1, {0, 256}},
        {"shared first points", {{0, 0}, {0, 1000}}, {{0, 0}, {500, 500}}, 0, {none, 0}},
        {"shared last points", {{0, 0}, {0, 1000}}, {{500, 500}, {0, 1000}}, 0, {none, 0}},
        {"end to start", {{0, 0}, {0, 1000}}, {{0, 1000}, {500, 1500}}, 0, {none, 0}},
        {"collinear overlap", {{0, 0}, {0, 1000}}, {{0, 500}, {0, 1500}}, 0, {none, 0}},
        {"parallel", {{0, 0}, {0, 1000}}, {{10, 0}, {10, 1000}}, 0, {none, 0}},
        {"apart", {{0, 0}, {0, 1000}}, {{-10, 1001}, {10, 1001}}, 0, {none, 0}},
        {"lowest latitude bit ignored",
         {{1, 0}, {1000, 1000}},
         {{0, 1000}, {1000, 0}},
         1,
         {512, 512}},
    };
    for (const Row_t& r : rows)
    {
        // Zero at the start, so a row without a crossing passes only if the call itself writes the
        // none mark into the latitude.
        scposn_type out{};
        EXPECT_EQ(mdb_segx_chk(r.a, r.b, &out), r.crosses) << r.what;
        EXPECT_EQ(out.lat, r.at.lat) << r.what;
        // Without a crossing only the latitude carries the mark; the 0 given as longitude in those
        // rows is not compared.
        if (r.crosses)
        {
            EXPECT_EQ(out.lon, r.at.lon) << r.what;
        }
    }
}

struct NrstXlinesRun_t
{
    int status;
    std::vector<MDB_nrst_xinfo_type> records;
};

// Builds a tile of one cell from the lines, opens it around the position and runs the search once.
// The search gets count unchanged, but the buffer holds at least one record, so records[0] exists
// even for a count of 0. The result owns its records and stays valid after the tile is gone.
NrstXlinesRun_t NrstXlinesFind(const std::vector<mdbw::NrstShape_t>& lines, scposn_type at,
                               std::uint16_t count, std::uint8_t mode)
{
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    c.lines = lines;
    const auto t = mdbt::NrstOpen(mdbw::MakeTile(mdbw::NrstTileValues({c})), at, 0x100000);
    mdbt::NrstLine_t line, other;
    NrstXlinesRun_t run{0, std::vector<MDB_nrst_xinfo_type>(count ? count : 1)};
    run.status = MDB_get_nrst_xlines(t->Wa(), &at, &line.line, &other.line, 100, run.records.data(),
                                     count, mode);
    return run;
}

TEST(NrstXlines, LinesMeetingAtOneShapePointAreListedByType)
{
    // The nearest line (type 6) has a shape point at 0x1080 where lines of types 5, 2 and 4
    // begin or pass; a farther crossing at 0x10C0.
    const std::vector<mdbw::NrstShape_t> lines = {
        {6, 1, {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x10C0, 0x1000}, {0x1100, 0x1000}}},
        {5, 1, {{0x1080, 0x1000}, {0x1080, 0x1040}}},
        {2, 1, {{0x1080, 0xFC0}, {0x1080, 0x1000}, {0x10A0, 0x1040}}},
        {4, 1, {{0x1040, 0xFC0}, {0x1080, 0x1000}}},
        {3, 1, {{0x10C0, 0xFC0}, {0x10C0, 0x1000}}},
    };
    // The position lies one unit north of the type 6 line. Along that line it is 0x10 units from
    // the point at 0x1080 and 0x50 from the one at 0x10C0, so the first is chosen and the line of
    // type 3 stays out of the list. There is room for six records and four are filled.
    const NrstXlinesRun_t run = NrstXlinesFind(lines, NrstAt(0x1070, 0x1001), 6, 0);
    ASSERT_EQ(run.status, 0);
    const MDB_nrst_xinfo_type& head = run.records[0];
    EXPECT_EQ(head.posn.lat, 0x1000 * 256);
    EXPECT_EQ(head.posn.lon, 0x1080 * 256);
    ASSERT_EQ(head.count, 4);
    const std::uint16_t types[] = {2, 4, 5, 6};
    // The index counts within each line's own shape: the line of type 5 starts at the crossing, so
    // 0; for the other three it is their second point, so 1.
    const std::uint16_t indexes[] = {1, 1, 0, 1};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(run.records[k].entry.type, types[k]);
        EXPECT_EQ(run.records[k].entry.pnt_idx, indexes[k]);
        // These shapes carry a plain 1, without the 0x800000 bit that the link tests below combine
        // with a link number, so the record names no link.
        EXPECT_EQ(run.records[k].entry.lnk_id, 0xFFFFFFFFu);
        EXPECT_EQ(run.records[k].entry.dir, gcMdbDirTwoWay);
    }
    // The line of type 5 begins at the crossing: no point before it.
    EXPECT_EQ(run.records[2].entry.before.lat, static_cast<std::int32_t>(0xBFFFFFFF));
    EXPECT_EQ(run.records[2].entry.after.lat, 0x1040 * 256);
}

TEST(NrstXlines, SegmentCrossingsOnlyWithModeFourAndNothingForOneLinkOrRoomOne)
{
    // A T-junction: the second line ends inside the nearest line's only segment.
    const std::vector<mdbw::NrstShape_t> tee = {
        {6, 1, {{0x1000, 0x1000}, {0x1100, 0x1000}}},
        {6, 1, {{0x1080, 0x1040}, {0x1080, 0x1000}}},
    };
    const scposn_type at = NrstAt(0x1070, 0x1001);
    // Mode 0 looks for shared shape points. The nearest line has points only at 0x1000 and 0x1100,
    // so the junction at 0x1080 between them is missed and the status is 3.
    EXPECT_EQ(NrstXlinesFind(tee, at, 4, 0).status, 3);
    const NrstXlinesRun_t run = NrstXlinesFind(tee, at, 4, gcMdbXlinesSegments);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.records[0].posn.lon, 0x1080 * 256);
    EXPECT_EQ(run.records[0].count, 2);
    // A crossing needs a record for each line that meets there, so at least two. With room for one
    // the status is 3, even in the mode that finds this junction.
    EXPECT_EQ(NrstXlinesFind(tee, at, 1, gcMdbXlinesSegments).status, 3);
    // Two lines of link 9 end to end.
    const std::vector<mdbw::NrstShape_t> link = {
        {6, 0x800009, {{0x1000, 0x1000}, {0x1080, 0x1000}}},
        {6, 0x800009, {{0x1080, 0x1000}, {0x1100, 0x1000}}},
    };
    // The lines do share the shape point at 0x1080, but a link that merely continues in its next
    // line does not cross itself.
    EXPECT_EQ(NrstXlinesFind(link, at, 4, 0).status, 3);
}
TEST(NrstXlines, DetailedPassFindsTheCrossingAmongTheLinksAtTheDetailedLevel)
{
    // Link A runs east at latitude 0x1000 and link B north at longitude 0x1080; both have a
    // line at each level, A's detailed line with a shape point where B crosses.
    mdbw::NetRoads_t roads(0);
    mdbw::NetRoad_t a, b;
    a.labels = {{0x11}};
    // The first id is the line at the detailed level and the second the one at the upper level, as
    // the two passes below show.
    a.lines = {{0x20001}, {0x10001}};
    b.labels = {{0x12}};
    b.lines = {{0x20002}, {0x10002}};
    const std::uint32_t linkA = roads.Add(a);
    const std::uint32_t linkB = roads.Add(b);
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1080;
    c.lines = {{6, 0x800000 | linkA, {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}}},
               {5, 0x800000 | linkB, {{0x1080, 0xF80}, {0x1080, 0x1000}, {0x1080, 0x1080}}}};
    const std::vector<mdbw::NrstShape_t> upper = {
        {6, 0x800000 | linkA, {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}}},
        {5, 0x800000 | linkB, {{0x1080, 0xF80}, {0x1080, 0x1000}, {0x1080, 0x1080}}}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({c}, upper);
    v.net = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    // The shapes name only their links. The line ids expected below are those of the road records,
    // which the search reaches from the link number through this part of the tile.
    mdbw::PutNetRoadTable(tile.Get("NET"), {{linkA, 0}, {linkB, 0}});
    const scposn_type at = NrstAt(0x1070, 0x1001);
    const auto t = mdbt::NrstOpen(tile, at, 0x100000);
    const std::uint8_t upperLevel = 1;
    t->Wa()->search.rsltn_level = upperLevel;
    mdbt::NrstLine_t line, other;
    MDB_nrst_xinfo_type x[4]{};
    // One pass at the upper level.
    ASSERT_EQ(MDB_get_nrst_xlines(t->Wa(), &at, &line.line, &other.line, 100, x, 4, 0), 0);
    // Link B has type 5 and link A type 6, so B comes first in both passes.
    EXPECT_EQ(x[0].count, 2);
    EXPECT_EQ(x[0].entry.line_id, 0x10002u);
    EXPECT_EQ(x[1].entry.line_id, 0x10001u);
    // With the detailed pass: the detailed lines; the level restored.
    ASSERT_EQ(MDB_get_nrst_xlines(t->Wa(), &at, &line.line, &other.line, 100, x, 4, 1), 0);
    // The level lives in the shared work area, so a pass that left it changed would alter what the
    // next search of the caller reads.
    EXPECT_EQ(t->Wa()->search.rsltn_level, upperLevel);
    ASSERT_EQ(x[0].count, 2);
    EXPECT_EQ(x[0].posn.lon, 0x1080 * 256);
    EXPECT_EQ(x[0].posn.lat, 0x1000 * 256);
    EXPECT_EQ(x[0].entry.line_id, 0x20002u);
    EXPECT_EQ(x[1].entry.line_id, 0x20001u);
    EXPECT_EQ(x[1].entry.lnk_id, linkA);
}
} // namespace
