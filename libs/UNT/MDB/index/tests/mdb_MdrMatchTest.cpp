/*
 * Builds small street indexes in memory and checks how records that share a street name are
 * gathered into one list of maps. A fixture opens the index and turns a result list into a short
 * text, so that order, marks and length are compared at once. The tests cover the list itself, the
 * runs of body and exact matches beneath it, the map count, and names that differ in a delimiter.
 * Streets are addressed by their place in the spec, so its order is part of the expected results.
 */
#include "UNT/MDB/index/mdb_MdrMatch.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// MAIN stands in maps 1, 2 (twice) and 4, with run marks; N MAIN (name start 2) shares its
// body.
struct MatchTestSet_t
{
    MatchTestSet_t() : mdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", Index()}})
    {
        EXPECT_EQ(mdr.Open(), 0);
    }

    static mdbw::Bytes_t Index()
    {
        mdbw::MdrSpellSpec_t spec;
        // Record numbers count from 1 in this order: ELM is 1, MAIN 2 to 5, N MAIN 6 and MILL 7.
        // Moving or inserting a street changes what the numbers in the tests refer to.
        spec.streets = {{"ELM", 1, true}, {"MAIN", 1, true},         {"MAIN", 2},      {"MAIN", 2},
                        {"MAIN", 4},      {"N MAIN", 3, true, 0, 2}, {"MILL", 3, true}};
        spec.street_flags = 0x2 | 0x20;
        return mdbw::MdrSpellIndex(spec);
    }

    // Maps of the list built for a record.
    std::string Maps(std::uint32_t rnum, std::uint32_t capacity, std::vector<std::uint32_t> filter,
                     bool exact_only, bool without_prefix, int* status)
    {
        std::vector<MDB_mdr_strt_mtch_type> entries(capacity);
        std::uint32_t count = 0;
        *status =
            MDB_mdr_get_street_mtch_list(mdr.Wa(), rnum, entries.data(), &count, capacity,
                                         filter.data(), static_cast<std::uint32_t>(filter.size()),
                                         exact_only, nullptr, without_prefix, nullptr);
        std::string seen;
        // An entry is written as its map number, then "e" if exact and "s" if it has a name start,
        // so map 3 reached through N MAIN gives "3s ".
        for (std::uint32_t i = 0; i < count; ++i)
            seen += std::to_string(entries[i].map_rnum) + (entries[i].exact ? "e" : "") +
                    (entries[i].name_start ? "s" : "") + " ";
        return seen;
    }

    mdbw::MdrOpened_t mdr;
};
} // namespace

TEST(MdrMatch, ListsEachMapOnceExactRunFirst)
{
    MatchTestSet_t t;
    int status = 0;
    EXPECT_EQ(t.Maps(2, 8, {}, false, true, &status), "1e 2e 4e ");
    EXPECT_EQ(status, 0);
    // Without the without-prefix flag the N MAIN variant joins, after the exact run.
    EXPECT_EQ(t.Maps(4, 8, {}, false, false, &status), "1 2 4 3s ");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.Maps(6, 8, {}, false, false, &status), "3s 1 2 4 ");
    EXPECT_EQ(t.Maps(6, 8, {}, true, false, &status), "3s ");
    // Of MAIN's maps 1, 2 and 4 the filter keeps 2; map 5 has no MAIN and is not added.
    EXPECT_EQ(t.Maps(2, 8, {2, 5}, false, true, &status), "2e ");
    // Room for two entries: map 4 is dropped, the first two stay usable, and status 2 reports the
    // cut.
    EXPECT_EQ(t.Maps(2, 2, {}, false, true, &status), "1e 2e ");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(t.Maps(99, 8, {}, false, true, &status), "");
    EXPECT_EQ(status, 1);
}

TEST(MdrMatch, FindsBodyAndExactRuns)
{
    MatchTestSet_t t;
    std::int32_t body_first = 0;
    std::uint32_t body_count = 0;
    std::int32_t exact_first = 0;
    std::uint32_t exact_count = 0;
    ASSERT_EQ(mdb_mdr_find_street_matches(t.mdr.Wa(), 3, gcMdrLevelStreet, -1, &body_first,
                                          &body_count, &exact_first, &exact_count, true, nullptr,
                                          nullptr),
              0);
    // Positions here count from 0: ELM is 0, MAIN 1 to 4, N MAIN 5. The body run therefore has
    // five entries and the exact run four.
    EXPECT_EQ(body_first, 1);
    EXPECT_EQ(body_count, 5u);
    EXPECT_EQ(exact_first, 1);
    EXPECT_EQ(exact_count, 4u);
    // Texts given: the full name compared.
    ASSERT_EQ(mdb_mdr_find_street_matches(t.mdr.Wa(), 0, gcMdrLevelStreet, -1, &body_first,
                                          &body_count, &exact_first, &exact_count, true, "MAIN",
                                          "N MAIN"),
              0);
    EXPECT_EQ(exact_first, 5);
    EXPECT_EQ(exact_count, 1u);
}

TEST(MdrMatch, CountsMapsWithoutReadingForThePlainCount)
{
    MatchTestSet_t t;
    std::uint32_t count = 0;
    // A record beyond the table: nothing is read.
    ASSERT_EQ(MDB_mdr_get_max_street_mtch_cnt(t.mdr.Wa(), 1000, 0, nullptr, true, &count), 0);
    EXPECT_EQ(count, 5u);
}

TEST(MdrMatch, AddsTheMatchesOfDelimiterVariants)
{
    mdbw::MdrSpellSpec_t spec;
    spec.streets = {{"MAIN ST", 1}, {"MAIN-ST", 2}, {"MAIN-ST", 3}, {"OAK", 1}};
    mdbw::MdrOpened_t mdr(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    ASSERT_EQ(mdr.Open(), 0);
    const auto maps = [&](std::uint32_t rnum, const char* delimiters)
    {
        MDB_mdr_strt_mtch_type entries[8];
        std::uint32_t count = 0;
        const int status = MDB_mdr_get_street_mtch_list(mdr.Wa(), rnum, entries, &count, 8, nullptr,
                                                        0, false, nullptr, true, delimiters);
        std::string seen = std::to_string(status) + ":";
        for (std::uint32_t i = 0; i < count; ++i)
            seen += " " + std::to_string(entries[i].map_rnum);
        return seen;
    };
    EXPECT_EQ(maps(1, nullptr), "0: 1");
    EXPECT_EQ(maps(1, " -"), "0: 1 2 3");
    // Only the delimiters after the name's own are tried.
    EXPECT_EQ(maps(2, " -"), "0: 2 3");
    // The order of the delimiters matters: "-" is the name's own, the space comes after it, so
    // MAIN ST in map 1 is added behind the name's own maps.
    EXPECT_EQ(maps(2, "- "), "0: 2 3 1");
    EXPECT_EQ(maps(4, " -"), "0: 1");
}
