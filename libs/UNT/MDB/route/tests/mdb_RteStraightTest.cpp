/*
 * Checks which road counts as going straight on at a node, both after an incoming adjacency and
 * when entering from another map with only a heading. Each case is a small list of adjacencies
 * with chosen bearings, levels and flags, and the answer is an index into that list or none. Road
 * classes come from a callback that works on link number ranges, so a link number picks the class
 * or makes the reading fail.
 */
#include "UNT/MDB/route/mdb_RteStraight.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// Link references 1-9 are of class 1, 30-39 of class 3; others fail.
int StraightTestClass(void*, std::uint32_t link_ref, std::uint8_t* cls)
{
    if (link_ref >= 1 && link_ref <= 9)
        *cls = 1;
    else if (link_ref >= 30 && link_ref <= 39)
        *cls = 3;
    else
        return 1;
    // On failure the class is left unwritten, so a caller may use it only after a 0.
    return 0;
}

MDB_adj_node_info_type StraightTestAdj(std::uint32_t link, std::uint8_t bearing,
                                       std::uint32_t level = 0, std::uint32_t flags = 0)
{
    // The node id follows from the link, so each adjacency counts as resolved until a test
    // overwrites it. The level goes in from bit 28, and other flags must stay below that.
    MDB_adj_node_info_type a{};
    a.node_id = 100 + link;
    a.link_ref = link;
    a.bearing = bearing;
    a.adj_flags = level << 28 | flags;
    return a;
}
} // namespace

TEST(RteStraight, StraightOnAndItsAmbiguity)
{
    // The incoming adjacency (index 0) leaves northwards: it arrives heading 128.
    const MDB_adj_node_info_type in = StraightTestAdj(1, 0, 2);
    struct Case_t
    {
        const char* what;
        std::vector<MDB_adj_node_info_type> others;
        int expected; // index, -1 none
    };
    // Index 0 is the incoming adjacency, so the others start at 1. Deviations are from heading
    // 128: in the second case bearing 124 is 4 off and beats 64, which is 64 off; in the third, 90
    // is 38 off and misses the limit of 32. In the own-link cases the competitor's level is set
    // against the incoming 2: level 1 does not disturb the answer, level 2 does.
    const Case_t cases[] = {
        {"two adjacencies: the other even at a right angle", {StraightTestAdj(2, 64)}, 1},
        {"three: the straighter", {StraightTestAdj(2, 64), StraightTestAdj(3, 124)}, 2},
        {"beyond 32 with three", {StraightTestAdj(2, 64), StraightTestAdj(3, 90)}, -1},
        {"two near-straight roads", {StraightTestAdj(2, 128), StraightTestAdj(3, 140)}, -1},
        {"the other near-straight road is of class 3",
         {StraightTestAdj(2, 128), StraightTestAdj(31, 140)},
         1},
        {"class 3 never continues class 1", {StraightTestAdj(31, 128), StraightTestAdj(2, 90)}, -1},
        {"own link, the other of a lower level",
         {StraightTestAdj(1, 120, 0), StraightTestAdj(3, 130, 1)},
         1},
        {"own link, the other of the same level",
         {StraightTestAdj(1, 120, 0), StraightTestAdj(3, 130, 2)},
         -1},
        {"a one-way road against us is no competitor",
         {StraightTestAdj(2, 128), StraightTestAdj(3, 140, 0, 2)},
         1},
    };
    for (const Case_t& c : cases)
    {
        std::vector<MDB_adj_node_info_type> adjs{in};
        adjs.insert(adjs.end(), c.others.begin(), c.others.end());
        // The preset 99 is no index in any case, so an answer reported without being written fails
        // the comparison.
        std::uint32_t out = 99;
        const std::uint8_t found =
            mdb_rte_straight_adj(adjs.data(), static_cast<std::uint32_t>(adjs.size()), 0, 32, false,
                                 false, StraightTestClass, nullptr, &out);
        EXPECT_EQ(found ? static_cast<int>(out) : -1, c.expected) << c.what;
    }
    // An unresolved node only counts with the keep flag.
    std::vector<MDB_adj_node_info_type> adjs{in, StraightTestAdj(2, 60), StraightTestAdj(3, 128)};
    // This is the road dead ahead. The other one, at 60, is 68 off and beyond the limit, so
    // nothing is left when this one is ignored.
    adjs[2].node_id = 0xFFFFFFFFu;
    std::uint32_t out = 0;
    EXPECT_EQ(
        mdb_rte_straight_adj(adjs.data(), 3, 0, 32, false, false, StraightTestClass, nullptr, &out),
        0);
    ASSERT_EQ(
        mdb_rte_straight_adj(adjs.data(), 3, 0, 32, false, true, StraightTestClass, nullptr, &out),
        1);
    EXPECT_EQ(out, 2u);
    // A class that cannot be read gives none.
    adjs[1].link_ref = 77;
    adjs[1].bearing = 128;
    EXPECT_EQ(
        mdb_rte_straight_adj(adjs.data(), 3, 0, 32, false, true, StraightTestClass, nullptr, &out),
        0);
}

TEST(RteStraight, EnteringFromAnotherMap)
{
    std::uint32_t out = 0;
    // A road without a link is no candidate; the best of the rest is taken.
    std::vector<MDB_adj_node_info_type> adjs{StraightTestAdj(2, 60), StraightTestAdj(3, 126, 1)};
    adjs[0].link_ref = 0xFFFFFFFFu;
    ASSERT_EQ(
        mdb_rte_transition_adj(adjs.data(), 2, 1, 128, 1, false, StraightTestClass, nullptr, &out),
        1);
    EXPECT_EQ(out, 1u);
    // A competitor whose larger level field reaches the answer's makes it none; a lower one not.
    adjs = {StraightTestAdj(2, 128, 2), StraightTestAdj(3, 140, 0, 3u << 11),
            StraightTestAdj(4, 60)};
    EXPECT_EQ(
        mdb_rte_transition_adj(adjs.data(), 3, 1, 128, 1, false, StraightTestClass, nullptr, &out),
        0);
    // The larger of the two level fields is now 1, below the answer's 2; before it was 3. The
    // competitor is still 12 off the heading, so only the level has changed the outcome.
    adjs[1].adj_flags = 1u << 11;
    ASSERT_EQ(
        mdb_rte_transition_adj(adjs.data(), 3, 1, 128, 1, false, StraightTestClass, nullptr, &out),
        1);
    EXPECT_EQ(out, 0u);
}
