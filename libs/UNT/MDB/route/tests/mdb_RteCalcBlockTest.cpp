// The route calculation's memory block: a calculation writes only the part of the block its
// search uses, whatever the block's size, and finds the same route in a block left dirty by an
// earlier calculation as in a small clean one.

#include "mdb_RteCalcTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// The caller's block of the next calculation.
std::vector<std::uint64_t>* gBlock = nullptr;

void BlockUse(MDB_rte_srch_wa_type& req)
{
    req.buffer = gBlock->data();
    req.buffer_size = static_cast<std::uint32_t>(gBlock->size() * 8);
}

// A grid of 8 x 8 nodes 0x40 units apart, every link two-way.
mdbw::RoadNet_t BlockGrid()
{
    mdbw::RoadNet_t net;
    for (std::int32_t r = 0; r < 8; ++r)
        for (std::int32_t c = 0; c < 8; ++c)
            net.nodes.push_back({0x400 + c * 0x40, 0x400 + r * 0x40});
    for (std::uint32_t r = 0; r < 8; ++r)
        for (std::uint32_t c = 0; c < 8; ++c)
        {
            if (c < 7)
                net.links.emplace_back(r * 8 + c, r * 8 + c + 1);
            if (r < 7)
                net.links.emplace_back(r * 8 + c, r * 8 + c + 8);
        }
    return net;
}

struct BlockRoute_t
{
    std::uint32_t status;
    std::vector<std::uint32_t> nodes;
    std::uint32_t length, time;
};

BlockRoute_t BlockRun(CalcHost_t& h, std::vector<std::uint64_t>& block, std::int32_t to_lon,
                      std::int32_t to_lat)
{
    gBlock = &block;
    h.prepare = &BlockUse;
    const std::uint32_t status = h.Run(CalcAt(0x400, 0x400), CalcAt(to_lon, to_lat));
    BlockRoute_t out{status, h.Nodes(), 0, 0};
    if (h.req.route != nullptr)
    {
        out.length = h.req.route->length;
        out.time = h.req.route->time;
    }
    return out;
}
} // namespace

TEST(RteCalcBlock, ACalculationWritesOnlyWhatItsSearchUsesAndRoutesAlikeInAnyBlock)
{
    const mdbw::RoadNet_t net = BlockGrid();
    CalcHost_t h(net);
    std::vector<std::uint64_t> big((16u << 20) / 8), small((1u << 20) / 8);
    // Random contents, so that bytes moved within the block show as written too.
    std::mt19937_64 rng(239);
    for (std::uint64_t& word : big)
        word = rng();
    const std::vector<std::uint64_t> before = big;
    // Across the grid, then a short route in the dirty block, each against a clean small block.
    const std::int32_t ends[][2] = {{0x400 + 7 * 0x40, 0x400 + 7 * 0x40}, {0x480, 0x400}};
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end[0]);
        const BlockRoute_t in_big = BlockRun(h, big, end[0], end[1]);
        std::memset(small.data(), 0, small.size() * 8);
        const BlockRoute_t in_small = BlockRun(h, small, end[0], end[1]);
        ASSERT_EQ(0u, in_big.status);
        ASSERT_EQ(0u, in_small.status);
        EXPECT_FALSE(in_big.nodes.empty());
        EXPECT_EQ(in_small.nodes, in_big.nodes);
        EXPECT_EQ(in_small.length, in_big.length);
        EXPECT_EQ(in_small.time, in_big.time);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(big.data());
    const auto* was = reinterpret_cast<const std::uint8_t*>(before.data());
    std::size_t written = 0;
    for (std::size_t i = 0; i < big.size() * 8; ++i)
        written += bytes[i] != was[i] ? 1 : 0;
    EXPECT_LT(written, std::size_t{1} << 20) << written << " bytes of 16 MB written";
}
