/*
 * Checks the search over the accelerator tables of an MDR index, which pair short key prefixes
 * with the record at which names with that prefix begin. An index is built in memory, opened as
 * FAMILY.MDR, and a table descriptor is read from it; the searches take that descriptor and answer
 * with a first record and a count. The caller supplies the last target when it reads the
 * descriptor, because the last entry has no successor to end its run. Later tests confine the
 * search to one country or state.
 */
#include "UNT/MDB/index/mdb_MdrAccel.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Srt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using mdbw::Bytes_t;
using mdbw::Concat;
using mdbw::MdrLe;

// The file map holds its own copy of the writer's bytes, so a temporary index may be passed in.
// The check on Open is an EXPECT because gtest's ASSERT macros compile only in functions that
// return void.
std::unique_ptr<mdbw::MdrOpened_t> AccelTestOpen(const mdbw::MdrWriter_t& w)
{
    auto mdr = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    EXPECT_EQ(mdr->Open(), 0);
    return mdr;
}

// Table 1: format 0x0323 (plain, 2-byte record numbers, 6-byte entries, 4-byte keys), eight
// entries in 50 bytes. Table 2: 2-byte keys with a repeated key. Table 3: no format bit.
mdbw::MdrWriter_t AccelTestIndex()
{
    mdbw::MdrWriter_t w;
    w.PutAccelerators({mdbw::MdrAccelTable(0x0323, {{"AAAA", 1},
                                                    {"BBBB", 5},
                                                    {"CCCC", 9},
                                                    {"DDDD", 12},
                                                    {"EEEE", 20},
                                                    {"FFFF", 25},
                                                    {"GGGG", 30},
                                                    {"HHHH", 40}}),
                       mdbw::MdrAccelTable(0x0119, {{"AA", 1}, {"AB", 4}, {"AB", 6}, {"AC", 9}}),
                       mdbw::MdrAccelTable(0x0322, {{"AAAA", 1}})});
    return w;
}

struct AccelTestCase_t
{
    const char* key;
    // False asks for the length of the run of records, true for the number of entries that match
    // the key.
    bool count_matches;
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t position;
};

TEST(MdrAccel, DescribesAPlainTable)
{
    auto mdr = AccelTestOpen(AccelTestIndex());
    MDB_mdr_splfnd_tbl_type t;
    // Tables count from 1. The 50 is the caller's own figure; it comes back as last_target and
    // closes the run of the eighth entry.
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 1, 50, &t), 0);
    EXPECT_EQ(t.format, 0x0323);
    EXPECT_EQ(t.bytes, 48u);
    EXPECT_EQ(t.count, 8u);
    EXPECT_EQ(t.last_target, 50u);
    MDB_mdr_splfnd_entry_type e;
    ASSERT_EQ(mdb_mdr_get_splfnd_entry(mdr->Wa(), &t, &e, 8), 0);
    EXPECT_STREQ(e.key, "HHHH");
    EXPECT_EQ(e.rnum, 40u);
    EXPECT_EQ(mdb_mdr_get_splfnd_entry(mdr->Wa(), &t, &e, 0), 1);
    EXPECT_EQ(mdb_mdr_get_splfnd_entry(mdr->Wa(), &t, &e, 9), 1);
    EXPECT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 3, 50, &t), 1); // neither bit 0 nor 15
    EXPECT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 4, 50, &t), 1); // beyond the area
    mdbw::MdrWriter_t none;
    auto empty = AccelTestOpen(none);
    EXPECT_EQ(mdb_mdr_get_splfnd_tbl(empty->Wa(), 1, 50, &t), 1);
    EXPECT_EQ(mdb_fbn_get_splfnd_tbl(mdr->Wa(), 1, 50, &t), 1); // no companion
}

TEST(MdrAccel, FindsTheRunOfAPrefix)
{
    auto mdr = AccelTestOpen(AccelTestIndex());
    // A run ends one record before the next entry's target: A finds AAAA at 1 and BBBB starts at
    // 5, so 5 - 1 = 4 records. The last entry runs through the last target itself, hence 50 - 40 +
    // 1 = 11 for HHHH. CD gets the entry behind it, DDDD, with a count of 0. Positions count from
    // 0.
    const AccelTestCase_t cases[] = {
        {"CCCCXYZ", false, 9, 3, 2}, // a long key: its first four bytes count
        {"ZZ", false, 40, 11, 7},    // after every entry: the last entry's run
        {"CD", false, 12, 0, 3},     // between two entries: nothing
        {"A", false, 1, 4, 0},       {"GGGG", false, 30, 10, 6}, // the next entry ends the run
        {"HHHH", false, 40, 11, 7}, // the last entry: to the last target
    };
    MDB_mdr_splfnd_tbl_type t;
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 1, 50, &t), 0);
    for (const AccelTestCase_t& c : cases)
    {
        std::uint32_t first = 0, count = 0, position = 0;
        ASSERT_EQ(mdb_mdr_accel_srch(mdr->Wa(), &t, &first, &count, &position, c.key,
                                     static_cast<std::uint32_t>(std::string(c.key).size()),
                                     c.count_matches),
                  0)
            << c.key;
        EXPECT_EQ(first, c.first) << c.key;
        EXPECT_EQ(count, c.count) << c.key;
        EXPECT_EQ(position, c.position) << c.key;
    }
}

TEST(MdrAccel, CountsMatchingEntriesOnRequest)
{
    auto mdr = AccelTestOpen(AccelTestIndex());
    MDB_mdr_splfnd_tbl_type t;
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 2, 12, &t), 0);
    ASSERT_EQ(t.count, 4u);
    std::uint32_t first = 0, count = 0;
    // Both AB entries are counted, and first is the target of the earlier one. The position
    // pointer may be null.
    ASSERT_EQ(mdb_mdr_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "AB", 2, true), 0);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(mdb_mdr_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "AB", 2, false), 0);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(count, 5u); // records 4 to 8: the entry "AC" starts at 9
}

TEST(MdrAccel, ComparesKeysUnderTheIndexCollation)
{
    // Letters of either case weigh alike at level 0.
    mdbw::SrtTable_t table;
    for (char c = 'a'; c <= 'z'; ++c)
    {
        const auto primary = static_cast<std::uint16_t>(10 + 2 * (c - 'a'));
        table.chars[static_cast<std::uint8_t>(c)] = {{{primary, 1, 1, 0, 0}}};
        // Subtracting 32 turns an ASCII small letter into its capital, which shares the primary
        // weight and differs only in the third number, 2 against 1.
        table.chars[static_cast<std::uint8_t>(c - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    mdbw::MdrWriter_t w;
    w.PutAccelerators({mdbw::MdrAccelTable(0x0119, {{"MA", 1}, {"OA", 4}})});
    const Bytes_t index = w.Bytes();
    for (const bool sorted : {false, true})
    {
        mdbw::MdrOpened_t mdr({{"FAMILY.MDR", index}, {"SORT.SRT", mdbw::SrtFile({table})}});
        ASSERT_EQ(mdr.Open("FAMILY", sorted ? "SORT" : nullptr), 0);
        MDB_mdr_splfnd_tbl_type t;
        ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr.Wa(), 1, 9, &t), 0);
        std::uint32_t first = 0, count = 0;
        // The typed text is cut to the 2-byte key size, leaving "ma". In bytes m is 0x6D and O is
        // 0x4F, so the search without a sort table runs past both entries and reports the last
        // one, record 4, with nothing to count.
        ASSERT_EQ(mdb_mdr_accel_srch(mdr.Wa(), &t, &first, &count, nullptr, "main", 4, true), 0);
        // Bytes: "ma" sorts after "OA"; under the table it matches "MA".
        EXPECT_EQ(count, sorted ? 1u : 0u);
        EXPECT_EQ(first, sorted ? 1u : 4u);
    }
}

TEST(MdrAccel, SearchesTheEntriesOfOneCountry)
{
    // Country spell records with 1-byte accelerator starts (G bits 4-5): entries 1-2 belong to
    // country 1, 3-4 to country 2.
    mdbw::MdrWriter_t w;
    w.PutTable(412, Concat({MdrLe(0, 1), MdrLe(1, 1), MdrLe(0, 1), MdrLe(3, 1)}), 2, 0x10);
    w.PutAccelerators({mdbw::MdrAccelTable(0x0119, {{"AA", 1}, {"BB", 3}, {"AA", 7}, {"BB", 9}})});
    auto mdr = AccelTestOpen(w);
    MDB_mdr_splfnd_tbl_type t;
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 1, 12, &t), 0);
    std::uint32_t from = 0, to = 0;
    // Country 1 ends just before the start of country 2, at 3 - 1 = 2. The last country has no
    // follower, so its end has to come from the count passed in.
    ASSERT_EQ(mdb_mdr_get_csc_acc_tbl_range(mdr->Wa(), t.count, 1, gcMdrAccelCountry, &from, &to),
              0);
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 2u);
    EXPECT_EQ(mdb_mdr_get_csc_acc_tbl_range(mdr->Wa(), t.count, 1, 8, &from, &to), 1);
    std::uint32_t first = 0, count = 0;
    // AA occurs twice in the table; for country 2 the search must find the third entry, and 9 - 7
    // = 2 records lie before BB.
    ASSERT_EQ(mdb_mdr_csc_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "AA", 2, 2,
                                     gcMdrAccelCountry, false),
              0);
    EXPECT_EQ(first, 7u);
    EXPECT_EQ(count, 2u);
    // CC lies behind both entries of country 1. Unlike ZZ in the whole-table search, which gets
    // the last entry's run, it gets an empty one.
    ASSERT_EQ(mdb_mdr_csc_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "CC", 2, 1,
                                     gcMdrAccelCountry, false),
              0);
    EXPECT_EQ(count, 0u);
}

TEST(MdrAccel, SearchesTheBlockOfOneCountryAndOfAZone)
{
    // Country spell records: first alpha, location reference (G bit 1), accelerator start
    // (bits 4-5: 1 byte), accelerator format (bit 6), second location reference (bit 9).
    // Country 1 is a zone country (no reference, second reference 3); country 2 has 5.
    const std::uint32_t g = 0x2 | 0x10 | 0x40 | 0x200;
    mdbw::MdrWriter_t w;
    // The accelerator start counts bytes into the shared entries: 0 for country 1, and 6 for
    // country 2, two 3-byte entries further on. Both blocks therefore hold two entries.
    w.PutTable(412,
               Concat({MdrLe(0, 1), MdrLe(0, 1), MdrLe(0, 1), MdrLe(0x0109, 2), MdrLe(3, 1),
                       MdrLe(0, 1), MdrLe(5, 1), MdrLe(6, 1), MdrLe(0x0109, 2), MdrLe(0, 1)}),
               6, g);
    // Ten one-byte records: their number is the last target of country 2, which has no follower to
    // end its range.
    w.PutTable(314, Bytes_t(10, 0), 1);
    w.Put32(640, 9); // the zone countries' range ends at record 9
    // The byte after the two key letters is an offset from the block's base, not a record number,
    // so 0 means the base itself.
    const Bytes_t entries = Concat(
        {Bytes_t{'A', 'A', 0}, Bytes_t{'B', 'B', 1}, Bytes_t{'A', 'A', 0}, Bytes_t{'C', 'C', 2}});
    w.PutAccelerators({Concat({mdbw::Le16(0x8000), mdbw::Le16(0), entries})});
    auto mdr = AccelTestOpen(w);
    MDB_mdr_splfnd_tbl_type t;
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 1, 10, &t), 0);
    const struct
    {
        std::uint32_t owner;
        const char* key;
        // BB of country 1 gives 3 + 1 = 4 and runs to 9, which makes 9 - 4 + 1 = 6 records. CC of
        // country 2 gives 5 + 2 = 7, and 10 - 7 + 1 = 4.
        std::uint32_t base, last, first, count;
    } cases[] = {{1, "BB", 3, 9, 4, 6}, {2, "CC", 5, 10, 7, 4}};
    for (const auto& c : cases)
    {
        mdb_mdr_accel_blk_info_type block;
        ASSERT_EQ(mdb_mdr_get_cntry_lloc_accel_block_info(mdr->Wa(), c.owner, t.bytes, &block), 0);
        EXPECT_EQ(block.base, c.base) << c.owner;
        EXPECT_EQ(block.count, 2u) << c.owner;
        EXPECT_EQ(block.last_target, c.last) << c.owner;
        std::uint32_t first = 0, count = 0;
        ASSERT_EQ(mdb_mdr_csc_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, c.key, 2, c.owner,
                                         gcMdrAccelCountry, false),
                  0);
        EXPECT_EQ(first, c.first) << c.owner;
        EXPECT_EQ(count, c.count) << c.owner;
    }
}

TEST(MdrAccel, SearchesTheBlockOfOneState)
{
    // State spell records: first alpha, location reference (H bit 1), accelerator start
    // (bits 3-4: 1 byte), accelerator format (bit 5). Blocks: state 1 from byte 0, state 2
    // from byte 6, entries of format 0x0109 (1-byte numbers, 3-byte entries, 2-byte keys).
    const std::uint32_t h = 0x2 | 0x8 | 0x20;
    mdbw::MdrWriter_t w;
    w.PutTable(398,
               Concat({MdrLe(0, 1), MdrLe(1, 1), MdrLe(0, 1), MdrLe(0x0109, 2), MdrLe(0, 1),
                       MdrLe(4, 1), MdrLe(6, 1), MdrLe(0x0109, 2)}),
               5, h);
    w.PutTable(300, Bytes_t(6, 0), 1);
    const Bytes_t entries = Concat(
        {Bytes_t{'A', 'A', 0}, Bytes_t{'B', 'B', 1}, Bytes_t{'A', 'A', 0}, Bytes_t{'C', 'C', 1}});
    w.PutAccelerators({Concat({mdbw::Le16(0x8000), mdbw::Le16(0), entries})});
    auto mdr = AccelTestOpen(w);
    MDB_mdr_splfnd_tbl_type t;
    ASSERT_EQ(mdb_mdr_get_splfnd_tbl(mdr->Wa(), 1, 6, &t), 0);
    // Only the four 3-byte entries count here, not the 4 bytes in front of them. The block
    // functions take this total, since the last state's block has no following start to end it.
    EXPECT_EQ(t.bytes, 12u);
    mdb_mdr_accel_blk_info_type block;
    ASSERT_EQ(mdb_mdr_get_state_lloc_accel_block_info(mdr->Wa(), 1, t.bytes, &block), 0);
    EXPECT_EQ(block.base, 1u);
    EXPECT_EQ(block.count, 2u);
    // State 2 refers to record 4, so state 1 ends at 4 - 1 = 3.
    EXPECT_EQ(block.last_target, 3u);
    std::uint32_t first = 0, count = 0;
    ASSERT_EQ(mdb_mdr_csc_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "BB", 2, 1,
                                     gcMdrAccelState, false),
              0);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(mdb_mdr_csc_accel_srch(mdr->Wa(), &t, &first, &count, nullptr, "AA", 2, 2,
                                     gcMdrAccelState, false),
              0);
    // This is AA of state 2, with base 4: 4 + 0 = 4, and CC at 4 + 1 = 5 ends the run after one
    // record.
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(mdb_mdr_get_state_lloc_accel_block_info(mdr->Wa(), 3, t.bytes, &block), 1);
}
} // namespace
