/*
 * Writes small tiles in memory whose LBL file carries a postcode finder section, and reads them
 * back with MDB_get_pcode_fndr_info. PostcodeTestEntry and PostcodeTestRecord describe a record,
 * PostcodeTestTile_t encodes it with the code from PostcodeTestCode and notes where it starts, and
 * the tests pass such an offset and an entry number and compare postcode, text and position. The
 * same flags value goes to the record writer and into the section, so that the reader takes
 * records apart as they were put together. A tile has to be opened before its work area is read.
 */
#include "UNT/MDB/tile/mdb_PostcodeFinder.h"

#include "UNT/MDB/tile/mdb_Label.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Seventeen symbols need 5-bit codes, since 4 bits tell only 16 apart. The values 0 to 15 cover
// the small deltas used below, and 300 is the number of the last entry in the record of 301
// entries.
mdbw::HuffmanCode_t PostcodeTestCode()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 5});
    spec.codes.push_back({300, 5});
    spec.width = 16;
    return mdbw::HuffmanCode_t(spec);
}

// A tile with `postcodes` postcodes named "P1", "P2", ... and the records one after the other
// in the finder section (their offsets in `offsets`).
struct PostcodeTestTile_t
{
    PostcodeTestTile_t(unsigned postcodes, const std::vector<mdbw::PostcodeRecord_t>& records,
                       std::uint32_t flags, std::size_t cut = 0)
        : tile(Build(postcodes, records, flags, cut), false)
    {
    }
    mdbw::Tile_t Build(unsigned postcodes, const std::vector<mdbw::PostcodeRecord_t>& records,
                       std::uint32_t flags, std::size_t cut)
    {
        const mdbw::HuffmanCode_t code = PostcodeTestCode();
        mdbw::LabelArea_t area;
        mdbw::Bytes_t table;
        for (unsigned i = 1; i <= postcodes; ++i)
        {
            const std::uint32_t label = area.Add(mdbw::EightBitLabel("P" + std::to_string(i)));
            // Each table record is 3 bytes, low byte first: a label at 0x0102 is stored as 02 01
            // 00.
            for (unsigned b = 0; b < 3; ++b)
                table.push_back(static_cast<std::uint8_t>(label >> (8 * b)));
        }
        mdbw::Bytes_t section;
        for (const mdbw::PostcodeRecord_t& record : records)
        {
            offsets.push_back(static_cast<std::uint32_t>(section.size()));
            const mdbw::Bytes_t bytes = mdbw::PostcodeRecord(code, record, flags);
            section.insert(section.end(), bytes.begin(), bytes.end());
        }
        // 0 keeps the whole section. Any other value should be below the section's size, as resize
        // would otherwise append zero bytes.
        if (cut != 0)
            section.resize(cut);
        mdbw::TileValues_t values;
        // The tile has to carry the code the records were written with, or their coded values
        // could not be decoded.
        values.huffman_records = code.Record();
        return mdbt::LabelTile(
            area, 9, 1252,
            [&](mdbw::Tile_t& t)
            {
                mdbw::PutLblTable(t.Get("LBL"), 114, table, 3);
                mdbw::PutPostcodeFinder(t.Get("LBL"), section, flags);
            },
            values);
    }
    // Has to stay declared before tile: members are initialised in this order, and Build fills
    // this vector while tile is being initialised.
    std::vector<std::uint32_t> offsets;
    mdbt::OpenedTile_t tile;
};

// The deltas are steps from the entry before, not from the record's base position, so an entry's
// place is the sum of the steps up to it.
mdbw::PostcodeEntry_t PostcodeTestEntry(const std::string& chars, std::int32_t dlon = 0,
                                        std::int32_t dlat = 0)
{
    mdbw::PostcodeEntry_t entry;
    entry.chars = chars;
    entry.dlon = dlon;
    entry.dlat = dlat;
    return entry;
}

// The index counts from 0, while the reader reports postcodes from 1. The base position has a
// different size and sign on each axis, so swapped axes or a lost sign show up in the results.
mdbw::PostcodeRecord_t PostcodeTestRecord(std::uint32_t index, unsigned width, unsigned chars,
                                          std::vector<mdbw::PostcodeEntry_t> entries)
{
    mdbw::PostcodeRecord_t r;
    r.flag = true;
    r.index = index;
    r.index_width = width;
    r.chars = chars;
    r.lon = 0x1000;
    r.lat = -0x2000;
    r.entries = std::move(entries);
    return r;
}
} // namespace

// The width is given to the writer but not to the reading call. Five postcodes have indexes up to
// 4, which takes 3 bits; a wrong width would also shift the characters and the position behind it.
TEST(PostcodeFinder, IndexWidthsAndCharacters)
{
    struct Case_t
    {
        unsigned postcodes;
        unsigned width;
        unsigned chars;
        const char* text;
    } cases[] = {
        {1, 1, 2, "P1AB"},
        {2, 1, 2, "P2AB"},
        {5, 3, 3, "P5AB9"},
        {5, 3, 0, "P5"},
    };
    for (const Case_t& c : cases)
    {
        // The flags hold the character count from bit 3 up, so 3 characters give 0x18. Entry 1 is
        // the one wanted: its "AB9" is cut to "AB" when the count is 2, and with 0 the text is the
        // postcode's name alone.
        PostcodeTestTile_t t(
            c.postcodes,
            {PostcodeTestRecord(
                c.postcodes - 1, c.width, c.chars,
                {PostcodeTestEntry("XYZ"), PostcodeTestEntry("AB9"), PostcodeTestEntry("QQQ")})},
            c.chars << 3);
        ASSERT_EQ(t.tile.Open(), 0);
        std::uint32_t postcode = 0;
        std::uint8_t flag = 0;
        char text[64];
        scposn_type at = {};
        ASSERT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), 0, 1, &at, &postcode, &flag, text,
                                          sizeof text, MDB_LBL_MAP_CODE_PAGE, nullptr),
                  0)
            << c.text;
        EXPECT_EQ(postcode, c.postcodes);
        EXPECT_EQ(flag, 1);
        EXPECT_STREQ(text, c.text);
        // The position after the characters is read right.
        EXPECT_EQ(at.lon, 0x1000 << 8);
        // A product, because shifting a negative value left is undefined before C++20.
        EXPECT_EQ(at.lat, -0x2000 * 256);
    }
}

// Steps add up along a record: in the first one, entry 1 lies at -3 and entry 2, a step of 2
// further, at -1.
TEST(PostcodeFinder, PositionsDeltasAndSignModes)
{
    std::vector<mdbw::PostcodeEntry_t> three = {PostcodeTestEntry(""), PostcodeTestEntry("", 3, 1),
                                                PostcodeTestEntry("", 2, 0)};
    mdbw::PostcodeRecord_t with_signs = PostcodeTestRecord(0, 1, 0, three);
    with_signs.entries[1].dlon = -3;
    mdbw::PostcodeRecord_t negative = PostcodeTestRecord(0, 1, 0, three);
    // Mode 3 makes the longitude steps negative and mode 2 leaves the latitude steps positive: 3
    // and 2 come back as -5, and 1 as 1.
    negative.lon_mode = 3;
    negative.lat_mode = 2;
    mdbw::PostcodeRecord_t one = PostcodeTestRecord(0, 1, 0, {PostcodeTestEntry("")});
    PostcodeTestTile_t t(1, {with_signs, negative, one}, 0);
    ASSERT_EQ(t.tile.Open(), 0);
    struct Case_t
    {
        std::size_t record;
        std::uint32_t wanted;
        std::int32_t dlon, dlat;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, -3, 1}, {0, 2, -1, 1}, {1, 2, -5, 1}, {2, 0, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        scposn_type at = {};
        std::uint32_t postcode = 0;
        // Flag and text are passed as null with a size of 0, and the call still succeeds with the
        // position and postcode.
        ASSERT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), t.offsets[c.record], c.wanted, &at,
                                          &postcode, nullptr, nullptr, 0, 0, nullptr),
                  0);
        EXPECT_EQ(at.lon, (0x1000 + c.dlon) * 256) << c.record << " " << c.wanted;
        EXPECT_EQ(at.lat, (-0x2000 + c.dlat) * 256) << c.record << " " << c.wanted;
    }
    // A wanted entry beyond the record.
    EXPECT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), t.offsets[2], 1, nullptr, nullptr, nullptr,
                                      nullptr, 0, 0, nullptr),
              1);
}

// The extended position adds the wanted entry's own offset to its summed place: longitude 0x1000 +
// 4 - 2, latitude -0x2000 + 7, each then times 256. The plain outputs are all null here.
TEST(PostcodeFinder, ExtendedData)
{
    std::vector<mdbw::PostcodeEntry_t> entries(3);
    entries[0].extra_subs = 2;
    entries[1].dlon = 4;
    entries[1].a = 0x12345;
    entries[1].b = 0x3FFFFF;
    entries[1].clon = -2;
    entries[1].clat = 7;
    entries[1].extra_subs = 1;
    const std::uint32_t flags = 0x100 | 0x200 | 0x400 | 0x800 | 0x1000;
    PostcodeTestTile_t t(1, {PostcodeTestRecord(0, 1, 0, entries)}, flags);
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_pcode_fndr_ext_info_type ext;
    ASSERT_EQ(
        MDB_get_pcode_fndr_info(t.tile.Wa(), 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, &ext),
        0);
    EXPECT_EQ(ext.sub_entries, 2);
    EXPECT_GT(ext.offset, 0);
    EXPECT_EQ(ext.value_a, 0x12345);
    EXPECT_EQ(ext.value_b, 0x3FFFFF);
    EXPECT_EQ(ext.lon, (0x1000 + 4 - 2) * 256);
    EXPECT_EQ(ext.lat, (-0x2000 + 7) * 256);
}

TEST(PostcodeFinder, BadAndTruncatedRecords)
{
    mdbw::PostcodeRecord_t r =
        PostcodeTestRecord(0, 1, 2, {PostcodeTestEntry("AB"), PostcodeTestEntry("CD", 1, 1)});
    {
        // Flag bits 6-7 set.
        PostcodeTestTile_t t(1, {r}, 2 << 3 | 0x40);
        ASSERT_EQ(t.tile.Open(), 0);
        EXPECT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                          0, nullptr),
                  1);
        EXPECT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), 1000, 0, nullptr, nullptr, nullptr, nullptr,
                                          0, 0, nullptr),
                  1);
    }
    {
        // More than 256 entries.
        mdbw::PostcodeRecord_t many = r;
        // The two entries of r stay and 299 default ones follow, so that the last is number 300.
        many.entries.resize(301);
        PostcodeTestTile_t t(1, {many}, 0);
        ASSERT_EQ(t.tile.Open(), 0);
        EXPECT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                          0, nullptr),
                  1);
    }
    {
        // The section ends inside the first entry's position: what follows reads as 0.
        PostcodeTestTile_t t(1, {r}, 2 << 3, 5);
        ASSERT_EQ(t.tile.Open(), 0);
        // Starts at 1 so that the 0 expected below must have been written by the call. Uncut,
        // entry 1 would lie at latitude (-0x2000 + 1) * 256; its characters come before the cut
        // and survive.
        scposn_type at = {1, 1};
        char text[32];
        ASSERT_EQ(MDB_get_pcode_fndr_info(t.tile.Wa(), 0, 1, &at, nullptr, nullptr, text,
                                          sizeof text, MDB_LBL_MAP_CODE_PAGE, nullptr),
                  0);
        EXPECT_EQ(at.lat, 0);
        EXPECT_STREQ(text, "P1CD");
    }
}
