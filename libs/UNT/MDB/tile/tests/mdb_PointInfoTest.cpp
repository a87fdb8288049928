/*
 * Builds small map tiles in memory and checks what the point-information calls read from them. The
 * helper tile stores its texts as labels first, hands the label ids to a callback that makes the
 * records, and keeps the resulting table indexes. A test opens the tile, puts an index into a
 * point and passes both to the reading call; the tests of digit runs and coded phones feed bytes
 * or bits straight to the decoders. Status 0 is success, 1 unreadable data or a null output, 2 too
 * little room, and 3 nothing found.
 */
#include "UNT/MDB/tile/mdb_PointInfo.h"

#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
// House number, street and phone, in that order.
constexpr std::uint32_t gcPinfoTestHouseStreetPhone = 0x13;

// Makes a point that refers to a point-information record by its index. The signed cast turns
// 0xFFFFFFFF into -1, which the tests use for a point without a record.
MDB_upnt_type PinfoTestPoint(std::uint32_t index, std::uint16_t type = 0x2A)
{
    MDB_upnt_type point;
    MDB_init_pnt(&point, 0x10001);
    point.type = type;
    point.info_offset = static_cast<std::int32_t>(index);
    return point;
}

// A tile whose point-information table holds the records (shift 0) and whose labels are the
// texts (label ids in `labels`).
struct PinfoTestTile_t
{
    PinfoTestTile_t(
        const std::vector<std::string>& texts,
        const std::function<std::vector<mdbw::Bytes_t>(const std::vector<std::uint32_t>& labels)>&
            records,
        std::uint32_t flags, const std::function<void(mdbw::Subfile_t&)>& more = {})
        : tile(Build(texts, records, flags, more), false)
    {
    }
    // Labels go in first because the records refer to them by id. LabelTile runs the callback when
    // `labels` is already filled, and the callback fills `indexes` in record order.
    mdbw::Tile_t
    Build(const std::vector<std::string>& texts,
          const std::function<std::vector<mdbw::Bytes_t>(const std::vector<std::uint32_t>& labels)>&
              records,
          std::uint32_t flags, const std::function<void(mdbw::Subfile_t&)>& more)
    {
        mdbw::LabelArea_t area;
        for (const std::string& text : texts)
            labels.push_back(area.Add(mdbw::EightBitLabel(text)));
        return mdbt::LabelTile(area, 9, 1252,
                               [&](mdbw::Tile_t& t)
                               {
                                   indexes =
                                       mdbw::PutPinfoTable(t.Get("LBL"), records(labels), 0, flags);
                                   // Calling an empty std::function would throw, so the default
                                   // argument depends on this test.
                                   if (more)
                                       more(t.Get("LBL"));
                               });
    }
    // Both vectors must stay declared above `tile`: members are initialized in declaration order,
    // and Build fills these while `tile` is being initialized. Declared below it, they would be
    // written before their constructors had run.
    std::vector<std::uint32_t> labels;
    std::vector<std::uint32_t> indexes;
    mdbt::OpenedTile_t tile;
};

// Stops at the field's size, so a field filled to its last byte without a terminator still gives a
// bounded string.
std::string PinfoTestText(const char* text, std::size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}
} // namespace

// The low seven bits of a byte hold two base-11 digits as 11 * first + second, and the high bit
// marks the opening and closing bytes. 0x8C, 0x2D, 0x99 are thus 12, 45 and 25, or 1 1, 4 1 and 2
// 3. In 0xF8 the value 120 is 10 and 10, which adds no text at the end; in 0xFF the value 127 is
// 11 and 6, shown as ?6.
TEST(PointInfo, BcdPlusNumbers)
{
    struct Case_t
    {
        std::vector<std::uint8_t> bytes;
        int status;
        const char* text;
    } cases[] = {
        {{0x8C, 0x2D, 0x99}, 0, "114123"},
        {{0x8C, 0xF8}, 0, "11"},
        {{0xFF, 0x80}, 0, "?600"},
        // No closing byte.
        {{0x8C, 0x2D}, 1, ""},
        {{0x8C}, 1, ""},
    };
    for (const Case_t& c : cases)
    {
        char text[104] = {};
        std::uint32_t used = 0;
        EXPECT_EQ(mdb_bcd_plus_text(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()),
                                    text, sizeof text, &used),
                  c.status);
        if (c.status == 0)
        {
            EXPECT_STREQ(text, c.text);
            EXPECT_EQ(used, c.bytes.size());
        }
    }
    // A long run keeps 103 characters.
    std::vector<std::uint8_t> run(80, 12);
    // With both marks set the run is complete, and 80 bytes of value 12 give 160 ones. The cut
    // comes from the buffer, which keeps room for the terminator, and the status is still 0.
    run.front() |= 0x80;
    run.back() |= 0x80;
    char text[104];
    std::uint32_t used = 0;
    ASSERT_EQ(mdb_bcd_plus_text(run.data(), 80, text, sizeof text, &used), 0);
    EXPECT_EQ(std::strlen(text), 103u);
}

// A hyphen in the house number can introduce a unit: in 12-3B the 3 picks DEPT, in 12-9B the 9
// picks #, and the unit B follows the street. A double hyphen stands for a plain one, so 1--2
// prints as 1-2, and a hyphen with nothing after it is dropped.
TEST(PointInfo, AddressLineWithUnitDesignators)
{
    struct Case_t
    {
        const char* house;
        const char* line;
    } cases[] = {
        {"12-3B", "12 MAIN ST DEPT B"},
        {"12-9B", "12 MAIN ST # B"},
        {"1--2", "1-2 MAIN ST"},
        {"7-", "7 MAIN ST"},
    };
    for (const Case_t& c : cases)
    {
        PinfoTestTile_t t(
            {"MAIN ST", c.house},
            [](const std::vector<std::uint32_t>& l) -> std::vector<mdbw::Bytes_t>
            {
                return {mdbw::PinfoRecord(
                    5, {},
                    {mdbw::BcdPlusLabel(l[1]), mdbw::LeN(l[0], 3), mdbw::BcdPlus("5551234")})};
            },
            gcPinfoTestHouseStreetPhone);
        ASSERT_EQ(t.tile.Open(), 0);
        const MDB_upnt_type point = PinfoTestPoint(t.indexes[0]);
        MDB_upinfo_tag_type info;
        ASSERT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 0) << c.house;
        EXPECT_EQ(PinfoTestText(info.address, sizeof info.address), c.line);
        EXPECT_EQ(info.street_label, t.labels[0]);
        EXPECT_EQ(info.street_len, 7);
        EXPECT_EQ(PinfoTestText(info.number, sizeof info.number), "5551234");
        // In system text by default.
        ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, 4), 0);
        EXPECT_EQ(mdbt::LabelWide(info.address, sizeof info.address),
                  std::wstring(c.line, c.line + std::strlen(c.line)));
        EXPECT_EQ(mdbt::LabelWide(info.number, sizeof info.number), L"5551234");
    }
}

// The table flags name the fields a record may have, and the record's own mask picks from them,
// one bit for each of the 11 fields. 0x7EE clears bits 0 and 4, house number and phone, so the
// record's data starts with the street.
TEST(PointInfo, EveryFieldThroughTheLocalMask)
{
    // House, street, city, postcode, phone, exit, skippable, extended, second, extra label and
    // a 2-byte brand.
    const std::uint32_t flags = 0x1FF | 0x2000 | 0x80000 | 1u << 17;
    PinfoTestTile_t t(
        {"ELM ST"},
        [](const std::vector<std::uint32_t>& l) -> std::vector<mdbw::Bytes_t>
        {
            // Without house number and phone: mask bits 1-3 and 5-10.
            const mdbw::Bytes_t mask = mdbw::PinfoLocalMask(0x7EE, 11);
            // A field begins where the one before it ended, so the extra label and brand at the
            // end come out right only if the variable-length blocks are passed by their exact
            // sizes. The extended block's 12 bytes are 1 + 3 + 3 + 1 + 4.
            return {mdbw::PinfoRecord(
                        9, mask,
                        {mdbw::LeN(l[0], 3),
                         {4},
                         {6},
                         mdbw::LeN(0x800000 | 0x400000 | 77, 3),
                         {2},
                         {3},
                         // Skippable: L = 5, F = 4 (tail), then 5 bytes ending in the tail.
                         {0xC5},
                         {1, 2, 0x33, 0x22, 0x11},
                         // Extended: size 12, X = 0x83 (two values, Y), the values, Y = 0x09 and
                         // one item.
                         mdbw::VarSize(12),
                         {0x83},
                         mdbw::LeN(0x10203, 3),
                         mdbw::LeN(0x40506, 3),
                         {0x09},
                         mdbw::LeN(0xAABBCCDD, 4),
                         // Second block: size 2, its byte, data.
                         mdbw::VarSize(2),
                         {0x5A},
                         {0xEE, 0xEF},
                         mdbw::LeN(0x123456, 3),
                         mdbw::LeN(0xBEEF, 2)}),
                    mdbw::PinfoRecord(10, mdbw::PinfoLocalMask(0, 11), {})};
        },
        flags);
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upnt_type point = PinfoTestPoint(t.indexes[0]);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 0);
    EXPECT_EQ(info.label, 9u);
    EXPECT_EQ(PinfoTestText(info.address, sizeof info.address), "ELM ST");
    EXPECT_EQ(info.house_len, 0);
    EXPECT_EQ(info.city, 4u);
    EXPECT_EQ(info.postcode, 6u);
    EXPECT_EQ(info.exit_label, 77u);
    EXPECT_EQ(info.exit_flag, 1);
    EXPECT_EQ(info.highway, 2u);
    EXPECT_EQ(info.exit_facility, 3u);
    EXPECT_EQ(info.skip_length, 5);
    EXPECT_EQ(info.skip_flags, 4u);
    // The tail is the last three of the five skippable bytes, 0x33 0x22 0x11, read low byte first.
    EXPECT_EQ(info.skip_tail, 0x112233u);
    EXPECT_EQ(info.ext_flags, 0x83);
    EXPECT_EQ(info.ext_value1, 0x10203u);
    EXPECT_EQ(info.ext_value2, 0x40506u);
    EXPECT_EQ(info.ext_items_byte, 9);
    EXPECT_NE(info.ext_items_pos, 0u);
    EXPECT_EQ(info.ext_after_pos, info.ext_items_pos + 4);
    EXPECT_EQ(info.second_byte, 0x5A);
    EXPECT_NE(info.second_pos, 0u);
    EXPECT_EQ(info.extra_label, 0x123456u);
    EXPECT_EQ(info.brand, 0xBEEFu);
    std::uint32_t brand = 0;
    ASSERT_EQ(MDB_get_brand_id(t.tile.Wa(), &point, &brand), 0);
    EXPECT_EQ(brand, 0xBEEFu);

    // An empty mask: every field absent.
    point = PinfoTestPoint(t.indexes[1]);
    // `info` still holds the first record's values, so the checks below also show that a call
    // resets the fields a record lacks.
    ASSERT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 0);
    EXPECT_EQ(info.city, gcMdbPinfoNone);
    EXPECT_EQ(info.street_label, gcMdbPinfoNone);
    EXPECT_EQ(info.brand, gcMdbPinfoNone);
}

TEST(PointInfo, MissingAndTruncatedRecords)
{
    PinfoTestTile_t t(
        {"A"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        {
            // A phone run that never ends before the table does.
            return {mdbw::PinfoRecord(1, {}, {{0x8C, 0x2D, 0x2D}})};
        },
        0x10);
    ASSERT_EQ(t.tile.Open(), 0);
    MDB_upinfo_tag_type info;
    MDB_upnt_type point = PinfoTestPoint(0xFFFFFFFF);
    EXPECT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 3);
    // `info` was not initialized, so the empty number shows that the output is cleared even when
    // there is no record.
    EXPECT_EQ(info.number[0], 0);
    point = PinfoTestPoint(1000);
    EXPECT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 3);
    point = PinfoTestPoint(t.indexes[0]);
    EXPECT_EQ(MDB_get_pinfo(t.tile.Wa(), &info, &point), 1);
    EXPECT_EQ(MDB_get_pinfo(t.tile.Wa(), nullptr, &point), 1);
    std::uint32_t brand = 0;
    point = PinfoTestPoint(0xFFFFFFFF);
    // For the brand call a point without a record is no failure: the status is 0 and the value
    // says that there is none.
    ASSERT_EQ(MDB_get_brand_id(t.tile.Wa(), &point, &brand), 0);
    EXPECT_EQ(brand, gcMdbPinfoNone);
    EXPECT_EQ(MDB_get_brand_id(t.tile.Wa(), &point, nullptr), 1);
}

// The full line would be 123 characters and the phone 100 digits. Wide characters take several
// bytes, so the fields hold 37 and 25 of them; the rest is cut and the call still returns 0.
TEST(PointInfo, SystemTextKeepsToItsBuffers)
{
    const std::string street(120, 'S');
    const std::string phone(100, '7');
    PinfoTestTile_t t(
        {street},
        [&](const std::vector<std::uint32_t>& l) -> std::vector<mdbw::Bytes_t>
        {
            return {mdbw::PinfoRecord(
                1, {}, {mdbw::BcdPlus("12"), mdbw::LeN(l[0], 3), mdbw::BcdPlus(phone)})};
        },
        gcPinfoTestHouseStreetPhone);
    ASSERT_EQ(t.tile.Open(), 0);
    const MDB_upnt_type point = PinfoTestPoint(t.indexes[0]);
    MDB_upinfo_tag_type info;
    ASSERT_EQ(MDB_get_pinfo_with_opts(t.tile.Wa(), &info, &point, 0), 0);
    EXPECT_EQ(mdbt::LabelWide(info.address, sizeof info.address).size(), 37u);
    EXPECT_EQ(mdbt::LabelWide(info.number, sizeof info.number), std::wstring(25, L'7'));
}

// A first bit of 1 starts a coded number: the area index as that many ones and a zero, the entry
// within the area's range, then the local number. The range size sets the entry's width, so area 0
// with three entries takes 2 bits and area 1 with one takes none. Local 42 prints as 0042 because
// P is 4. A first bit of 0 starts a 22-bit label id instead.
TEST(PointInfo, CodedPhoneNumbers)
{
    // P = 4 local digits; area codes "01" (numbers 0-2) and "02" (number 3).
    PinfoTestTile_t t(
        {"555-PHONE"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        { return {mdbw::PinfoRecord(1, {}, {})}; },
        4u << 9,
        [](mdbw::Subfile_t& lbl) {
            mdbw::PutPhoneTables(lbl, {{"01", 0}, {"02", 3}}, 2, 1, {"555", "556", "557", "600"},
                                 3);
        });
    ASSERT_EQ(t.tile.Open(), 0);
    struct Case_t
    {
        mdbw::Bytes_t bits;
        int status;
        const char* text;
        std::uint32_t used;
    } cases[] = {
        // 1, area 0 (0), entry 2 (2 bits), local 42 (14 bits).
        {mdbw::LsbBits_t().Put(1, 1).Put(0, 1).Put(2, 2).Put(42, 14).Bytes(), 0, "015570042", 18},
        // 1, area 1 (10), a range of one: no entry bits.
        {mdbw::LsbBits_t().Put(1, 1).Put(1, 1).Put(0, 1).Put(9999, 14).Bytes(), 0, "026009999", 17},
        // Area index 2 beyond the two records.
        {mdbw::LsbBits_t().Put(1, 1).Put(3, 2).Put(0, 1).Bytes(), 1, "", 0},
        // A label.
        {mdbw::LsbBits_t().Put(0, 1).Put(t.labels[0], 22).Bytes(), 0, "555-PHONE", 23},
    };
    for (const Case_t& c : cases)
    {
        mdbw::Bytes_t bytes = c.bits;
        // The padding follows the code, so `used` has to count the code's own bits, 1 + 1 + 2 + 14
        // = 18 in the first case. Resizing can move the data, so the pointer is taken afterwards.
        bytes.resize(bytes.size() + 8, 0);
        mdb_fbitbuf_in_mem_user_type user = {bytes.data(),
                                             static_cast<std::uint32_t>(bytes.size())};
        mdb_fbitbuf_tag_type reader;
        ASSERT_EQ(mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &user, &reader),
                  0);
        char text[104];
        std::uint32_t used = 0;
        EXPECT_EQ(mdb_get_phone_num(t.tile.Wa(), &reader, text, sizeof text, &used), c.status)
            << c.text;
        if (c.status == 0)
        {
            EXPECT_STREQ(text, c.text);
            EXPECT_EQ(used, c.used);
        }
    }
    // A capacity too small for the local digits.
    mdbw::Bytes_t bytes = mdbw::LsbBits_t().Put(1, 1).Put(0, 1).Put(2, 2).Put(42, 14).Bytes();
    bytes.resize(12, 0);
    mdb_fbitbuf_in_mem_user_type user = {bytes.data(), 12};
    mdb_fbitbuf_tag_type reader;
    ASSERT_EQ(mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &user, &reader), 0);
    // The number is 01, 557 and 0042. The first five characters fit in 8 bytes, but the four local
    // digits and a terminator no longer do.
    char small[8];
    std::uint32_t used = 0;
    EXPECT_EQ(mdb_get_phone_num(t.tile.Wa(), &reader, small, sizeof small, &used), 2);
}

// With all bits set the first bit is 1, which asks for a coded number. The tile has no phone
// tables and no local digit count, so the answer is 3, not the 1 given for an area index beyond
// its table.
TEST(PointInfo, EmptyPhoneTablesGiveNothing)
{
    PinfoTestTile_t t(
        {"A"},
        [](const std::vector<std::uint32_t>&) -> std::vector<mdbw::Bytes_t>
        { return {mdbw::PinfoRecord(1, {}, {})}; },
        0);
    ASSERT_EQ(t.tile.Open(), 0);
    mdbw::Bytes_t bytes(8, 0xFF);
    mdb_fbitbuf_in_mem_user_type user = {bytes.data(), 8};
    mdb_fbitbuf_tag_type reader;
    ASSERT_EQ(mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &user, &reader), 0);
    char text[104];
    std::uint32_t used = 0;
    EXPECT_EQ(mdb_get_phone_num(t.tile.Wa(), &reader, text, sizeof text, &used), 3);
}
