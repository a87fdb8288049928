/*
 * Checks how a host callback may close an adjacency or change its speed during a route search, and
 * which travel time the callback is told. Each test passes a recorder as the callback's context,
 * sets the wanted reply in it, calls the function under test and then compares the recorded
 * request, the adjacency and the cost. The adjacency, cost and recorder carry over from call to
 * call, so the order of the steps matters.
 */
#include "UNT/MDB/route/mdb_RteDynSpeed.h"

#include <gtest/gtest.h>

namespace
{
struct DynSpeedSeen_t
{
    MDB_dyn_cost_data_type data{};
    int calls = 0;
    int answer = 0;
    std::uint8_t verdict = 0;
    std::uint16_t new_speed = 0;
};

// The request is copied before the reply is written into it, so the recorder keeps what was asked.
// A nonzero return is a refusal, yet the request is still recorded.
int DynSpeedCallback(MDB_dyn_cost_data_type* data, void* context)
{
    auto* seen = static_cast<DynSpeedSeen_t*>(context);
    ++seen->calls;
    seen->data = *data;
    data->verdict = seen->verdict;
    data->new_speed = seen->new_speed;
    return seen->answer;
}

TEST(RteDynSpeedTest, HostClosesOrChangesTheSpeed)
{
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.dyn_block_cost = 77777;
    const std::uint32_t factors[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DynSpeedSeen_t seen;
    // Holds pointers to the recorder and the configuration, so later changes to either take effect
    // without rebuilding it.
    const RTE_dyn_speed_type search{&DynSpeedCallback, &seen, &cfg, factors, nullptr, nullptr, 0};
    MDB_adj_node_info_type adj{};
    adj.node_id = 9;
    adj.link_ref = 1234;
    adj.dist = 1000;
    adj.adj_flags = 4u << 14;
    adj.adj_word = 200; // 20 m/s: 10240 / 200 = 51 per 1024
    std::uint32_t cost = 500;
    bool changed = true;

    // A new speed.
    seen.verdict = 0;
    seen.new_speed = 150;
    ASSERT_EQ(rte_apply_dynamic_speed_to_adj(&search, nullptr, 3, nullptr, nullptr, 1, &adj, &cost,
                                             &changed),
              0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(adj.adj_word, 150);
    EXPECT_EQ(cost, 500u);
    // 51512 / 1024 gives 50. The factor of class 4, which is 5, would give only 5, so the speed
    // value takes precedence.
    EXPECT_EQ(seen.data.time_cost, (51u * 1000 + 512) / 1024);
    EXPECT_EQ(seen.data.speed, 200);
    EXPECT_EQ(seen.data.from_node, 3u);
    EXPECT_EQ(seen.data.to_node, 9u);
    EXPECT_EQ(seen.data.speed_class, 4);
    EXPECT_EQ(seen.data.unset1, 0xFFFF);

    // Closed.
    seen.verdict = 1;
    ASSERT_EQ(rte_apply_dynamic_speed_to_adj(&search, nullptr, 3, nullptr, nullptr, 1, &adj, &cost,
                                             &changed),
              0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(cost, 77777u);

    // A refusal changes nothing; a closed adjacency is not asked about.
    seen.answer = 1;
    // The closing call left 77777 here; an open cost is needed for the callback to be asked again.
    cost = 500;
    ASSERT_EQ(rte_apply_dynamic_speed_to_adj(&search, nullptr, 3, nullptr, nullptr, 1, &adj, &cost,
                                             &changed),
              0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(cost, 500u);
    const int calls = seen.calls;
    cost = 0xFFFFFFFFu;
    ASSERT_EQ(rte_apply_dynamic_speed_to_adj(&search, nullptr, 3, nullptr, nullptr, 1, &adj, &cost,
                                             &changed),
              0);
    EXPECT_EQ(seen.calls, calls);
}

TEST(RteDynSpeedTest, TimeFactorSources)
{
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    const std::uint32_t factors[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    DynSpeedSeen_t seen;
    seen.answer = 1;
    const RTE_dyn_speed_type search{&DynSpeedCallback, &seen, &cfg, factors, nullptr, nullptr, 0};
    MDB_adj_node_info_type adj{};
    // At this distance the rounded time cost equals the factor itself: (30 * 1024 + 512) / 1024 =
    // 30.
    adj.dist = 1024;
    adj.adj_flags = 2u << 14;
    std::uint32_t cost = 0;
    bool changed = false;
    struct Case
    {
        std::uint16_t link_attr, adj_word;
        std::uint8_t ped0, vehicle;
        std::uint32_t time_cost;
    };
    // Class 2 selects factor 30. The km/h limit gives 40 * 2850 >> 10 = 111 and 10240 / 111 = 92;
    // the mph one gives 134 and then 76. The last two rows ignore both limit and speed value.
    const Case cases[] = {
        {7, 0, 0, 0, 30},                             // no limit, no speed: the class's factor
        {7, 100, 0, 0, 10240 / 100},                  // a speed value
        {2, 0, 0, 0, 10240 / (40u * 2850 >> 10)},     // 30 + 10 km/h
        {2 | 8, 0, 0, 0, 10240 / (30u * 4580 >> 10)}, // 20 + 10 mph
        {2, 100, 1, 0, 30},                           // category speeds only
        {2, 100, 0, 4, 30},                           // pedestrian
    };
    for (const Case& c : cases)
    {
        adj.link_attr = c.link_attr;
        adj.adj_word = c.adj_word;
        cfg.ped_flags[0] = c.ped0;
        cfg.vehicle = c.vehicle;
        ASSERT_EQ(rte_apply_dynamic_speed_to_adj(&search, nullptr, 0, nullptr, nullptr, 0, &adj,
                                                 &cost, &changed),
                  0);
        EXPECT_EQ(seen.data.time_cost, c.time_cost) << c.link_attr << " " << c.adj_word;
    }
}
} // namespace
