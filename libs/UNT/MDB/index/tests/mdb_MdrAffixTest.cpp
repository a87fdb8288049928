/*
 * Checks the listing of a street's prefix and suffix variants. Neighbouring street records with
 * the same name form a group, and a packed field in each record holds a group-start flag and the
 * two affix codes. Starting from any record of the group, the first call builds a list with one
 * record per code, sorted by code; the next and previous calls then step through that list.
 */
#include "UNT/MDB/index/mdb_MdrAffix.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The affix field of a street table with 1 byte: group flag, 3 prefix bits, 4 suffix bits.
std::uint32_t AffixTestField(bool group, std::uint32_t prefix, std::uint32_t suffix)
{
    // Prefix 5 and suffix 1 with the group flag give 1 + 5 x 2 + 1 x 16 = 27. A prefix above 7
    // would spill into the suffix bits.
    return (group ? 1u : 0u) | prefix << 1 | suffix << 4;
}

struct AffixTestSet_t
{
    AffixTestSet_t() : mdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", Index()}})
    {
        EXPECT_EQ(mdr.Open(), 0);
        // The search state points into this very object, so a copy would still write to the name
        // buffer of the original.
        s.name = name;
        s.name_size = sizeof name;
        s.owner = -1;
    }

    static mdbw::Bytes_t Index()
    {
        mdbw::MdrSpellSpec_t spec;
        // OAK carries the prefix codes 5, 0, 2 and 5, and the suffixes 1, 1, 2 and 1.
        spec.streets = {{"ELM", 1, false, AffixTestField(true, 1, 0)},
                        {"OAK", 1, false, AffixTestField(true, 5, 1)},
                        {"OAK", 2, false, AffixTestField(false, 0, 1)},
                        {"OAK", 3, false, AffixTestField(false, 2, 2)},
                        {"OAK", 4, false, AffixTestField(false, 5, 1)},
                        {"PINE", 1, false, AffixTestField(true, 0, 0)}};
        // The flags state the layout that AffixTestField packs: 1 affix byte, of which 3 bits are
        // the prefix.
        spec.street_flags = (1u << 6) | (3u << 9);
        return mdbw::MdrSpellIndex(spec);
    }

    mdbw::MdrOpened_t mdr;
    MDB_mdr_prefix_suffix_sws_type s{};
    char name[151] = {};
};
} // namespace

TEST(MdrAffix, ListsEachPrefixCodeOnceInCodeOrder)
{
    AffixTestSet_t t;
    MDB_mdr_work_area_type* wa = t.mdr.Wa();
    ASSERT_EQ(MDB_mdr_splfnd_first_prefix(wa, 4, &t.s), 0);
    // Code 0 belongs to record 3, code 2 to record 4 and code 5 to record 2. Record 5 repeats code
    // 5 and is left out, since the first record with a code stands for it.
    EXPECT_EQ(t.s.list, (std::vector<std::int32_t>{3, 4, 2}));
    EXPECT_EQ(t.s.group_first, 2);
    EXPECT_EQ(t.s.group_last, 5);
    EXPECT_EQ(t.s.rnum, 3);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_prefix(wa, &t.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_prefix(wa, &t.s), 0);
    EXPECT_EQ(t.s.rnum, 2);
    EXPECT_EQ(MDB_mdr_splfnd_nxt_prefix(wa, &t.s), 3);
    t.s.options = MDB_MDR_AFFIX_WRAP;
    ASSERT_EQ(MDB_mdr_splfnd_nxt_prefix(wa, &t.s), 0);
    EXPECT_EQ(t.s.rnum, 3);
    ASSERT_EQ(MDB_mdr_splfnd_prev_prefix(wa, &t.s), 0);
    EXPECT_EQ(t.s.rnum, 2);
    // Suffixes: codes 1 and 2.
    ASSERT_EQ(MDB_mdr_splfnd_first_suffix(wa, 2, &t.s), 0);
    EXPECT_EQ(t.s.list, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(MDB_mdr_splfnd_nxt_prefix_suffix(wa, &t.s, 2), 1);
}

TEST(MdrAffix, FiltersByTheOtherAffixAndTheMapList)
{
    AffixTestSet_t t;
    MDB_mdr_work_area_type* wa = t.mdr.Wa();
    t.s.options = MDB_MDR_AFFIX_SAME_OTHER; // the given street's suffix is 1
    ASSERT_EQ(MDB_mdr_splfnd_first_prefix(wa, 2, &t.s), 0);
    // Record 4 has suffix 2 and drops out, and its prefix code 2 goes with it.
    EXPECT_EQ(t.s.list, (std::vector<std::int32_t>{3, 2}));
    const std::uint32_t maps[] = {4};
    t.s.options = 0;
    t.s.maps = maps;
    t.s.map_count = 1;
    ASSERT_EQ(MDB_mdr_splfnd_first_prefix(wa, 2, &t.s), 0);
    // With record 2 filtered out by its map, record 5 now stands for code 5: repeats are dropped
    // only among records that pass.
    EXPECT_EQ(t.s.list, (std::vector<std::int32_t>{5}));
    const std::uint32_t none[] = {9};
    t.s.maps = none;
    EXPECT_EQ(MDB_mdr_splfnd_first_prefix(wa, 2, &t.s), 1);
    EXPECT_TRUE(t.s.list.empty());
    EXPECT_EQ(MDB_mdr_splfnd_first_prefix(wa, -1, &t.s), 1);
    EXPECT_EQ(MDB_mdr_splfnd_first_prefix(wa, 2, nullptr), 1);
}

TEST(MdrAffix, WideCodesCostNoMoreThanTheGroup)
{
    // Four affix bytes, all 31 bits above the group flag for the prefix: codes far beyond any
    // table the group could fill.
    mdbw::MdrSpellSpec_t spec;
    // The shift binds tighter than the or, so the flag stays in bit 0. Records 1 and 3 share code
    // 0x40000000, which leaves 2, 1 and 4 in the order of their codes.
    spec.streets = {{"OAK", 1, false, 1u | 0x40000000u << 1},
                    {"OAK", 2, false, 3u << 1},
                    {"OAK", 3, false, 0x40000000u << 1},
                    {"OAK", 4, false, 0x7FFFFFFFu << 1}};
    spec.street_flags = (4u << 6) | (31u << 9);
    mdbw::MdrOpened_t mdr(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    ASSERT_EQ(mdr.Open(), 0);
    MDB_mdr_prefix_suffix_sws_type s{};
    char name[151] = {};
    s.name = name;
    s.name_size = sizeof name;
    s.owner = -1;
    ASSERT_EQ(MDB_mdr_splfnd_first_prefix(mdr.Wa(), 1, &s), 0);
    EXPECT_EQ(s.list, (std::vector<std::int32_t>{2, 1, 4}));
}
