#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_AdrStream.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"
#include "mdb_AdrTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using AdrHeaderPair_t = std::pair<std::int32_t, std::int32_t>;

// Where the address data starts in the test's NET file.
constexpr std::uint32_t gcAdrHeaderAt = 5;

class AdrHeaderTest : public ::testing::Test
{
protected:
    // Serves the data at gcAdrHeaderAt of the NET file; format 2 through the link section.
    void Serve(const mdbw::Bytes_t& data, bool frmt2 = false)
    {
        mNet = mdbw::Bytes_t(gcAdrHeaderAt, 0xEE);
        mNet.insert(mNet.end(), data.begin(), data.end());
        mdb_fclose(&mWa->net.net_file);
        mWa->net.net_file =
            mdbw::OpenMemoryFile(mNet.data(), static_cast<std::uint32_t>(mNet.size()), 16);
        const auto size = static_cast<std::uint32_t>(mNet.size());
        mWa->net.road_offset = 0;
        mWa->net.road_size = frmt2 ? 0 : size;
        mWa->net.value67_offset = 0;
        mWa->net.value67_size = frmt2 ? size : 0;
        mWa->lbl.city_tbl.count = 20;
        mWa->lbl.postcode_tbl.count = 300;
    }
    void SetUp() override
    {
        mLink.link_id = 7;
        mLink.labels[0].label = 11;
        mLink.labels[1].label = 12;
        mLink.labels[2].label = 0xFFFFFFFF;
        mLink.labels[3].label = 0xFFFFFFFF;
        mLink.adr_flag = 1;
        mLink.adr_offset = gcAdrHeaderAt;
        mLink.frmt2_ref = 0xFFFFFF;
        // Every range belongs to every street name (no label-mask list).
        mLink.adr_byte = 0xF0;
    }
    int Read(const mdb_lnk_loc_type* loc = nullptr, mdb_apt_adr_srch_wa_type* points = nullptr)
    {
        return mdb_get_adr_hdr(mWa.Get(), &mLink, &mHdr, loc, points);
    }
    // The items of a list until it ends (at most limit).
    std::vector<AdrHeaderPair_t> Items(mdb_list_state_type list, int limit = 50)
    {
        std::uint8_t buffer[16];
        mdb_fbuf_type reader{};
        EXPECT_EQ(mdb_fbuf_init(&reader, mWa->net.net_file, list.position, buffer, 16), 0);
        std::vector<AdrHeaderPair_t> items;
        for (int i = 0; i < limit; ++i)
        {
            const int status = mdb_get_nxt_list_item(&list, &reader);
            if (status != MDB_STATUS_SUCCESS)
            {
                items.push_back({-9, status});
                break;
            }
            if (list.end)
                break;
            items.push_back({list.first, list.second});
        }
        return items;
    }

    mdbt::AdrWorkArea_t mWa;
    mdbw::Bytes_t mNet;
    MDB_ulnk_hdr_type mLink{};
    mdb_uadr_hdr_type mHdr{};
};

mdbw::Bytes_t AdrHeaderJoin(std::initializer_list<mdbw::Bytes_t> parts)
{
    mdbw::Bytes_t out;
    for (const mdbw::Bytes_t& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
} // namespace

TEST_F(AdrHeaderTest, Format1WithoutListsOrStreamKeepsItsRangeCount)
{
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 40;
    mLink.adr_byte = 0x30;
    Serve(mdbw::AdrHeader1(spec));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(mHdr.range_count, 40);
    EXPECT_EQ(mHdr.numbers.bytes_left, 0);
    EXPECT_EQ(mHdr.numbers.label_mask, 3);
    EXPECT_EQ(mHdr.numbers.label_count, 2);
    EXPECT_EQ(mHdr.next_link, 0xFFFFFFFFu);
    EXPECT_EQ(mHdr.header_length, 2);
    EXPECT_EQ(mHdr.length, 2u);
    EXPECT_TRUE(Items(mHdr.postcodes).empty());
    EXPECT_TRUE(Items(mHdr.cities).empty());
    EXPECT_EQ(mHdr.numbers.default_parity_a, 2);
    mLink.adr_sides_reversed = 1;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(mHdr.numbers.default_parity_a, 1);
    EXPECT_EQ(mHdr.points.default_parity_b, 2);
}

TEST_F(AdrHeaderTest, Format1ReadsEveryPartInOrder)
{
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 3;
    // Postcodes (2 bytes a value): one item for all three ranges, left 260, right 261.
    spec.postcodes = {1, 0, mdbw::AdrListItem(3, 3, 2, 260, 261)};
    spec.postcode_width = 2;
    spec.cities = {2, 9, {}};
    spec.stream = mdbw::Bytes_t{1, 2, 3, 4, 5};
    spec.flags_byte = true;
    spec.skipped = 2;
    // A single city 01111 (width 1: 20 << 3 <= 256) and a self-kinded list of two items.
    spec.extras = {
        {static_cast<std::uint8_t>(15 << 3 | 2), {}},
        {static_cast<std::uint8_t>(0x1C | 2 << 5 | 1),
         AdrHeaderJoin({{0}, mdbw::AdrListItem(1, 0, 1, 4 * 5 + 1), mdbw::AdrListItem(1, 4, 1)})}};
    spec.alternates = mdbw::Bytes_t{9, 9};
    spec.label_masks = mdbw::Bytes_t{0x41, 0x02};
    spec.link_reference = 0x123456;
    mLink.adr_flags_byte = 1;
    mLink.adr_byte = 0x08;
    std::uint32_t header_length = 0;
    const mdbw::Bytes_t data = mdbw::AdrHeader1(spec, &header_length);
    Serve(data);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(mHdr.range_count, 3);
    EXPECT_EQ(mHdr.header_length, header_length);
    EXPECT_EQ(mHdr.length, data.size());
    EXPECT_EQ(mHdr.next_link, 0x123456u);
    EXPECT_EQ(Items(mHdr.postcodes),
              (std::vector<AdrHeaderPair_t>{{260, 261}, {260, 261}, {260, 261}}));
    EXPECT_EQ(Items(mHdr.cities), (std::vector<AdrHeaderPair_t>{{9, 9}, {9, 9}, {9, 9}}));
    EXPECT_EQ(mHdr.numbers.bytes_left, 5);
    EXPECT_EQ(mNet[mHdr.numbers.position], 1);
    EXPECT_EQ(mHdr.alternates.bytes_left, 2);
    EXPECT_EQ(mHdr.alternates.label_mask, 15);
    ASSERT_EQ(mHdr.extra_city_count, 2);
    EXPECT_EQ(mHdr.extra_cities[0].kind, 2);
    EXPECT_EQ(Items(mHdr.extra_cities[0].list).front(), (AdrHeaderPair_t{16, 16}));
    EXPECT_EQ(mdb_adr_extra_city_ref(mHdr.extra_cities[0], 16), 0x80000010u);
    const mdb_extra_city_list_type& self = mHdr.extra_cities[1];
    EXPECT_EQ(self.self_kinded, 1);
    EXPECT_EQ(Items(self.list), (std::vector<AdrHeaderPair_t>{{21, 21}, {-1, -1}}));
    EXPECT_EQ(mdb_adr_extra_city_ref(self, 21), 0x40000005u);
    EXPECT_EQ(mdb_adr_extra_city_ref(self, 3), 0xFFFFFFFFu);
    // The label masks: 2 for two ranges, then the list has run out (15).
    std::uint8_t buffer[4];
    mdb_fbuf_type reader{};
    ASSERT_EQ(mdb_fbuf_init(&reader, mWa->net.net_file, mHdr.label_masks.position, buffer, 4), 0);
    std::vector<std::uint32_t> masks;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(mdb_get_nxt_lbl_mask(&mHdr.label_masks, &reader, 2), 0);
        masks.push_back(mHdr.label_masks.mask);
    }
    EXPECT_EQ(masks, (std::vector<std::uint32_t>{2, 2, 15, 15}));
}

TEST_F(AdrHeaderTest, ListItemsFollowTheirCodes)
{
    mdbw::AdrHeader1Spec_t spec;
    spec.postcodes = {0, 0,
                      AdrHeaderJoin({mdbw::AdrListItem(2, 0, 2, 7),
                                     mdbw::AdrListItem(1, 1, 2, 8),
                                     mdbw::AdrListItem(1, 2, 2, 9),
                                     mdbw::AdrListItem(1, 5, 2),
                                     mdbw::AdrListItem(1, 6, 2),
                                     {0xE0, 0xE1}})};
    Serve(mdbw::AdrHeader1(spec));
    ASSERT_EQ(Read(), 0);
    const std::vector<AdrHeaderPair_t> items = Items(mHdr.postcodes, 100);
    ASSERT_EQ(items.size(), 2u + 1 + 1 + 1 + 1 + 33);
    EXPECT_EQ(items[0], (AdrHeaderPair_t{7, 7}));
    EXPECT_EQ(items[1], (AdrHeaderPair_t{7, 7}));
    EXPECT_EQ(items[2], (AdrHeaderPair_t{8, 7}));
    EXPECT_EQ(items[3], (AdrHeaderPair_t{8, 9}));
    EXPECT_EQ(items[4], (AdrHeaderPair_t{-1, 9}));
    EXPECT_EQ(items[5], (AdrHeaderPair_t{-1, -1}));
    // 0xE0 0xE1: repeat 1 + 32, code 7 (values unchanged).
    EXPECT_EQ(items.back(), (AdrHeaderPair_t{-1, -1}));
}

TEST_F(AdrHeaderTest, DamagedFormat1DataGivesStatus1)
{
    struct Case_t
    {
        const char* what;
        mdbw::Bytes_t data;
        std::uint8_t adr_byte;
        bool flags_byte;
    };
    // W: one range, postcodes with a 1-byte length, no cities, no stream.
    const std::uint8_t w0 = 0x00, w1 = 0x80 | 0x30;
    const Case_t cases[] = {
        {"list longer than the data", {w0, w1, 40, 1, 2}, 0x10, false},
        {"stream longer than the data", {0, 0x30 | 0x0C, 9, 1}, 0x10, false},
        {"label-mask list longer than the data", {0, 0xBC, 0x11, 1}, 0x00, false},
        {"alternate stream beyond its field", {0, 0xBC, 0x80, 0x07, 1, 9, 1, 1}, 0x10, true},
        {"link reference cut short", {0, 0xBC, 1, 2}, 0x18, false},
    };
    for (const Case_t& c : cases)
    {
        Serve(c.data);
        mLink.adr_byte = c.adr_byte;
        mLink.adr_flags_byte = c.flags_byte;
        EXPECT_EQ(Read(), MDB_STATUS_FAILURE) << c.what;
    }
}

TEST_F(AdrHeaderTest, ListReadersNeverReadPastTheirBytes)
{
    // A list whose item wants two bytes of value with one byte left.
    mdbw::AdrHeader1Spec_t spec;
    spec.postcodes = {0, 0, {0x00, 0x05}};
    spec.postcode_width = 2;
    Serve(mdbw::AdrHeader1(spec));
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Items(mHdr.postcodes), (std::vector<AdrHeaderPair_t>{{-9, MDB_STATUS_FAILURE}}));
    // A label-mask byte asking for three bytes with two left.
    mdb_lbl_amask_state_type masks{0, 3, 0, 0};
    const mdbw::Bytes_t bytes{0xC0, 1, 2, 3, 4};
    mdbt::AdrMemoryFile_t file(bytes);
    std::uint8_t buffer[4];
    mdb_fbuf_type reader{};
    ASSERT_EQ(mdb_fbuf_init(&reader, file.Get(), 0, buffer, 4), 0);
    EXPECT_EQ(mdb_get_nxt_lbl_mask(&masks, &reader, 2), MDB_STATUS_FAILURE);
}

TEST_F(AdrHeaderTest, Format2ReadsListsStreamsAndPointsWithDefaults)
{
    mdbw::AdrHeader2Spec_t spec;
    // Postcodes: first item kind 3 (default left, 290 right) for 2 ranges, then one more item.
    spec.postcodes = mdbw::AdrList2_t{2, 3, 290, mdbw::AdrListItem(1, 0, 2, 5)};
    spec.postcode_width = 2;
    spec.stream = mdbw::Bytes_t{1, 2, 3};
    spec.extras = {{static_cast<std::uint8_t>(3 << 3 | 1), {}}};
    mdbw::AdrPoints2_t points;
    points.stream = mdbw::Bytes_t{7, 7};
    points.coordinates = mdbw::Bytes_t{8, 8, 8};
    points.label_m = 0xB;
    points.label_bits = {0xAB, 0xCD};
    points.label_bit_count = 16;
    spec.points = points;
    const mdbw::Bytes_t data = mdbw::AdrHeader2(spec);
    Serve(data, true);
    const mdb_lnk_loc_type loc{0, 7, 4, 17};
    ASSERT_EQ(Read(&loc), 0);
    EXPECT_EQ(mHdr.length, data.size());
    EXPECT_EQ(Items(mHdr.postcodes), (std::vector<AdrHeaderPair_t>{{17, 290}, {17, 290}, {5, 5}}));
    // Cities absent: the default city for every range.
    EXPECT_EQ(Items(mHdr.cities, 3), (std::vector<AdrHeaderPair_t>{{4, 4}, {4, 4}, {4, 4}}));
    EXPECT_EQ(mHdr.numbers.bytes_left, 3);
    EXPECT_EQ(mNet[mHdr.numbers.position], 1);
    EXPECT_EQ(Items(mHdr.extra_cities[0].list, 2), (std::vector<AdrHeaderPair_t>{{4, 4}, {4, 4}}));
    EXPECT_EQ(mHdr.points.bytes_left, 2);
    EXPECT_EQ(mHdr.points2.position, mHdr.points.position);
    EXPECT_EQ(mHdr.points.label_mask, 255);
    EXPECT_EQ(mNet[mHdr.points.position], 7);
    EXPECT_EQ(mNet[mHdr.point_geo_position], mdbw::VarSize(3)[0]);
    EXPECT_EQ(mHdr.point_labels.language_width, 6);
    EXPECT_EQ(mHdr.point_labels.code_width, 3 * 2 + 8);
    EXPECT_EQ(mHdr.point_labels.bit_offset, 4);
    EXPECT_EQ(mHdr.point_labels.end, static_cast<std::int32_t>(mNet.size()));
    EXPECT_EQ(mHdr.next_link, 0xFFFFFFu);
}

TEST_F(AdrHeaderTest, Format2WithoutAStreetIndexEntryHasNoDefaults)
{
    mdbw::AdrHeader2Spec_t spec;
    spec.cities = mdbw::AdrList2_t{1, 0, 0, {}};
    Serve(mdbw::AdrHeader2(spec), true);
    mWa->net.road_index_count = 0;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Items(mHdr.cities), (std::vector<AdrHeaderPair_t>{{-1, -1}}));
    EXPECT_EQ(Items(mHdr.postcodes, 2), (std::vector<AdrHeaderPair_t>{{-1, -1}, {-1, -1}}));
}

TEST_F(AdrHeaderTest, DamagedFormat2DataGivesStatus1)
{
    const auto read = [&](const mdbw::Bytes_t& data)
    {
        Serve(data, true);
        const mdb_lnk_loc_type loc{0, 7, 1, 1};
        return Read(&loc);
    };
    mdbw::AdrHeader2Spec_t longer;
    longer.stream = mdbw::Bytes_t{1, 2, 3};
    longer.length_error = -2;
    EXPECT_EQ(read(mdbw::AdrHeader2(longer)), MDB_STATUS_FAILURE);
    // A list length of 0x8000 and a stream length of 65536.
    EXPECT_EQ(read(AdrHeaderJoin({mdbw::VarSize(8), {1}, mdbw::VarSize(0x8000)})),
              MDB_STATUS_FAILURE);
    EXPECT_EQ(read(AdrHeaderJoin({mdbw::VarSize(8), {4}, mdbw::VarSize(0x10000)})),
              MDB_STATUS_FAILURE);
    // A first list item of kind 5.
    EXPECT_EQ(read(AdrHeaderJoin({mdbw::VarSize(3), {1}, mdbw::VarSize(1), {5}})),
              MDB_STATUS_FAILURE);
    // A point-address part longer than its stated size.
    mdbw::AdrHeader2Spec_t points;
    points.points = mdbw::AdrPoints2_t{};
    points.points->stream = mdbw::Bytes_t{1};
    mdbw::Bytes_t data = mdbw::AdrHeader2(points);
    data[3] = 2 << 1 | 1; // S = 2 (var-size one byte)
    EXPECT_EQ(read(data), MDB_STATUS_FAILURE);
    // Data cut at the end of the link section.
    mdbw::Bytes_t cut = mdbw::AdrHeader2(longer);
    cut.resize(cut.size() - 2);
    EXPECT_EQ(read(cut), MDB_STATUS_FAILURE);
}

TEST(AdrHeaderIndexTest, Format2DefaultsComeFromTheStreetIndex)
{
    // ELM ST is in the street index with postcode 2 and city 3; OAK ST is not.
    mdbw::LabelArea_t area;
    const std::uint32_t elm = area.Add(mdbw::EightBitLabel("ELM\x1f"
                                                           "ST"));
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK\x1f"
                                                           "ST"));
    mdbw::AdrHeader2Spec_t spec;
    spec.stream = mdbw::Bytes_t{1, 2};
    const mdbw::Bytes_t data = mdbw::AdrHeader2(spec);
    std::uint32_t ids[2] = {};
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetLinks2_t links;
            for (int i = 0; i < 2; ++i)
            {
                mdbw::NetLink2_t link;
                link.labels = {{i == 0 ? elm : oak, false}};
                link.address = mdbw::Bytes_t(data.begin() + 1, data.end());
                ids[i] = links.Add(link);
            }
            mdbw::PutNetLinks2(t.Get("NET"), links);
            unsigned link_bits = 0;
            for (auto n = links.Data().size(); n != 0; n >>= 1)
                ++link_bits;
            mdbw::PutNetBitRoadTable(t.Get("NET"), static_cast<std::uint16_t>(6 + link_bits),
                                     {{{0, 2}, {ids[0], link_bits}, {2, 2}, {3, 2}}});
        });
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    MDB_work_area_tag_type* wa = opened.Wa();
    wa->lbl.postcode_tbl.count = 3;
    wa->lbl.city_tbl.count = 3;
    ASSERT_EQ(wa->net.road_index_count, 1u);
    struct Case_t
    {
        int link;
        std::int32_t postcode, city;
    };
    for (const Case_t& c : {Case_t{0, 2, 3}, Case_t{1, -1, -1}})
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = ids[c.link];
        ASSERT_EQ(MDB_get_lnk_hdr(wa, &h, 0), 0);
        ASSERT_EQ(h.adr_flag, 1);
        auto address = std::make_unique<mdb_uadr_hdr_type>();
        ASSERT_EQ(mdb_get_adr_hdr(wa, &h, address.get(), nullptr, nullptr), 0) << c.link;
        EXPECT_EQ(address->postcodes.first, c.postcode) << c.link;
        EXPECT_EQ(address->cities.second, c.city) << c.link;
        EXPECT_EQ(address->numbers.bytes_left, 2);
        EXPECT_EQ(address->length, data.size());
    }
}

TEST(AdrHeaderIndexTest, ClassicRoadsCarryTheirAddressFlagsToTheAddressReader)
{
    // The same format-1 data with an address flags byte that announces one extra city list
    // (a single city 01111, width 1: 16); only the road whose record says so reads it.
    mdbw::LabelArea_t area;
    const std::uint32_t elm = area.Add(mdbw::EightBitLabel("ELM"));
    mdbw::AdrHeader1Spec_t spec;
    spec.range_count = 2;
    spec.stream = mdbw::Bytes_t{1, 2};
    spec.flags_byte = true;
    spec.extras = {{static_cast<std::uint8_t>(15 << 3 | 1), {}}};
    spec.label_masks = mdbw::Bytes_t{};
    const mdbw::Bytes_t with_flags = mdbw::AdrHeader1(spec);
    spec.flags_byte = false;
    spec.extras.clear();
    const mdbw::Bytes_t without = mdbw::AdrHeader1(spec);
    struct Case_t
    {
        bool flags_byte, reversed;
        std::uint8_t extra_cities;
        std::uint8_t parity_a;
    };
    const Case_t cases[] = {
        {true, false, 1, 2}, {true, true, 1, 1}, {false, false, 0, 2}, {false, true, 0, 1}};
    std::vector<std::uint32_t> ids;
    const mdbw::Tile_t tile = mdbt::LabelTile(area, 9, 1252,
                                              [&](mdbw::Tile_t& t)
                                              {
                                                  mdbw::NetRoads_t roads(0);
                                                  for (const Case_t& c : cases)
                                                  {
                                                      mdbw::NetRoad_t road;
                                                      road.labels = {{elm}};
                                                      road.address_data =
                                                          c.flags_byte ? with_flags : without;
                                                      road.adr_flags_byte = c.flags_byte;
                                                      road.adr_sides_reversed = c.reversed;
                                                      ids.push_back(roads.Add(road));
                                                  }
                                                  mdbw::PutNetRoads(t.Get("NET"), roads);
                                              });
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    MDB_work_area_tag_type* wa = opened.Wa();
    wa->lbl.city_tbl.count = 20;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const Case_t& c = cases[i];
        MDB_ulnk_hdr_type h{};
        h.link_id = ids[i];
        ASSERT_EQ(MDB_get_lnk_hdr(wa, &h, 0), 0) << i;
        ASSERT_EQ(h.adr_flag, 1) << i;
        auto address = std::make_unique<mdb_uadr_hdr_type>();
        ASSERT_EQ(mdb_get_adr_hdr(wa, &h, address.get(), nullptr, nullptr), 0) << i;
        EXPECT_EQ(address->range_count, 2) << i;
        EXPECT_EQ(address->numbers.default_parity_a, c.parity_a) << i;
        ASSERT_EQ(address->extra_city_count, c.extra_cities) << i;
        if (c.extra_cities != 0)
        {
            std::uint8_t buffer[8];
            mdb_fbuf_type reader{};
            mdb_list_state_type list = address->extra_cities[0].list;
            ASSERT_EQ(mdb_fbuf_init(&reader, wa->net.net_file, list.position, buffer, 8), 0);
            ASSERT_EQ(mdb_get_nxt_list_item(&list, &reader), 0);
            EXPECT_EQ(list.first, 16);
            EXPECT_EQ(mdb_adr_extra_city_ref(address->extra_cities[0], list.first), 0x40000010u);
        }
    }
}
