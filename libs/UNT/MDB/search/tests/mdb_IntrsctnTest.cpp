/*
 * Builds a small map tile in memory and runs the street intersection search on it, then tests the
 * steps behind the search: the ranking key, the address match and the insertion into the result
 * list. IntTestMap writes the labels, roads, lines and place tables and remembers label and link
 * numbers by name, so that the tests can state their expectations without fixed offsets. The
 * fixture opens that tile and owns the two line objects and the result array that the searches of
 * a test share. Results rank by key, smaller first, and all ones marks an empty entry or an absent
 * filter.
 */
#include "UNT/MDB/search/mdb_Intrsctn.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Csc.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The value a 32-bit field has after memset with 0xFF. It serves as "no postcode" and "no city
// filter" on the way in and as the label of an unused result on the way out.
constexpr std::uint32_t gcIntTestNone = 0xFFFFFFFF;

// MAIN runs east at latitude 0x1000 in two links (postcodes 1 and 2, both in Springfield);
// OAK crosses it twice at shared points (0x1100 and 0x1180; its links have the same postcodes); ELM
// crosses its first segment at 0x1040 without a shared point; PINE (a line of type 8) ends at
// MAIN's first point; one link carries both CEDAR and BIRCH.
struct IntTestMap_t
{
    // Street or place text to label number, and the short road names of the table below to link
    // number.
    std::map<std::string, std::uint32_t> labels;
    std::map<std::string, std::uint32_t> links;
    mdbw::Tile_t tile;
};

IntTestMap_t IntTestMap()
{
    IntTestMap_t m;
    mdbw::LabelArea_t area;
    for (const char* text : {"BIRCH", "CEDAR", "ELM", "MAIN", "OAK", "PINE", "SPRINGFIELD", "OHIO",
                             "USA", "11111", "22222"})
        m.labels[text] = area.Add(mdbw::EightBitLabel(text));
    // Uses at, so a misspelt name throws while the map is built and does not quietly insert label
    // 0.
    const auto l = [&](const char* text) { return m.labels.at(text); };
    struct Road_t
    {
        const char* name;
        std::vector<std::uint32_t> labels;
        std::uint8_t type;
        mdbw::NrstPoints_t points;
        int postcode; // address data with this postcode when positive
    };
    // M1 and M2 join at 0x1140, away from both OAK crossings, so each crossing belongs to one link
    // of MAIN: O1 meets the middle point of M1 and O2 the middle point of M2. E1 passes from
    // 0x0F80 to 0x1080 with no point at 0x1000, so it cuts MAIN's segment 0x1000..0x1100 without
    // sharing a point.
    const std::vector<Road_t> roads = {
        {"M1", {l("MAIN")}, 6, {{0x1000, 0x1000}, {0x1100, 0x1000}, {0x1140, 0x1000}}, 1},
        {"M2", {l("MAIN")}, 6, {{0x1140, 0x1000}, {0x1180, 0x1000}, {0x1200, 0x1000}}, 2},
        {"O1", {l("OAK")}, 6, {{0x1100, 0x0F00}, {0x1100, 0x1000}, {0x1100, 0x1100}}, 1},
        {"O2", {l("OAK")}, 6, {{0x1180, 0x0F00}, {0x1180, 0x1000}, {0x1180, 0x1100}}, 2},
        {"E1", {l("ELM")}, 6, {{0x1040, 0x0F80}, {0x1040, 0x1080}}, 0},
        {"P1", {l("PINE")}, 8, {{0x1000, 0x0F00}, {0x1000, 0x1000}}, 0},
        {"C1", {l("CEDAR"), l("BIRCH")}, 6, {{0x1000, 0x1200}, {0x1100, 0x1200}}, 1},
    };
    mdbw::NetRoads_t net(0);
    mdbw::NrstCell_t cell;
    cell.lon = cell.lat = 0x1100;
    for (std::size_t k = 0; k < roads.size(); ++k)
    {
        mdbw::NetRoad_t road;
        for (std::uint32_t label : roads[k].labels)
            road.labels.push_back({label});
        road.length = 4;
        road.lines = {{0x20001 + static_cast<std::uint32_t>(k)}};
        // E1 and P1 have postcode 0 and so get no address data: a crossing with ELM can only take
        // its place from the other street.
        if (roads[k].postcode > 0)
        {
            mdbw::AdrHeader1Spec_t spec;
            spec.cities = {2, 1, {}};
            spec.postcodes = {2, static_cast<std::uint32_t>(roads[k].postcode), {}};
            road.address_data = mdbw::AdrHeader1(spec);
        }
        // The road is added first because its link number is known only then, and the map line
        // below has to refer to it.
        const std::uint32_t link = net.Add(road);
        m.links[roads[k].name] = link;
        cell.lines.push_back({roads[k].type, 0x800000 | link, roads[k].points});
    }
    const auto at = [&](const char* name) { return m.links.at(name); };
    mdbw::CscTables_t csc;
    // The places are chained by numbers that start at 1: the city refers to region 1 and the
    // region to country 1. That is why the tests expect city 1 and state 1.
    csc.countries = {{l("USA")}};
    csc.regions = {{1, l("OHIO")}};
    mdbw::CscCity_t city;
    city.label = l("SPRINGFIELD");
    city.region_ref = 1;
    csc.cities = {city};
    mdbw::TileValues_t values = mdbw::NrstTileValues({cell});
    m.tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::PutCscTables(t.Get("LBL"), csc);
            mdbw::Bytes_t postcodes;
            // Each postcode record is the number of its label in three bytes, lowest first:
            // 0x000123 would be stored as 23 01 00. The record size of 3 passed below has to match
            // this loop.
            for (const char* code : {"11111", "22222"})
                for (int b = 0; b < 3; ++b)
                    postcodes.push_back(static_cast<std::uint8_t>(l(code) >> (8 * b)));
            mdbw::PutLblTable(t.Get("LBL"), 114, postcodes, 3);
            mdbw::PutNetRoads(t.Get("NET"), net);
            // The entries are in alphabetical order of the street names, not of the links. C1
            // comes twice, first with its label 1 (BIRCH), then with label 0 (CEDAR). A new road
            // has to be entered at its place in this order.
            mdbw::PutNetRoadTable(t.Get("NET"), {{at("C1"), 1},
                                                 {at("C1"), 0},
                                                 {at("E1"), 0},
                                                 {at("M1"), 0},
                                                 {at("M2"), 0},
                                                 {at("O1"), 0},
                                                 {at("O2"), 0},
                                                 {at("P1"), 0}});
        },
        values);
    return m;
}

class Intrsctn : public ::testing::Test
{
protected:
    // mTile is built from mMap.tile, and members are initialised in the order of their
    // declaration, so mMap has to stay declared before mTile.
    Intrsctn() : mMap(IntTestMap()), mTile(mMap.tile, false)
    {
        EXPECT_EQ(mTile.Open(), 0);
        MDB_init_line(&mLine1, 0);
        MDB_init_line(&mLine2, 0);
    }
    ~Intrsctn() override
    {
        // The searches work on the same two line objects throughout a test, so what their lists
        // hold is released once, here, and not after each search.
        mdb_free_ual(&mLine1.ual);
        mdb_free_ual(&mLine2.ual);
    }

    // Searches street1 x street2 into four results.
    int Search(const char* street1, const char* street2, std::uint32_t flags = 0,
               std::uint32_t postcode = gcIntTestNone, std::uint8_t* cache = nullptr,
               std::uint32_t cache_size = 0)
    {
        MDB_dsrd_int_type d{
            mMap.labels.at(street1), mMap.labels.at(street2), nullptr, 0, postcode, 3};
        // The low part of this argument is the room in mOut, four results; option flags such as
        // gcMdbIntSegments are combined into the same word.
        return MDB_intrsctn_srch(mTile.Wa(), &d, &mLine1, &mLine2, 24, mOut, 4 | flags, cache,
                                 cache_size);
    }
    std::uint32_t Found() const
    {
        std::uint32_t n = 0;
        // Counts up to the first empty entry. mOut starts zeroed and label 0 is not the empty
        // mark, so this depends on the search marking the entries it leaves unused; a search that
        // wrote nothing would count as 4.
        while (n < 4 && mOut[n].street1.label != gcIntTestNone)
            ++n;
        return n;
    }

    IntTestMap_t mMap;
    mdbt::OpenedTile_t mTile;
    MDB_uline_type mLine1{}, mLine2{};
    MDB_iinfo_type mOut[4]{};
};

TEST_F(Intrsctn, SharedShapePointsGiveOneResultEach)
{
    ASSERT_EQ(Search("MAIN", "OAK"), 0);
    // Both crossings have the same key, so they keep the order in which they were found, the
    // western one first.
    ASSERT_EQ(Found(), 2u);
    const MDB_iinfo_type& r = mOut[0];
    EXPECT_EQ(r.posn.lat, 0x1000 * 256);
    EXPECT_EQ(r.posn.lon, 0x1100 * 256);
    EXPECT_EQ(r.street1.label, mMap.labels.at("MAIN"));
    EXPECT_EQ(r.street2.label, mMap.labels.at("OAK"));
    EXPECT_EQ(r.street1.link, mMap.links.at("M1"));
    EXPECT_EQ(r.street2.link, mMap.links.at("O1"));
    EXPECT_EQ(r.street1.dir, 10);
    EXPECT_EQ(r.city, 1u);
    EXPECT_EQ(r.state, 1u);
    EXPECT_EQ(r.postcode, 1u);
    EXPECT_EQ(r.key, 0x4); // no filter entry names the place
    EXPECT_EQ(mOut[1].posn.lon, 0x1180 * 256);
    EXPECT_EQ(mOut[1].postcode, 2u);
    // The third entry was not filled, and its key 255 ranks it after any real result.
    EXPECT_EQ(mOut[2].key, 255);

    // MAIN has more links, so its address data names the place whichever street comes first;
    // the results keep the desired order.
    ASSERT_EQ(Search("ELM", "MAIN", gcMdbIntSegments), 0);
    ASSERT_EQ(Found(), 1u);
    EXPECT_EQ(mOut[0].street1.label, mMap.labels.at("ELM"));
    EXPECT_EQ(mOut[0].street2.link, mMap.links.at("M1"));
    EXPECT_EQ(mOut[0].city, 1u);
}

// A postcode filters the links; among the crossings it lets through, one whose postcode
// differs gets key bit 3 and so ranks after every matching one.
TEST_F(Intrsctn, APostcodeFiltersLinksAndRanksTheirCrossings)
{
    // Only M2 and O2 have postcode 2, so the crossing at 0x1100, made by M1 and O1, drops out
    // altogether and is not merely ranked lower.
    ASSERT_EQ(Search("MAIN", "OAK", 0, 2), 0);
    ASSERT_EQ(Found(), 1u);
    EXPECT_EQ(mOut[0].postcode, 2u);
    EXPECT_EQ(mOut[0].posn.lon, 0x1180 * 256);

    const MDB_csc_type ohio{1, MDB_CSC_REGION};
    MDB_dsrd_int_type d{1, 2, &ohio, 1, 7, 0x1};
    MDB_iinfo_type r;
    std::memset(&r, 0xFF, sizeof r);
    r.street1.label = 1;
    r.street2.label = 2;
    r.state = 1;
    struct Case_t
    {
        std::uint32_t postcode;
        std::uint16_t state;
        std::uint8_t flags;
        std::uint8_t key;
    };
    // The key is a sum of misses: 8 for another postcode, 4 for a place that no filter entry
    // names, and the two low bits for flags that are not set. Flags 0x1 lack bit 1 and give 0x1;
    // with no flags, postcode 8 and state 2 everything misses, 8 + 4 + 3 = 0xF.
    for (const Case_t& c : {Case_t{7, 1, 0x3, 0x0}, Case_t{8, 1, 0x3, 0x8}, Case_t{7, 2, 0x3, 0x4},
                            Case_t{7, 1, 0x1, 0x1}, Case_t{8, 2, 0x0, 0xF}})
    {
        r.postcode = c.postcode;
        r.state = c.state;
        d.flags = c.flags;
        EXPECT_EQ(dtrmn_int_skey(&d, &r), c.key) << c.postcode << " " << c.state;
    }
}

TEST_F(Intrsctn, CrossingsWithoutASharedPointOnlyWithBit31)
{
    ASSERT_EQ(Search("MAIN", "ELM"), 0);
    EXPECT_EQ(Found(), 0u);
    ASSERT_EQ(Search("MAIN", "ELM", gcMdbIntSegments), 0);
    ASSERT_EQ(Found(), 1u);
    EXPECT_EQ(mOut[0].posn.lat, 0x1000 * 256);
    EXPECT_EQ(mOut[0].posn.lon, 0x1040 * 256);
    // With a link cache the result is the same, on the first search and on a repeat.
    std::uint8_t cache[2 * gcMdbIntCacheEntry] = {};
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_EQ(Search("MAIN", "ELM", gcMdbIntSegments, gcIntTestNone, cache, sizeof cache), 0);
        EXPECT_EQ(Found(), 1u) << pass;
    }
}

TEST_F(Intrsctn, LinesOfTypes8And9AndOneRoadsTwoNamesGiveNothing)
{
    // PINE ends exactly on MAIN's first point, a shared point that would otherwise count, so the
    // type of its line alone keeps it out.
    ASSERT_EQ(Search("MAIN", "PINE", gcMdbIntSegments), 0);
    EXPECT_EQ(Found(), 0u);
    // Both names lead to the same link, C1, whose points all coincide with themselves; without the
    // exclusion each of them could pass for a crossing.
    ASSERT_EQ(Search("CEDAR", "BIRCH", gcMdbIntSegments), 0);
    EXPECT_EQ(Found(), 0u);
}

// Address data of two stretches (cities 1 then 2, postcodes 5 then 6) and a house-number list
// of city 3 on every range, read from memory in place of the NET file.
TEST_F(Intrsctn, TheAddressMatchTakesTheStretchOfTheCrossing)
{
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 2;
    spec.cities = {0, 0,
                   mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 1), mdbw::AdrListItem(1, 0, 1, 2)})};
    spec.postcodes = {0, 0,
                      mdbw::Concat({mdbw::AdrListItem(1, 0, 1, 5), mdbw::AdrListItem(1, 0, 1, 6)})};
    spec.flags_byte = true;
    spec.extras = {{static_cast<std::uint8_t>(2 << 3), {}}};
    const mdbw::Bytes_t data = mdbw::AdrHeader1(spec);
    MDB_work_area_tag_type* wa = mTile.Wa();
    // The tile's own NET file is closed before the handle is overwritten, as nothing else would
    // refer to it afterwards. Offset and size below then describe an address block that fills the
    // whole new file.
    mdb_fclose(&wa->net.net_file);
    wa->net.net_file =
        mdbw::OpenMemoryFile(data.data(), static_cast<std::uint32_t>(data.size()), 16);
    wa->net.road_offset = 0;
    wa->net.road_size = static_cast<std::uint32_t>(data.size());
    wa->net.value67_size = 0;
    // The tile was written with two postcodes; the larger count brings the numbers 5 and 6 of this
    // data into the table's range.
    wa->lbl.postcode_tbl.count = 10;
    MDB_ulnk_hdr_type link{};
    link.adr_flag = 1;
    link.adr_flags_byte = 1;
    link.adr_byte = 0xF0;
    link.labels[0].label = 5;
    struct Case_t
    {
        std::uint32_t n;
        bool at_node;
        // A city filter is strict and a postcode is a preference: city 9, found nowhere, gives
        // status 3, while postcode 6 on stretch 1 still succeeds with that stretch's postcode 5.
        std::uint32_t city_filter; // all ones: none
        std::uint32_t postcode;
        int status;
        std::uint32_t city, found_postcode;
        std::uint8_t list;
    };
    for (const Case_t& c : {
             Case_t{1, false, gcIntTestNone, gcIntTestNone, 0, 1, 5, 0},
             Case_t{2, false, gcIntTestNone, gcIntTestNone, 0, 2, 6, 0},
             Case_t{2, true, gcIntTestNone, gcIntTestNone, 0, 1, 5, 0}, // the stretch before
             Case_t{2, false, gcIntTestNone, 6, 0, 2, 6, 0}, // postcode matches; the city list
             Case_t{1, false, gcIntTestNone, 6, 0, 1, 5, 0}, // postcode differs: city list
             Case_t{1, false, 1, gcIntTestNone, 0, 1, 5, 0}, // the city filter
             Case_t{1, false, 3, gcIntTestNone, 0, 3, 5, 1}, // a house-number list's city
             Case_t{2, false, 1, gcIntTestNone, 3, 0, 0, 0}, // city 1 is not on stretch 2
             Case_t{1, false, 9, gcIntTestNone, 3, 0, 0, 0},
         })
    {
        const MDB_csc_type entry{c.city_filter, MDB_CSC_CITY};
        const bool filtered = c.city_filter != gcIntTestNone;
        mdb_uadr_hdr_type adr;
        MDB_iinfo_type r;
        // Filled with ones so that a field the match leaves alone cannot pass: even the expected
        // list value 0 has to be written.
        std::memset(&r, 0xFF, sizeof r);
        ASSERT_EQ(mdb_match_address(wa, &adr, &link, nullptr, filtered ? &entry : nullptr,
                                    filtered ? 1 : 0, c.postcode, c.n, c.at_node, &r),
                  c.status)
            << c.n << " " << c.city_filter << " " << c.postcode;
        // Without a match only the status counts; the contents of r are not compared.
        if (c.status != 0)
            continue;
        EXPECT_EQ(r.city, c.city) << c.n << " " << c.city_filter << " " << c.postcode;
        EXPECT_EQ(r.postcode, c.found_postcode) << c.n << " " << c.city_filter << " " << c.postcode;
        EXPECT_EQ(r.list, c.list) << c.n << " " << c.city_filter;
    }
}

TEST_F(Intrsctn, AMapWithoutAStreetIndexGives3)
{
    // The road index is emptied after the tile was opened, so the search fails for want of an
    // index although both labels exist.
    mTile.Wa()->net.road_index_count = 0;
    EXPECT_EQ(Search("MAIN", "OAK"), 3);
}

// One result per crossing point: a later one at the same point replaces it only with a
// smaller key; new results go after equal keys; the last falls off.
TEST(IntrsctnInsert, KeepsOneResultPerPointInKeyOrder)
{
    const auto result = [](std::int32_t lon, std::uint32_t label)
    {
        MDB_iinfo_type r;
        std::memset(&r, 0xFF, sizeof r);
        r.posn = {0, lon};
        r.street1.label = label;
        return r;
    };
    struct Step_t
    {
        std::int32_t lon;
        std::uint32_t label;
        std::uint8_t key;
        std::vector<std::uint32_t> labels; // street-1 labels afterwards
    };
    MDB_iinfo_type out[3];
    std::memset(out, 0xFF, sizeof out);
    // Label 11 has the same point and an equal key as 10 and is dropped. Label 13 has the smaller
    // key 3, so it replaces 10 and moves ahead of 12. Label 15 with key 2 goes between keys 1 and
    // 3, and as there is room for three, 12 falls off the end.
    for (const Step_t& s : {Step_t{1, 10, 5, {10}}, Step_t{1, 11, 5, {10}},
                            Step_t{2, 12, 5, {10, 12}}, Step_t{1, 13, 3, {13, 12}},
                            Step_t{3, 14, 1, {14, 13, 12}}, Step_t{4, 15, 2, {14, 15, 13}}})
    {
        const MDB_iinfo_type r = result(s.lon, s.label);
        // The key is passed on its own; the one inside r is still 0xFF from the memset and must
        // not decide the order.
        insert_iinfo(&r, 3, out, s.key);
        std::vector<std::uint32_t> labels;
        for (const MDB_iinfo_type& e : out)
            if (e.street1.label != gcIntTestNone)
                labels.push_back(e.street1.label);
        EXPECT_EQ(labels, s.labels) << s.label;
    }
}
} // namespace
