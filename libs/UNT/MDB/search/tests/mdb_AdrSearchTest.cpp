#include "UNT/MDB/search/mdb_AdrSearch.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/search/mdb_PointAddrGeo.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/mdb_Seams.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_AdrPointGeo.h"
#include "mapwriter/mdbw_AdrStream.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mdb_AdrTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(AddressCollector, EntriesFitWholeAndStayInsideTheCollector)
{
    // Sizes that hold one entry and a few spare bytes, and two whole entries. A guard word
    // after the collector must never be written or counted.
    struct Case
    {
        std::uint32_t size;
        std::uint32_t entries;
    } cases[] = {{11, 1}, {12, 1}, {16, 2}};
    for (const Case& c : cases)
    {
        std::vector<std::uint32_t> words(8, 0);
        words[c.size / 4 + 1] = 0xA5A5A5A5;
        EXPECT_TRUE(mdb_adr_collector_add(words.data(), c.size, 7, 2)) << c.size;
        EXPECT_FALSE(mdb_adr_collector_add(words.data(), c.size, 7, 2)) << c.size;
        EXPECT_EQ(c.entries == 2, mdb_adr_collector_add(words.data(), c.size, 5, 9)) << c.size;
        EXPECT_FALSE(mdb_adr_collector_add(words.data(), c.size, 3, 1)) << c.size;
        EXPECT_EQ(c.entries, mdb_adr_collector_count(words.data(), c.size)) << c.size;
        EXPECT_EQ(0xA5A5A5A5u, words[c.size / 4 + 1]) << c.size;
        // Sorted by map word, then city.
        EXPECT_EQ(c.entries == 2 ? 5u : 7u, words[0]) << c.size;
    }
    // A full collector without a zero word is counted to its end only.
    std::vector<std::uint32_t> full{1, 1, 2, 2, 3, 3};
    EXPECT_EQ(2u, mdb_adr_collector_count(full.data(), 16));
}

namespace
{
// Streets MAIN ST (two links without address data) and OAK ST in the street index.
struct AdrSearchStreets
{
    std::uint32_t main = 0, oak = 0;
    std::vector<std::uint32_t> links;
    mdbw::Tile_t tile;
};

AdrSearchStreets AdrSearchStreetTile(bool index)
{
    AdrSearchStreets s;
    mdbw::LabelArea_t area;
    s.main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                          "ST"));
    s.oak = area.Add(mdbw::EightBitLabel("OAK\x1f"
                                         "ST"));
    s.tile = mdbt::LabelTile(area, 9, 1252,
                             [&](mdbw::Tile_t& t)
                             {
                                 mdbw::NetRoads_t roads(0);
                                 for (std::uint32_t label : {s.main, s.main, s.oak})
                                 {
                                     mdbw::NetRoad_t road;
                                     road.labels = {{label}};
                                     road.lines = {{}};
                                     s.links.push_back(roads.Add(road));
                                 }
                                 mdbw::PutNetRoads(t.Get("NET"), roads);
                                 if (index)
                                     mdbw::PutNetRoadTable(
                                         t.Get("NET"),
                                         {{s.links[0], 0}, {s.links[1], 0}, {s.links[2], 0}});
                             });
    return s;
}

struct AdrSearchLine
{
    AdrSearchLine() { MDB_init_line(&line, 0); }
    ~AdrSearchLine() { mdb_free_ual(&line.ual); }
    AdrSearchLine(const AdrSearchLine&) = delete;
    AdrSearchLine& operator=(const AdrSearchLine&) = delete;
    MDB_uline_type line = {};
};

MDB_dsrd_adr_type AdrSearchDesired(std::int32_t street, const char* number)
{
    MDB_dsrd_adr_type d{};
    d.number = number;
    d.street_label = street;
    d.postcode = -1;
    return d;
}
} // namespace

TEST(AddressSearch, AMapWithoutAStreetIndexGivesNothing)
{
    const AdrSearchStreets s = AdrSearchStreetTile(false);
    mdbt::OpenedTile_t opened(s.tile, false);
    ASSERT_EQ(opened.Open(), 0);
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(2);
    const MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(s.main), "12");
    EXPECT_EQ(3, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(-1, out[0].number);
    EXPECT_EQ(gcMdbKeyEmpty, out[0].key);
}

TEST(AddressSearch, StreetsWithoutAddressDataAreFoundInThePassForInexactNumbers)
{
    const AdrSearchStreets s = AdrSearchStreetTile(true);
    mdbt::OpenedTile_t opened(s.tile, false);
    ASSERT_EQ(opened.Open(), 0);
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(3);
    MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(s.main), "12");
    std::uint32_t collector[4] = {};
    ASSERT_EQ(0, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 3, 0, collector,
                              sizeof collector));
    // Both MAIN ST links, in street-index order, with no numbers; OAK ST is not searched.
    EXPECT_EQ(static_cast<std::int32_t>(s.links[0]), out[0].link);
    EXPECT_EQ(static_cast<std::int32_t>(s.links[1]), out[1].link);
    EXPECT_EQ(-1, out[2].number);
    EXPECT_EQ(0, out[0].number);
    EXPECT_NE(0u, out[0].key & gcMdbKeyInexact);
    EXPECT_EQ(static_cast<std::int32_t>(s.main), out[0].street_label);
    // Results that match neither a place nor a postcode name no map to the collector.
    EXPECT_EQ(0u, mdb_adr_collector_count(collector, sizeof collector));

    // With a postcode wanted, a link without address data yields nothing.
    d.postcode = 1;
    ASSERT_EQ(0, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 3, 0, nullptr, 0));
    EXPECT_EQ(-1, out[0].number);
}

TEST(AddressSearch, TheLinkListFindsExactNumbersOnly)
{
    const AdrSearchStreets s = AdrSearchStreetTile(true);
    mdbt::OpenedTile_t opened(s.tile, false);
    ASSERT_EQ(opened.Open(), 0);
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(2);
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "12");
    const std::uint32_t links[] = {s.links[2]};
    d.links = links;
    d.link_count = 1;
    ASSERT_EQ(0, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(-1, out[0].number);
}

namespace
{
// Format-2 link lines are served by the routing reader's seam; these links have none.
int AdrSearchNoLines(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 3;
}
} // namespace

TEST(AddressSearch, RangesOfALinkAreRatedSideBySide)
{
    // One MAIN ST link: side A odd 1..9, then 11..17, 19..21; side B even 2..10, 14..20,
    // 20..24.
    mdbw::LabelArea_t area;
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                                            "ST"));
    mdbw::AdrStream_t w({.start = 1});
    w.RangeBoth(std::nullopt, 9, 1, mdbw::AdrLengthB_t::SameAsA);
    w.RangeBoth(std::nullopt, std::nullopt, 2, mdbw::AdrLengthB_t::LastOfB);
    w.RangeBoth(0, 4, std::nullopt, mdbw::AdrLengthB_t::Value, 6, 1);
    mdbw::AdrHeader2Spec_t spec;
    spec.stream = w.Bytes();
    const mdbw::Bytes_t data = mdbw::AdrHeader2(spec);
    std::uint32_t link = 0;
    const mdbw::Tile_t tile = mdbt::LabelTile(area, 9, 1252,
                                              [&](mdbw::Tile_t& t)
                                              {
                                                  mdbw::NetLinks2_t links;
                                                  mdbw::NetLink2_t l;
                                                  l.labels = {{main, false}};
                                                  l.address =
                                                      mdbw::Bytes_t(data.begin() + 1, data.end());
                                                  link = links.Add(l);
                                                  mdbw::PutNetLinks2(t.Get("NET"), links);
                                              });
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().fetch_link_geo_feature_frmt2 = AdrSearchNoLines;
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(2);
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "16");
    const std::uint32_t links[] = {link};
    d.links = links;
    d.link_count = 1;
    const int status = MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0);
    // 12 lies on no side exactly: the link list, run in the exact pass only, finds nothing.
    MDB_dsrd_adr_type twelve = d;
    twelve.number = "12";
    std::vector<MDB_ainfo_type> none(2);
    const int statusTwelve =
        MDB_adr_srch(opened.Wa(), &twelve, &l.line, 64, none.data(), 2, 0, nullptr, 0);
    mdb_seams() = saved;
    ASSERT_EQ(0, status);
    ASSERT_EQ(0, statusTwelve);
    EXPECT_EQ(-1, none[0].number);
    EXPECT_EQ(16, out[0].number);
    EXPECT_EQ(1, out[0].side);
    EXPECT_EQ(14, out[0].range_start);
    EXPECT_EQ(20, out[0].range_end);
    EXPECT_EQ(1, out[0].range_index);
    EXPECT_EQ(0u, out[0].key & gcMdbKeyInexact);
    EXPECT_EQ(-1, out[1].number);
}

namespace
{
// MAIN ST three times in the street index, each link with the ranges above and its city and
// postcode from its street-index entry: (1, 1), (2, 2), (1, 1).
struct AdrSearchMainStreet
{
    std::uint32_t main = 0;
    std::uint32_t links[3] = {};
    std::unique_ptr<mdbt::OpenedTile_t> opened;
};

void AdrSearchOpenMainStreet(AdrSearchMainStreet* m, const mdbw::Bytes_t* stream = nullptr,
                             bool cityList = false, const mdbw::AdrPoints2_t* points = nullptr,
                             const mdbw::Bytes_t* alternates = nullptr)
{
    mdbw::LabelArea_t area;
    m->main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                           "ST"));
    // Three cities, each in region 1 of country 1.
    const std::uint32_t place = area.Add(mdbw::EightBitLabel("PLACE"));
    mdbw::CscTables_t places;
    places.countries = {{place}};
    places.regions = {{1, place}};
    mdbw::CscCity_t city;
    city.label = place;
    city.region_ref = 1;
    places.cities = {city, city, city};
    mdbw::AdrStream_t w({.start = 1});
    w.RangeBoth(std::nullopt, 9, 1, mdbw::AdrLengthB_t::SameAsA);
    w.RangeBoth(std::nullopt, std::nullopt, 2, mdbw::AdrLengthB_t::LastOfB);
    w.RangeBoth(0, 4, std::nullopt, mdbw::AdrLengthB_t::Value, 6, 1);
    mdbw::AdrHeader2Spec_t spec;
    spec.stream = stream ? *stream : w.Bytes();
    if (cityList)
        spec.cities = mdbw::AdrList2_t{1, 0, 0, {}};
    if (points)
        spec.points = *points;
    if (alternates)
        spec.alternates = *alternates;
    const mdbw::Bytes_t data = mdbw::AdrHeader2(spec);
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetLinks2_t links;
            for (std::uint32_t& id : m->links)
            {
                mdbw::NetLink2_t l;
                l.labels = {{m->main, false}};
                l.address = mdbw::Bytes_t(data.begin() + 1, data.end());
                id = links.Add(l);
            }
            mdbw::PutNetLinks2(t.Get("NET"), links);
            unsigned bits = 0;
            for (auto n = links.Data().size(); n != 0; n >>= 1)
                ++bits;
            mdbw::PutNetBitRoadTable(t.Get("NET"), static_cast<std::uint16_t>(6 + bits),
                                     {{{0, 2}, {m->links[0], bits}, {1, 2}, {1, 2}},
                                      {{0, 2}, {m->links[1], bits}, {2, 2}, {2, 2}},
                                      {{0, 2}, {m->links[2], bits}, {1, 2}, {1, 2}}});
            mdbw::PutCscTables(t.Get("LBL"), places);
        });
    m->opened = std::make_unique<mdbt::OpenedTile_t>(tile, false);
    ASSERT_EQ(m->opened->Open(), 0);
    m->opened->Wa()->lbl.postcode_tbl.count = 3;
}
} // namespace

TEST(AddressSearch, NumberOnMainStreetWithCityAndPostcode)
{
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m);
    ASSERT_TRUE(m.opened);
    MDB_work_area_tag_type* wa = m.opened->Wa();
    AdrSearchLine l;
    const MDB_csc_type city{2, 1};
    MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(m.main), "14");
    d.cities = &city;
    d.city_count = 1;
    d.postcode = 2;
    std::vector<MDB_ainfo_type> out(3);
    std::uint32_t collector[4] = {};
    ASSERT_EQ(0, MDB_adr_srch(wa, &d, &l.line, 64, out.data(), 3, 0, collector, sizeof collector));
    // Only the second link lies in city 2 with postcode 2; 14 is on side B of its second range.
    EXPECT_EQ(static_cast<std::int32_t>(m.links[1]), out[0].link);
    EXPECT_EQ(14, out[0].number);
    EXPECT_EQ(1, out[0].side);
    EXPECT_EQ(1, out[0].range_index);
    EXPECT_EQ(2, out[0].city);
    EXPECT_EQ(2, out[0].postcode);
    EXPECT_EQ(gcMdbKeyNotPoint | gcMdbKeyName, out[0].key);
    EXPECT_EQ(-1, out[1].number);
    // The map was named once for the city, with an exact number.
    ASSERT_EQ(1u, mdb_adr_collector_count(collector, sizeof collector));
    EXPECT_EQ(2u, collector[1]);
    EXPECT_EQ(0u, collector[0] & 0x80000000);
}

TEST(AddressSearch, EqualKeysKeepTheEarlierLinks)
{
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(m.main), "14");
    std::vector<MDB_ainfo_type> out(2);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(static_cast<std::int32_t>(m.links[0]), out[0].link);
    EXPECT_EQ(static_cast<std::int32_t>(m.links[1]), out[1].link);
    EXPECT_EQ(out[0].key, out[1].key);
    // 12 is exact nowhere: the second pass brings the nearest numbers, one per link (11, odd
    // side A of the second range).
    d.number = "12";
    std::vector<MDB_ainfo_type> near(4);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, near.data(), 4, 0, nullptr, 0));
    EXPECT_EQ(static_cast<std::int32_t>(m.links[0]), near[0].link);
    EXPECT_EQ(11, near[0].number);
    EXPECT_EQ(gcMdbKeyInexact | 1, near[0].key & (gcMdbKeyInexact | gcMdbKeyDistance));
    EXPECT_EQ(static_cast<std::int32_t>(m.links[2]), near[2].link);
    EXPECT_EQ(-1, near[3].number);
}

TEST(AddressAtPlace, NumbersAreInterpolatedAlongTheRangeOnBothSides)
{
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m);
    ASSERT_TRUE(m.opened);
    MDB_nrst_adrs_type address{};
    mdb_clear_nrst_adrs(&address);
    // Half way along the second range: odd 11..17 and even 14..20.
    address.range_index = 1;
    address.distance = 50;
    address.range_length = 100;
    ASSERT_EQ(0, MDB_extract_nrst_adr(m.opened->Wa(), m.links[1], &address));
    EXPECT_EQ(est_adr(11, 17, 2, 100, 50), address.side_a.number);
    EXPECT_EQ(est_adr(14, 20, 1, 100, 50), address.side_b.number);
    EXPECT_EQ(15, address.side_a.number);
    EXPECT_EQ(2, address.side_a.city);
    EXPECT_EQ(2, address.side_b.postcode);
    EXPECT_EQ(static_cast<std::int32_t>(m.main), address.side_a.street_label);

    // A side without numbers reads 0.
    mdbw::AdrStream_t w({.start = 2});
    w.Parity(0, 1);
    w.RangeOne(std::nullopt, 8);
    const mdbw::Bytes_t oneSided = w.Bytes();
    AdrSearchMainStreet n;
    AdrSearchOpenMainStreet(&n, &oneSided);
    ASSERT_TRUE(n.opened);
    mdb_clear_nrst_adrs(&address);
    address.distance = 100;
    address.range_length = 100;
    ASSERT_EQ(0, MDB_extract_nrst_adr(n.opened->Wa(), n.links[0], &address));
    EXPECT_EQ(0, address.side_a.number);
    EXPECT_GT(address.side_b.number, 2);
    EXPECT_EQ(0, address.side_b.number % 2);
}

namespace
{
// MAIN ST drawn west to east in three lines at level 0, one classic road link with the given
// format-1 address data (none when empty).
mdbw::Tile_t AdrSearchClassicTile(const mdbw::Bytes_t& address, std::uint32_t* main,
                                  std::uint32_t* link)
{
    mdbw::LabelArea_t area;
    *main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                         "ST"));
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
    return mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetRoads_t roads(2);
            mdbw::NetRoad_t road;
            road.labels = {{*main}};
            road.lines = {{0x20001, 0x20002, 0x20003}, {0x10001}};
            road.address_data = address;
            *link = roads.Add(road);
            mdbw::PutNetRoads(t.Get("NET"), roads);
            mdbw::PutNetRoadTable(t.Get("NET"), {{*link, 0}});
        },
        v);
}
} // namespace

TEST(AddressSearch, AResultWithoutNumbersLiesInTheMiddleOfItsStretch)
{
    // The link has no address data, so its one result is the one-number range 0..0 over the
    // whole link.
    std::uint32_t main = 0, link = 0;
    const mdbw::Tile_t tile = AdrSearchClassicTile({}, &main, &link);
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(1);
    const MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(main), "12");
    ASSERT_EQ(0, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 1, 0, nullptr, 0));
    ASSERT_EQ(static_cast<std::int32_t>(link), out[0].link);
    EXPECT_EQ(0, out[0].range_index);

    // Walk the link's shape to half its flat length, segment by segment.
    MDB_ulnk_hdr_type h{};
    h.link_id = link;
    opened.Wa()->search.rsltn_level = 0;
    ASSERT_EQ(0, MDB_get_lnk_hdr(opened.Wa(), &h, 0));
    std::vector<std::pair<scposn_type, scposn_type>> segments;
    std::uint64_t total = 0;
    for (int st = MDB_get_lnk_1st_line(opened.Wa(), &h, &l.line, 64); st == 0;
         st = MDB_get_lnk_next_line(opened.Wa(), &h, &l.line, 64))
        for (std::uint32_t i = 0; i + 1 < l.line.ual.points.count; ++i)
        {
            segments.emplace_back(l.line.ual.points.items[i], l.line.ual.points.items[i + 1]);
            total += MDB_flat_dist(&segments.back().first, &segments.back().second);
        }
    ASSERT_EQ(4u, segments.size());
    EXPECT_NEAR(static_cast<double>(total / 2), out[0].point_or_dist, 8);
    // The position lies on the segment that holds half the length, half way along the walk.
    std::uint64_t walked = 0;
    bool onPath = false;
    for (const auto& [a, b] : segments)
    {
        const std::uint64_t length = MDB_flat_dist(&a, &b);
        if (!onPath && walked + length >= total / 2)
        {
            const scposn_type p{out[0].lat, out[0].lon};
            EXPECT_NEAR(static_cast<double>(total / 2 - walked),
                        static_cast<double>(MDB_flat_dist(&a, &p)), 8);
            onPath = true;
        }
        walked += length;
    }
    EXPECT_TRUE(onPath);

    // The place of the result, looked up again, is as far along its range.
    MDB_nrst_linfo_type nearest{};
    nearest.lnk_id = link;
    nearest.nrst_posn = {out[0].lat, out[0].lon};
    MDB_nrst_adrs_type address{};
    ASSERT_EQ(0, MDB_get_nrst_adr(opened.Wa(), &l.line, 64, &nearest, &address));
    EXPECT_EQ(0, address.range_index);
    EXPECT_NEAR(out[0].point_or_dist, address.distance, 8);
    EXPECT_NEAR(static_cast<double>(total), address.range_length, 8);
    EXPECT_EQ(static_cast<std::int32_t>(main), address.side_b.street_label);
}

TEST(AddressSearch, ALinkWithCitiesButNoNumbersIsFoundInItsCity)
{
    // Address data with an empty house-number stream and a city list of one range whose
    // sides take the street index's city.
    const mdbw::Bytes_t empty;
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, &empty, true);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    const MDB_csc_type city{2, 1};
    MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(m.main), "12");
    d.cities = &city;
    d.city_count = 1;
    std::vector<MDB_ainfo_type> out(3);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 3, 0, nullptr, 0));
    EXPECT_EQ(static_cast<std::int32_t>(m.links[1]), out[0].link);
    EXPECT_EQ(0, out[0].number);
    EXPECT_EQ(2, out[0].city);
    EXPECT_NE(0u, out[0].key & gcMdbKeyInexact);
    EXPECT_EQ(-1, out[1].number);
}

namespace
{
// Point addresses of the first range of every MAIN ST link: even 2..6 on side A (points 0-2)
// and odd 3..7 on side B (points 3-5), in the given format.
mdbw::AdrPoints2_t AdrSearchPoints(std::uint8_t format)
{
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(1, 2, format, format);
    w.RangeBoth(0, 5, 1, mdbw::AdrLengthB_t::Value, 5, 0, true);
    mdbw::AdrPoints2_t points;
    points.stream = w.Bytes();
    return points;
}
} // namespace

TEST(AddressSearch, PointAddressesComeBeforeRangesAndNameTheirPoint)
{
    const mdbw::AdrPoints2_t points = AdrSearchPoints(mdb_adr_fmt(gcMdbAdrKindPoint, 5));
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, nullptr, false, &points);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(m.main), "5");
    std::vector<MDB_ainfo_type> out(4);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 4, 0, nullptr, 0));
    // Each link's point address 5 (the second point of side B) beats the ranges, and equal
    // point indexes on different links are different addresses.
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(static_cast<std::int32_t>(m.links[i]), out[i].link) << i;
        EXPECT_EQ(5, out[i].number) << i;
        EXPECT_EQ(1, out[i].side) << i;
        EXPECT_EQ(4, out[i].point_or_dist) << i;
        EXPECT_EQ(0, out[i].range_index) << i;
        EXPECT_EQ(0u, out[i].key & (gcMdbKeyNotPoint | gcMdbKeyInexact)) << i;
    }
    // The plain range that holds 5 on the first link is the same address as its point.
    EXPECT_NE(0u, out[3].key & gcMdbKeyNotPoint);
    EXPECT_NE(5, out[3].number);

    // A point address never matches a number inexactly: 8 comes from the ranges only.
    d.number = "8";
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 4, 0, nullptr, 0));
    EXPECT_NE(0u, out[0].key & gcMdbKeyNotPoint);
}

TEST(AddressSearch, LetteredPointAddressesGiveOnePerPoint)
{
    // 12A, 12B and 12C (12 * 26 plus the letter) on side A; 12 designates all three.
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 12 * 26 + 1});
    w.Parity(3, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 4), mdb_adr_fmt(gcMdbAdrKindPoint, 4));
    w.RangeOne(std::nullopt, 3, true);
    mdbw::AdrPoints2_t points;
    points.stream = w.Bytes();
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, nullptr, false, &points);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "12");
    d.links = m.links;
    d.link_count = 1;
    std::vector<MDB_ainfo_type> out(4);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 4, 0, nullptr, 0));
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(12 * 26 + 1 + i, out[i].number) << i;
        EXPECT_EQ(i, out[i].point_or_dist) << i;
        EXPECT_EQ(0u, out[i].key & (gcMdbKeyNotPoint | gcMdbKeyInexact)) << i;
    }
}

TEST(AddressSearch, TheProgressCallbackStopsAfterALink)
{
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m);
    ASSERT_TRUE(m.opened);
    struct Calls
    {
        int count = 0;
    } calls;
    MDB_search_state_type& search = m.opened->Wa()->search;
    search.progress = [](std::uint8_t done, std::uint8_t total, void* user) -> std::uint8_t
    {
        EXPECT_EQ(0, done + total);
        return ++static_cast<Calls*>(user)->count < 2 ? 1 : 0;
    };
    search.progress_user = &calls;
    AdrSearchLine l;
    const MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(m.main), "14");
    std::vector<MDB_ainfo_type> out(3);
    EXPECT_EQ(4, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 3, 0, nullptr, 0));
    EXPECT_EQ(2, calls.count);
    // The two links read before the stop keep their results.
    EXPECT_EQ(static_cast<std::int32_t>(m.links[1]), out[1].link);
    EXPECT_EQ(-1, out[2].number);
}

TEST(AddressAtPlace, PointAddressesNearestThePlaceOrNamedByTheResult)
{
    // A road 6000 units east along the equator. Its one range has even 2, 4, 6 on side A and
    // odd 3, 5, 7 on side B, the six points at an eighth, two eighths ... six eighths of it.
    const scposn_type shape[] = {{0, 0}, {0, 6000}};
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(1, 2, mdb_adr_fmt(gcMdbAdrKindPoint, 5), mdb_adr_fmt(gcMdbAdrKindPoint, 5));
    w.RangeBoth(0, 5, 1, mdbw::AdrLengthB_t::Value, 5, 0, true);
    const mdbt::AdrMemoryFile_t stream(w.Bytes());
    std::vector<mdbw::AdrPointGeo_t> places(6);
    for (std::uint32_t k = 0; k < 6; ++k)
        places[k].place = 8 * (k + 1);
    places[0].width_code = 1;
    const mdbt::AdrMemoryFile_t coordinates(mdbw::AdrPointGeo(places, 4));
    mdbw::Bytes_t table = mdbw::AdrFixedHuffman(4).Record();
    MDB_huffman_tbl_type huffman{};
    ASSERT_EQ(0, mdb_huffman_tbl_from_buffer(table.data(), static_cast<std::uint32_t>(table.size()),
                                             &huffman));
    mdbt::AdrWorkArea_t wa;
    const mdb_addr_pnt_lbl_state_type* labels = nullptr;
    bool withCoordinates = true;
    const auto extractFrom = [&](const mdbt::AdrMemoryFile_t& stream, std::size_t size,
                                 std::int32_t point, MDB_nrst_adrs_type* address)
    {
        mdb_strm_state_type state{};
        state.bytes_left = static_cast<std::uint16_t>(size);
        state.label_mask = 255;
        std::uint8_t buffer[16];
        mdb_fbuf_type reader{};
        EXPECT_EQ(0, mdb_fbuf_init(&reader, stream.Get(), 0, buffer, sizeof buffer));
        mdb_addr_pnt_geo_stream_state_type geo{};
        EXPECT_EQ(
            0, mdb_start_point_address_geo_stream(&geo, coordinates.Get(), 0, huffman, huffman, 8));
        mdb_strm_state_type unitState = state;
        std::uint8_t unitBuffer[16];
        mdb_fbuf_type unitReader{};
        EXPECT_EQ(0, mdb_fbuf_init(&unitReader, stream.Get(), 0, unitBuffer, sizeof unitBuffer));
        bool found = false;
        const mdb_point_addr_readers_type readers{
            &state, &reader, &unitState, &unitReader, withCoordinates ? &geo : nullptr, labels};
        EXPECT_EQ(
            0, mdb_extract_point_addr(wa.Get(), readers, shape, 2, 6000, point, address, &found));
        return found;
    };
    const auto extract = [&](std::int32_t point, MDB_nrst_adrs_type* address)
    { return extractFrom(stream, w.Bytes().size(), point, address); };
    // The place at 2000: 6 (at 2250) is the nearest of side A, 3 (at 3000) of side B.
    MDB_nrst_adrs_type address{};
    mdb_clear_nrst_adrs(&address);
    address.lon = 2000;
    ASSERT_TRUE(extract(-1, &address));
    EXPECT_EQ(6, address.side_a.number);
    EXPECT_NEAR(2250, address.side_a.point2.lon, 2);
    EXPECT_EQ(3, address.side_b.number);
    EXPECT_NEAR(3000, address.side_b.point1.lon, 2);
    EXPECT_EQ(mdb_adr_fmt(gcMdbAdrKindPoint, 5), address.side_b.format);
    // Point 4 is the second point of side B; side A stays as it was.
    mdb_clear_nrst_adrs(&address);
    ASSERT_TRUE(extract(4, &address));
    EXPECT_EQ(5, address.side_b.number);
    EXPECT_NEAR(3750, address.side_b.point2.lon, 2);
    EXPECT_EQ(0, address.side_a.number);
    // A range the stream does not reach has no point address.
    mdb_clear_nrst_adrs(&address);
    address.range_index = 1;
    EXPECT_FALSE(extract(-1, &address));

    // Even 2, 4, 6 with units on side A, their unit ranges 7..10, 11..14 and 15..18 after them.
    mdbw::AdrStream_t u({.point = true, .skip = {4}, .length = {6}, .start = 2});
    u.Parity(1, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 0), mdb_adr_fmt(gcMdbAdrKindPoint, 0));
    u.RangeOne(std::nullopt, 5, true);
    u.Parity(3, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 2));
    for (int k = 0; k < 3; ++k)
        u.RangeOne(std::nullopt, 4, true);
    const mdbt::AdrMemoryFile_t unitStream(u.Bytes());
    mdb_clear_nrst_adrs(&address);
    ASSERT_TRUE(extractFrom(unitStream, u.Bytes().size(), 2, &address));
    EXPECT_EQ(6, address.side_a.number);
    EXPECT_EQ(15, address.side_a.unit_number);
    EXPECT_EQ(mdb_adr_fmt(gcMdbAdrKindPoint, 2), address.side_a.unit_format);
    // At 1000 the first point (at 750) is the nearest.
    mdb_clear_nrst_adrs(&address);
    address.lon = 1000;
    ASSERT_TRUE(extractFrom(unitStream, u.Bytes().size(), -1, &address));
    EXPECT_EQ(2, address.side_a.number);
    EXPECT_EQ(7, address.side_a.unit_number);

    // Text suffixes on side A: each point has its label (10-bit codes 300, 301, 302).
    mdbw::AdrStream_t t({.point = true, .skip = {4}, .length = {6}, .start = 2});
    t.Parity(1, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 6), mdb_adr_fmt(gcMdbAdrKindPoint, 6));
    t.RangeOne(std::nullopt, 5, true);
    const mdbt::AdrMemoryFile_t suffixStream(t.Bytes());
    mdbw::AdrMsbBits_t bits;
    for (std::uint32_t label : {300u, 301u, 302u})
    {
        bits.Put(1, 1);
        bits.Put(label, 10);
    }
    const mdbt::AdrMemoryFile_t labelFile(bits.Bytes());
    mdb_addr_pnt_lbl_state_type suffixes{};
    suffixes.reader.file = labelFile.Get();
    suffixes.code_width = 10;
    suffixes.end = static_cast<std::int32_t>(bits.Bytes().size());
    labels = &suffixes;
    mdb_clear_nrst_adrs(&address);
    ASSERT_TRUE(extractFrom(suffixStream, t.Bytes().size(), 2, &address));
    EXPECT_EQ(6, address.side_a.number);
    EXPECT_EQ(302, address.side_a.point_label);

    // Without coordinates a result's point keeps the place; a place finds no point.
    withCoordinates = false;
    mdb_clear_nrst_adrs(&address);
    address.lon = 1234;
    ASSERT_TRUE(extractFrom(suffixStream, t.Bytes().size(), 1, &address));
    EXPECT_EQ(4, address.side_a.number);
    EXPECT_EQ(301, address.side_a.point_label);
    EXPECT_EQ(1234, address.side_a.point2.lon);
    EXPECT_FALSE(extractFrom(suffixStream, t.Bytes().size(), -1, &address));
}

TEST(AddressSearch, TheFoundPlaceGivesItsNumberBack)
{
    // Odd 11..15 on side A and even 10..14 on side B over the whole link.
    mdbw::AdrStream_t w({.start = 10});
    w.Parity(2, 1);
    w.RangeBoth(1, 5, 0, mdbw::AdrLengthB_t::Value, 5);
    mdbw::AdrHeader1Spec_t spec;
    spec.stream = w.Bytes();
    // The link's address byte is 0: an (empty) label-mask list follows.
    spec.label_masks = mdbw::Bytes_t{};
    std::uint32_t main = 0, link = 0;
    const mdbw::Tile_t tile = AdrSearchClassicTile(mdbw::AdrHeader1(spec), &main, &link);
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    AdrSearchLine l;
    std::vector<MDB_ainfo_type> out(2);
    const MDB_dsrd_adr_type d = AdrSearchDesired(static_cast<std::int32_t>(main), "12");
    ASSERT_EQ(0, MDB_adr_srch(opened.Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    ASSERT_EQ(static_cast<std::int32_t>(link), out[0].link);
    EXPECT_EQ(12, out[0].number);
    EXPECT_EQ(1, out[0].side);
    EXPECT_EQ(0u, out[0].key & gcMdbKeyInexact);

    MDB_nrst_linfo_type nearest{};
    nearest.lnk_id = link;
    nearest.nrst_posn = {out[0].lat, out[0].lon};
    MDB_nrst_adrs_type address{};
    ASSERT_EQ(0, MDB_get_nrst_adr(opened.Wa(), &l.line, 64, &nearest, &address));
    EXPECT_EQ(12, address.side_b.number);
    EXPECT_EQ(13, address.side_a.number);
    EXPECT_EQ(static_cast<std::int32_t>(main), address.side_b.street_label);
}

TEST(AddressSearch, AnAlternateRangeThatRatesBetterReplacesItsItem)
{
    // The first item's alternate range holds odd 21..29; the second item has none.
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 21});
    w.Parity(2, 0, 0, 0);
    w.RangeOne(std::nullopt, 9, true);
    w.Skip(0);
    const mdbw::Bytes_t alternates = w.Bytes();
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, nullptr, false, nullptr, &alternates);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "25");
    d.links = m.links;
    d.link_count = 1;
    std::vector<MDB_ainfo_type> out(2);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(25, out[0].number);
    EXPECT_EQ(1, out[0].alternate);
    EXPECT_EQ(0, out[0].range_index);
    EXPECT_EQ(21, out[0].range_start);
    EXPECT_EQ(0u, out[0].key & gcMdbKeyInexact);
    // A number the house-number stream holds keeps its own range.
    d.number = "14";
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(14, out[0].number);
    EXPECT_EQ(0, out[0].alternate);

    // The result's alternate range gives side A its numbers at the place.
    mdb_extract_adr_type record{};
    record.link_id = m.links[0];
    record.point_index = -1;
    record.alternate = 1;
    MDB_nrst_adrs_type address{};
    ASSERT_EQ(0,
              mdb_extract_adr(m.opened->Wa(), &l.line, 64, gcMdbExtractResult, &record, &address));
    EXPECT_EQ(est_adr(21, 29, 2, address.range_length, address.distance), address.side_a.number);
    record.alternate = 0;
    ASSERT_EQ(0,
              mdb_extract_adr(m.opened->Wa(), &l.line, 64, gcMdbExtractResult, &record, &address));
    EXPECT_GT(21, address.side_a.number);

    // A side without numbers in its range takes them from an alternate range unasked.
    mdbw::AdrStream_t oneSided({.start = 2});
    oneSided.Parity(0, 1);
    oneSided.RangeOne(std::nullopt, 8);
    const mdbw::Bytes_t bSide = oneSided.Bytes();
    AdrSearchMainStreet n;
    AdrSearchOpenMainStreet(&n, &bSide, false, nullptr, &alternates);
    ASSERT_TRUE(n.opened);
    record.link_id = n.links[0];
    ASSERT_EQ(0,
              mdb_extract_adr(n.opened->Wa(), &l.line, 64, gcMdbExtractResult, &record, &address));
    EXPECT_EQ(est_adr(21, 29, 2, address.range_length, address.distance), address.side_a.number);
    EXPECT_EQ(0, address.side_b.number % 2);
}

TEST(AddressSearch, PointAddressesWithUnitsTakeTheirUnitRange)
{
    // Even 2, 4, 6 on side A with units, then one unit range per point: 7..10, 11..14, 15..18.
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(1, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 0), mdb_adr_fmt(gcMdbAdrKindPoint, 0));
    w.RangeOne(std::nullopt, 5, true);
    w.Parity(3, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 2));
    for (int k = 0; k < 3; ++k)
        w.RangeOne(std::nullopt, 4, true);
    mdbw::AdrPoints2_t points;
    points.stream = w.Bytes();
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, nullptr, false, &points);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "4");
    d.links = m.links;
    d.link_count = 1;
    std::vector<MDB_ainfo_type> out(2);
    // 4 is the second point; its unit range starts at 11.
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(4, out[0].number);
    EXPECT_EQ(1, out[0].point_or_dist);
    EXPECT_EQ(11, out[0].trail_start);
    EXPECT_EQ(mdb_adr_fmt(gcMdbAdrKindPoint, 2), out[0].trail_format);
    EXPECT_EQ(0u, out[0].key & (gcMdbKeyNotPoint | gcMdbKeyInexact));
    // 8 is no house number but a unit of the first point, house 2.
    d.number = "8";
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(2, out[0].number);
    EXPECT_EQ(0, out[0].point_or_dist);
    EXPECT_EQ(7, out[0].trail_start);
    EXPECT_EQ(0u, out[0].key & (gcMdbKeyNotPoint | gcMdbKeyInexact));
}

TEST(AddressSearch, PointAddressesWithTextSuffixesTakeTheirLabels)
{
    // Even 2, 4, 6 on side A with text suffixes, labelled 300, 301 and 302 (10-bit codes).
    mdbw::AdrStream_t w({.point = true, .skip = {4}, .length = {6}, .start = 2});
    w.Parity(1, 0, mdb_adr_fmt(gcMdbAdrKindPoint, 6), mdb_adr_fmt(gcMdbAdrKindPoint, 6));
    w.RangeOne(std::nullopt, 5, true);
    mdbw::AdrMsbBits_t labels;
    for (std::uint32_t label : {300u, 301u, 302u})
    {
        labels.Put(1, 1);
        labels.Put(label, 10);
    }
    mdbw::AdrPoints2_t points;
    points.stream = w.Bytes();
    points.label_m = 1;
    points.label_bits = labels.Bytes();
    points.label_bit_count = labels.BitCount();
    AdrSearchMainStreet m;
    AdrSearchOpenMainStreet(&m, nullptr, false, &points);
    ASSERT_TRUE(m.opened);
    AdrSearchLine l;
    MDB_dsrd_adr_type d = AdrSearchDesired(-1, "4");
    d.links = m.links;
    d.link_count = 1;
    std::vector<MDB_ainfo_type> out(2);
    ASSERT_EQ(0, MDB_adr_srch(m.opened->Wa(), &d, &l.line, 64, out.data(), 2, 0, nullptr, 0));
    EXPECT_EQ(4, out[0].number);
    EXPECT_EQ(1, out[0].point_or_dist);
    EXPECT_EQ(301, out[0].label);
}
