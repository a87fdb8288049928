// The routing side of the open map object on writer-made tiles: routeable maps, road-link
// headers and lines, exit services and lights.

#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/guidance/mdb_NextExit.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "mapwriter/mdbw_EntryPoint.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace
{
// One road (label 0x21) of one line 0x20001, with a routing record when `nod`; three exit
// services (1 to 3) in the LBL file.
struct MapRoutingFolder_t
{
    explicit MapRoutingFolder_t(bool nod)
    {
        mdbw::NetRoads_t roads(0);
        mdbw::NetRoad_t road;
        road.labels = {{0x21}};
        road.length = 4;
        road.lines = {{0x20001}};
        if (nod)
        {
            road.rte_size_code = 1;
            road.rte_pointer = 1;
        }
        link = roads.Add(road);
        mdbw::NrstCell_t c;
        c.lon = c.lat = 0x1080;
        c.lines = {{6, 0x800000 | link, {{0x1000, 0x1000}, {0x1100, 0x1000}}}};
        mdbw::TileValues_t v = mdbw::NrstTileValues({c});
        v.net = true;
        v.nod = nod;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::PutNetRoads(tile.Get("NET"), roads);
        mdbw::PutNetRoadTable(tile.Get("NET"), {{link, 0}});
        if (nod)
        {
            mdbw::NodRoad_t r;
            r.first_node = 100;
            r.nodes = {true, true};
            mdbw::Bytes_t data = {0};
            const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
            data.insert(data.end(), bytes.begin(), bytes.end());
            mdbw::PutNodRoadData(tile.Get("NOD"), data);
        }
        // Text table (LBL 222): a 2-byte count, then entities of 300 and 5 characters with the
        // type words 2 and 0.
        mdbw::Bytes_t texts = {1, 2, 0};
        for (const auto& [type, text] : std::vector<std::pair<std::uint8_t, std::string>>{
                 {2, std::string(300, 'x')}, {0, "short"}})
        {
            const mdbw::Bytes_t size = mdbw::VarSize(static_cast<std::uint32_t>(text.size() + 2));
            texts.insert(texts.end(), size.begin(), size.end());
            texts.push_back(type);
            texts.push_back(0);
            texts.insert(texts.end(), text.begin(), text.end());
        }
        mdbw::Subfile_t& lbl = tile.Get("LBL");
        lbl.PutPosition(222, lbl.Append(texts));
        lbl.Put32(226, static_cast<std::uint32_t>(texts.size()));
        mdbw::PutExitServices(tile.Get("LBL"), {{0x11, 1, 2}, {0x12, 3, 4}, {0x13, 5, 6, 0, true}},
                              false);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    }
    mpl::Map_t Open(std::uint32_t productId = 1) const
    {
        return mpl::Map_t(productId, mplt::Database(folder), L"12345678", L"");
    }
    tst::ScratchFolder_t folder;
    std::uint32_t link = 0;
};
} // namespace

TEST(MapRouting, RouteableByRoutingDataUnlessTheListedProductIsExcluded)
{
    const MapRoutingFolder_t withNod(true), withoutNod(false);
    const bool allowed = tdb::ProductDir_t::AllowNoMap();
    tdb::ProductDir_t::AllowNoMap(true);
    EXPECT_TRUE(withNod.Open().IsRouteable());
    EXPECT_FALSE(withoutNod.Open().IsRouteable());
    // Product 0x120001 falls through to the routing data until the directory lists it.
    const mpl::Map_t excluded = withNod.Open(0x120001);
    EXPECT_TRUE(excluded.IsRouteable());
    tdb::Family_t family;
    family.mId = 0x12;
    tdb::ProductDir().AddProduct(family, tdb::Product_t(0x120001));
    EXPECT_FALSE(excluded.IsRouteable());
    tdb::ProductDir_t::AllowNoMap(allowed);
}

TEST(MapRouting, LinkHeaderAndLinesAndABadLinkIndexThrows)
{
    const MapRoutingFolder_t f(true);
    const mpl::Map_t map = f.Open();
    MDB_ulnk_hdr_type header{};
    map.GetLnkHdr(f.link, false, header);
    EXPECT_EQ(header.link_id, f.link);
    EXPECT_EQ(header.line_count, 1);
    // A link index from damaged map data lies beyond the road table.
    MDB_ulnk_hdr_type bad{};
    EXPECT_THROW(map.GetLnkHdr(0x7FFFFF, false, bad), mpl::MdbException_t);

    std::vector<std::int32_t> ends;
    for (const mpl::Line_t& line : map.FindLinkLines(header))
        for (std::uint32_t i = 0; i < line.main.ual.points.count; ++i)
            ends.push_back(line.main.ual.points.items[i].lon / 256);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{0x1000, 0x1100}));
    unsigned int line = 0x20001;
    EXPECT_EQ(map.GetLinkLineIndex(header, line), 0);
    unsigned int other = 0x20005;
    EXPECT_THROW(map.GetLinkLineIndex(header, other), mpl::MdbException_t);

    const MDB_rte_aseg_info_tag_type first = map.GetNodeSegpoint(f.link, 100);
    EXPECT_EQ(first.position.lon, 0x1000 * 256);
    EXPECT_EQ(map.GetNodeSegpointIdx(f.link, 100), 0);
}

TEST(MapRouting, ThreeServicesOfAnExitAndNoLights)
{
    const MapRoutingFolder_t f(true);
    const mpl::Map_t map = f.Open();
    std::vector<std::uint32_t> references;
    for (const MDB_ex_srvc_type& service : map.FindServices(1))
        references.push_back(service.reference);
    EXPECT_EQ(references, (std::vector<std::uint32_t>{0x11, 0x12, 0x13}));
    std::vector<std::uint32_t> fromSecond;
    for (const MDB_ex_srvc_type& service : map.FindServices(2))
        fromSecond.push_back(service.number);
    EXPECT_EQ(fromSecond, (std::vector<std::uint32_t>{2, 3}));

    // A point whose auxiliary info carries no light data.
    MDB_aux_info_tag_type aux{};
    aux.cls = 255;
    EXPECT_TRUE(map.FindLightFlashes(aux).empty());
    EXPECT_TRUE(map.FindLightSectors(aux).empty());
}

namespace
{
struct MapRoutingSignSeen
{
    MDB_rte_start_info_type start{};
    std::uint32_t line_id = 0;
    bool work_area_and_line = false;
};
MapRoutingSignSeen gMapRoutingSign;

// A sign "EXIT 12" / "A" / "x..." with the flag set, recording the input it was given. The
// third text is as long as its length allows, and the byte past the length (which the engine's
// search may write) is written too.
int MapRoutingSign(MDB_rte_nxt_sign_sws_type* state, void* first, unsigned int, void* second,
                   unsigned int, void* third, unsigned int thirdLength, const void*,
                   unsigned char* flag)
{
    gMapRoutingSign.start = *state->strt_info;
    gMapRoutingSign.line_id = state->strt_info->cand->line_id;
    gMapRoutingSign.work_area_and_line = state->wa != nullptr && state->line != nullptr;
    std::wcscpy(static_cast<wchar_t*>(first), L"EXIT 12");
    std::wcscpy(static_cast<wchar_t*>(second), L"A");
    std::memset(third, 0, thirdLength + 1);
    std::wmemset(static_cast<wchar_t*>(third), L'x', thirdLength / sizeof(wchar_t) - 1);
    *flag = 1;
    return 1;
}
} // namespace

TEST(MapRouting, LongTextEntitiesComeOutWhole)
{
    const MapRoutingFolder_t f(true);
    const mpl::Map_t map = f.Open();
    std::vector<std::pair<std::string, int>> found;
    for (const mpl::TextEntity_t& entity : map.FindTextEntities(0))
        found.emplace_back(entity.text, entity.type);
    EXPECT_EQ(found,
              (std::vector<std::pair<std::string, int>>{{std::string(300, 'x'), 2}, {"short", 0}}));
}

TEST(MapRouting, NextExitTurnsTheHeadingIntoABytePassingEngineTexts)
{
    const MapRoutingFolder_t f(true);
    const mpl::Map_t map = f.Open();
    MDB_nrst_linfo_type info{};
    info.line_id = 0x20001;
    const geo::Position_t at(geo::Semicircle_t(0x1000 * 256), geo::Semicircle_t(0x1080 * 256));
    std::wstring first, second, third;
    bool flag = true;
    // The engine's search finds no junction ahead on this map.
    EXPECT_FALSE(map.GetNextExit(info, at, 90.0, first, second, third, flag));
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(flag);

    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_nxt_road_sign_along_road = MapRoutingSign;
    struct Row_t
    {
        double degrees;
        std::uint8_t byte;
    };
    for (const Row_t& row : std::vector<Row_t>{{359.9, 0}, {-1.0, 255}, {90.0, 64}, {0.7, 0}})
    {
        ASSERT_TRUE(map.GetNextExit(info, at, row.degrees, first, second, third, flag));
        EXPECT_EQ(gMapRoutingSign.start.heading, row.byte) << row.degrees;
    }
    EXPECT_EQ(gMapRoutingSign.start.heading_test, 1);
    EXPECT_EQ(gMapRoutingSign.start.road_side, 1);
    EXPECT_EQ(gMapRoutingSign.start.posn.lat, 0x1000 * 256);
    EXPECT_EQ(gMapRoutingSign.line_id, 0x20001u);
    EXPECT_TRUE(gMapRoutingSign.work_area_and_line);
    EXPECT_EQ(first, L"EXIT 12");
    EXPECT_EQ(second, L"A");
    // The engine's 150-byte texts hold 36 characters.
    EXPECT_EQ(third, std::wstring(36, L'x'));
    EXPECT_TRUE(flag);
    mdb_seams() = saved;
}
