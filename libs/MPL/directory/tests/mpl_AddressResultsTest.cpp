// Address results placed on their street in their own map.
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "MPL/host/mpl_HostFiles.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

namespace
{
constexpr std::uint16_t gcAddressResultsFamily = 0xE6;

// The family sits above the low twelve bits, which hold the map number: family 0xE6 and number 1
// give 0xE6001. A number of 0x1000 or more would run into the family bits.
std::uint32_t AddressResultsMapId(std::uint32_t number)
{
    return std::uint32_t(gcAddressResultsFamily) << 12 | number;
}

// A map of one road, MAIN ST, on one link that bends.
mdbw::Tile_t AddressResultsTile(std::uint32_t mapId, std::uint32_t* link)
{
    mdbw::LabelArea_t area;
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                                            "ST"));
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, -0x10, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    // The three lines join end to end: the first runs from (-0x100, 0) over (-0xC0, 0) to (-0x80,
    // 0x10), where the second starts, and the third goes from (0, 0x10) to (0x100, 0). Moving one
    // end means moving the start of its neighbour.
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 1, -0x100, 0, mdbw::EncodeDeltas({{0x40, 0}, {0x40, 0x10}})),
        mdbw::ShapeRecord(0x06, 1, -0x80, 0x10, mdbw::EncodeDeltas({{0x80, 0}})),
        mdbw::ShapeRecord(0x06, 1, 0, 0x10, mdbw::EncodeDeltas({{0x100, -0x10}})),
    });
    mdbw::TileValues_t v;
    v.map_id = mapId;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    return mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetRoads_t roads(2);
            mdbw::NetRoad_t road;
            road.labels = {{main}};
            // The high half of a line number names the subdivision, counted from one, and the low
            // half the line within it: 0x20003 is the third line of s[1], 0x10001 the single line
            // of s[0].
            road.lines = {{0x20001, 0x20002, 0x20003}, {0x10001}};
            *link = roads.Add(road);
            mdbw::PutNetRoads(t.Get("NET"), roads);
            mdbw::PutNetRoadTable(t.Get("NET"), {{*link, 0}});
        },
        v);
}

MDB_mdr_ainfo_type AddressResultsSlot(std::uint32_t map, std::uint32_t link, std::uint8_t side,
                                      std::uint8_t format)
{
    MDB_mdr_ainfo_type slot{};
    slot.map_rnum = map;
    slot.ainfo.number = 12;
    slot.ainfo.link = static_cast<std::int32_t>(link);
    slot.ainfo.lat = 1000;
    slot.ainfo.lon = 2000;
    slot.ainfo.side = side;
    slot.ainfo.format = format;
    slot.ainfo.point_or_dist = format == 0 ? 0 : -1;
    return slot;
}

// Counts the maps opened (their TRE file) while installed, and how many of the maps it opened
// were still open at each open.
struct AddressResultsOpens_t
{
    // The comma operator installs the file hooks first and reads them back second, so the saved
    // set is the one that really opens files. It has to happen in the initialiser because the
    // member is const.
    AddressResultsOpens_t() : saved((mpl::InstallHostFileHooks(), MDB_get_host_hooks()))
    {
        sOpens = this;
        MDB_host_hooks_type hooks = saved;
        hooks.fopen = Open;
        hooks.fclose = Close;
        MDB_set_host_hooks(&hooks);
    }
    ~AddressResultsOpens_t()
    {
        // The hooks go back before the pointer is cleared, so Open and Close are not reached while
        // sOpens is null.
        MDB_set_host_hooks(&saved);
        sOpens = nullptr;
    }
    AddressResultsOpens_t(const AddressResultsOpens_t&) = delete;
    AddressResultsOpens_t& operator=(const AddressResultsOpens_t&) = delete;

    static int Open(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name)
    {
        // The real open runs first because it fills in the handle that the set stores. Failed
        // opens are not counted, and the length test keeps the look at the last three characters
        // inside short names.
        const int status = sOpens->saved.fopen(host, file, name);
        const std::size_t n = std::strlen(name);
        if (status == 0 && n >= 3 && std::toupper(name[n - 3]) == 'T' &&
            std::toupper(name[n - 2]) == 'R' && std::toupper(name[n - 1]) == 'E')
        {
            ++sOpens->opens;
            // Measured before the new handle is inserted, so it counts earlier maps alone: 0 if
            // the previous map was closed first, 1 if it was still open.
            if (sOpens->open.size() > sOpens->mostOpenBefore)
                sOpens->mostOpenBefore = sOpens->open.size();
            sOpens->open.insert(*file);
        }
        return status;
    }
    static int Close(MDB_file_hndl_type* file)
    {
        // Erased while the handle still has the value that Open stored. Handles of other files
        // were not inserted, and erasing them does nothing.
        if (file != nullptr)
            sOpens->open.erase(*file);
        return sOpens->saved.fclose(file);
    }

    // The hooks are static functions without an object, so they find the counter through this
    // pointer. Two counters must not live at once.
    static AddressResultsOpens_t* sOpens;
    const MDB_host_hooks_type saved;
    int opens = 0;
    std::size_t mostOpenBefore = 0;
    std::set<MDB_file_hndl_type> open;
};
AddressResultsOpens_t* AddressResultsOpens_t::sOpens = nullptr;

// Two maps of the same road: houses move 512 semicircles off the centre line to their side, a
// point address takes the point of its side; a failing extraction fails the whole completion.
TEST(AddressResultsTest, HousesLieOffTheStreetOnTheirSide)
{
    const tst::ScratchFolder_t folder;
    std::uint32_t link = 0;
    const mdbw::Tile_t one = AddressResultsTile(AddressResultsMapId(1), &link);
    const mdbw::Tile_t two = AddressResultsTile(AddressResultsMapId(2), &link);
    mdbw::MdrWriter_t w;
    w.PutTable(
        29, mdbw::Concat({mdbw::Le32(AddressResultsMapId(1)), mdbw::Le32(AddressResultsMapId(2))}),
        4);
    mpl::MapDirectory_t directory;
    mplt::InstallTestFamily(folder, gcAddressResultsFamily, {{1, one}, {2, two}},
                            {AddressResultsMapId(1), AddressResultsMapId(2)}, w.Bytes(), directory);
    ASSERT_TRUE(directory.IsOpen());

    // What the street says at the place, read here on the map itself.
    const mpl::Map_t map = mpl::OpenMdrMap(gcAddressResultsFamily, AddressResultsMapId(1));
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    mdb_extract_adr_type request{};
    request.link_id = link;
    request.point_index = -1;
    MDB_nrst_adrs_type street{};
    ASSERT_EQ(
        0, mdb_extract_adr(&map.WorkArea(), &line, 0x101, gcMdbExtractResult, &request, &street));
    mdb_free_ual(&line.ual);
    // The divisor is 2^31 / pi, so a full turn of 2^32 becomes 2 pi radians: a heading of
    // 0x40000000 gives pi / 2.
    const double a = street.heading / 683565275.5764323;
    // Latitude takes the cosine and longitude the sine of the turned heading. With heading 0 and a
    // turn of pi / 2 the shift is 0 in latitude and 512 in longitude, so a house at (1000, 2000)
    // is expected at (1000, 2512). The shift is cut toward zero before it is added.
    const auto moved = [&](double turn, bool latitude)
    {
        return static_cast<std::int32_t>(
            std::trunc(512.0 * (latitude ? std::cos(a + turn) : std::sin(a + turn))));
    };

    const std::uint8_t point = mdb_adr_fmt(gcMdbAdrKindPoint, 0);
    mpl::AddressSearch_t search;
    // The maps run 1, 1, 2, 1. Sharing a map within a run makes three opens; one open per slot
    // would make four, and keeping the maps open would make two. The number -1 ends the list.
    search.Results()[0] = AddressResultsSlot(1, link, 0, 0);
    search.Results()[1] = AddressResultsSlot(1, link, 1, 0);
    search.Results()[2] = AddressResultsSlot(2, link, 1, point);
    search.Results()[3] = AddressResultsSlot(1, link, 0, 0);
    search.Results()[4].ainfo.number = -1;
    {
        // A run of results of one map opens it once; the next map closes it first.
        const AddressResultsOpens_t opens;
        ASSERT_TRUE(directory.ProcessAddressResults(search));
        EXPECT_EQ(3, opens.opens);
        EXPECT_EQ(0u, opens.mostOpenBefore);
        EXPECT_TRUE(opens.open.empty());
    }
    // Only r[0] may be used: r steps by the size of the inner record, not of the slot around it,
    // so the other results are reached through Results().
    const MDB_ainfo_type* r = &search.Results()[0].ainfo;
    EXPECT_EQ(1000 + moved(-std::numbers::pi / 2, true), r[0].lat);
    EXPECT_EQ(2000 + moved(-std::numbers::pi / 2, false), r[0].lon);
    EXPECT_EQ(1000 + moved(std::numbers::pi / 2, true), search.Results()[1].ainfo.lat);
    EXPECT_EQ(2000 + moved(std::numbers::pi / 2, false), search.Results()[1].ainfo.lon);
    EXPECT_NE(search.Results()[0].ainfo.lon, search.Results()[1].ainfo.lon);
    // This slot lies in map 2 while the street was read in map 1; the two can be compared because
    // both tiles are built from the same lines.
    EXPECT_EQ(street.side_b.point1.lat, search.Results()[2].ainfo.lat);
    EXPECT_EQ(street.side_b.point1.lon, search.Results()[2].ainfo.lon);

    // The walk hands the slots out in order and stops at the empty one.
    std::vector<std::uint32_t> maps;
    search.ClearIndex();
    auto* current = new MDB_mdr_ainfo_type();
    for (directory.FindNextAddress(current, search); current != nullptr;
         directory.FindNextAddress(current, search))
        maps.push_back(current->map_rnum);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 2, 1}), maps);

    // A link the map does not have.
    search.Results()[1].ainfo.link = static_cast<std::int32_t>(link + 1000);
    EXPECT_FALSE(directory.ProcessAddressResults(search));
    mpl::MdrMapCacheShutdown();
}
} // namespace
