// What a transit journey's guidance and driver add to its search: on walking journeys along a
// street of 25 and 250 nodes 38 m apart (one block of the test routing graph, whose streets
// between blocks are one-way links that a turn angle cannot be taken over), the attempts with
// the guidance of the journey found (rte_multimodal_attempts) beside the search alone on the
// same request (RTE_multimodal_calc, which writes the solution).

#include "UNT/MDB/mdb_TransitRoute.h"

#include "bench_Main.h"
#include "bench_Ratio.h"
#include "mdb_TransitNet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// One walking journey from the street's first link to its last, run again for every
// iteration.
struct JourneyBenchRun_t
{
    explicit JourneyBenchRun_t(std::uint32_t n)
    {
        std::vector<scposn_type> nodes;
        std::vector<TransitNetLink_t> links;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            nodes.push_back({0, static_cast<std::int32_t>(i) * 0x1000});
            if (i > 0)
                links.push_back({i - 1, i});
        }
        streets = std::make_unique<TransitStreets_t>(nodes, links);
        run = std::make_unique<TransitRun_t>(*streets, streets->At(0, 1), streets->At(n - 2, 9),
                                             mdbw::Bytes_t{}, 256u << 10);
        run->WalkOnly();
        run->cfg.max_walk = 60000;
    }
    std::unique_ptr<TransitStreets_t> streets;
    std::unique_ptr<TransitRun_t> run;
};

void BM_Journey_Mdb(benchmark::State& state)
{
    JourneyBenchRun_t b(static_cast<std::uint32_t>(state.range(0)));
    std::uint32_t nodes = 0;
    for (auto _ : state)
    {
        if (rte_multimodal_attempts(&b.run->req, &b.run->cfg, &b.run->route,
                                    &RTE_multimodal_calc) != 0)
        {
            state.SkipWithError("no guided journey");
            break;
        }
        nodes = static_cast<const MDB_rte_multi_sol_type*>(b.run->req.solution)->node_count;
    }
    state.counters["nodes"] = nodes;
}

void BM_Journey_Calc(benchmark::State& state)
{
    JourneyBenchRun_t b(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        if (b.run->Calc() != 0)
        {
            state.SkipWithError("no journey");
            break;
        }
        RTE_cleanup_work_area(b.run->req.route_map_cache, nullptr, 0);
    }
}

BENCHMARK(BM_Journey_Mdb)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Journey_Calc)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(TransitJourney)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Guided journeys over the search alone (street nodes):\n");
    reporter.PrintTimeRatios("Journey_Mdb", "Journey_Calc");
    benchmark::Shutdown();
    return 0;
}
