// The cost of a route search step: avoidance (road preferences, tolls, classes), turn, busy
// junction, traffic light and the fuel of speeding up, evaluated over pre-decoded adjacencies,
// beside a bare length x time-factor product over the same array. 10^6 and 10^7 steps; prints
// the nanoseconds per step and our time over the bare product's.
//
// Fuel mode simulates the slowing down and speeding up of every turn and busy junction second
// by second (tens of table steps each): 400 ns per step and 180-270 x the bare product at
// first. The search now remembers each simulation by its two speed classes and its delay
// (RTE_fuel_memo_type): 55-58 ns per step, 29-39 x the bare product (1.5-1.9 ns per step,
// vectorised), on a loaded shared VM. Measured again later on the shared build machine (load 8
// to 22): 98-155 ns per step, 15-22 x the bare product (5.5-8.8 ns per step).

#include "UNT/MDB/route/mdb_RteCost.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
struct CostBenchSteps_t
{
    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type w{};
    MDB_rte_nod_wa_type nod{};
    std::vector<MDB_adj_node_info_type> adjs;
    RTE_fuel_memo_type memo{};

    explicit CostBenchSteps_t(std::size_t n) : adjs(n)
    {
        MDB_init_route_config(&cfg);
        cfg.calc_mode = 2;
        cfg.toll_factor = 2;
        w.cfg = &cfg;
        for (int c = 0; c < 8; ++c)
        {
            w.speed_ms[c] = static_cast<std::uint16_t>(5 * (c + 1));
            w.time_factor[c] = static_cast<std::uint16_t>(10240 / (50 * (c + 1)));
            w.cat_speed_kph[c] = static_cast<std::uint8_t>(18 * (c + 1));
            w.cat_speed_mph[c] = static_cast<std::uint8_t>(11 * (c + 1));
        }
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_mph, cfg.fuel_consumptions, 1);
        rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_kph, cfg.fuel_consumptions, 0);
        w.avg_class_pref = 128;
        w.traffic_ctrl_on = 1;
        w.fuel_memo = &memo;
        std::mt19937 random(7);
        for (MDB_adj_node_info_type& a : adjs)
        {
            a.dist = random() % 2000;
            a.bearing = static_cast<std::uint8_t>(random());
            a.adj_flags = (random() % 8) << 14 | (random() % 5) << 28 | (random() % 16 == 0) << 27;
            a.link_attr = static_cast<std::uint16_t>((random() % 12) << 10);
        }
    }
};

void BM_StepCost_Mdb(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    CostBenchSteps_t s(n);
    const MDB_rte_node_info_type node{};
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i < n; ++i)
        {
            const MDB_adj_node_info_type& in = s.adjs[i - 1];
            const MDB_adj_node_info_type& a = s.adjs[i];
            const auto cat_in = static_cast<std::uint8_t>(in.adj_flags >> 14 & 7);
            const auto cat = static_cast<std::uint8_t>(a.adj_flags >> 14 & 7);
            const std::uint32_t L = rte_cost_seconds(s.w.time_factor[cat], a.dist) *
                                    RTE_fuel_get_consumption_rate(&s.w, cat, 7, 0);
            std::uint32_t c = L;
            c += RTE_get_avoidance_cost(&s.w, &node, &a, L, cat & 3, cat_in & 3, 0, nullptr,
                                        nullptr);
            c += RTE_get_turn_cost(&s.w, &s.nod, 2, cat_in, cat, 7, 7, 0, 0, cat_in & 3, cat & 3,
                                   in.bearing, a.bearing, 0, 0, 0, 0, 0, 3, nullptr);
            c += rte_get_node_traversal_cost(&s.w, &s.adjs[i - 1], 2, 2, in.bearing, a.bearing, 1,
                                             1, cat_in, 7, 0, cat, 7, 0, 0);
            c += rte_get_traffic_light_cost(&s.w, &s.nod, i % 8 == 0 ? 1 : 0, 1, 2, 3, in.bearing,
                                            a.bearing, 0);
            sum += c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepCost_Ref(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    CostBenchSteps_t s(n);
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i < n; ++i)
        {
            const MDB_adj_node_info_type& a = s.adjs[i];
            sum += static_cast<std::uint64_t>(a.dist) * s.w.time_factor[a.adj_flags >> 14 & 7];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StepCost_Mdb)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepCost_Ref)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(RouteCosts)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the bare product's:\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
