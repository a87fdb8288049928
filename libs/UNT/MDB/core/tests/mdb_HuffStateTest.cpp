#include "UNT/MDB/core/mdb_HuffState.h"

#include "UNT/MDB/core/mdb_Huffman.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The same bits read forward from the stream's bytes and backward from the bytes reversed:
// two sign modes, then signed deltas, then the end of the record (its bits, not its bytes).
TEST(HuffState, BothDirectionsReadTheSameSignsAndDeltasUpToTheRecordsEnd)
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 4});
    mdbw::Bytes_t record = mdbw::HuffmanCode_t(spec).Record();
    MDB_huffman_tbl_type table{};
    ASSERT_EQ(0, mdb_huffman_tbl_from_buffer(record.data(),
                                             static_cast<std::uint32_t>(record.size()), &table));
    const mdbw::HuffmanCode_t code(spec);
    mdbw::MsbBits_t stream;
    stream.Put(0, 1).Put(0b11, 2);      // a sign bit per delta; all negative
    stream.PutCode(code, 3).Put(1, 1);  // -3, its sign bit set
    stream.PutCode(code, 5);            // -5 by the fixed sign
    stream.PutCode(code, 0);            // 0: no sign bit
    stream.PutCode(code, 15).Put(0, 1); // 15 << 30: its top bits are lost
    const std::uint32_t bits = static_cast<std::uint32_t>(stream.Size());
    const mdbw::Bytes_t forward = stream.Bytes();
    const mdbw::Bytes_t backward(forward.rbegin(), forward.rend());
    for (const bool back : {false, true})
    {
        SCOPED_TRACE(back ? "backward" : "forward");
        const mdbw::Bytes_t& bytes = back ? backward : forward;
        MDB_file_hndl_type file =
            mdbw::OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 2);
        mdb_rte_huff_state_type s{};
        s.limit = bits;
        s.table = &table;
        ASSERT_EQ(0, back ? mdb_fbitbuf_rev_init(file, static_cast<std::uint32_t>(bytes.size() - 1),
                                                 0, &s.reader)
                          : mdb_fbitbuf_init(file, 0, 0, &s.reader));
        if (!back)
            mdb_fbitbuf_make_msb_first(&s.reader);
        mdb_huff_sign_type each{9, 9}, all{9, 9};
        EXPECT_EQ(0, mdb_huff_sign_mode(&s, &each, back));
        EXPECT_EQ(0, mdb_huff_sign_mode(&s, &all, back));
        EXPECT_EQ(0, each.fixed);
        EXPECT_EQ(1, all.fixed);
        EXPECT_EQ(1, all.negative);
        const struct
        {
            const mdb_huff_sign_type& sign;
            std::uint32_t shift;
            std::int32_t delta;
        } cases[] = {
            {each, 8, -3 * 256},
            {all, 8, -5 * 256},
            {all, 8, 0},
            {each, 30, static_cast<std::int32_t>(0xC0000000u)},
            // Past the record's last bit: 0, and the state is out of data.
            {each, 8, 0},
        };
        for (const auto& c : cases)
        {
            std::int32_t delta = 7;
            EXPECT_EQ(0, mdb_huff_delta(&s, c.sign, c.shift, back, &delta));
            EXPECT_EQ(c.delta, delta);
        }
        EXPECT_EQ(1, s.out_of_data);
        std::uint32_t value = 7;
        EXPECT_EQ(0, mdb_rte_huff_bits(&s, 1, &value, back));
        EXPECT_EQ(0u, value);
        mdb_fclose(&file);
    }
}
} // namespace
