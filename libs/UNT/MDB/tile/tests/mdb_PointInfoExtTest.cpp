#include "UNT/MDB/tile/mdb_PointInfoExt.h"

#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
// A tile with the extended records one after the other in RGN data (then 16 bytes of ones),
// the texts as labels, the point-information flags word and what `more` adds to LBL.
struct EpntTestTile_t
{
    using More_t =
        std::function<void(mdbw::Subfile_t& lbl, const std::vector<std::uint32_t>& labels)>;
    EpntTestTile_t(
        const std::vector<std::string>& texts,
        const std::function<std::vector<mdbw::Bytes_t>(const std::vector<std::uint32_t>& labels)>&
            records,
        std::uint32_t flags, const More_t& more = {})
        : tile(Build(texts, records, flags, more), false)
    {
    }
    mdbw::Tile_t
    Build(const std::vector<std::string>& texts,
          const std::function<std::vector<mdbw::Bytes_t>(const std::vector<std::uint32_t>& labels)>&
              records,
          std::uint32_t flags, const More_t& more)
    {
        mdbw::LabelArea_t area;
        for (const std::string& text : texts)
            labels.push_back(area.Add(mdbw::EightBitLabel(text)));
        mdbw::TileValues_t values;
        for (const mdbw::Bytes_t& record : records(labels))
        {
            offsets.push_back(static_cast<std::uint32_t>(values.rgn_data.size()));
            values.rgn_data.insert(values.rgn_data.end(), record.begin(), record.end());
        }
        values.rgn_data.resize(values.rgn_data.size() + 16, 0xFF);
        return mdbt::LabelTile(
            area, 9, 1252,
            [&](mdbw::Tile_t& t)
            {
                mdbw::PutPinfoTable(t.Get("LBL"), {}, 0, flags);
                if (more)
                    more(t.Get("LBL"), labels);
            },
            values);
    }
    MDB_upnt_type Point(std::size_t record)
    {
        MDB_upnt_type point;
        MDB_init_pnt(&point, 0x18001);
        point.type = 267;
        point.label = 3;
        point.ext_word = tile.Wa()->rgn.rgn_data_offset + offsets[record];
        return point;
    }
    std::vector<std::uint32_t> labels;
    std::vector<std::uint32_t> offsets;
    mdbt::OpenedTile_t tile;
};

std::string EpntTestText(const char* text, std::size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// Fields up to the phone: no label (22 bits), then flag bits and values.
mdbw::LsbBits_t& EpntTestSkipLabel(mdbw::LsbBits_t& bits)
{
    return bits.Put(0, 22);
}
} // namespace

TEST(ExtendedPointData, LeadBytesAndHouseNumbers)
{
    EpntTestTile_t t(
        {"CAFE"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t none;
            EpntTestSkipLabel(none).Put(0, 5);
            mdbw::LsbBits_t first;
            EpntTestSkipLabel(first).Put(1, 1).Put(0x8C, 8).Put(0x2D, 8).Put(0x99, 8).Put(0, 4);
            mdbw::LsbBits_t second;
            second.Put(1, 1).Put(0x8C, 8).Put(0xF8, 8).Put(0, 4);
            return {mdbw::EpntRecord(0xE5, {}, none.Bytes()),
                    mdbw::EpntRecord(0xF0, {}, first.Bytes()),
                    mdbw::EpntRecord(0xF1, mdbw::EightBitLabel("CAFE"), second.Bytes())};
        },
        0);
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upinfo_tag_type info;
    MDB_upnt_type point = t.Point(0);
    EXPECT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, gcMdbPinfoMapText), 1);
    point = t.Point(1);
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, gcMdbPinfoMapText), 0);
    EXPECT_EQ(EpntTestText(info.address, sizeof info.address), "114123");
    EXPECT_EQ(info.house_len, 6);
    EXPECT_EQ(info.label, 3u);
    point = t.Point(2);
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, gcMdbPinfoMapText), 0);
    EXPECT_EQ(EpntTestText(info.address, sizeof info.address), "11");
    // No class fields: no record.
    point.ext_word = 0;
    EXPECT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 3);
}

TEST(ExtendedPointData, FullRecordWithFormatsAndUnits)
{
    // Early phone format, extra label, extra block, 24-bit value, opening hours, ext flags.
    const std::uint32_t flags =
        1u << 22 | 1u << 13 | 1u << 8 | 1u << 24 | 1u << 25 | 1u << 26 | 3u << 14;
    EpntTestTile_t t(
        {"12-3B", "MAIN ST", "123", "(1) 2"},
        [](const std::vector<std::uint32_t>& l) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t bits;
            EpntTestSkipLabel(bits)
                .Put(1, 1)
                .Put(l[0] >> 16 & 0x3F, 8)
                .Put(l[0] & 0xFFFF, 16)
                .Put(1, 1)
                .Put(l[1], 22)
                // One city: index 1 without bits; postcode 2 of 3 in 2 bits.
                .Put(1, 1)
                .Put(1, 1)
                .Put(1, 2)
                // Phone: a label.
                .Put(1, 1)
                .Put(0, 1)
                .Put(l[2], 22)
                // Brand, 4 bits.
                .Put(1, 1)
                .Put(9, 4)
                .Put(1, 1)
                .Put(0x1234, 22)
                // Phone format index 1 (unary).
                .Put(1, 1)
                .Put(0, 1)
                // Extra block: size 2, type 7, one byte more.
                .Put(1, 1)
                .PutVarSize(2)
                .Put(7, 8)
                .Put(0xAB, 8)
                .Put(1, 1)
                .Put(0xABCDEF, 24)
                .Put(1, 1)
                .PutVarSize(1)
                .Put(0x55, 8)
                .Put(1, 1)
                .Put(1, 2)
                .Put(0xBEEF, 16);
            return {mdbw::EpntRecord(0xF0, {}, bits.Bytes())};
        },
        flags,
        [](mdbw::Subfile_t& lbl, const std::vector<std::uint32_t>& l)
        {
            mdbw::PutLblTable(lbl, 59, {1, 0, 0}, 3);
            mdbw::PutLblTable(lbl, 114, mdbw::Bytes_t(9, 0), 3);
            mdbw::PutPhoneFormats(lbl, {l[3]}, 0);
        });
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upnt_type point = t.Point(0);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, gcMdbPinfoMapText), 0);
    EXPECT_EQ(EpntTestText(info.address, sizeof info.address), "12 MAIN ST DEPT B");
    EXPECT_EQ(info.house_len, 2);
    EXPECT_EQ(info.street_len, 7);
    EXPECT_EQ(info.street_label, t.labels[1]);
    EXPECT_EQ(EpntTestText(info.number, sizeof info.number), "123");
    EXPECT_EQ(mdbt::LabelWide(info.phone_fmt, sizeof info.phone_fmt), L"(1) 23");
    EXPECT_EQ(info.city, 1u);
    EXPECT_EQ(info.postcode, 2u);
    EXPECT_EQ(info.brand, 9u);
    EXPECT_EQ(info.extra_label, 0x1234u);
    EXPECT_EQ(info.second_byte, 7);
    EXPECT_NE(info.second_pos, 0u);
    EXPECT_EQ(info.extra_value, 0xABCDEFu);
    EXPECT_EQ(info.hours_flag, 1u);
    EXPECT_NE(info.hours_pos, gcMdbPinfoNone);
    EXPECT_EQ(info.ext_pflags, 0xBEEFu);
    // In system text by default.
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, 0), 0);
    EXPECT_EQ(mdbt::LabelWide(info.address, sizeof info.address), L"12 MAIN ST DEPT B");
    EXPECT_EQ(mdbt::LabelWide(info.number, sizeof info.number), L"123");
}

TEST(ExtendedPointData, TextsByLanguage)
{
    EpntTestTile_t t(
        {"ONE", "DEUX-1B", "RUE", "ROAD"},
        [](const std::vector<std::uint32_t>& l) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t bits;
            // Nothing up to the phone, no brand; address lines by language (the
            // last in language 4 wins), then street labels by language.
            EpntTestSkipLabel(bits)
                .Put(0, 6)
                .Put(1, 1)
                .Put(l[0] | 4u << 22 | 1u << 28, 29)
                .Put(l[1] | 4u << 22 | 1u << 28, 29)
                .Put(l[0] | 9u << 22, 29)
                .Put(1, 1)
                .Put(l[3] | 9u << 22 | 1u << 28, 29)
                .Put(l[2] | 4u << 22, 29);
            return {mdbw::EpntRecord(0xF0, {}, bits.Bytes())};
        },
        1u << 20 | 1u << 21);
    mdbt::LabelHostHooks_t hooks([](MDB_host_hooks_type& h)
                                 { h.get_language = []() -> std::uint8_t { return 4; }; });
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upnt_type point = t.Point(0);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, gcMdbPinfoMapText), 0);
    EXPECT_EQ(EpntTestText(info.address, sizeof info.address), "DEUX RUE APT B");
    EXPECT_EQ(info.street_label, t.labels[2]);
}

TEST(ExtendedPointData, UnitSplits)
{
    mdbt::OpenedTile_t tile(mdbt::LabelTile(mdbw::LabelArea_t(), 9), false);
    ASSERT_EQ(tile.Open(), 0);
    struct Case_t
    {
        const char* line;
        const char* kept;
        const char* unit;
    } cases[] = {
        {"12--3", "12-3", ""}, {"12-1 5", "12", "APT  5"}, {"12-A", "12", ""},
        {"12-", "12", ""},     {"12-7", "12", "UNIT "},    {"THE OPEN MAP", "THE OPEN MAP", ""},
    };
    for (const Case_t& c : cases)
    {
        char line[152] = {};
        std::strcpy(line, c.line);
        char unit[152];
        ASSERT_EQ(mdb_split_epnt_addr(tile.Wa(), line, sizeof line, unit, sizeof unit), 0);
        EXPECT_STREQ(line, c.kept) << c.line;
        EXPECT_STREQ(unit, c.unit) << c.line;
    }
    char line[152] = "12-3 LONG UNIT";
    char unit[8];
    EXPECT_EQ(mdb_split_epnt_addr(tile.Wa(), line, sizeof line, unit, sizeof unit), 2);
    EXPECT_EQ(mdb_split_epnt_addr(tile.Wa(), line, sizeof line, unit, 0), 1);
}

TEST(ExtendedPointData, PhonePatterns)
{
    struct Case_t
    {
        const char* pattern;
        const char* phone;
        const char* formatted;
    } cases[] = {
        {"(1) 2", "123", "(1) 23"},
        {"1-2-9", "123", "1-23-9"},
        {"0(3)", "1-23", "(1-2)"},
        {"2 2", "12-34", "12 34"},
    };
    for (const Case_t& c : cases)
    {
        char out[151];
        mdb_apply_phone_pattern(c.pattern, c.phone, out, sizeof out, 1252);
        EXPECT_STREQ(out, c.formatted) << c.pattern;
    }
}

TEST(ExtendedPointData, NothingReadPastTheRecord)
{
    // Every late field enabled, but the record ends right after the phone flag; the bytes
    // after it are ones.
    const std::uint32_t flags = 1u << 13 | 1u << 24 | 1u << 25 | 1u << 26;
    EpntTestTile_t t(
        {"A"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t bits;
            EpntTestSkipLabel(bits).Put(0, 5);
            return {mdbw::EpntRecord(0xF0, {}, bits.Bytes())};
        },
        flags);
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upnt_type point = t.Point(0);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 0);
    EXPECT_EQ(info.brand, gcMdbPinfoNone);
    EXPECT_EQ(info.extra_label, gcMdbPinfoNone);
    EXPECT_EQ(info.extra_value, gcMdbPinfoNone);
    EXPECT_EQ(info.hours_flag, 0u);
    EXPECT_EQ(info.hours_pos, gcMdbPinfoNone);
    EXPECT_EQ(info.ext_pflags, 0u);

    // A house-number run that does not end inside the record.
    EpntTestTile_t open_run(
        {"A"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t bits;
            EpntTestSkipLabel(bits).Put(1, 1).Put(0x8C, 8).Put(0x2D, 1);
            return {mdbw::EpntRecord(0xF0, {}, bits.Bytes())};
        },
        0);
    ASSERT_EQ(open_run.tile.Open(), 0);
    point = open_run.Point(0);
    EXPECT_EQ(MDB_get_pinfo(open_run.tile.Wa(), &info, &point), 1);

    // A street label that runs past the record (the ones after it would read as flags), and a
    // last field that starts inside the record but ends past it.
    EpntTestTile_t short_street(
        {"A"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        {
            mdbw::LsbBits_t bits;
            EpntTestSkipLabel(bits).Put(0, 1).Put(1, 1).Put(5, 22).Put(0, 3);
            mdbw::Bytes_t bytes = bits.Bytes();
            bytes.resize(5);
            mdbw::LsbBits_t late;
            EpntTestSkipLabel(late).Put(0, 6).Put(1, 1).Put(0xABC, 11);
            return {mdbw::EpntRecord(0xF0, {}, bytes), mdbw::EpntRecord(0xF0, {}, late.Bytes())};
        },
        1u << 24);
    ASSERT_EQ(short_street.tile.Open(), 0);
    point = short_street.Point(0);
    EXPECT_EQ(MDB_get_pinfo(short_street.tile.Wa(), &info, &point), 1);
    point = short_street.Point(1);
    EXPECT_EQ(MDB_get_pinfo(short_street.tile.Wa(), &info, &point), 1);
}
