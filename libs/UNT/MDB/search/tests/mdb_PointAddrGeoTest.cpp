/*
 * Checks how point addresses are read and placed. The fixture decodes streams of geometry records,
 * each with a place along the road, two offsets and an optional heading, and also reads packed
 * label lists bit by bit. The later tests need no fixture: they hand a record and a road shape to
 * the placing function and compare the two resulting positions. Places are fractions of the road
 * length, with 1 << 20 for the whole of it.
 */
#include "UNT/MDB/search/mdb_PointAddrGeo.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_AdrPointGeo.h"
#include "mdb_AdrTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One Huffman table with codes of fixed width 4 serves both table arguments of the stream, so the
// tests must write their records with the same width. The table's source bytes are a member too
// and stay in place as long as the table is in use.
class PointAddrGeoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRecord = mdbw::AdrFixedHuffman(4).Record();
        ASSERT_EQ(mdb_huffman_tbl_from_buffer(mRecord.data(),
                                              static_cast<std::uint32_t>(mRecord.size()), &mTable),
                  0);
    }
    // Decodes every record of the data (shift 8), or the first failing status.
    std::vector<mdb_addr_pnt_geo_info_type> Decode(const mdbw::Bytes_t& data, int* failed = nullptr)
    {
        // Three filler bytes come first, so a reader that ignored its start offset of 3 would
        // decode 0xEE instead of the records.
        const mdbw::Bytes_t file = mdbw::Concat({mdbw::Bytes_t{0xEE, 0xEE, 0xEE}, data});
        mdbt::AdrMemoryFile_t f(file);
        mdb_addr_pnt_geo_stream_state_type s{};
        EXPECT_EQ(mdb_start_point_address_geo_stream(&s, f.Get(), 3, mTable, mTable, 8), 0);
        std::vector<mdb_addr_pnt_geo_info_type> out;
        // The limit of ten ends the loop even if the stream never reports its end.
        while (!s.end && out.size() < 10)
        {
            mdb_addr_pnt_geo_info_type r{};
            const int status = mdb_get_nxt_point_address_geo(&s, &r);
            // Records decoded before the failure are still returned. The status reaches the caller
            // only through the pointer, which may be null.
            if (status != MDB_STATUS_SUCCESS)
            {
                if (failed)
                    *failed = status;
                break;
            }
            out.push_back(r);
        }
        return out;
    }

    mdbw::Bytes_t mRecord;
    MDB_huffman_tbl_type mTable{};
};
} // namespace

TEST_F(PointAddrGeoTest, ReadsPlacesOffsetsAndHeadings)
{
    mdbw::AdrPointGeo_t start;
    start.width_code = 0;
    mdbw::AdrPointGeo_t back;
    // With this width code the place is a signed field of seven bits: 0x40 is -64, and -64 << 14
    // is the -(1 << 20) expected below.
    back.width_code = 1;
    back.place = 0x40;
    // The second flag is the sign of the first offset: true turns 3 into -(3 << 8), or -768, while
    // false in the next group leaves 2 as 512. The shift of 8 is the one given when the stream was
    // started. An offset that is absent reads as 0.
    back.first = {true, true, 64, 3, 5};
    back.second = {true, false, std::nullopt, 2, std::nullopt};
    mdbw::AdrPointGeo_t kept;
    // No width code is set here. 0x21 must come out as positive 33; in a field of six bits its top
    // bit would make it negative.
    kept.place = 0x21;
    const std::vector<mdb_addr_pnt_geo_info_type> r =
        Decode(mdbw::AdrPointGeo({start, back, kept}, 4));
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0].place, 0);
    EXPECT_EQ(r[0].offset1.lat, 0);
    EXPECT_EQ(r[0].offset2.lon, 0);
    EXPECT_EQ(r[0].heading1_present, 0);
    EXPECT_EQ(r[1].place, -(1 << 20));
    EXPECT_EQ(r[1].offset1.lat, -(3 << 8));
    EXPECT_EQ(r[1].offset1.lon, 5 << 8);
    EXPECT_EQ(r[1].heading1_present, 1);
    EXPECT_EQ(r[1].heading1, 64 << 23);
    EXPECT_EQ(r[1].offset2.lat, 2 << 8);
    EXPECT_EQ(r[1].offset2.lon, 0);
    EXPECT_EQ(r[2].place, 0x21 << 14);
}

TEST_F(PointAddrGeoTest, DataCutShortGivesStatus1)
{
    mdbw::AdrPointGeo_t r;
    // The place alone needs 19 bits, more than the single byte that is kept below. The size in
    // front is rewritten to 1 to agree with the cut, so the very first record fails and the list
    // stays empty.
    r.width_code = 7;
    r.place = 0x7FFFF;
    mdbw::Bytes_t data = mdbw::AdrPointGeo({r}, 4);
    // Keep only the first byte of the records.
    data = {mdbw::VarSize(1)[0], data[1]};
    int failed = 0;
    EXPECT_TRUE(Decode(data, &failed).empty());
    EXPECT_EQ(failed, MDB_STATUS_FAILURE);
}

TEST_F(PointAddrGeoTest, LabelsPreferTheWantedLanguage)
{
    // Two points: (language 2 label 100, language 5 label 200), then (language 7 label 300).
    mdbw::AdrMsbBits_t bits;
    bits.Put(0, 3); // what lies before the section in its byte
    // Each entry takes 1 + 6 + 10 = 17 bits, and the first bit marks the last alternative of a
    // point. The three entries and the 3 bits before them make 54 bits, so they fill 7 bytes with
    // 2 bits left over.
    for (const auto& [last, language, label] :
         {std::tuple{0u, 2u, 100u}, std::tuple{1u, 5u, 200u}, std::tuple{1u, 7u, 300u}})
    {
        bits.Put(last, 1);
        bits.Put(language, 6);
        bits.Put(label, 10);
    }
    mdbt::AdrMemoryFile_t f(bits.Bytes());
    mdb_addr_pnt_lbl_state_type labels{};
    labels.reader.file = f.Get();
    labels.position = 0;
    labels.bit_offset = 3;
    labels.code_width = 10;
    labels.language_width = 6;
    labels.end = static_cast<std::int32_t>(bits.Bytes().size());
    struct Case_t
    {
        std::uint8_t language;
        std::int32_t first, second;
    };
    // Language 5 picks the second alternative of the first point. Languages 0 and 9 match neither,
    // so the first alternative is used. The second point has a single entry, which is returned
    // whatever is wanted.
    for (const Case_t& c : {Case_t{5, 200, 300}, Case_t{0, 100, 300}, Case_t{9, 100, 300}})
    {
        // Each case begins with a fresh stream while labels is shared, so the reading position has
        // to be kept in the stream for every case to start at the first point.
        mdb_addr_pnt_lbl_strm_state_type stream{};
        ASSERT_EQ(mdb_get_point_addr_lbl(&labels, c.language, &stream), 0);
        EXPECT_EQ(stream.label, c.first) << int(c.language);
        ASSERT_EQ(mdb_get_point_addr_lbl(&labels, c.language, &stream), 0);
        EXPECT_EQ(stream.label, c.second) << int(c.language);
        // The end of the list is not an error: the status stays 0 and the label is -1.
        ASSERT_EQ(mdb_get_point_addr_lbl(&labels, c.language, &stream), 0);
        EXPECT_EQ(stream.label, -1);
    }
    // Without a language field the first alternative is taken.
    labels.language_width = 0;
    mdbw::AdrMsbBits_t plain;
    for (const auto& [last, label] : {std::pair{0u, 11u}, std::pair{1u, 12u}})
    {
        plain.Put(last, 1);
        plain.Put(label, 10);
    }
    mdbt::AdrMemoryFile_t g(plain.Bytes());
    labels.reader.file = g.Get();
    labels.bit_offset = 0;
    labels.end = static_cast<std::int32_t>(plain.Bytes().size());
    mdb_addr_pnt_lbl_strm_state_type stream{};
    std::int32_t label = 0;
    // Preset to 9 so that the 0 expected below must have been written by the call.
    std::uint8_t language = 9;
    ASSERT_EQ(mdb_get_point_addr_lbl_ex(&labels, 4, 0, 1, &stream, &label, &language), 0);
    EXPECT_EQ(label, 11);
    EXPECT_EQ(language, 0);
}

TEST(PointAddrPositionTest, PlacesPointAddressesAlongTheShape)
{
    // East 1000 units, then north 1000, at the equator.
    const scposn_type shape[] = {{0, 0}, {0, 1000}, {1000, 1000}};
    mdb_addr_pnt_geo_info_type r{};
    // A quarter of the length: (1 << 18) / (1 << 20) * 2000 = 500, halfway along the eastward
    // segment.
    r.place = 1 << 18;
    scposn_type first{}, second{};
    ASSERT_EQ(mdb_adr_pnt_place_on_shape(shape, 3, 2000, &r, &first, &second), 0);
    EXPECT_EQ(first.lat, 0);
    EXPECT_EQ(first.lon, 500);
    EXPECT_EQ(second.lon, 500);
    // Along the road and to its right (south of an eastward road).
    r.offset1 = {100, 50};
    ASSERT_EQ(mdb_adr_pnt_place_on_shape(shape, 3, 2000, &r, &first, &second), 0);
    EXPECT_EQ(first.lat, -50);
    EXPECT_EQ(first.lon, 600);
    // A heading (north) replaces the road's direction for both offsets.
    r.offset1 = {100, 0};
    r.heading1_present = 1;
    r.heading1 = 0;
    // The second offset starts from the first position, not from the road: latitude 100 + 10 =
    // 110.
    r.offset2 = {10, 0};
    ASSERT_EQ(mdb_adr_pnt_place_on_shape(shape, 3, 2000, &r, &first, &second), 0);
    EXPECT_EQ(first.lat, 100);
    EXPECT_EQ(first.lon, 500);
    EXPECT_EQ(second.lat, 110);
    EXPECT_EQ(second.lon, 500);
    // At the start: the first point and the first segment of some length.
    const scposn_type doubled[] = {{0, 0}, {0, 0}, {0, 1000}};
    // Clears the heading too; left set, it would replace the direction of the road in this case.
    r = {};
    r.offset1 = {0, 10};
    ASSERT_EQ(mdb_adr_pnt_place_on_shape(doubled, 3, 1000, &r, &first, &second), 0);
    EXPECT_EQ(first.lat, -10);
    EXPECT_EQ(first.lon, 0);
}

TEST(PointAddrPositionTest, PlacesBeyondTheShapeOrWithoutDirectionGiveStatus1)
{
    const scposn_type shape[] = {{0, 0}, {0, 1000}};
    const scposn_type still[] = {{5, 5}, {5, 5}};
    mdb_addr_pnt_geo_info_type r{};
    scposn_type first{}, second{};
    // Half of the stated length of 5000 is 2500, but the shape is only 1000 long. The next two
    // calls fail because both points coincide, which gives no direction, and because there are no
    // points at all.
    r.place = 1 << 19;
    EXPECT_EQ(mdb_adr_pnt_place_on_shape(shape, 2, 5000, &r, &first, &second), 1);
    EXPECT_EQ(mdb_adr_pnt_place_on_shape(still, 2, 0, &r, &first, &second), 1);
    EXPECT_EQ(mdb_adr_pnt_place_on_shape(shape, 0, 1000, &r, &first, &second), 1);
    // A whole length before the start of the road.
    r.place = -(1 << 20);
    EXPECT_EQ(mdb_adr_pnt_place_on_shape(shape, 2, 1000, &r, &first, &second), 1);
}
