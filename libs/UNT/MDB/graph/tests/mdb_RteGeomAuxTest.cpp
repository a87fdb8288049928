#include "UNT/MDB/graph/mdb_RteGeomAux.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// Symbols 0-15, four bits each.
mdbw::HuffmanCode_t GeoAuxCode()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 4});
    return mdbw::HuffmanCode_t(spec);
}

constexpr scposn_type kGeoAuxStart{0x100000, 0x200000};

struct GeoAuxResult_t
{
    int status = -1;
    std::vector<scposn_type> points;
    MDB_bbox_type box{};
};

// Decodes the stream from an RGN file holding the code's table (record 0) and then the stream.
// rgn_flags: bits 1-4 are set to table 0 unless given.
GeoAuxResult_t GeoAuxDecode(const mdbw::MsbBits_t& stream, std::uint8_t bits,
                            std::uint8_t precision, std::uint32_t limit,
                            std::uint32_t rgn_flags = 1u << 1)
{
    const mdbw::Bytes_t record = GeoAuxCode().Record();
    mdbw::Bytes_t file = record;
    const mdbw::Bytes_t data = stream.Bytes();
    file.insert(file.end(), data.begin(), data.end());
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    wa->rgn.rgn_file =
        mdbw::OpenMemoryFile(file.data(), static_cast<std::uint32_t>(file.size()), 16);
    wa->rgn.huff_recs_offset = 0;
    wa->rgn.huff_recs_size = static_cast<std::uint32_t>(record.size());
    wa->rgn.rgn_flags = rgn_flags;
    mdb_ual_type_tag line{};
    EXPECT_EQ(0, mdb_posn_list_append(&line.points, kGeoAuxStart));
    line.box = {kGeoAuxStart.lat, kGeoAuxStart.lon, kGeoAuxStart.lat, kGeoAuxStart.lon};
    GeoAuxResult_t r;
    r.status =
        mdb_fetch_aux_huff_geo_frmt2(wa, static_cast<std::uint32_t>(record.size()), bits, precision,
                                     static_cast<std::uint32_t>(data.size()), &line, limit, 0);
    r.points.assign(line.points.items, line.points.items + line.points.count);
    r.box = line.box;
    mdb_posn_list_free(&line.points);
    for (std::uint8_t*& cached : wa->rgn.huff_cache)
    {
        std::free(cached);
        cached = nullptr;
    }
    mdb_fclose(&wa->rgn.rgn_file);
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return r;
}

scposn_type GeoAuxAt(std::int32_t dlat, std::int32_t dlon)
{
    return {kGeoAuxStart.lat + dlat, kGeoAuxStart.lon + dlon};
}

MATCHER_P(GeoAuxPoints, expected, "")
{
    if (arg.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (arg[i].lat != expected[i].lat || arg[i].lon != expected[i].lon)
            return false;
    return true;
}

// Longitude signs fixed negative, latitude signs per delta, no values; then (3, -2), (0, 5)
// and the closing pair of zeros (longitude, latitude; units of 2^8 at 24 bits).
mdbw::MsbBits_t GeoAuxSignedStream()
{
    const mdbw::HuffmanCode_t code = GeoAuxCode();
    mdbw::MsbBits_t b;
    b.Put(0b11, 2).Put(0, 1).Put(0, 1);
    b.PutCode(code, 3).PutCode(code, 2).Put(1, 1);
    b.PutCode(code, 0).PutCode(code, 5).Put(0, 1);
    b.PutCode(code, 0).PutCode(code, 0);
    // Never reached: the zero pair ended the line.
    b.PutCode(code, 7).PutCode(code, 7).Put(0, 1);
    return b;
}
} // namespace

TEST(RteGeomAux, SignModesAndTheClosingZeroPair)
{
    const GeoAuxResult_t r = GeoAuxDecode(GeoAuxSignedStream(), 24, 0, 100);
    ASSERT_EQ(0, r.status);
    const std::vector<scposn_type> expected = {kGeoAuxStart, GeoAuxAt(-0x200, -0x300),
                                               GeoAuxAt(0x300, -0x300)};
    EXPECT_THAT(r.points, GeoAuxPoints(expected));
    EXPECT_EQ(kGeoAuxStart.lat + 0x300, r.box.north);
    EXPECT_EQ(kGeoAuxStart.lat - 0x200, r.box.south);
    EXPECT_EQ(kGeoAuxStart.lon, r.box.east);
    EXPECT_EQ(kGeoAuxStart.lon - 0x300, r.box.west);
}

TEST(RteGeomAux, ThePointLimitBoundsTheLine)
{
    for (const std::uint32_t limit : {0u, 1u, 2u, 0x8001u, 0x8002u})
    {
        const GeoAuxResult_t r = GeoAuxDecode(GeoAuxSignedStream(), 24, 0, limit);
        EXPECT_EQ(0, r.status) << limit;
        EXPECT_EQ(std::max<std::uint32_t>(limit & 0x7FFF, 1), r.points.size()) << limit;
    }
}

TEST(RteGeomAux, ZeroPairsAreKeptWhileTheLineIsShortAndTheStreamMayEndEarly)
{
    const mdbw::HuffmanCode_t code = GeoAuxCode();
    mdbw::MsbBits_t b;
    b.Put(0, 1).Put(0, 1).Put(0, 1);
    b.PutCode(code, 0).PutCode(code, 0);
    for (int i = 0; i < 3; ++i)
        b.PutCode(code, 1).Put(0, 1).PutCode(code, 1).Put(1, 1);
    // A point cut short: two bits are left for its latitude.
    b.PutCode(code, 4).Put(0, 1);
    ASSERT_EQ(46u, b.Size());
    const GeoAuxResult_t r = GeoAuxDecode(b, 24, 0, 100);
    ASSERT_EQ(0, r.status);
    EXPECT_THAT(r.points, GeoAuxPoints(std::vector<scposn_type>{
                              kGeoAuxStart, kGeoAuxStart, GeoAuxAt(-0x100, 0x100),
                              GeoAuxAt(-0x200, 0x200), GeoAuxAt(-0x300, 0x300)}));
}

TEST(RteGeomAux, ExtraPrecisionAndValuesInTheLatitude)
{
    const mdbw::HuffmanCode_t code = GeoAuxCode();
    // Values of 3 bits, each after a presence bit; extra precision 2 (deltas in units of 2^6).
    const auto stream = [&](std::uint32_t first_value)
    {
        mdbw::MsbBits_t b;
        b.Put(0b10, 2).Put(0b10, 2);
        b.Put(1, 1).Put(1, 1).Put(1, 1).Put(0, 1).Put(2, 3);
        b.PutCode(code, 1).PutCode(code, 2); // low bits of the first point
        b.Put(1, 1).Put(first_value, 3);     // its value
        b.PutCode(code, 4).PutCode(code, 3); // a point
        b.Put(0, 1);                         // without value
        b.PutCode(code, 1).PutCode(code, 1); // a point
        b.Put(1, 1).Put(5, 3);               // value 5
        b.PutCode(code, 0).PutCode(code, 0);
        return b;
    };
    const scposn_type first{kGeoAuxStart.lat | 2 << 6, kGeoAuxStart.lon | 1 << 6};
    const scposn_type second{first.lat + (3 << 6), first.lon + (4 << 6)};
    const scposn_type third{second.lat + (1 << 6), second.lon + (1 << 6)};
    GeoAuxResult_t r = GeoAuxDecode(stream(6), 24, 2, 100);
    ASSERT_EQ(0, r.status);
    EXPECT_THAT(r.points, GeoAuxPoints(std::vector<scposn_type>{first, second, third}));
    // With the mark flag the values go into the free low bits; deltas add to the plain points.
    r = GeoAuxDecode(stream(6), 24, 2, 100 | gcMdbGeoNodeMark);
    ASSERT_EQ(0, r.status);
    EXPECT_THAT(r.points, GeoAuxPoints(std::vector<scposn_type>{
                              {first.lat | 6, first.lon}, second, {third.lat | 5, third.lon}}));
    // A value wider than the 6 free bits.
    mdbw::MsbBits_t wide;
    wide.Put(0, 1).Put(0, 1).Put(1, 1).Put(0, 1).Put(1, 1).Put(0, 1).Put(6, 3);
    wide.PutCode(code, 0).PutCode(code, 0).Put(0x7F, 7);
    EXPECT_EQ(1, GeoAuxDecode(wide, 24, 2, 100 | gcMdbGeoNodeMark).status);
}

TEST(RteGeomAux, DefaultValueWidthEightMeansHuffmanValues)
{
    const mdbw::HuffmanCode_t code = GeoAuxCode();
    mdbw::MsbBits_t b;
    b.Put(0, 1).Put(0, 1).Put(1, 1).Put(0, 1).Put(0, 1);
    b.PutCode(code, 9);                                             // the first point's value
    b.PutCode(code, 1).Put(0, 1).PutCode(code, 0).PutCode(code, 3); // a point, value 3
    const GeoAuxResult_t r = GeoAuxDecode(b, 24, 0, 100 | gcMdbGeoNodeMark, 1u << 1 | 7u << 5);
    ASSERT_EQ(0, r.status);
    EXPECT_THAT(r.points, GeoAuxPoints(std::vector<scposn_type>{
                              {kGeoAuxStart.lat | 9, kGeoAuxStart.lon},
                              {kGeoAuxStart.lat | 3, kGeoAuxStart.lon + 0x100}}));
}

TEST(RteGeomAux, WithoutItsHuffmanTableTheStreamIsRefused)
{
    EXPECT_EQ(1, GeoAuxDecode(GeoAuxSignedStream(), 24, 0, 100, 0).status);
    // Table 1 is not in the file.
    EXPECT_EQ(1, GeoAuxDecode(GeoAuxSignedStream(), 24, 0, 100, 2u << 1).status);
    EXPECT_EQ(mdb_seams().fetch_aux_huff_geo_frmt2, &mdb_fetch_aux_huff_geo_frmt2);
}

namespace
{
// An LPL group in an RGN file: the code's table (record 0), one type byte, then the position
// stream written backward from the group's last byte; the traversal stands at its start.
class GeoPntGroup_t
{
public:
    explicit GeoPntGroup_t(const mdbw::MsbBits_t& stream, std::int8_t lon_sign,
                           std::int8_t lat_sign)
    {
        const mdbw::Bytes_t record = GeoAuxCode().Record();
        mFile = record;
        mFile.push_back(0x01);
        const mdbw::Bytes_t data = stream.Bytes();
        mFile.insert(mFile.end(), data.rbegin(), data.rend());
        mWa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
        MDB_create_work_area(mWa);
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mFile.data(), static_cast<std::uint32_t>(mFile.size()), 16);
        mWa->rgn.huff_recs_offset = 0;
        mWa->rgn.huff_recs_size = static_cast<std::uint32_t>(record.size());
        mWa->subdiv.bits = 24;
        MDB_lpl_state_type& s = mWa->aux.lpl;
        s.type_list = static_cast<std::uint32_t>(record.size());
        s.count = 1;
        s.group_end = static_cast<std::uint32_t>(mFile.size());
        s.signs[0] = lon_sign;
        s.signs[1] = lat_sign;
        s.position = kGeoAuxStart;
    }
    ~GeoPntGroup_t()
    {
        for (std::uint8_t*& cached : mWa->rgn.huff_cache)
            std::free(cached);
        mdb_fclose(&mWa->rgn.rgn_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    GeoPntGroup_t(const GeoPntGroup_t&) = delete;
    GeoPntGroup_t& operator=(const GeoPntGroup_t&) = delete;

    MDB_work_area_tag_type* Wa() { return mWa; }
    MDB_lpl_state_type& State() { return mWa->aux.lpl; }

private:
    mdbw::Bytes_t mFile;
    MDB_work_area_tag_type* mWa;
};
} // namespace

TEST(RteGeomAux, GroupPointsFollowTheBackwardStream)
{
    const mdbw::HuffmanCode_t code = GeoAuxCode();
    mdbw::MsbBits_t b;
    b.PutCode(code, 3).Put(1, 1).PutCode(code, 2); // (-3, -2): a sign bit, then the fixed sign
    b.PutCode(code, 0).PutCode(code, 1);           // (0, -1): no sign bit for a zero delta
    ASSERT_EQ(17u, b.Size());
    GeoPntGroup_t group(b, 0, -1);
    ASSERT_EQ(0, mdb_fetch_aux_pnt_huff_frmt2(group.Wa()));
    EXPECT_EQ(kGeoAuxStart.lat - 0x200, group.State().position.lat);
    EXPECT_EQ(kGeoAuxStart.lon - 0x300, group.State().position.lon);
    EXPECT_EQ(9u, group.State().consumed_bits);
    ASSERT_EQ(0, mdb_fetch_aux_pnt_huff_frmt2(group.Wa()));
    EXPECT_EQ(kGeoAuxStart.lat - 0x300, group.State().position.lat);
    EXPECT_EQ(kGeoAuxStart.lon - 0x300, group.State().position.lon);
    EXPECT_EQ(17u, group.State().consumed_bits);
    // Seven padding bits are left: the point they start is cut short.
    EXPECT_EQ(1, mdb_fetch_aux_pnt_huff_frmt2(group.Wa()));
    EXPECT_EQ(17u, group.State().consumed_bits);
    group.State().consumed_bits = 24;
    EXPECT_EQ(1, mdb_fetch_aux_pnt_huff_frmt2(group.Wa()));
    EXPECT_EQ(mdb_seams().fetch_aux_pnt_huff_frmt2, &mdb_fetch_aux_pnt_huff_frmt2);
}
