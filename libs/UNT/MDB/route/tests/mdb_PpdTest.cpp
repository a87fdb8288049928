#include "UNT/MDB/sidefiles/mdb_Ppd.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/route/mdb_RteOpenList.h"

#include "mapwriter/mdbw_Ppd.h"
#include "mapwriter/mdbw_Sid.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The type-4 side files the fake host knows, in iteration order by handle.
std::map<MDB_sid_hndl_type, mdbw::Bytes_t>& PpdTestFiles()
{
    static std::map<MDB_sid_hndl_type, mdbw::Bytes_t> files;
    return files;
}

int PpdTestOpen(MDB_sid_hndl_type sid, MDB_file_hndl_type* file)
{
    auto it = PpdTestFiles().find(sid);
    if (it == PpdTestFiles().end())
        return MDB_STATUS_FAILURE;
    *file =
        mdbw::OpenMemoryFile(it->second.data(), static_cast<std::uint32_t>(it->second.size()), 64);
    return MDB_STATUS_SUCCESS;
}

int PpdTestClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    return mdb_fclose(&work_area->sid_file);
}

int PpdTestFirst(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    if (kind != MDB_PPD_SID_TYPE || PpdTestFiles().empty())
        return MDB_STATUS_NOTHING;
    *sid = PpdTestFiles().begin()->first;
    return MDB_STATUS_SUCCESS;
}

int PpdTestNext(std::uint8_t, MDB_sid_hndl_type* sid)
{
    auto it = PpdTestFiles().upper_bound(*sid);
    if (it == PpdTestFiles().end())
        return MDB_STATUS_NOTHING;
    *sid = it->first;
    return MDB_STATUS_SUCCESS;
}

// Two splits (latitude at 0, then longitude at 0 on each side) into four partitions:
// south-west 0, south-east 1, north-west 2, north-east 3.
std::vector<mdbw::PpdNode_t> FourPartitionTree()
{
    using mdbw::PpdLeaf;
    using mdbw::PpdSplit;
    return {PpdSplit(1, 0), PpdSplit(2, 0), PpdLeaf(0), PpdLeaf(1),
            PpdSplit(2, 0), PpdLeaf(2),     PpdLeaf(3)};
}

// Stored value of the bound from p to q: 10 q + p (row q, column p).
mdbw::PpdSpec_t FourPartitionSpec()
{
    mdbw::PpdSpec_t spec;
    spec.tree = FourPartitionTree();
    spec.base = 1000;
    for (std::uint32_t q = 0; q < 4; ++q)
        for (std::uint32_t p = 0; p < 4; ++p)
            spec.values.push_back(10 * q + p);
    return spec;
}

// A position in each quadrant, by partition number.
constexpr std::array<scposn_type, 4> kQuadrant = {
    {{-0x1000, -0x1000}, {-0x1000, 0x1000}, {0x1000, -0x1000}, {0x1000, 0x1000}}};

class PpdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = MDB_get_host_hooks();
        MDB_host_hooks_type hooks = mSaved;
        hooks.sid_open = PpdTestOpen;
        hooks.sid_close = PpdTestClose;
        hooks.sid_iterate_first = PpdTestFirst;
        hooks.sid_iterate_next = PpdTestNext;
        MDB_set_host_hooks(&hooks);
        PpdTestFiles().clear();
        MDB_init_ppd_wa(&mWa);
        for (std::size_t side = 0; side < 2; ++side)
            for (std::size_t i = 0; i < mEntries[side].size(); ++i)
                mEntries[side][i].bounds = mBounds[side][i].data();
        mWa.row_cap = 2;
        mWa.row_len = 4;
        mWa.rows[0].entries = mEntries[0].data();
        mWa.rows[1].entries = mEntries[1].data();
    }
    void TearDown() override
    {
        MDB_close_ppd_wa(&mWa);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
        MDB_set_host_hooks(&mSaved);
    }

    int Open(const mdbw::PpdSpec_t& spec, scposn_type at = {0, 0})
    {
        PpdTestFiles()[1] = mdbw::PpdSidFile(spec);
        return MDB_open_ppd_wa(&mWa, &at);
    }

    MDB_ppd_wa_type mWa{};
    // The engine's hook table before the fixture's own slots.
    MDB_host_hooks_type mSaved{};
    std::array<std::array<MDB_ppd_row_entry_type, 2>, 2> mEntries{};
    std::array<std::array<std::array<std::uint32_t, 4>, 2>, 2> mBounds{};
};
} // namespace

TEST_F(PpdTest, TheEntryWithTheSmallerDiagonalServesWhateverItsPlace)
{
    mdbw::PpdSpec_t big = FourPartitionSpec(), small = FourPartitionSpec(), away = small;
    big.north = big.east = 0x400000;
    big.south = big.west = -0x400000;
    big.base = 1;
    small.base = 2;
    away.north = away.east = -0x200000;
    away.south = away.west = -0x300000;
    away.base = 3;
    for (bool small_first : {false, true})
    {
        PpdTestFiles().clear();
        PpdTestFiles()[1] = mdbw::PpdSidFile(away);
        PpdTestFiles()[small_first ? 2 : 3] = mdbw::PpdSidFile(small);
        PpdTestFiles()[small_first ? 3 : 2] = mdbw::PpdSidFile(big);
        const scposn_type at{0x100, 0x100};
        ASSERT_EQ(MDB_open_ppd_wa(&mWa, &at), MDB_STATUS_SUCCESS);
        EXPECT_EQ(mWa.hdr.box.north, small.north);
        EXPECT_EQ(MDB_ppd_heuristic_wo_cache(1, 0, &mWa), 2u + 10);
        EXPECT_EQ(MDB_close_ppd_wa(&mWa), MDB_STATUS_SUCCESS);
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
    }
    const scposn_type outside{0x500000, 0};
    EXPECT_EQ(MDB_open_ppd_wa(&mWa, &outside), MDB_STATUS_NOTHING);
}

TEST_F(PpdTest, AnotherFamilysEntryIsPassedOver)
{
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.family_id = 7;
    PpdTestFiles()[1] = mdbw::PpdSidFile(spec);
    const scposn_type at{0, 0};
    EXPECT_EQ(MDB_open_ppd_wa_with_family_id(&mWa, &at, 8), MDB_STATUS_NOTHING);
    EXPECT_EQ(MDB_open_ppd_wa_with_family_id(&mWa, &at, 7), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.hdr.family_id, 7);
}

TEST_F(PpdTest, PositionsFindTheirPartitionWithStoredOrImplicitLeafNumbers)
{
    for (std::uint32_t leaf_width : {4u, 0u})
    {
        mdbw::PpdSpec_t spec = FourPartitionSpec();
        spec.leaf_width = leaf_width;
        if (leaf_width == 0)
            for (auto& node : spec.tree)
                if (node.kind == 0)
                    node.value = 9; // not written
        ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS) << leaf_width;
        for (std::uint32_t part = 0; part < 4; ++part)
            EXPECT_EQ(MDB_ppd_find_partition(&mWa, &kQuadrant[part]), part) << leaf_width;
        // A position on a split value goes right (north, east).
        const scposn_type on{0, 0};
        EXPECT_EQ(MDB_ppd_find_partition(&mWa, &on), 3u);
        MDB_close_ppd_wa(&mWa);
    }
}

TEST_F(PpdTest, SplitValuesAddTheNearestSameAxisAncestorsAndSkipExtraFields)
{
    // Latitude at 100 (x 16 semicircles); its north side splits on latitude again at +50, with
    // an extra field, its south side is one leaf.
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.part_cnt = 4;
    spec.tree = {mdbw::PpdSplit(1, 100), mdbw::PpdLeaf(0), mdbw::PpdSplit(1, 50, {0xAA, 0xBB}),
                 mdbw::PpdLeaf(1), mdbw::PpdLeaf(2)};
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    const std::array<std::pair<std::int32_t, std::uint32_t>, 4> cases = {
        {{99 * 16, 0}, {100 * 16, 1}, {149 * 16 + 15, 1}, {150 * 16, 2}}};
    for (const auto& [lat, part] : cases)
    {
        const scposn_type at{lat, 0};
        EXPECT_EQ(MDB_ppd_find_partition(&mWa, &at), part) << lat;
    }
}

TEST_F(PpdTest, BoundsComeFromTheRowOfTheTargetAndTheColumnOfTheSource)
{
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.values[2 * 4 + 3] = 0xFF; // from 3 to 2: all ones
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    for (std::uint32_t q = 0; q < 4; ++q)
        for (std::uint32_t p = 0; p < 4; ++p)
        {
            const std::uint32_t want = q == p             ? 0
                                       : q == 2 && p == 3 ? 0xFFFFFFFFu
                                                          : 1000 + 10 * q + p;
            EXPECT_EQ(MDB_ppd_heuristic_wo_cache(q, p, &mWa), want) << q << p;
            // Forward: from the node's partition p to the destination q.
            mWa.goal_part = q;
            mWa.rows[1].count = 0;
            EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[p], 0, &mWa, nullptr), want) << q << p;
            // Reverse: from the start p to the node's partition q.
            mWa.start_part = p;
            mWa.rows[0].count = 0;
            EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[q], 1, &mWa, nullptr), want) << q << p;
        }
}

TEST_F(PpdTest, TheSamePartitionAtBothEndsIsNotLookedUp)
{
    ASSERT_EQ(Open(FourPartitionSpec()), MDB_STATUS_SUCCESS);
    MDB_ppd_stats_type stats{};
    mWa.goal_part = 1;
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[1], 0, &mWa, &stats), 0u);
    mWa.start_part = 2;
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[2], 1, &mWa, &stats), 0u);
    EXPECT_EQ(stats.hits + stats.misses, 0u) << "neither a hit nor a read";
    EXPECT_EQ(mWa.rows[0].count + mWa.rows[1].count, 0);
}

TEST_F(PpdTest, AnUnboundedValueSortsItsLabelLast)
{
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.values[0 * 4 + 1] = 0xFF;
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    mWa.goal_part = 0;
    RTE_olist_entry_tag unbounded{}, bounded{};
    unbounded.base.cost = bounded.base.cost = 500;
    unbounded.estimate = MDB_ppd_heuristic(&kQuadrant[1], 0, &mWa, nullptr);
    bounded.estimate = MDB_ppd_heuristic(&kQuadrant[2], 0, &mWa, nullptr);
    EXPECT_EQ(unbounded.estimate, 0xFFFFFFFFu);
    EXPECT_EQ(rte_olist_priority(&unbounded), 0xFFFFFFFFu);
    EXPECT_LT(rte_olist_priority(&bounded), rte_olist_priority(&unbounded));
}

TEST_F(PpdTest, TheRowCacheKeepsTheNewestRunsAndCountsHitsAndMisses)
{
    // Blocks of one partition: every partition is its own run.
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.blk_side = 1;
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    mWa.goal_part = 0;
    MDB_ppd_stats_type stats{};
    // The node in the destination's partition: 0, nothing read or counted.
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[0], 0, &mWa, &stats), 0u);
    EXPECT_EQ(stats.hits + stats.misses, 0u);
    for (std::uint32_t p : {1u, 2u, 1u, 3u, 1u, 2u})
        EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[p], 0, &mWa, &stats), 1000 + p);
    // 1 and 2 miss; 1 hits and stays where it was inserted; 3 pushes out 1, the oldest run,
    // and 1 and 2 miss again, each pushing out the oldest.
    EXPECT_EQ(stats.hits, 1u);
    EXPECT_EQ(stats.misses, 5u);
    EXPECT_EQ(mWa.rows[1].count, 2);
    EXPECT_EQ(mWa.rows[1].entries[0].first_part, 2u);
    EXPECT_EQ(mWa.rows[1].entries[1].first_part, 1u);
    EXPECT_EQ(mWa.rows[0].count, 0);
    // Staying in one partition answers from the side's last cell, a hit without the cache.
    const scposn_type near2{kQuadrant[2].lat + 16, kQuadrant[2].lon - 16};
    EXPECT_EQ(MDB_ppd_heuristic(&near2, 0, &mWa, &stats), 1002u);
    EXPECT_EQ(stats.hits, 2u);
    // A new destination (with its side's cache emptied, as the driver does) is not answered
    // from the old one's bound.
    mWa.goal_part = 1;
    mWa.rows[1].count = 0;
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[2], 0, &mWa, &stats), 1000u + 10 + 2);
}

TEST_F(PpdTest, AFailedBlockReadGivesNoBoundAndLeavesTheCache)
{
    ASSERT_EQ(Open(FourPartitionSpec()), MDB_STATUS_SUCCESS);
    mWa.goal_part = 0;
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[1], 0, &mWa, nullptr), 1001u);
    // A run too long for the caller's arrays is never decoded.
    mWa.row_len = 1;
    MDB_ppd_stats_type stats{};
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[2], 0, &mWa, &stats), 0u);
    EXPECT_EQ(stats.misses, 1u);
    EXPECT_EQ(mWa.rows[1].count, 1);
    EXPECT_EQ(mWa.rows[1].entries[0].first_part, 0u);
    // The failure is not remembered for the partition: once the run fits, it is read.
    mWa.row_len = 4;
    EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[2], 0, &mWa, &stats), 1002u);
}

TEST_F(PpdTest, ADamagedEntryIsNotOpenedAndGivesNoBound)
{
    struct Case_t
    {
        const char* name;
        // Header fields set: offset within the header, value.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;
    };
    const Case_t cases[] = {
        {"no partitions", {{16, 0}}},
        {"block side 0", {{20, 0}}},
        {"block side above the count", {{20, 5}}},
        {"matrix beyond the entry", {{28, 0x7FFFFFF0}}},
        {"blocks larger than the entry", {{36, 0x1000000}}},
        {"tree beyond the entry", {{48, 0x7FFFFFF0}}},
        {"tree longer than the entry", {{52, 0x10000}}},
        {"no tree nodes", {{44, 0}}},
        {"more nodes than the tree's bits", {{44, 0x100000}}},
        {"children beyond the node count", {{44, 3}}},
        {"very wide values", {{24, 0xF | 3 << 4 | 7 << 6}}},
        // 2^31 x 2^31 x 16 bits wrap to 0 in 64 bits.
        {"a block too large for 64 bits", {{16, 0x80000000}, {20, 0x80000000}, {24, 8}}},
    };
    const mdbw::Bytes_t good = mdbw::PpdContent(FourPartitionSpec());
    for (const Case_t& c : cases)
    {
        mdbw::PpdSpec_t spec = FourPartitionSpec();
        mdbw::Bytes_t content = good;
        for (const auto& [offset, value] : c.fields)
            for (unsigned i = 0; i < 4; ++i)
                content[mdbw::gcPpdHeaderAt + offset + i] =
                    static_cast<std::uint8_t>(value >> (8 * i));
        mdbw::SidSpec_t sid;
        sid.content_type = 4;
        sid.content = content;
        PpdTestFiles()[1] = mdbw::SidFile(sid);
        const scposn_type at{0, 0};
        EXPECT_NE(MDB_open_ppd_wa(&mWa, &at), MDB_STATUS_SUCCESS) << c.name;
        EXPECT_EQ(mWa.tree, nullptr) << c.name;
        mWa.goal_part = 0;
        EXPECT_EQ(MDB_ppd_heuristic(&kQuadrant[1], 0, &mWa, nullptr), 0u) << c.name;
        EXPECT_EQ(MDB_ppd_heuristic_wo_cache(0, 1, &mWa), 0u) << c.name;
        EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0) << c.name;
    }
}

TEST_F(PpdTest, AnInvalidTreeNodeFailsTheLoad)
{
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.tree[3].kind = 3;
    PpdTestFiles()[1] = mdbw::PpdSidFile(spec);
    const scposn_type at{0, 0};
    EXPECT_EQ(MDB_open_ppd_wa(&mWa, &at), MDB_STATUS_FAILURE);
    EXPECT_EQ(mWa.tree, nullptr);
}

TEST_F(PpdTest, AShortStoredHeaderLeavesTheRestZero)
{
    // Without the family id (bytes 56-59) the entry serves every family.
    mdbw::PpdSpec_t spec = FourPartitionSpec();
    spec.family_id = 9;
    spec.header_length = 56;
    ASSERT_EQ(Open(spec), MDB_STATUS_SUCCESS);
    EXPECT_EQ(mWa.hdr.family_id, 0);
    EXPECT_EQ(MDB_ppd_heuristic_wo_cache(3, 0, &mWa), 1030u);
}
