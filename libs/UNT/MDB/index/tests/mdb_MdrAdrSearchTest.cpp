/*
 * Checks the address search over a set of maps. The search takes one street entry per map, borrows
 * that map, translates the postcode or area selector into the map's own numbers, runs the one-map
 * search and merges its results by key into one fixed list. Most tests use a fixture that stands
 * in for the one-map search: it hands out prepared addresses by street label and records the
 * arguments of its calls. One test runs the real one-map search on built tiles instead.
 */
#include "UNT/MDB/index/mdb_MdrAdrSearch.h"

#include "UNT/MDB/tile/mdb_Lines.h"

#include "mapwriter/mdbw_NumberedStreet.h"
#include "mdb_MdrSetSearchFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using mdbt::MdrSetAddress;
using mdbt::MdrSetFixture_t;

constexpr std::uint32_t gcAdrSetNone = 0xFFFFFFFFu;

// One entry per map 1..maps, the street label of map m being 100 x m.
std::vector<MDB_mdr_strt_mtch_type> AdrSetEntries(std::uint32_t maps)
{
    std::vector<MDB_mdr_strt_mtch_type> entries;
    for (std::uint32_t m = 1; m <= maps; ++m)
        entries.push_back({m, 100 * m, 0, 0, 0});
    return entries;
}

struct AdrSetRun_t
{
    int status;
    std::vector<MDB_mdr_ainfo_type> results;
};

// The defaults search without area or postcode filter and with ten result slots. The results
// vector is sized before the call because the search writes straight into it; per_map is scratch
// space for the results of a single map.
AdrSetRun_t AdrSetSearch(MdrSetFixture_t& f, const std::vector<MDB_mdr_strt_mtch_type>& entries,
                         MDB_mdr_area_sel_type selector = {gcAdrSetNone, 0},
                         std::uint32_t pcode = gcAdrSetNone, std::uint16_t slots = 10)
{
    AdrSetRun_t run{0, std::vector<MDB_mdr_ainfo_type>(slots)};
    MDB_ainfo_type per_map[16];
    run.status = MDB_mdr_adr_srch(
        f.Wa(), entries.data(), static_cast<std::uint32_t>(entries.size()), "12", &selector, pcode,
        run.results.data(), slots, nullptr, 0, per_map, 16, 0, nullptr, 0);
    return run;
}

TEST(MdrAddressSearch, NoEntriesGiveAClearedList)
{
    MdrSetFixture_t f;
    const AdrSetRun_t run = AdrSetSearch(f, {});
    EXPECT_EQ(run.status, 0);
    for (const MDB_mdr_ainfo_type& r : run.results)
    {
        EXPECT_EQ(r.map_rnum, 0u);
        EXPECT_EQ(r.ainfo.number, -1);
        // This is the largest positive 32-bit signed value, so an empty slot sorts behind the
        // results with smaller keys.
        EXPECT_EQ(r.ainfo.key, 0x7FFFFFFFu);
    }
    EXPECT_EQ(f.Loads(), 0);
}

TEST(MdrAddressSearch, APostcodeNarrowsTheSearchToTheMapsThatHoldIt)
{
    struct Case_t
    {
        std::uint32_t pcode;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> searched; // street, postcode index
    };
    // The number passed in belongs to the index, while the one-map search gets the map's own
    // postcode number. Index postcode 3 therefore turns into 1 for street 200 in map 2 and 2 for
    // street 500 in map 5; the other five maps are skipped.
    const Case_t cases[] = {
        {1, {{700, 3}}},           // only in map 7
        {3, {{200, 1}, {500, 2}}}, // the same text in maps 2 and 5
    };
    for (const Case_t& c : cases)
    {
        MdrSetFixture_t f;
        const AdrSetRun_t run = AdrSetSearch(f, AdrSetEntries(7), {gcAdrSetNone, 0}, c.pcode);
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(f.calls.size(), c.searched.size()) << c.pcode;
        for (std::size_t k = 0; k < c.searched.size(); ++k)
        {
            EXPECT_EQ(f.calls[k].street1, c.searched[k].first);
            EXPECT_EQ(f.calls[k].postcode, c.searched[k].second);
            EXPECT_TRUE(f.calls[k].entries.empty());
        }
        // Skipped maps are borrowed and given back as well.
        EXPECT_EQ(f.Loads(), 7);
    }
    MdrSetFixture_t f;
    // A postcode that leads to no map is an error, status 1, rather than an empty success.
    EXPECT_EQ(AdrSetSearch(f, AdrSetEntries(7), {gcAdrSetNone, 0}, 4).status, 1);
    EXPECT_TRUE(f.calls.empty());
}

TEST(MdrAddressSearch, AreaSelectorsBecomeTheMapsOwnFilterEntries)
{
    struct Case_t
    {
        MDB_mdr_area_sel_type selector;
        std::uint32_t map;
        // Empty with skipped: the map is not searched.
        bool skipped;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> entries;
        std::uint32_t postcode;
    };
    // One selector may turn into several filter entries: city 3 of the index is cities 6, 7 and 8
    // of map 4. The second number of an entry is its kind, 3 for a country and 1 for a city. A map
    // without the selected area is skipped, and the status stays 0.
    const Case_t cases[] = {
        {{1, MDB_MDR_SEL_CNTRY}, 1, false, {{1, 3}}, gcAdrSetNone},
        {{1, MDB_MDR_SEL_CNTRY}, 5, false, {{1, 3}, {2, 3}}, gcAdrSetNone},
        {{1, MDB_MDR_SEL_CNTRY}, 4, true, {}, 0},
        {{2, MDB_MDR_SEL_CNTRY}, 4, false, {{1, 3}}, gcAdrSetNone},
        {{1, MDB_MDR_SEL_CITY}, 2, false, {{5, 1}}, gcAdrSetNone},
        {{3, MDB_MDR_SEL_CITY}, 4, false, {{6, 1}, {7, 1}, {8, 1}}, gcAdrSetNone},
        {{1, MDB_MDR_SEL_CITY}, 3, true, {}, 0},
        // A marked city stands for a postcode of its map.
        {{5, MDB_MDR_SEL_CITY}, 3, false, {}, 9},
    };
    for (const Case_t& c : cases)
    {
        MdrSetFixture_t f;
        const AdrSetRun_t run = AdrSetSearch(f, {{c.map, 42, 1, 0, 0}}, c.selector);
        EXPECT_EQ(run.status, 0);
        SCOPED_TRACE(testing::Message() << "selector " << c.selector.rnum << " map " << c.map);
        ASSERT_EQ(f.calls.size(), c.skipped ? 0u : 1u);
        // A skipped map leaves no recorded call, so calls[0] below must not be touched.
        if (c.skipped)
            continue;
        ASSERT_EQ(f.calls[0].entries.size(), c.entries.size());
        for (std::size_t k = 0; k < c.entries.size(); ++k)
        {
            EXPECT_EQ(f.calls[0].entries[k].id, c.entries[k].first);
            EXPECT_EQ(f.calls[0].entries[k].kind, c.entries[k].second);
        }
        EXPECT_EQ(f.calls[0].postcode, c.postcode);
        EXPECT_EQ(f.calls[0].exact, 1);
    }
}

TEST(MdrAddressSearch, ResultsOfAllMapsMergeByKey)
{
    MdrSetFixture_t f;
    // The arguments are house number and key. In key order the two maps interleave as 5, 5, 7, 9,
    // so the merge cannot simply append one map's results to the other's.
    f.addresses[100] = {MdrSetAddress(1, 5), MdrSetAddress(2, 9)};
    f.addresses[200] = {MdrSetAddress(3, 5), MdrSetAddress(4, 7), MdrSetAddress(5, 0x80000000u)};
    const AdrSetRun_t run = AdrSetSearch(f, AdrSetEntries(2));
    ASSERT_EQ(run.status, 0);
    // Equal keys: the later map stands first. Keys compare unsigned: 0x80000000 lies beyond
    // the empty slots' key and is not listed.
    const std::pair<std::uint32_t, std::int32_t> want[] = {{2, 3}, {1, 1}, {2, 4}, {1, 2}};
    for (std::size_t k = 0; k < std::size(want); ++k)
    {
        EXPECT_EQ(run.results[k].map_rnum, want[k].first) << k;
        EXPECT_EQ(run.results[k].ainfo.number, want[k].second) << k;
    }
    EXPECT_EQ(run.results[4].map_rnum, 0u);
    // The caller's default full-label flag unless the entry forces it.
    EXPECT_EQ(f.calls[0].full_label, 0);
}

TEST(MdrAddressSearch, AFullListKeepsTheBestResults)
{
    MdrSetFixture_t f;
    for (std::uint32_t k = 0; k < 10; ++k)
        f.addresses[100].push_back(MdrSetAddress(static_cast<std::int32_t>(k), 100 + 2 * k));
    // The keys of map 2 run from 10 to 21 and those of map 1 start at 100. The later map thus
    // pushes out the whole full list, and its own keys 20 and 21 find no slot.
    for (std::uint32_t k = 0; k < 12; ++k)
        f.addresses[200].push_back(MdrSetAddress(static_cast<std::int32_t>(50 + k), 10 + k));
    const AdrSetRun_t run = AdrSetSearch(f, AdrSetEntries(2));
    ASSERT_EQ(run.status, 0);
    for (std::uint32_t k = 0; k < 10; ++k)
    {
        EXPECT_EQ(run.results[k].map_rnum, 2u);
        EXPECT_EQ(run.results[k].ainfo.key, 10 + k);
    }
}

struct AdrSetProgress_t
{
    std::vector<int> seen;
    int stop_at = 0;
};

std::uint8_t AdrSetProgressCb(std::uint8_t, std::uint8_t percent, void* user)
{
    auto* p = static_cast<AdrSetProgress_t*>(user);
    p->seen.push_back(percent);
    // Returning 0 asks the search to stop. The default stop_at of 0 matches none of the
    // percentages reported here, so such a run goes to its end.
    return p->stop_at == percent ? 0 : 1;
}

TEST(MdrAddressSearch, ProgressCountsEntriesAndCanStopTheSearch)
{
    {
        MdrSetFixture_t f;
        AdrSetProgress_t p;
        ASSERT_EQ(MDB_mdr_set_srch_prg_cb(f.Wa(), AdrSetProgressCb, &p), 0);
        EXPECT_EQ(AdrSetSearch(f, AdrSetEntries(4)).status, 0);
        EXPECT_EQ(p.seen, (std::vector<int>{25, 50, 75, 100}));
    }
    MdrSetFixture_t f;
    AdrSetProgress_t p;
    p.stop_at = 50;
    f.addresses[100] = {MdrSetAddress(1, 5)};
    // Key 1 would put this address in front of the one from map 1. It stays out because the
    // callback stops the search at 50 percent, in the round of map 2, before that round's results
    // are merged.
    f.addresses[200] = {MdrSetAddress(2, 1)};
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(f.Wa(), AdrSetProgressCb, &p), 0);
    const AdrSetRun_t run = AdrSetSearch(f, AdrSetEntries(4));
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(f.Loads(), 2);
    // The map whose round was stopped adds nothing.
    EXPECT_EQ(run.results[0].ainfo.number, 1);
    EXPECT_EQ(run.results[1].map_rnum, 0u);
}

int AdrSetNoLines(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 3;
}

TEST(MdrAddressSearch, TheOneMapSearchRunsOnEachLentMap)
{
    std::uint32_t main = 0;
    const mdbw::Tile_t tile = mdbw::NumberedStreetTile(2, 3, &main);
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Bytes_t(8, 0), 4);
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", w.Bytes()}});
    ASSERT_EQ(mdr.Open(), 0);
    mdbw::MdrMembers_t members({{1, tile}, {2, tile}});
    const MDB_seams_type saved = mdb_seams();
    // The replaced function returns 3 for each request for line data. The address search must
    // still succeed.
    mdb_seams().fetch_link_geo_feature_frmt2 = AdrSetNoLines;
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    const MDB_mdr_strt_mtch_type entries[] = {{1, main, 0, 0, 0}, {2, main, 0, 0, 0}};
    const MDB_mdr_area_sel_type none{gcAdrSetNone, 0};
    MDB_mdr_ainfo_type out[4];
    MDB_ainfo_type per_map[4];
    const int status = MDB_mdr_adr_srch(mdr.Wa(), entries, 2, "12", &none, gcAdrSetNone, out, 4,
                                        &line, 64, per_map, 4, 0, nullptr, 0);
    // Cleanup comes before the status check because a failing ASSERT leaves the function at once;
    // later tests would then run with the replaced function still in place.
    mdb_free_ual(&line.ual);
    mdb_seams() = saved;
    ASSERT_EQ(status, 0);
    // Both maps hold the same street (12 on each of its two links): the results tie, the
    // later map's first.
    const std::uint32_t maps[] = {2, 2, 1, 1};
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(out[k].map_rnum, maps[k]) << k;
        EXPECT_EQ(out[k].ainfo.number, 12) << k;
    }
    // Borrowing and giving back must balance, one pair for each of the two maps.
    EXPECT_EQ(members.Loads(), 2);
    EXPECT_EQ(members.Releases(), 2);
}

TEST(MdrAddressSearch, AFailingMapSearchEndsTheLoopWithItsStatus)
{
    MdrSetFixture_t f;
    f.status = 3;
    EXPECT_EQ(AdrSetSearch(f, AdrSetEntries(3)).status, 3);
    // The failure in map 1 keeps maps 2 and 3 from being searched.
    EXPECT_EQ(f.calls.size(), 1u);
}
} // namespace
