// The nearest look-ups of the open map object on writer-made tiles, the containment test of an
// area and the label of a nearest-line result.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

namespace
{
geo::Position_t MapNearestAt(std::int32_t lon24, std::int32_t lat24)
{
    return geo::Position_t(geo::Semicircle_t(lat24 * 256), geo::Semicircle_t(lon24 * 256));
}

// A square area 0x1000..0x1100; a west-east road "MAIN ST" at latitude 0x1080 with a shape
// point at 0x1080 where three other lines meet it; points "MAIN ST" (0x20001), "OAK AVE"
// (0x20002) and "MAINSAIL" (0x20003) along latitude 0x1090.
mdbw::TileValues_t MapNearestValues(mdbw::LabelArea_t& area)
{
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN ST"));
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK AVE"));
    const std::uint32_t sail = area.Add(mdbw::EightBitLabel("MAINSAIL"));
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1080;
    c.areas = {{0x4C, 1, {{0x1000, 0x1000}, {0x1000, 0x1100}, {0x1100, 0x1100}, {0x1100, 0x1000}}}};
    c.lines = {{6, main, {{0x1000, 0x1080}, {0x1080, 0x1080}, {0x1100, 0x1080}}},
               {5, 1, {{0x1080, 0x1080}, {0x1080, 0x1100}}},
               {2, 1, {{0x1080, 0x1000}, {0x1080, 0x1080}}},
               {4, 1, {{0x1040, 0x1040}, {0x1080, 0x1080}}}};
    c.points = {
        {0x2A, main, 0x1010, 0x1090}, {0x2A, oak, 0x1020, 0x1090}, {0x2A, sail, 0x1030, 0x1090}};
    return mdbw::NrstTileValues({c});
}

struct MapNearestFolder_t
{
    explicit MapNearestFolder_t(mdbw::TileValues_t (*values)(mdbw::LabelArea_t&) = MapNearestValues)
    {
        mdbw::LabelArea_t area;
        mdbw::TileValues_t v = values(area);
        v.net = true;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    }
    // The map at its detailed level with a search box of `radius` 24-bit units around `at`.
    mpl::Map_t Open(const geo::Position_t& at, std::uint32_t radius = 0x400) const
    {
        mpl::Map_t map(1, mplt::Database(folder), L"12345678", L"");
        (void)MDB_set_rsltn(&map.WorkArea(), 24, 0);
        scposn_type centre{};
        centre.cvt(at);
        MDB_set_srch_bbox(&map.WorkArea(), &centre, static_cast<std::int32_t>(radius * 256), 0);
        return map;
    }
    tst::ScratchFolder_t folder;
};

struct MapNearestLine_t
{
    MapNearestLine_t() { MDB_init_line(&line, 0); }
    ~MapNearestLine_t() { mdb_free_ual(&line.ual); }
    MapNearestLine_t(const MapNearestLine_t&) = delete;
    MapNearestLine_t& operator=(const MapNearestLine_t&) = delete;
    MDB_uline_type line{};
};

TEST(MapNearest, ClosedMapAnswersFalse)
{
    const mpl::Map_t closed;
    const geo::Position_t at = MapNearestAt(0x1000, 0x1000);
    mpl::Area_t area;
    MapNearestLine_t line, other;
    MDB_nrst_linfo_type info{};
    MDB_nrst_xinfo_type x[2]{};
    MDB_upnt_type point{};
    std::vector<MDB_nrst_pinfo_type> results(2);
    std::vector<MDB_rte_pnt_info_type> route, none;
    EXPECT_FALSE(closed.GetNrstArea(at, area.main));
    EXPECT_FALSE(closed.GetNrstLines(at, line.line, info, 1));
    EXPECT_FALSE(closed.GetNrstXLines(at, line.line, other.line, x[0], 2));
    EXPECT_FALSE(closed.XrefLine(at, line.line, info));
    EXPECT_FALSE(closed.GetNrstPoints(at, point, results, L""));
    EXPECT_FALSE(
        closed.GetNrstPointsAlongRoute(route, none, at, geo::Semidiff_t(1), point, results, L""));
}

TEST(MapNearest, AreasLinesAndTheirLabelsAndOutsideTheBox)
{
    MapNearestFolder_t f;
    const geo::Position_t at = MapNearestAt(0x1020, 0x1084);
    const mpl::Map_t map = f.Open(at);
    mpl::Area_t area;
    ASSERT_TRUE(map.GetNrstArea(at, area.main));
    EXPECT_TRUE(area.Contains(at));
    MapNearestLine_t line;
    MDB_nrst_linfo_type info[2]{};
    MDB_nrst_adrs_type address{};
    ASSERT_TRUE(map.GetNrstLines(at, line.line, info[0], 2, address));
    EXPECT_EQ(info[0].line_id, 0x20001u);
    EXPECT_EQ(line.line.ual.id, 0x20001u);
    EXPECT_NE(info[1].line_id, 0xFFFFFFFFu);
    // The line has no road link: no address, the caller's line intact.
    const std::uint32_t points = line.line.ual.points.count;
    EXPECT_FALSE(map.GetNrstAddressInfo(line.line, info[0], address));
    EXPECT_EQ(line.line.ual.points.count, points);
    EXPECT_EQ(line.line.ual.id, 0x20001u);
    // The nearest line's label, unknown, then known.
    MDB_nrst_line_type head{info[0].line_id, info[0].lnk_id, 0xFFFFFFFF};
    EXPECT_EQ(map.GetLabel(head, 0), L"MAIN ST");
    head.label = line.line.ual.label;
    EXPECT_EQ(map.GetLabel(head, 0), L"MAIN ST");
    // A position outside the search box.
    const geo::Position_t far = MapNearestAt(0x3000, 0x3000);
    MDB_upnt_type point{};
    std::vector<MDB_nrst_pinfo_type> results(2);
    EXPECT_FALSE(map.GetNrstArea(far, area.main));
    EXPECT_FALSE(map.GetNrstLines(far, line.line, info[0], 2));
    const mpl::Map_t away = f.Open(far, 0x10);
    EXPECT_FALSE(away.GetNrstPoints(at, point, results, L""));
}

TEST(MapNearest, CrossingCountCarriesRoomAndMode)
{
    MapNearestFolder_t f;
    const geo::Position_t at = MapNearestAt(0x1070, 0x1081);
    const mpl::Map_t map = f.Open(at);
    MapNearestLine_t line, other;
    for (const unsigned short count : {0x8005, 5})
    {
        MDB_nrst_xinfo_type x[5]{};
        ASSERT_TRUE(map.GetNrstXLines(at, line.line, other.line, x[0], count)) << count;
        EXPECT_EQ(x[0].count, 4) << count;
        EXPECT_EQ(x[0].posn.lon, 0x1080 * 256) << count;
        EXPECT_EQ(x[0].entry.type, 2) << count;
    }
    // Room for two: the bit above the room is not room.
    MDB_nrst_xinfo_type x[2]{};
    ASSERT_TRUE(map.GetNrstXLines(at, line.line, other.line, x[0], 0x8002));
    EXPECT_EQ(x[0].count, 2);
}

TEST(MapNearest, PointsByNameAndAlongARoute)
{
    MapNearestFolder_t f;
    const geo::Position_t at = MapNearestAt(0x1000, 0x1090);
    const mpl::Map_t map = f.Open(at);
    MDB_upnt_type point{};
    std::vector<MDB_nrst_pinfo_type> results(3);
    ASSERT_TRUE(map.GetNrstPoints(at, point, results, L""));
    EXPECT_EQ(results[0].id, 0x20001u);
    EXPECT_EQ(results[2].id, 0x20003u);
    EXPECT_EQ(point.id, 0x20001u);
    // "main" is searched as MAIN.
    ASSERT_TRUE(map.GetNrstPoints(at, point, results, L"main"));
    EXPECT_EQ(results[0].id, 0x20001u);
    EXPECT_EQ(results[1].id, 0x20003u);
    EXPECT_EQ(results[2].id, 0u);
    EXPECT_FALSE(map.GetNrstPoints(at, point, results, L"elm"));
    std::vector<MDB_nrst_pinfo_type> empty;
    EXPECT_FALSE(map.GetNrstPoints(at, point, empty, L""));
    // A route east along the points from 0x1008; no second polyline.
    std::vector<MDB_rte_pnt_info_type> route(2), other;
    route[0].posn.cvt(MapNearestAt(0x1008, 0x1090));
    route[1].posn.cvt(MapNearestAt(0x1100, 0x1090));
    route[1].dist_along = 0xF8 * 256;
    ASSERT_TRUE(map.GetNrstPointsAlongRoute(route, other, at, geo::Semidiff_t(0x10 * 256), point,
                                            results, L"main"));
    EXPECT_EQ(results[0].id, 0x20001u);
    EXPECT_EQ(results[1].id, 0x20003u);
}

// An area record whose stream runs past the end of the map data after a square.
mdbw::TileValues_t MapNearestCutValues(mdbw::LabelArea_t&)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0x1000, 0x1000, 0x400, 0x400, {}, 0};
    s[1] = {0, 1, 0x1000, 0x1000, 0x1000, 0x1000, {}, 0};
    mdbw::Bytes_t cut = mdbw::ShapeRecord(0x4C, 1, 0, 0, mdbw::EncodeDeltas({{4, 0}, {0, 4}}));
    cut.resize(cut.size() - 2);
    s[1].sections[3] =
        mdbw::Concat({mdbw::ShapeRecord(0x4C, 1, -0x10, -0x10,
                                        mdbw::EncodeDeltas({{0, 0x20}, {0x20, 0}, {0, -0x20}})),
                      cut});
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {0x4C, 0, 0};
    return v;
}

TEST(MapNearest, EngineFailureThrows)
{
    MapNearestFolder_t f(MapNearestCutValues);
    // Outside the square: the search reads on to the cut record.
    const geo::Position_t at = MapNearestAt(0x1100, 0x1100);
    const mpl::Map_t map = f.Open(at);
    mpl::Area_t area;
    EXPECT_THROW((void)map.GetNrstArea(at, area.main), mpl::MdbException_t);
}

TEST(MapNearest, AreaContainsFollowsTheEngineTest)
{
    MapNearestFolder_t f;
    const geo::Position_t at = MapNearestAt(0x1080, 0x1080);
    const mpl::Map_t map = f.Open(at);
    mpl::Area_t area;
    ASSERT_TRUE(map.GetNrstArea(at, area.main));
    const mpl::Area_t copy = area;
    EXPECT_TRUE(copy.Contains(MapNearestAt(0x1100, 0x1080)));
    EXPECT_FALSE(copy.Contains(MapNearestAt(0x1000, 0x1080)));
    EXPECT_FALSE(copy.Contains(MapNearestAt(0x1101, 0x1080)));
    EXPECT_FALSE(mpl::Area_t().Contains(at));
}
} // namespace
