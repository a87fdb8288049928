/*
 * Builds tables of two access records byte by byte in memory, one table for each mix of length and
 * position widths, and reads them back with read_nod_access_record, which must give the second
 * record's fields, and status 1 where the index or the record size does not fit.
 */
#include "UNT/MDB/transit/mdb_TransitNodAccess.h"

#include "mapwriter/mdbw_Subfile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

namespace
{
// Writes the low byte first and drops what does not fit: 0xABCDEF in 2 bytes gives EF CD, read
// back as 0xCDEF. With 0 bytes nothing is written.
void NodAccessPut(mdbw::Bytes_t& out, std::uint32_t value, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

TEST(TransitNodAccess, RecordsOfEveryFieldWidth)
{
    struct Row_t
    {
        std::uint8_t hdr_flags;
        std::uint32_t length_bytes, position_bytes;
        std::uint32_t length;
    };
    // Length code 2 (flags bits 4-5): a length of 4 when the table stores none.
    for (const Row_t& row : {Row_t{0x0, 0, 1, 4}, Row_t{0x1, 1, 1, 0xEF}, Row_t{0x6, 2, 2, 0xCDEF},
                             Row_t{0xF, 3, 4, 0xABCDEF}})
    {
        SCOPED_TRACE(row.hdr_flags);
        // The fixed 8 bytes are flags (1), node (3), heading (1) and the last field (3).
        const std::uint32_t rec_size = 8 + row.length_bytes + row.position_bytes;
        mdbw::Bytes_t bytes(5, 0xEE); // the table starts after unrelated bytes
        for (std::uint32_t r = 0; r < 2; ++r)
        {
            // The first two fields differ by r, so a reader that ignored the index would give 0x23
            // and not 0x24.
            NodAccessPut(bytes, 0x23 + r, 1);
            NodAccessPut(bytes, 0x123456 + r, 3);
            NodAccessPut(bytes, 0x40, 1);
            NodAccessPut(bytes, 0xABCDEF, row.length_bytes);
            NodAccessPut(bytes, 0x87654321u, row.position_bytes);
            NodAccessPut(bytes, 0x0A0B0C, 3);
        }
        _rte_entrance_record_type table{
            mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 16), 5,
            2 * rec_size, static_cast<std::uint16_t>(rec_size), row.hdr_flags};
        _rte_nod_access_record_type record{};
        ASSERT_EQ(read_nod_access_record(1, &table, &record), 0);
        EXPECT_EQ(record.flags, 0x24);
        EXPECT_EQ(record.node_ofs, 0x123457u);
        EXPECT_EQ(record.heading, 0x40);
        EXPECT_EQ(record.length, row.length);
        // Shifting a 32-bit value by 32 is undefined, so the four-byte position is compared
        // without a mask.
        EXPECT_EQ(record.position, row.position_bytes == 4
                                       ? 0x87654321u
                                       : 0x87654321u & ((1u << (8 * row.position_bytes)) - 1));
        EXPECT_EQ(record.last, 0x0A0B0C00u);
        EXPECT_EQ(read_nod_access_record(2, &table, &record), 1) << "beyond the table";
        table.rec_size = static_cast<std::uint16_t>(rec_size - 1);
        EXPECT_EQ(read_nod_access_record(0, &table, &record), 1) << "fields beyond the record";
        mdb_fclose(&table.file);
    }
}
} // namespace
