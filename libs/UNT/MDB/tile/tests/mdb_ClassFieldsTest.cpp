/*
 * Decodes the variable-length class blocks of extended features and the fixed-size chart metadata
 * records, and compares the fields with hand-made bytes. Group, type and subtype select a class,
 * the block's first byte gives the amount of data, and the class decides how that data fills the
 * output block. Block tests run on a bare work area whose RGN file is a byte array, while the
 * chart test opens a complete tile. The offset is both input and output, so it has to be reset
 * before a block is read again.
 */
#include "UNT/MDB/tile/mdb_ClassFields.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// A work area whose RGN file is the given bytes.
class ClassFieldsArea_t
{
public:
    // The file is opened over the storage of mBytes, so the vector must keep its contents
    // unchanged while the file is open. The work area is raw memory until MDB_create_work_area
    // sets it up, which is why the file handle is assigned after that call.
    explicit ClassFieldsArea_t(std::vector<std::uint8_t> bytes)
        : mBytes(std::move(bytes)),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 4096);
    }
    // The order matters: the file handle lives inside the work area, so it is closed before the
    // area is destroyed, and the raw memory goes last through the operator that matches its
    // allocation.
    ~ClassFieldsArea_t()
    {
        mdb_fclose(&mWa->rgn.rgn_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    // A copy would hold the same work area pointer and release it a second time.
    ClassFieldsArea_t(const ClassFieldsArea_t&) = delete;
    ClassFieldsArea_t& operator=(const ClassFieldsArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }

private:
    std::vector<std::uint8_t> mBytes;
    MDB_work_area_tag_type* mWa;
};

TEST(ClassFields, ClassTableRows)
{
    // Subtype and group both matter: type 0x103 with subtype 1 is class 2 among points but class 1
    // among lines, and subtype 0 of the same point type is class 3.
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtPoints, 0x103, 1), 2);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtPoints, 0x103, 0), 3);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtPoints, 0x10F, 9), 14);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtPoints, 0x139, 3), 1);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtAreas, 0x86, 21), 16);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtLines, 0x45, 31), 4);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtLines, 0x45, 40), 1);
    EXPECT_EQ(mdb_get_class(gcMdbGroupExtLines, 0x103, 1), 1);
}

TEST(ClassFields, BlocksDecodeAndAdvanceByTheirFirstByte)
{
    struct Case_t
    {
        const char* name;
        std::uint8_t group;
        std::uint16_t type;
        std::uint8_t subtype;
        std::vector<std::uint8_t> bytes;
        int status;
        std::uint8_t cls;
        std::uint32_t value; // u32 at block 0
        std::uint32_t advance;
    };
    // The top three bits of the first byte give the data size and the low five bits are b. 0x85 is
    // 100 and 00101: one byte follows and b is 5. 0xA5 has two bytes, placed below b: 5 << 16 |
    // 0x1234. 0xC0 has three. 0xE0 is followed by a size prefix: 0x0B >> 1 is 5 data bytes, so the
    // block takes 1 + 1 + 5 = 7.
    const Case_t cases[] = {
        {"value in b", 18, 0x109, 3, {0x05}, 0, 10, 5, 1},
        {"0x85: one byte", 18, 0x109, 3, {0x85, 0x02}, 0, 10, 5 + 32 * 2, 2},
        {"0xA5: two bytes", 18, 0x108, 0, {0xA5, 0x34, 0x12}, 0, 12, 0x51234, 3},
        {"LBL label", 18, 0x10B, 0, {0xC0, 0x01, 0x02, 0x43}, 0, 14, 0x030201, 4},
        {"RGN label", 18, 0x10B, 0, {0xC1, 0x01, 0x02, 0x03}, 0, 14, 0x80000001, 4},
        {"0xE0: size prefix", 18, 0x200, 0, {0xE0, 0x0B, 1, 2, 3, 4, 5}, 0, 1, 0, 7},
        {"class 20 too wide", 18, 0x13D, 0, {0xE2, 0x03, 1}, 1, 1, 0, 3},
        {"class 20", 18, 0x13D, 1, {0xA0, 0x34, 0x12}, 0, 20, 0x1234, 3},
        {"class 5 with data", 2, 0x86, 1, {0x87, 9}, 0, 1, 0, 2},
        {"class 15 without data", 18, 0x107, 13, {0x01}, 1, 15, 0, 1},
        {"marine: colour and line style", 12, 0x44, 0, {0x85, 9}, 0, 4, 0x010105, 2},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClassFieldsArea_t area(c.bytes);
        MDB_aux_info_tag_type info = {};
        std::uint32_t offset = 0;
        EXPECT_EQ(mdb_get_class_flds(area.Wa(), c.group, c.type, c.subtype, &offset, &info),
                  c.status);
        EXPECT_EQ(info.cls, c.cls);
        std::uint32_t value = 0;
        std::memcpy(&value, info.block, 4);
        // A failed decode still has to report its class and move the offset, but its block
        // contents are not compared.
        if (c.status == 0)
        {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(offset, c.advance);
        // Without an output the block is only skipped.
        offset = 0;
        // With a null output the status is 0 even for the rows that fail above, and the offset
        // must advance by the same amount, so a caller can step over a block it cannot use.
        EXPECT_EQ(mdb_get_class_flds(area.Wa(), c.group, c.type, c.subtype, &offset, nullptr), 0);
        EXPECT_EQ(offset, c.advance);
    }
    // A block whose data runs past the file fails without reading beyond it.
    ClassFieldsArea_t cut({0xC0, 0x01});
    MDB_aux_info_tag_type info = {};
    std::uint32_t offset = 0;
    EXPECT_NE(mdb_get_class_flds(cut.Wa(), 18, 0x10B, 0, &offset, &info), 0);
}

TEST(ClassFields, PackedClassesUseTheMapsCounts)
{
    // The block is a byte array, so the value is copied out instead of being read through a cast
    // pointer, which would depend on alignment.
    const auto u32 = [](const MDB_aux_info_tag_type& info, unsigned at)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, info.block + at, 4);
        return value;
    };
    // Class 19: a region index as wide as the region count needs (5 regions: 3 bits), then
    // 7 bits, most significant first; b bit 1 is the flag.
    ClassFieldsArea_t regions({0x87, 0xA1});
    // The count must be set before decoding because it fixes the width of the first field. 0xA1 is
    // 10100001: the first three bits, 101, give region 5; the remaining 00001, filled with two
    // zero bits to seven, gives 4. The flag is set because b is 7.
    regions.Wa()->lbl.region_tbl.count = 5;
    MDB_aux_info_tag_type info = {};
    std::uint32_t offset = 0;
    ASSERT_EQ(mdb_get_class_flds(regions.Wa(), 2, 0x93, 7, &offset, &info), 0);
    EXPECT_EQ(info.cls, 19);
    EXPECT_EQ(u32(info, 0), 5u);
    EXPECT_EQ(u32(info, 4), 4u);
    EXPECT_EQ(info.block[36], 1);
    EXPECT_EQ(offset, 2u);
    // Class 16 with b bit 0: codes 0x18 + bits 1-2 and 0x18 + bits 3-4.
    ClassFieldsArea_t codes({0x8B, 0x01});
    // 0x8B has b = 01011: bit 0 is set, and bits 1-2 and bits 3-4 are both 01, so both codes are
    // 0x18 + 1. The assignment inside the argument resets the offset left by the previous block.
    ASSERT_EQ(mdb_get_class_flds(codes.Wa(), 2, 0x86, 19, &(offset = 0), &info), 0);
    EXPECT_EQ(info.cls, 16);
    EXPECT_EQ(info.block[0], 0x19);
    EXPECT_EQ(info.block[1], 0x19);
    // Class 15 without photos: the byte, the second flag's top byte, the offset after them.
    ClassFieldsArea_t photo({0xA3, 0x07, 0x09});
    // 0xA3 announces two data bytes. The second, 0x09, lands in the top byte of its word, hence
    // 0x09000000, and the stored offset 3 is the position just behind the block.
    ASSERT_EQ(mdb_get_class_flds(photo.Wa(), 18, 0x107, 13, &(offset = 0), &info), 0);
    EXPECT_EQ(info.cls, 15);
    EXPECT_EQ(info.block[8], 0x07);
    EXPECT_EQ(u32(info, 12), 0x09000000u);
    EXPECT_EQ(u32(info, 16), 3u);
    EXPECT_EQ(offset, 3u);
}

TEST(ClassFields, ChartMetadataRecords)
{
    mdbw::TileValues_t v;
    // Record 2: codes 2 and 1 (byte 0 = 0b0110), labels 1..4, six coordinates, a value, dates
    // 3/2001, 12/2010 and 7/2015 day 9, a byte and a 24-bit value.
    mdbw::Bytes_t record = {0x06, 1, 0, 0, 2, 0, 0};
    // Coordinates are stored in three bytes, low byte first, and come back shifted left by 8, so
    // the sixth reads as 6 << 8.
    for (std::uint8_t i = 1; i <= 6; ++i)
        record = mdbw::Concat({record, {i, 0, 0}});
    record = mdbw::Concat({record,
                           mdbw::Le32(0x12345678),
                           {3, 0, 0, 4, 0, 0},
                           mdbw::Le16(3u << 12 | 2001),
                           mdbw::Le16(12u << 12 | 2010),
                           mdbw::Le16(7u << 12 | 2015),
                           {9, 0x55, 0x21, 0x43, 0x65}});
    // 7 bytes of codes and labels, 18 of coordinates, 4 for the value, 6 for two more labels, 6
    // for the dates and 5 at the end make 46. Another size would shift the record away from where
    // the reader looks for it.
    ASSERT_EQ(record.size(), 46u);
    // A blank first record puts the filled one at offset 46, so reading number 2 shows that
    // records count from 1.
    v.chart_metadata = mdbw::Concat({mdbw::Bytes_t(46, 0), record});
    v.chart_flags = 1;
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_chart_meta_tag_type meta = {};
    meta.number = 2;
    ASSERT_EQ(MDB_get_chart_metadata(tile.Wa(), &meta), 0);
    EXPECT_EQ(meta.code, 2);
    EXPECT_EQ(meta.second_code, 2);
    EXPECT_EQ(meta.name_label, 1u);
    EXPECT_EQ(meta.fourth_label, 4u);
    EXPECT_EQ(meta.coords[5], 6 << 8);
    EXPECT_EQ(meta.value25, 0x12345678u);
    // A date packs the month into the top four bits and the year into the low twelve: 3 << 12 |
    // 2001.
    EXPECT_EQ(meta.first_date.year, 2001);
    EXPECT_EQ(meta.first_date.month, 3);
    EXPECT_EQ(meta.second_date.month, 12);
    EXPECT_EQ(meta.third_date.day, 10); // 9, plus 1 by the table's flag bit 0
    EXPECT_EQ(meta.value42, 0x55);
    EXPECT_EQ(meta.value43, 0x654321u);
    // The table holds two records, so 0 and 3 are the nearest numbers outside it on either side;
    // both must answer 3.
    for (const std::uint32_t number : {0u, 3u})
    {
        meta.number = number;
        EXPECT_EQ(MDB_get_chart_metadata(tile.Wa(), &meta), 3);
    }
}
} // namespace
