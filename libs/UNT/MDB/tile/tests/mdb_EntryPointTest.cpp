/*
 * Writes entry-point blocks and exit-service tables into tiles in memory and reads them back. Most
 * entry tests go through EntryTestWalk, which opens the tile, loads the point's information record
 * and steps a walker from the first entry to the end, copying out each result. One test fills the
 * information structure by hand instead, to start a block inside a byte of RGN. Status 0 means a
 * result was read and 3 that there is nothing more or the number is outside the table; 1 covers
 * missing arguments and a list of services without an end.
 */
#include "UNT/MDB/tile/mdb_EntryPoint.h"
#include "UNT/MDB/tile/mdb_ExitService.h"

#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_EntryPoint.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

namespace
{
// A tile whose one point-information record carries the entry blocks as its second block.
mdbw::Tile_t EntryTestTile(const std::vector<mdbw::EntryBlock_t>& blocks, unsigned k)
{
    const mdbw::Bytes_t data = mdbw::EntryBlocks(blocks, k);
    // The flag byte describes the first block and says whether another follows it.
    const std::uint8_t flags = mdbw::EntryBlockFlags(blocks.front(), blocks.size() > 1);
    return mdbt::LabelTile(
        mdbw::LabelArea_t(), 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            // The second block is a size, one flag byte and the data; the size counts the data
            // alone, without the flag byte.
            mdbw::PutPinfoTable(
                t.Get("LBL"),
                {mdbw::PinfoRecord(
                    1, {},
                    {mdbw::VarSize(static_cast<std::uint32_t>(data.size())), {flags}, data})},
                0, 0x100);
        });
}

// Longitude comes first here, but EntryTestOut_t starts with latitude, so the pairs appear swapped
// between input and expected result.
mdbw::Entry_t EntryTestAt(std::int32_t lon, std::int32_t lat, bool lat_flag = false)
{
    mdbw::Entry_t entry;
    entry.lon = lon;
    entry.lat = lat;
    entry.lat_flag = lat_flag;
    return entry;
}

// One result of the walker. The tests fill it by position, so its field order must match both
// their braces and the push_back in EntryTestWalk.
struct EntryTestOut_t
{
    std::int32_t lat, lon;
    std::uint32_t number, label;
    std::uint8_t code, sub_kind, flag, label_kind;
    std::uint16_t value16;
    std::uint8_t value8;
    std::uint32_t value32;
    bool operator==(const EntryTestOut_t&) const = default;
};

std::vector<EntryTestOut_t> EntryTestWalk(mdbt::OpenedTile_t& tile, int* last_status,
                                          std::uint32_t k_flags = 0)
{
    EXPECT_EQ(tile.Open(), 0);
    // Has to be set before the walk starts, since the flags tell the reader how many extra
    // coordinate bits the entries carry.
    tile.Wa()->tre.ext_ofs_flags = k_flags;
    MDB_upnt_type point;
    MDB_init_pnt(&point, 0x10001);
    point.type = 0x2A;
    point.info_offset = 0;
    MDB_upinfo_tag_type info;
    EXPECT_EQ(MDB_get_pinfo(tile.Wa(), &info, &point), 0);
    MDB_entry_pnt_sws_type walker = {};
    // The walker keeps a pointer to info, which must therefore live as long as the walk.
    walker.pinfo = &info;
    std::vector<EntryTestOut_t> out;
    int status = MDB_get_1st_entry_point(tile.Wa(), &walker);
    // Stops a walk that does not end by itself after 100 results; last_status is then still 0, and
    // the callers' check for 3 fails.
    for (int guard = 0; status == 0 && guard < 100; ++guard)
    {
        out.push_back({walker.lat, walker.lon, walker.out_number, walker.label, walker.code,
                       walker.sub_kind, walker.flag, walker.label_kind, walker.value16,
                       walker.value8, walker.value32});
        status = MDB_get_nxt_entry_point(tile.Wa(), &walker);
    }
    *last_status = status;
    return out;
}
} // namespace

TEST(EntryPoints, ThreePlainEntries)
{
    mdbw::EntryBlock_t block;
    block.entries = {EntryTestAt(10, 20), EntryTestAt(-1, -2, true),
                     EntryTestAt(0x7FFFFF, 0x3FFFFF)};
    mdbt::OpenedTile_t tile(EntryTestTile({block}, 0), false);
    int status = 0;
    const std::vector<EntryTestOut_t> out = EntryTestWalk(tile, &status);
    EXPECT_EQ(status, 3);
    ASSERT_EQ(out.size(), 3u);
    // Coordinates are 24-bit units shifted left by 8, so latitude 20 becomes 5120 and longitude 10
    // becomes 2560. The flag comes out as the inverse of lat_flag: 1 here, 0 for the second entry.
    EXPECT_EQ(out[0], (EntryTestOut_t{20 * 256, 10 * 256, 1, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(out[1], (EntryTestOut_t{-512, -256, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The largest positive signed 24-bit longitude must stay positive after the shift.
    EXPECT_EQ(out[2].lon, 0x7FFFFF00);
    EXPECT_EQ(out[2].lat, 0x3FFFFF00);
    EXPECT_EQ(out[2].number, 3u);
}

TEST(EntryPoints, LabelsVariablePartsSubRecordsAndBlocks)
{
    mdbw::EntryBlock_t first;
    first.labels = true;
    first.variable = true;
    mdbw::Entry_t a = EntryTestAt(1, 2);
    a.label = 0x123;
    a.label_kind = 1;
    a.code = 5;
    a.has_value16 = true;
    a.value16 = 0xBEEF;
    // With k = 2 the extra bits sit just below the 24-bit unit, shifted by 8 - 2 = 6: longitude
    // 256 + (3 << 6) = 448 and latitude 512 + (1 << 6) = 576.
    a.lon_extra = 3;
    a.lat_extra = 1;
    a.subs = {{0x11, 2, 7}, {0x22, 1, 9}};
    mdbw::Entry_t b = EntryTestAt(3, 4);
    // A nonzero label together with kind 3 shows that the kind decides: the result must have label
    // 0.
    b.label = 0x3FFFFF;
    b.label_kind = 3;
    b.has_options = true;
    b.has_value8 = true;
    b.value8 = 0x42;
    b.has_value32 = true;
    b.value32 = 0xCAFEF00D;
    first.entries = {a, b};
    mdbw::EntryBlock_t second;
    // This block has neither labels nor variable parts, so the walker must switch to the second
    // block's own layout.
    second.entries = {EntryTestAt(5, 6)};
    mdbt::OpenedTile_t tile(EntryTestTile({first, second}, 2), false);
    int status = 0;
    // k = 2 in bits 11-13 of the extended-type flags.
    const std::vector<EntryTestOut_t> out = EntryTestWalk(tile, &status, 2u << 11);
    EXPECT_EQ(status, 3);
    // Entry a gives itself and its two sub-records, b gives one and the second block one: 3 + 1 +
    // 1.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0],
              (EntryTestOut_t{2 * 256 | 1 << 6, 256 | 3 << 6, 1, 0x123, 5, 0, 1, 1, 0xBEEF, 0, 0}));
    EXPECT_EQ(out[1].label, 0x11u);
    EXPECT_EQ(out[1].sub_kind, 2);
    EXPECT_EQ(out[1].code, 7);
    EXPECT_EQ(out[2].label, 0x22u);
    EXPECT_EQ(out[2].code, 9);
    // Label kind 3: no label.
    EXPECT_EQ(out[3], (EntryTestOut_t{4 * 256, 3 * 256, 2, 0, 0, 0, 1, 3, 0, 0x42, 0xCAFEF00D}));
    EXPECT_EQ(out[4].lon, 5 * 256);
    // Numbers count entries across blocks and skip sub-records, so the fifth result is entry 3.
    EXPECT_EQ(out[4].number, 3u);
}

TEST(EntryPoints, BlockInRgnAtABitPhase)
{
    // The extended readers' extra block: bit 3 of the second byte names RGN, bits 0-2 the
    // phase. The block starts 3 bits into the data's second byte.
    mdbw::EntryBlock_t block;
    block.entries = {EntryTestAt(7, 8)};
    const mdbw::Bytes_t bytes = mdbw::EntryBlocks({block}, 0);
    // 0xAA is a byte to be skipped; 0x05 fills the three low bits in front of the block.
    mdbw::Bytes_t data = {0xAA, 0x05};
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Each byte is split over two: its low 5 bits go above the 3 bits already there, its high
        // 3 bits start the next byte. For example 0xE1 adds 0x08 to the current byte and 0x07 to
        // the next.
        data[data.size() - 1] = static_cast<std::uint8_t>(data.back() | bytes[i] << 3);
        data.push_back(static_cast<std::uint8_t>(bytes[i] >> 5));
    }
    mdbw::TileValues_t values;
    values.rgn_data = data;
    mdbt::OpenedTile_t tile(mdbt::LabelTile(mdbw::LabelArea_t(), 9, 1252, {}, values), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_upinfo_tag_type info = {};
    info.second_byte = mdbw::EntryBlockFlags(block, false);
    info.second_byte2 = 8 | 3;
    // Together with the phase of 3 this puts the start at bit 3 of the second data byte, past
    // 0xAA.
    info.second_pos = tile.Wa()->rgn.rgn_data_offset + 1;
    MDB_entry_pnt_sws_type walker = {};
    walker.pinfo = &info;
    ASSERT_EQ(MDB_get_1st_entry_point(tile.Wa(), &walker), 0);
    EXPECT_EQ(walker.lon, 7 * 256);
    EXPECT_EQ(walker.lat, 8 * 256);
    EXPECT_EQ(MDB_get_nxt_entry_point(tile.Wa(), &walker), 3);
}

TEST(EntryPoints, NoBlockAndMissingArguments)
{
    mdbt::OpenedTile_t tile(mdbt::LabelTile(mdbw::LabelArea_t(), 9), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_upinfo_tag_type info = {};
    MDB_entry_pnt_sws_type walker = {};
    // The walker is zeroed, so its pinfo is null; that is a missing argument, while an empty info
    // below is just the end.
    EXPECT_EQ(MDB_get_1st_entry_point(tile.Wa(), &walker), 1);
    walker.pinfo = &info;
    EXPECT_EQ(MDB_get_1st_entry_point(tile.Wa(), &walker), 3);
    EXPECT_EQ(MDB_get_1st_entry_point(nullptr, &walker), 1);
}

TEST(ExitServices, RecordsAndCounts)
{
    for (const bool four : {false, true})
    {
        mdbt::OpenedTile_t tile(mdbt::LabelTile(mdbw::LabelArea_t(), 9, 1252,
                                                [&](mdbw::Tile_t& t)
                                                {
                                                    // The final true or false marks the last service of
                                                    // an exit: record 1 is an exit of its own, records 2
                                                    // to 4 form the next, and record 5 is left open.
                                                    mdbw::PutExitServices(
                                                        t.Get("LBL"),
                                                        {{0x123456 & 0x3FFFFF, 5, 17, 9, true},
                                                         {1, 1, 1, 1, false},
                                                         {2, 2, 2, 2, false},
                                                         {3, 3, 3, 3, true},
                                                         {4, 4, 4, 4, false}},
                                                        four);
                                                }),
                                false);
        ASSERT_EQ(tile.Open(), 0);
        MDB_ex_srvc_type service = {};
        service.number = 1;
        ASSERT_EQ(MDB_get_exit_srvc(tile.Wa(), &service), 0);
        EXPECT_EQ(service.reference, 0x123456u & 0x3FFFFF);
        EXPECT_EQ(service.service_class, 5);
        EXPECT_EQ(service.service_type, 17);
        // With four set the extra value is not kept, and 9 reads back as 0.
        EXPECT_EQ(service.extra, four ? 0 : 9);
        for (const std::uint32_t outside : {0u, 6u})
        {
            service.number = outside;
            EXPECT_EQ(MDB_get_exit_srvc(tile.Wa(), &service), 3);
            // The reference must be overwritten on failure, or the value of the earlier successful
            // read would remain.
            EXPECT_EQ(service.reference, 0xFFFFFFFFu);
        }
        std::uint16_t count = 0;
        ASSERT_EQ(MDB_get_n_exit_srvcs(tile.Wa(), 1, &count), 0);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(MDB_get_n_exit_srvcs(tile.Wa(), 2, &count), 0);
        // Counts from the given record up to and including the marked one: 2, 3 and 4.
        EXPECT_EQ(count, 3);
        // The last exit has no last mark before the table ends.
        EXPECT_EQ(MDB_get_n_exit_srvcs(tile.Wa(), 5, &count), 1);
        EXPECT_EQ(MDB_get_n_exit_srvcs(tile.Wa(), 0, &count), 3);
        EXPECT_EQ(MDB_get_n_exit_srvcs(tile.Wa(), 6, &count), 3);
    }
}
