#include "UNT/MDB/search/mdb_NrstPoints.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mdb_NrstTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using mdbt::NrstAt;

struct NrstPointsSpot_t
{
    std::int32_t lon, lat;
    std::string name;
};

// Points 0x20001... at the spots, labelled with their names (8-bit labels, code page 1252).
mdbw::Tile_t NrstPointsTile(const std::vector<NrstPointsSpot_t>& spots)
{
    mdbw::LabelArea_t area;
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    for (const NrstPointsSpot_t& s : spots)
        c.points.push_back({0x2A, area.Add(mdbw::EightBitLabel(s.name)), s.lon, s.lat});
    return mdbt::LabelTile(area, 9, 1252, {}, mdbw::NrstTileValues({c}));
}

const std::vector<NrstPointsSpot_t> gcNrstPointsSpots = {
    {0x1030, 0x1000, "OAK AVE"}, {0x1010, 0x1000, "MAIN ST"}, {0x1000, 0x1020, "MAINSAIL"},
    {0xFF0, 0x1000, "ELM ST"},   {0x1040, 0x1000, "MAIN ST"}, {0x1000, 0x1050, "A-B C"},
};

std::vector<std::uint32_t> NrstPointsIds(const std::vector<MDB_nrst_pinfo_type>& results)
{
    std::vector<std::uint32_t> ids;
    for (const MDB_nrst_pinfo_type& r : results)
        ids.push_back(r.id);
    return ids;
}

struct NrstPointsRun_t
{
    int status;
    std::vector<MDB_nrst_pinfo_type> results;
    std::uint32_t point;
};

NrstPointsRun_t NrstPointsFind(const MDB_nrst_pnt_input_type* input, std::uint16_t count,
                               scposn_type at = NrstAt(0x1000, 0x1000))
{
    const auto t = mdbt::NrstOpen(NrstPointsTile(gcNrstPointsSpots), at, 0x100000);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    NrstPointsRun_t run{0, std::vector<MDB_nrst_pinfo_type>(count), 0};
    run.status = MDB_get_nrst_pnts(t->Wa(), &at, &point, run.results.data(), count, input);
    run.point = point.id;
    return run;
}

TEST(NrstPoints, WithoutInputNearestCountTiesInReadingOrder)
{
    // 0x20002 and 0x20004 both lie 0x10 away.
    const NrstPointsRun_t run = NrstPointsFind(nullptr, 4);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(NrstPointsIds(run.results),
              (std::vector<std::uint32_t>{0x20002, 0x20004, 0x20003, 0x20001}));
    EXPECT_NEAR(run.results[0].dist, 0x10u * 256, 2);
    EXPECT_EQ(run.results[0].brand, 0xFFFFFFFFu);
    EXPECT_EQ(run.results[0].map_id, 0x1234567u);
    EXPECT_EQ(run.point, 0x20002u);
    const NrstPointsRun_t all = NrstPointsFind(nullptr, 8);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.results[6].id, 0u);
    // No room: nothing stored.
    EXPECT_EQ(NrstPointsFind(nullptr, 0).status, 3);
}

struct NrstPointsVeto_t
{
    std::vector<std::uint32_t> asked;
    int progress = 0;
};

// Vetoes the points of odd ids and notes every point it is asked about.
std::uint8_t NrstPointsVetoOdd(MDB_work_area_tag_type*, const MDB_upnt_type* point, void* user)
{
    static_cast<NrstPointsVeto_t*>(user)->asked.push_back(point->id);
    return point->id % 2 == 0 ? 1 : 0;
}

std::uint8_t NrstPointsCountProgress(std::uint8_t, std::uint8_t, void* user)
{
    ++static_cast<NrstPointsVeto_t*>(user)->progress;
    return 1;
}

// With an input record the host's point filter skips the points it vetoes, before any other
// test and without a progress call for them; without one it is not asked.
TEST(NrstPoints, TheHostsPointFilterSkipsWhatItVetoes)
{
    const scposn_type at = NrstAt(0x1000, 0x1000);
    const auto t = mdbt::NrstOpen(NrstPointsTile(gcNrstPointsSpots), at, 0x100000);
    NrstPointsVeto_t veto;
    ASSERT_EQ(MDB_set_pnt_fltr_cb(t->Wa(), NrstPointsVetoOdd, &veto), 0);
    ASSERT_EQ(MDB_set_srch_prg_cb(t->Wa(), NrstPointsCountProgress, &veto), 0);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    std::vector<MDB_nrst_pinfo_type> results(8);
    MDB_nrst_pnt_input_type any;
    any.kind = 10;
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, results.data(), 8, &any), 0);
    EXPECT_EQ(NrstPointsIds(results),
              (std::vector<std::uint32_t>{0x20002, 0x20004, 0x20006, 0, 0, 0, 0, 0}));
    EXPECT_EQ(veto.asked.size(), gcNrstPointsSpots.size());
    EXPECT_EQ(veto.progress, 3);

    veto = {};
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, results.data(), 8, nullptr), 0);
    EXPECT_EQ(results[5].id, 0x20006u);
    EXPECT_TRUE(veto.asked.empty());
    EXPECT_EQ(veto.progress, 6);

    // Cleared, every point is looked at.
    ASSERT_EQ(MDB_set_pnt_fltr_cb(t->Wa(), nullptr, nullptr), 0);
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, results.data(), 8, &any), 0);
    EXPECT_EQ(results[5].id, 0x20006u);
}

TEST(NrstPoints, NameKindMatchesOwnNamesWithoutTheAliasTypeTest)
{
    char buffer[64];
    const std::uint8_t types[] = {5};
    MDB_nrst_pnt_input_type in;
    in.kind = gcMdbNrstPntNameBrand;
    in.pattern = "MAIN";
    in.buffer = buffer;
    in.buffer_size = sizeof buffer;
    in.alias_types = types;
    in.alias_type_count = 1;
    in.alias_type_filter = 1;
    const NrstPointsRun_t run = NrstPointsFind(&in, 4);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(NrstPointsIds(run.results),
              (std::vector<std::uint32_t>{0x20002, 0x20003, 0x20005, 0}));
    // The reduction to alphanumerics and the partial match have no effect here.
    in.pattern = "AB";
    in.alphanum = 1;
    in.partial = 1;
    EXPECT_EQ(NrstPointsFind(&in, 4).status, 3);
    // An empty pattern accepts every point.
    in.pattern = "";
    EXPECT_EQ(NrstPointsFind(&in, 2).status, 0);
}

TEST(NrstPoints, BearingWindowKeepsPointsInItsDirection)
{
    struct Row_t
    {
        std::int32_t bearing;
        std::vector<std::uint32_t> ids;
    };
    // East (90 degrees), north and west, each within 22.5 degrees.
    const Row_t rows[] = {{0x40000000, {0x20002, 0x20001, 0x20005, 0}},
                          {0, {0x20003, 0x20006, 0, 0}},
                          {static_cast<std::int32_t>(0xC0000000), {0x20004, 0, 0, 0}}};
    for (const Row_t& r : rows)
    {
        MDB_nrst_pnt_input_type in;
        in.kind = gcMdbNrstPntBearing;
        in.bearing = r.bearing;
        in.limit = 0x10000000;
        const NrstPointsRun_t run = NrstPointsFind(&in, 4);
        EXPECT_EQ(run.status, 0) << r.bearing;
        EXPECT_EQ(NrstPointsIds(run.results), r.ids) << r.bearing;
    }
}

TEST(NrstPoints, CorridorKeepsPointsAlongTheRouteOrderedAlongIt)
{
    // The route runs east at latitude 0x1000 to 0x1080, where the search position lies; the
    // corridor is 0x18 wide on each side, so 0x20003 (0x20 north) and 0x20006 lie outside it.
    char buffer[64];
    MDB_nrst_pnt_input_type in;
    in.kind = gcMdbNrstPntCorridor;
    in.route_count = 2;
    in.half_width = 0x18 * 256;
    in.pattern = "";
    in.buffer = buffer;
    in.buffer_size = sizeof buffer;
    const scposn_type end = NrstAt(0x1080, 0x1000);
    const MDB_rte_pnt_info_type early[] = {{NrstAt(0xFE0, 0x1000), 0}, {end, 0xA0 * 256}};
    in.route = early;
    NrstPointsRun_t run = NrstPointsFind(&in, 6, end);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(NrstPointsIds(run.results),
              (std::vector<std::uint32_t>{0x20004, 0x20002, 0x20001, 0x20005, 0, 0}));
    EXPECT_NEAR(run.results[0].dist, 0x10u * 256, 2);
    EXPECT_NEAR(run.results[3].dist, 0x60u * 256, 2);
    // Starting at 0xFF8, the route's first point is the nearest one to 0x20004: behind it.
    const MDB_rte_pnt_info_type late[] = {{NrstAt(0xFF8, 0x1000), 0}, {end, 0x88 * 256}};
    in.route = late;
    run = NrstPointsFind(&in, 6, end);
    EXPECT_EQ(NrstPointsIds(run.results),
              (std::vector<std::uint32_t>{0x20002, 0x20001, 0x20005, 0, 0, 0}));
}

TEST(NrstPoints, BoxOutsideTheMapReadsNothingAndHouseNumbersNeedPointInformation)
{
    const scposn_type at = NrstAt(0x1000, 0x1000);
    const scposn_type far = NrstAt(0x300000, 0x300000);
    const auto t = mdbt::NrstOpen(NrstPointsTile(gcNrstPointsSpots), far, 0x1000);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    MDB_nrst_pinfo_type r[2]{};
    const std::uint64_t reads = t->Host().Reads();
    EXPECT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, r, 2, nullptr), 3);
    EXPECT_EQ(t->Host().Reads(), reads);
    MDB_nrst_pnt_input_type in;
    in.kind = gcMdbNrstPntHouseNumber;
    in.house_number = 1;
    EXPECT_EQ(NrstPointsFind(&in, 2).status, 3);
    in.house_number = 0;
    EXPECT_EQ(NrstPointsFind(&in, 2).status, 0);
}

TEST(NrstPoints, CharacterIteratorStubsLeaveTextsAlone)
{
    char text[] = "A-B C";
    EXPECT_EQ(mdb_substr_make_alphanum(nullptr, text, 1252), 0);
    EXPECT_STREQ(text, "A-B C");
    const auto t = mdbt::NrstOpen(NrstPointsTile({}), NrstAt(0x1000, 0x1000), 0x1000);
    EXPECT_EQ(mdb_chr_partial_match(t->Wa(), "ABC", "AC"), nullptr);
    char lower[] = "main";
    EXPECT_STREQ(mdb_make_substring_uppercase(t->Wa(), lower), "main");
}

TEST(NrstPoints, BrandAndHouseNumberFromPointInformation)
{
    // 0x20001 "MAIN ST" (0x10 east) has no point information; 0x20002 (0x20 east) has a
    // record labelled "OAK AVE" with house number 12 and a 2-byte brand 0xBEEF (flags bits 0
    // and 19, width code 1 in bits 17-18). Information points are read after the basic ones.
    mdbw::LabelArea_t area;
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN ST"));
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK AVE"));
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    c.points = {{0x2A, main, 0x1010, 0x1000}, {0x2A, 0, 0x1020, 0x1000, 0}};
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [oak](mdbw::Tile_t& t)
        {
            (void)mdbw::PutPinfoTable(
                t.Get("LBL"),
                {mdbw::PinfoRecord(oak, {}, {mdbw::BcdPlus("12"), mdbw::LeN(0xBEEF, 2)})}, 0,
                0x1 | 0x80000 | 1u << 17);
        },
        mdbw::NrstTileValues({c}));
    const scposn_type at = NrstAt(0x1000, 0x1000);
    const auto t = mdbt::NrstOpen(tile, at, 0x100000);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    MDB_nrst_pinfo_type r[3]{};
    char buffer[64];
    const std::uint32_t brands[] = {0x1234, 0xBEEF};
    MDB_nrst_pnt_input_type in;
    in.kind = gcMdbNrstPntNameBrand;
    in.pattern = "MAIN";
    in.buffer = buffer;
    in.buffer_size = sizeof buffer;
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, r, 3, &in), 0);
    EXPECT_EQ(r[0].id, 0x20001u);
    EXPECT_EQ(r[1].id, 0u);
    // With the brands listed, the point whose name does not match comes with its brand.
    in.brand_ids = brands;
    in.brand_count = 2;
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, r, 3, &in), 0);
    EXPECT_EQ(r[0].id, 0x20001u);
    EXPECT_EQ(r[0].brand, 0xFFFFFFFFu);
    EXPECT_EQ(r[1].id, 0x20002u);
    EXPECT_EQ(r[1].brand, 0xBEEFu);
    // House numbers: only the point with its record.
    MDB_nrst_pnt_input_type house;
    house.kind = gcMdbNrstPntHouseNumber;
    house.house_number = 1;
    ASSERT_EQ(MDB_get_nrst_pnts(t->Wa(), &at, &point, r, 3, &house), 0);
    EXPECT_EQ(r[0].id, 0x20002u);
    EXPECT_EQ(r[1].id, 0u);
    EXPECT_EQ(point.id, 0x20002u);
}
TEST(NrstPoints, NameTestPrefersNamesInTheUserLanguage)
{
    // The point's own name "OAK" is in language 9; its aliases "MAIN CAFE" (the user's
    // language) and "CAFE NOIR" (language 7).
    mdbw::LabelArea_t area;
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK"));
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN CAFE"));
    const std::uint32_t noir = area.Add(mdbw::EightBitLabel("CAFE NOIR"));
    mdbt::OpenedTile_t t(mdbt::LabelTile(area, 9, 1252), false);
    ASSERT_EQ(t.Open(), 0);
    const std::uint8_t language = MDB_get_language();
    ASSERT_NE(language, 7);
    ASSERT_NE(language, 9);
    const mdbw::Bytes_t data =
        mdbw::AliasData(9, {{noir, 0, 7, false}, {main, 0, language, false}});
    // The alias field at RGN position 1 of a stand-in RGN file.
    const mdbw::Bytes_t rgn = mdbw::Concat(
        {{0}, mdbw::VarSize(static_cast<std::uint32_t>(data.size())), data, {0xEE, 0xEE}});
    MDB_work_area_tag_type* wa = t.Wa();
    const MDB_file_hndl_type saved = wa->rgn.rgn_file;
    wa->rgn.rgn_file =
        mdbw::OpenMemoryFile(rgn.data(), static_cast<std::uint32_t>(rgn.size()), 4096);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0x20001);
    point.label = static_cast<std::int32_t>(oak);
    mdb_init_lcl_flds(&point.lcl, gcMdbLclPoint);
    point.lcl.field[0] = 1;
    char buffer[64];
    struct Row_t
    {
        const char* pattern;
        int status;
        std::uint8_t accepted, match;
    };
    // CAFE: "CAFE NOIR" (alias 1) is passed over for "MAIN CAFE" (alias 2), in the user's
    // language; OAK matches in another language only; ZZZ nowhere.
    const Row_t rows[] = {{"CAFE", 0, 1, 2}, {"NOIR", 3, 1, 1}, {"OAK", 3, 1, 0}, {"ZZZ", 3, 0, 0}};
    for (const Row_t& r : rows)
    {
        substr_cmp_wa_t s{};
        s.pattern = r.pattern;
        s.buffer = buffer;
        s.buffer_size = sizeof buffer;
        EXPECT_EQ(compare_substrings(wa, &point, &s, 0), r.status) << r.pattern;
        EXPECT_EQ(s.accepted, r.accepted) << r.pattern;
        EXPECT_EQ(s.match, r.match) << r.pattern;
    }
    mdb_fclose(&wa->rgn.rgn_file);
    wa->rgn.rgn_file = saved;
}
// A grid of 6 x 6 cells of 3 points each, one subdivision per cell.
mdbw::Tile_t NrstPointsGridTile()
{
    std::vector<mdbw::NrstCell_t> cells;
    for (std::int32_t row = 0; row < 6; ++row)
        for (std::int32_t column = 0; column < 6; ++column)
        {
            mdbw::NrstCell_t c;
            c.lon = 0x1000 + column * 0x40;
            c.lat = 0x1000 + row * 0x40;
            c.half_width = c.half_height = 0x20;
            for (std::int32_t k = 0; k < 3; ++k)
                c.points.push_back({0x2A, 1, c.lon - 0x10 + k * 0x10, c.lat + k * 7 - 7});
            cells.push_back(c);
        }
    return mdbw::MakeTile(mdbw::NrstTileValues(cells));
}

struct NrstPointsPass_t
{
    std::vector<MDB_nrst_pinfo_type> results;
    std::uint64_t reads;
};

NrstPointsPass_t NrstPointsGrowingPass(mdbt::OpenedTile_t& t, const scposn_type& at,
                                       std::int32_t radius)
{
    MDB_set_srch_bbox(t.Wa(), &at, radius, 0);
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    NrstPointsPass_t pass{std::vector<MDB_nrst_pinfo_type>(10), t.Host().Reads()};
    EXPECT_EQ(MDB_get_nrst_pnts(t.Wa(), &at, &point, pass.results.data(), 10, nullptr), 0);
    pass.reads = t.Host().Reads() - pass.reads;
    return pass;
}

TEST(NrstPoints, GrowingPassReusesDecodedSubdivisionsUntilTheTileIsOpenedAgain)
{
    const scposn_type at = NrstAt(0x1090, 0x1090);
    const mdbw::Tile_t tile = NrstPointsGridTile();
    const auto fresh = mdbt::NrstOpen(tile, at, 0x4000);
    const NrstPointsPass_t alone = NrstPointsGrowingPass(*fresh, at, 0x8000);

    const auto growing = mdbt::NrstOpen(tile, at, 0x4000);
    (void)NrstPointsGrowingPass(*growing, at, 0x4000);
    const NrstPointsPass_t second = NrstPointsGrowingPass(*growing, at, 0x8000);
    EXPECT_EQ(NrstPointsIds(second.results), NrstPointsIds(alone.results));
    for (std::size_t i = 0; i < alone.results.size(); ++i)
        EXPECT_EQ(second.results[i].dist, alone.results[i].dist) << i;
    ASSERT_NE(alone.results[9].id, 0u);
    // Only the point records of the cells are read again, not the cells' subdivisions.
    EXPECT_LT(second.reads, alone.reads);

    // Opening the tile again starts from nothing decoded.
    MDB_close(growing->Wa());
    ASSERT_EQ(growing->Open(), 0);
    (void)MDB_set_rsltn(growing->Wa(), 24, 0);
    EXPECT_EQ(NrstPointsGrowingPass(*growing, at, 0x8000).reads, alone.reads);
}
} // namespace
