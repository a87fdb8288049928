/*
 * Exercises the search for street crossings in an index that spans several maps. Most cases run on
 * a fixture that hands out prepared crossings per label pair and logs the calls and map loads the
 * search makes. One case instead runs the search on a built index and tile. The result array is
 * the only count of hits: filled slots come first, and an unfilled slot has map number 0 and key
 * 255. Status 0 therefore also covers a search that found nothing.
 */
#include "UNT/MDB/index/mdb_MdrIntrsctn.h"

#include "UNT/MDB/tile/mdb_Lines.h"

#include "mapwriter/mdbw_CrossingStreets.h"
#include "mdb_MdrSetSearchFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using mdbt::MdrSetCrossing;
using mdbt::MdrSetFixture_t;

// Stands for "no area" in the selector and is also passed as the separate argument after it.
constexpr std::uint32_t gcIntSetNone = 0xFFFFFFFFu;

struct IntSetRun_t
{
    int status;
    std::vector<MDB_mdr_iinfo_type> results;
};

IntSetRun_t IntSetSearch(MdrSetFixture_t& f, const std::vector<MDB_mdr_strt_mtch_type>& first,
                         const std::vector<MDB_mdr_strt_mtch_type>& second,
                         MDB_mdr_area_sel_type selector = {gcIntSetNone, 0})
{
    // The six elements must match the result length of 6 passed below, or the search could write
    // past the vector.
    IntSetRun_t run{0, std::vector<MDB_mdr_iinfo_type>(6)};
    MDB_iinfo_type per_map[4];
    run.status = MDB_mdr_intrsctn_srch(
        f.Wa(), first.data(), static_cast<std::uint32_t>(first.size()), second.data(),
        static_cast<std::uint32_t>(second.size()), &selector, gcIntSetNone, nullptr, nullptr, 0,
        run.results.data(), 6, per_map, 4, nullptr, 0);
    return run;
}

TEST(MdrIntersectionSearch, ListsSharingNoMapSearchNothing)
{
    MdrSetFixture_t f;
    const IntSetRun_t run =
        IntSetSearch(f, {{1, 10, 0, 0, 0}, {2, 20, 0, 0, 0}}, {{3, 30, 0, 0, 0}, {4, 40, 0, 0, 0}});
    // Maps 1 and 2 stand against 3 and 4, so no pair can be formed. That is a success with no
    // calls and no loads, not an error.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_EQ(f.Loads(), 0);
    for (const MDB_mdr_iinfo_type& r : run.results)
    {
        EXPECT_EQ(r.map_rnum, 0u);
        EXPECT_EQ(r.iinfo.key, 255);
    }
}

TEST(MdrIntersectionSearch, ACrossingFoundThroughSwappedLabelsIsListedOnce)
{
    MdrSetFixture_t f;
    // Labels 10 and 11 name street A in map 2, 20 and 21 street B; both pairs of the second
    // round find the first round's crossing with the labels the other way round.
    f.crossings[{10, 20}] = {MdrSetCrossing(10, 20, 7, 3), MdrSetCrossing(10, 20, 9, 5)};
    // The first entry is position 7, rank 3 again with labels 20 and 10 swapped. The second,
    // position 8 with rank 4, would sort between 7 and 9 if merging went on after the duplicate.
    f.crossings[{11, 21}] = {MdrSetCrossing(20, 10, 7, 3), MdrSetCrossing(11, 21, 8, 4)};
    const IntSetRun_t run =
        IntSetSearch(f, {{2, 10, 1, 0, 0}, {2, 11, 0, 0, 0}}, {{2, 20, 0, 0, 0}, {2, 21, 1, 0, 0}});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(f.calls.size(), 4u);
    // Flags: bit 0 the first entry's exact name, bit 1 the second's.
    EXPECT_EQ(f.calls[0].exact, 1);
    // The last call pairs label 11, flag 0, with label 21, flag 1, which gives 0 | 2 = 2. The
    // first call has the flags 1 and 0 and so gives 1.
    EXPECT_EQ(f.calls[3].exact, 2);
    // The latitudes serve as tags that tell the prepared crossings apart. Position 8 must not
    // appear.
    const std::int32_t want[] = {7, 9};
    for (std::size_t k = 0; k < std::size(want); ++k)
    {
        EXPECT_EQ(run.results[k].map_rnum, 2u);
        EXPECT_EQ(run.results[k].iinfo.posn.lat, want[k]);
    }
    // The round that met its duplicate stopped merging there.
    EXPECT_EQ(run.results[2].iinfo.key, 255);
}

TEST(MdrIntersectionSearch, CrossingsOfTwoMapsMergeByRank)
{
    MdrSetFixture_t f;
    f.crossings[{10, 20}] = {MdrSetCrossing(10, 20, 1, 2), MdrSetCrossing(10, 20, 2, 6)};
    f.crossings[{30, 40}] = {MdrSetCrossing(30, 40, 3, 4), MdrSetCrossing(30, 40, 4, 6)};
    // The second list names map 5 before map 2, so entries have to be paired by map number and not
    // by their place in the lists.
    const IntSetRun_t run =
        IntSetSearch(f, {{2, 10, 0, 0, 0}, {5, 30, 0, 0, 0}}, {{5, 40, 0, 0, 0}, {2, 20, 0, 0, 0}});
    ASSERT_EQ(run.status, 0);
    // The last argument of each crossing is its rank, so the order is 2, 4, 6, 6. The tie at 6
    // goes to map 2 ahead of map 5.
    const std::pair<std::uint32_t, std::int32_t> want[] = {{2, 1}, {5, 3}, {2, 2}, {5, 4}};
    for (std::size_t k = 0; k < std::size(want); ++k)
    {
        EXPECT_EQ(run.results[k].map_rnum, want[k].first) << k;
        EXPECT_EQ(run.results[k].iinfo.posn.lat, want[k].second) << k;
    }
}

TEST(MdrIntersectionSearch, ACityWithSeveralRecordsInAMapIsRetriedRecordByRecord)
{
    MdrSetFixture_t f;
    f.crossing_city = 8;
    f.crossings[{10, 20}] = {MdrSetCrossing(10, 20, 1, 0)};
    const IntSetRun_t run =
        IntSetSearch(f, {{4, 10, 0, 0, 0}}, {{4, 20, 0, 0, 0}}, {1, MDB_MDR_SEL_CITY});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(f.calls.size(), 3u);
    // Selector city 1 stands for records 6, 7 and 8 in map 4. Each call gets just one of them, and
    // the fixture's crossing belongs to 8, so the hit depends on the third call.
    const std::uint32_t cities[] = {6, 7, 8};
    for (std::size_t k = 0; k < 3; ++k)
    {
        ASSERT_EQ(f.calls[k].entries.size(), 1u);
        EXPECT_EQ(f.calls[k].entries[0].id, cities[k]);
        EXPECT_EQ(f.calls[k].entries[0].kind, MDB_MDR_SEL_CITY);
    }
    EXPECT_EQ(run.results[0].map_rnum, 4u);
    // A country selector gives the map's country entries.
    MdrSetFixture_t g;
    (void)IntSetSearch(g, {{5, 10, 0, 0, 0}}, {{5, 20, 0, 0, 0}}, {1, MDB_MDR_SEL_CNTRY});
    // Unlike the city records, both country entries travel together in a single call.
    ASSERT_EQ(g.calls.size(), 1u);
    ASSERT_EQ(g.calls[0].entries.size(), 2u);
    EXPECT_EQ(g.calls[0].entries[1].kind, MDB_MDR_SEL_CNTRY);
}

TEST(MdrIntersectionSearch, TheOneMapSearchRunsOnTheLentMap)
{
    // The tile builder fills in both labels, so it has to run before the match lists below copy
    // them.
    std::uint32_t alpha = 0, beta = 0;
    const mdbw::Tile_t tile = mdbw::CrossingStreetsTile(2, &alpha, &beta);
    // Country 1 (the tile's one country) has its alpha record in map 1.
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Bytes_t(4, 0), 4);
    // Each row is 1 + 2 + 3 = 6 bytes, which must equal the row width given last.
    w.PutTable(342, mdbw::Concat({mdbw::MdrLe(1, 1), mdbw::MdrLe(1, 2), mdbw::MdrLe(0, 3)}), 6);
    w.PutTable(412, mdbw::MdrLe(1, 1), 1);
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", w.Bytes()}});
    ASSERT_EQ(mdr.Open(), 0);
    // Stays alive through both cases, as the search loads map 1 from it.
    mdbw::MdrMembers_t members({{1, tile}});
    const MDB_mdr_strt_mtch_type first[] = {{1, alpha, 1, 0, 0}};
    const MDB_mdr_strt_mtch_type second[] = {{1, beta, 1, 0, 0}};
    struct Case_t
    {
        const char* what;
        MDB_mdr_area_sel_type selector;
        // Bit 2 of the rank: no area entry names the crossing's place.
        std::uint8_t key;
    };
    const Case_t cases[] = {
        {"no area", {gcIntSetNone, 0}, 4},
        {"the map's country", {1, MDB_MDR_SEL_CNTRY}, 0},
    };
    for (const Case_t& c : cases)
    {
        // Both lines are set up and freed in each pass, so no line data carries over from one case
        // to the next.
        MDB_uline_type line1{}, line2{};
        MDB_init_line(&line1, 0);
        MDB_init_line(&line2, 0);
        MDB_mdr_iinfo_type out[4];
        MDB_iinfo_type per_map[2];
        // The per-map length carries the one-map search's segment flag in its top bit; only its
        // low bits count the buffer.
        const int status =
            MDB_mdr_intrsctn_srch(mdr.Wa(), first, 1, second, 1, &c.selector, gcIntSetNone, &line1,
                                  &line2, 24, out, 4, per_map, 2 | gcMdbIntSegments, nullptr, 0);
        // Freed before the assertion, because a failing ASSERT_EQ returns from the test at once
        // and would leak the line data.
        mdb_free_ual(&line1.ual);
        mdb_free_ual(&line2.ual);
        ASSERT_EQ(status, 0) << c.what;
        // The tile yields two crossings, which just fill the per-map buffer of 2. Slot 2 must then
        // be empty although the result array has room for four.
        for (std::size_t k = 0; k < 2; ++k)
        {
            EXPECT_EQ(out[k].map_rnum, 1u) << c.what << k;
            EXPECT_EQ(out[k].iinfo.street1.label, alpha) << c.what << k;
            EXPECT_EQ(out[k].iinfo.key, c.key) << c.what << k;
        }
        EXPECT_EQ(out[2].map_rnum, 0u) << c.what;
        EXPECT_EQ(out[2].iinfo.key, 255) << c.what;
    }
    // Compared after both cases, so a load left unreleased by either one shows up here.
    EXPECT_EQ(members.Loads(), members.Releases());
}

struct IntSetProgress_t
{
    std::vector<int> seen;
    // The percent at which to stop. The default 0 never matches here, since the first report is
    // 25.
    int stop_at = 0;
};

// Returning 0 stops the search and 1 lets it go on. The percent is recorded first, so the report
// that stops the search is also in the list.
std::uint8_t IntSetProgressCb(std::uint8_t, std::uint8_t percent, void* user)
{
    auto* p = static_cast<IntSetProgress_t*>(user);
    p->seen.push_back(percent);
    return p->stop_at == percent ? 0 : 1;
}

TEST(MdrIntersectionSearch, ProgressCountsPairsAndCanStopTheSearch)
{
    const std::vector<MDB_mdr_strt_mtch_type> first{{3, 10, 0, 0, 0}, {3, 11, 0, 0, 0}};
    // Two entries against two in the same map make four pairs, so each finished pair adds 25
    // percent.
    const std::vector<MDB_mdr_strt_mtch_type> second{{3, 20, 0, 0, 0}, {3, 21, 0, 0, 0}};
    {
        MdrSetFixture_t f;
        IntSetProgress_t p;
        ASSERT_EQ(MDB_mdr_set_srch_prg_cb(f.Wa(), IntSetProgressCb, &p), 0);
        EXPECT_EQ(IntSetSearch(f, first, second).status, 0);
        EXPECT_EQ(p.seen, (std::vector<int>{25, 50, 75, 100}));
    }
    MdrSetFixture_t f;
    IntSetProgress_t p;
    p.stop_at = 50;
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(f.Wa(), IntSetProgressCb, &p), 0);
    // Stopping at 50 gives status 4. Only two loads were made, one for each of the two pairs done,
    // so the remaining pairs are not searched.
    EXPECT_EQ(IntSetSearch(f, first, second).status, 4);
    EXPECT_EQ(f.Loads(), 2);
}
} // namespace
