/*
 * Checks the Huffman decoder from the parsing of a table record to the reading of records out of
 * an opened map tile. Most tests build a record, parse it into a table and decode bits that were
 * worked out by hand or encoded by the map writer, so reader and writer check each other. Broken
 * records follow, some refused while parsing and others only ending the decoding early. The tile
 * tests cover the lookup of records by index, the cache in the work area and who frees a table.
 */
#include "UNT/MDB/core/mdb_Huffman.h"

#include "mdb_OpenedTile.h"

#include "mapwriter/mdbw_Huffman.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes_t = std::vector<std::uint8_t>;

// Worked by hand: A = 0, B = 10, C = 11 (L = 2), bytes 8 bits wide, three symbols.
// length 14 | flags 0, L 2, N 2, W 8, S 3 | runs (code 00, len 1, first 0), (code 10, len 2,
// first 1) | symbols.
const Bytes_t gcHuffmanNoLookup = {0x1D, 0x00, 0x02, 0x02, 0x08, 0x07, 0x00, 0x01,
                                   0x00, 0x02, 0x02, 0x01, 0x41, 0x42, 0x43};
// The same with a 2-bit lookup table whose four entries are all resolved.
const Bytes_t gcHuffmanFullLookup = {0x2D, 0x02, 0x02, 0x02, 0x08, 0x07, 0x00, 0x01,
                                     0x00, 0x02, 0x02, 0x01, 0x03, 0x41, 0x03, 0x41,
                                     0x05, 0x42, 0x05, 0x43, 0x41, 0x42, 0x43};

// Takes a non-const reference, so no temporary can be passed and the callers' records outlive
// their tables. It uses EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value; a failed parse is reported and the test goes on.
MDB_huffman_tbl_type HuffmanTable(Bytes_t& record)
{
    MDB_huffman_tbl_type table{};
    EXPECT_EQ(0, mdb_huffman_tbl_from_buffer(record.data(),
                                             static_cast<std::uint32_t>(record.size()), &table));
    return table;
}

// The magnitude of size is the room in the output, and a negative size asks for string mode, which
// ends after a zero byte. The buffer starts as 0xEE so that bytes the decoder counts but does not
// write stand out, and is then cut to the returned count. The three null pointers mean that no
// bits are carried between calls.
std::string HuffmanUnpack(const MDB_huffman_tbl_type& table, const Bytes_t& input,
                          std::int32_t size)
{
    std::string out(static_cast<std::size_t>(size < 0 ? -size : size), '\xEE');
    const std::int32_t n =
        mdb_unpack_huffman(reinterpret_cast<std::uint8_t*>(out.data()), size, &table, input.data(),
                           static_cast<std::uint32_t>(input.size()), nullptr, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

mdbw::HuffmanSpec_t HuffmanText(std::uint8_t lookup_bits)
{
    // The lengths use up the code space exactly: 1/4 + 3/8 + 3/16 + 2/32 + 8/64 = 1. A changed or
    // added symbol must keep the sum from exceeding 1. The longest code has 6 bits, on which the
    // lookup sizes and the pending-bit check in the tests below rely.
    mdbw::HuffmanSpec_t spec;
    spec.codes = {{'e', 2}, {'t', 3}, {'a', 3}, {0, 4},   {'o', 4}, {'n', 4},
                  {'s', 5}, {'h', 5}, {'r', 6}, {'d', 6}, {'l', 6}, {'u', 6},
                  {' ', 3}, {'i', 6}, {'c', 6}, {'g', 6}, {'w', 6}};
    spec.lookup_bits = lookup_bits;
    return spec;
}

std::vector<std::uint32_t> HuffmanSymbols(const std::string& text)
{
    // Where char is signed, a byte above 127 would become a huge symbol; the texts used here are
    // plain ASCII.
    return std::vector<std::uint32_t>(text.begin(), text.end());
}
} // namespace

TEST(Huffman, HandAssembledTablesDecodeByLookupAndBySearch)
{
    Bytes_t no_lookup = gcHuffmanNoLookup;
    Bytes_t full_lookup = gcHuffmanFullLookup;
    // The writer produces the same records.
    EXPECT_EQ(no_lookup, mdbw::HuffmanCode_t({{{'A', 1}, {'B', 2}, {'C', 2}}, 0, 8}).Record());
    // With 2 lookup bits there are four entries: prefixes 00 and 01 both give A, whose code is the
    // single bit 0, while 10 gives B and 11 gives C.
    EXPECT_EQ(full_lookup, mdbw::HuffmanCode_t({{{'A', 1}, {'B', 2}, {'C', 2}}, 2, 8}).Record());

    for (Bytes_t* record : {&no_lookup, &full_lookup})
    {
        const MDB_huffman_tbl_type table = HuffmanTable(*record);
        // 0 10 11 0 11 | 10 0 00000: "ABCAC" "BA".
        EXPECT_EQ("ABCACBA", HuffmanUnpack(table, {0x5B, 0x80}, 7));
        std::uint32_t symbol = 0;
        std::uint8_t length = 0;
        // The code is matched from the top bit of the word down: 0xC0000000 begins with 11, which
        // is C with a length of 2.
        ASSERT_EQ(0, mdb_get_huffman_sym(&table, 0xC0000000u, &symbol, &length));
        EXPECT_EQ('C', symbol);
        EXPECT_EQ(2, length);
    }
    // With every lookup entry resolved the code table is never searched: spoiling it changes
    // nothing.
    full_lookup[7] = 0;
    // Bytes 7 and 10 are the code lengths of the two runs.
    full_lookup[10] = 0;
    EXPECT_EQ("ABCACBA", HuffmanUnpack(HuffmanTable(full_lookup), {0x5B, 0x80}, 7));
}

TEST(Huffman, LongerCodesDecodeWithAndWithoutLookup)
{
    std::string text = "the rain in the south and the north lands on these hills";
    // Long enough for the decoder's prefix index of long inputs.
    for (int i = 0; i < 3; ++i)
        text += text;
    // 0 has no lookup table at all. With 2 bits only the code of 'e' fits the lookup and longer
    // ones need the search; with 6 bits even the longest code fits.
    for (const std::uint8_t k : {0, 2, 4, 6})
    {
        const mdbw::HuffmanCode_t code(HuffmanText(k));
        Bytes_t record = code.Record();
        const MDB_huffman_tbl_type table = HuffmanTable(record);
        EXPECT_EQ(text, HuffmanUnpack(table, code.Encode(HuffmanSymbols(text)),
                                      static_cast<std::int32_t>(text.size())))
            << int{k};
    }
}

TEST(Huffman, StringModeStopsAfterTheZeroByte)
{
    const mdbw::HuffmanCode_t code(HuffmanText(3));
    Bytes_t record = code.Record();
    const MDB_huffman_tbl_type table = HuffmanTable(record);
    const std::vector<std::uint32_t> symbols = {'n', 'o', 0, 't', 'h', 'e', 'n'};
    // The zero byte is decoded and counted, so the result has 3 bytes. The expected string needs
    // its explicit length, or it would end before the zero.
    EXPECT_EQ(std::string("no\0", 3), HuffmanUnpack(table, code.Encode(symbols), -64));
    // A positive size decodes on through the zero byte; a size stops early.
    EXPECT_EQ(std::string("no\0then", 7), HuffmanUnpack(table, code.Encode(symbols), 7));
    // Two bytes of room are full before the zero byte is reached, so the result carries no
    // terminator.
    EXPECT_EQ("no", HuffmanUnpack(table, code.Encode(symbols), -2));
}

TEST(Huffman, ACodeSplitAcrossCallsContinuesFromThePendingBits)
{
    const std::string text = "shorelands and hills on the north";
    const mdbw::HuffmanCode_t code(HuffmanText(4));
    Bytes_t record = code.Record();
    const MDB_huffman_tbl_type table = HuffmanTable(record);
    std::uint32_t total_bits = 0;
    const Bytes_t input = code.Encode(HuffmanSymbols(text), &total_bits);

    // Cuts the input at each inner byte boundary, so that codes are split at varying places. The
    // second call gets the rest of the input, the pending bits left by the first, and the output
    // position just behind what the first wrote.
    for (std::size_t split = 1; split < input.size(); ++split)
    {
        std::string out(text.size(), '\0');
        auto* at = reinterpret_cast<std::uint8_t*>(out.data());
        std::uint32_t pending = 0;
        std::uint8_t pending_count = 0;
        std::uint32_t used_first = 0;
        std::uint32_t used_second = 0;
        const std::int32_t first = mdb_unpack_huffman(
            at, static_cast<std::int32_t>(text.size()), &table, input.data(),
            static_cast<std::uint32_t>(split), &pending, &pending_count, &used_first);
        // Six bits would always complete a code here, so at most 5 can be left over.
        EXPECT_LT(pending_count, 6);
        const std::int32_t second = mdb_unpack_huffman(
            at + first, static_cast<std::int32_t>(text.size()) - first, &table,
            input.data() + split, static_cast<std::uint32_t>(input.size() - split), &pending,
            &pending_count, &used_second);
        EXPECT_EQ(text, out) << split;
        EXPECT_EQ(text.size(), static_cast<std::size_t>(first + second));
        // The bits left pending count as used: the first call takes its whole piece, and the
        // caller must not pass those bytes again.
        EXPECT_EQ(8 * split, used_first);
    }
}

TEST(Huffman, BitPackedNarrowSymbolsFillBytesLowBitsFirst)
{
    mdbw::HuffmanSpec_t spec;
    // The codes take 1, 2 and 2 bits, so the four symbols encode to 1 + 2 + 2 + 1 = 6 bits, and
    // one byte of input is enough.
    spec.codes = {{0x15, 1}, {0x0A, 2}, {0x1F, 2}};
    spec.width = 5;
    spec.bit_packed = true;
    const mdbw::HuffmanCode_t code(spec);
    Bytes_t record = code.Record();
    const MDB_huffman_tbl_type table = HuffmanTable(record);
    // 0x15, 0x0A, 0x1F, 0x15: 20 bits -> 0x15 | 0x0A << 5 | 0x1F << 10 | 0x15 << 15.
    const std::uint32_t packed = 0x15 | 0x0A << 5 | 0x1F << 10 | 0x15 << 15;
    // The packed value is 0xAFD55, so the bytes are 0x55 and 0xFD. The size counts output bytes,
    // not symbols: of the 20 bits 16 fit, and the fourth symbol gives only its lowest bit.
    std::uint8_t out[2] = {};
    EXPECT_EQ(2, mdb_unpack_huffman(out, 2, &table, code.Encode({0x15, 0x0A, 0x1F, 0x15}).data(), 1,
                                    nullptr, nullptr, nullptr));
    EXPECT_EQ(packed & 0xFF, out[0]);
    EXPECT_EQ(packed >> 8 & 0xFF, out[1]);
}

TEST(Huffman, MalformedTablesAreRefusedAndBadCodesEndTheDecoding)
{
    Bytes_t record = gcHuffmanNoLookup;
    MDB_huffman_tbl_type table{};
    // Every cut of the record is refused.
    for (std::uint32_t size = 0; size < record.size(); ++size)
        EXPECT_EQ(1, mdb_huffman_tbl_from_buffer(record.data(), size, &table)) << size;
    Bytes_t no_width = record;
    // Byte 4 is the symbol width W; a width of 0 is refused.
    no_width[4] = 0;
    EXPECT_EQ(1, mdb_huffman_tbl_from_buffer(no_width.data(), 15, &table));
    Bytes_t long_codes = record;
    // Byte 2 is L, the longest code length; 33 bits would not fit into a 32-bit word.
    long_codes[2] = 33;
    EXPECT_EQ(1, mdb_huffman_tbl_from_buffer(long_codes.data(), 15, &table));

    // A first index that points past the symbols, and a code length of 0: nothing decoded.
    Bytes_t far_index = record;
    // Byte 11 is the first index of the second run, and 9 lies beyond the three symbols. The
    // record still parses, as HuffmanTable expects, and the bad index matters only when a code of
    // that run turns up.
    far_index[11] = 9;
    table = HuffmanTable(far_index);
    // 0 0 0 0 then B, whose index lies beyond the symbols.
    EXPECT_EQ("AAAA", HuffmanUnpack(table, {0x08}, 8));
    Bytes_t empty_code = record;
    // Byte 10 is the code length of the second run. A code of 0 bits would consume no input, so
    // decoding must end there instead of going round on the same bits.
    empty_code[10] = 0;
    table = HuffmanTable(empty_code);
    EXPECT_EQ("", HuffmanUnpack(table, {0xFF, 0xFF}, 8));
}

TEST(Huffman, DuplicateSymbolsAreFound)
{
    // Starts as true, so the expected false proves that the call wrote it.
    bool repeats = true;
    Bytes_t distinct = gcHuffmanNoLookup;
    MDB_huffman_tbl_type table = HuffmanTable(distinct);
    EXPECT_EQ(0, mdb_check_huffman_duplicates(&table, &repeats));
    EXPECT_FALSE(repeats);

    Bytes_t twice = gcHuffmanNoLookup;
    // The third symbol becomes A, the same as the first.
    twice[14] = 0x41;
    table = HuffmanTable(twice);
    EXPECT_EQ(0, mdb_check_huffman_duplicates(&table, &repeats));
    EXPECT_TRUE(repeats);

    Bytes_t flagged = gcHuffmanNoLookup;
    // The three symbols are still distinct, so here the answer comes from the flag in byte 1
    // alone.
    flagged[1] = 0x20;
    table = HuffmanTable(flagged);
    EXPECT_EQ(0, mdb_check_huffman_duplicates(&table, &repeats));
    EXPECT_TRUE(repeats);

    EXPECT_EQ(1, mdb_check_huffman_duplicates(nullptr, nullptr));

    // Past 256 distinct values the table wraps and keeps going.
    std::uint32_t values[256];
    std::uint32_t next = 0;
    std::uint32_t used = 0;
    for (std::uint32_t v = 0; v < 300; ++v)
        EXPECT_EQ(0, check_duplicate(values, v, &next, &used));
    // The 300 values overrun the 256 places by 44, and the newest replace the oldest. So 299 is
    // still found, while 0 has been overwritten and counts as new.
    EXPECT_EQ(1, check_duplicate(values, 299, &next, &used));
    EXPECT_EQ(0, check_duplicate(values, 0, &next, &used));
}

TEST(Huffman, InputAtTheVeryEndOfItsBufferIsReadInsideIt)
{
    // The input begins off a 4-byte boundary and ends at the end of its heap block, so that
    // any read around it shows under the address sanitizer.
    const std::string text = "north hills";
    const mdbw::HuffmanCode_t code(HuffmanText(0));
    Bytes_t record = code.Record();
    const MDB_huffman_tbl_type table = HuffmanTable(record);
    const Bytes_t input = code.Encode(HuffmanSymbols(text));
    const std::size_t size = input.size() + 3;
    // The array has exactly size bytes, whereas a vector might have spare capacity that hides a
    // read past the end.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size]);
    std::memcpy(block.get() + 3, input.data(), input.size());
    std::string out(text.size(), '\0');
    EXPECT_EQ(static_cast<std::int32_t>(text.size()),
              mdb_unpack_huffman(reinterpret_cast<std::uint8_t*>(out.data()),
                                 static_cast<std::int32_t>(text.size()), &table, block.get() + 3,
                                 static_cast<std::uint32_t>(input.size()), nullptr, nullptr,
                                 nullptr));
    EXPECT_EQ(text, out);
}

TEST(Huffman, RecordsOfTheRgnFileAreFoundAndTheFirstFourCached)
{
    // The area holds six records back to back, the short one at index 0 and five equal ones at 1
    // to 5. Records differ in size, so record 1 starts right behind the 15 bytes of record 0, and
    // index 6 is the first that does not exist, answered with 3.
    const Bytes_t second = mdbw::HuffmanCode_t(HuffmanText(4)).Record();
    mdbw::TileValues_t values;
    values.huffman_records = gcHuffmanNoLookup;
    for (int i = 0; i < 5; ++i)
        values.huffman_records.insert(values.huffman_records.end(), second.begin(), second.end());
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(values), omp);
        ASSERT_EQ(0, tile.Open());
        MDB_work_area_tag_type* wa = tile.Wa();

        std::uint32_t size = 0;
        std::uint32_t offset = 0;
        ASSERT_EQ(0, mdb_get_huffman_rec_info(wa, 1, &size, &offset));
        EXPECT_EQ(second.size(), size);
        EXPECT_EQ(wa->rgn.huff_recs_offset + gcHuffmanNoLookup.size(), offset);
        EXPECT_EQ(3, mdb_get_huffman_rec_info(wa, 6, &size, &offset));

        std::uint8_t cached = 0;
        std::uint8_t* first = nullptr;
        std::uint8_t* again = nullptr;
        ASSERT_EQ(0, mdb_get_huffman_buffer(wa, 0, &cached, &first, nullptr));
        EXPECT_EQ(1, cached);
        // The second request returns the same pointer, so the record was not loaded again. A
        // cached buffer belongs to the work area, and the caller does not free it.
        ASSERT_EQ(0, mdb_get_huffman_buffer(wa, 0, &cached, &again, nullptr));
        EXPECT_EQ(first, again);
        EXPECT_EQ(0, std::memcmp(first, gcHuffmanNoLookup.data(), gcHuffmanNoLookup.size()));

        MDB_huffman_tbl_type table{};
        ASSERT_EQ(0, mdb_get_huffman_tbl(wa, 5, &table));
        // Record 5 lies behind the four cached ones, so this table has its own buffer. The caller
        // must release it, and only after the last decoding with it.
        EXPECT_EQ(0, table.cached);
        EXPECT_EQ("the",
                  HuffmanUnpack(
                      table, mdbw::HuffmanCode_t(HuffmanText(4)).Encode(HuffmanSymbols("the")), 3));
        mdb_release_huffman_tbl(&table);
        // The work area's own tables are freed when the map closes.
        ASSERT_EQ(0, mdb_get_huffman_tbl(wa, 4, &wa->rgn.huff_tbl[0]));
        // Record 4 is not cached and record 1 is, so closing the map meets both kinds of table.
        ASSERT_EQ(0, mdb_get_huffman_tbl(wa, 1, &wa->rgn.huff_tbl[1]));
        EXPECT_EQ(3, mdb_get_huffman_tbl(wa, 9, &table));
        // 3 means that there is no such record; a null work area gives 1 instead.
        EXPECT_EQ(1, mdb_get_huffman_tbl(nullptr, 0, &table));
    }

    mdbw::TileValues_t none;
    // In a tile without records even index 0 gives 3.
    mdbt::OpenedTile_t tile(mdbw::MakeTile(none), false);
    ASSERT_EQ(0, tile.Open());
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    EXPECT_EQ(3, mdb_get_huffman_rec_info(tile.Wa(), 0, &size, &offset));
}

TEST(Huffman, GlobalFieldSizesAddTwoBitsAField)
{
    // The size is the sum of the word's 2-bit fields: 0x39 is 11 10 01 in binary, so 3 + 2 + 1 =
    // 6, and 0x40 has a single 1 in its fourth field.
    struct Case_t
    {
        std::uint32_t word, size;
    };
    for (const Case_t c :
         {Case_t{0, 0}, Case_t{3, 3}, Case_t{0x39, 6}, Case_t{4, 1}, Case_t{0x40, 1}})
    {
        MDB_aux_table_type table{};
        table.words[3] = c.word;
        // Starts at 10 because the call adds to the size it is given and does not replace it.
        std::uint32_t size = 10;
        EXPECT_EQ(0, mdb_get_gbl_flds(nullptr, &table, &size));
        EXPECT_EQ(10 + c.size, size) << c.word;
    }
}

TEST(Huffman, ARecordLargerThanItsFileIsRefusedBeforeAllocation)
{
    mdbw::TileValues_t values;
    // A 4-byte length of 2^29 - 1 bytes.
    values.huffman_records = {0xF8, 0xFF, 0xFF, 0xFF};
    mdbt::OpenedTile_t tile(mdbw::MakeTile(values), false);
    ASSERT_EQ(0, tile.Open());
    MDB_work_area_tag_type* wa = tile.Wa();
    // The header's area claims to hold it.
    wa->rgn.huff_recs_size = 0x7FFFFFFF;
    std::uint8_t cached = 0;
    std::uint8_t* buffer = nullptr;
    // The area of 0x7FFFFFFF bytes is large enough for the claimed length, so only a comparison
    // with the real file can refuse it. The failure leaves no pointer in the cache and marks its
    // slot as stale.
    EXPECT_EQ(1, mdb_get_huffman_buffer(wa, 0, &cached, &buffer, nullptr));
    EXPECT_EQ(nullptr, wa->rgn.huff_cache[0]);
    EXPECT_EQ(1, wa->rgn.huff_stale[0]);
    // Once the area is right again the next call loads it.
    wa->rgn.huff_recs_size = 0;
    // An area of 0 bytes has no record 0, so the answer changes from 1 to 3: a stale slot is
    // looked up afresh and does not repeat the earlier failure.
    EXPECT_EQ(3, mdb_get_huffman_buffer(wa, 0, &cached, &buffer, nullptr));
}
