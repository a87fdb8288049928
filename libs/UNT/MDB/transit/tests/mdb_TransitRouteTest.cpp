/*
 * Checks the layer around the multimodal search: how failed attempts change the configuration and
 * try again, how a walking journey is handed back for guidance, and how an origin is moved to a
 * stop. The first test replaces the search with a scripted function that logs the configuration it
 * is called with, so the retry rules show without a road network. The other two use the row of
 * streets from the shared test net, the walk with the real search.
 */
#include "UNT/MDB/transit/mdb_TransitRoute.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mdb_TransitNet.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The search's statuses for the attempts, and what each attempt saw of the configuration.
struct RouteScript_t
{
    std::vector<int> statuses;
    std::size_t next = 0;
    std::vector<std::pair<unsigned, std::uint32_t>> seen;
};
// RouteScripted is passed as a plain function and gets just the request, so its script has to be
// reached through a global.
RouteScript_t* gRouteScript = nullptr;

int RouteScripted(_RTE_multimodal_wa_type* request)
{
    gRouteScript->seen.emplace_back(request->config->estimate_speed_walk,
                                    request->config->max_walk);
    // The last status repeats once the script runs out, so {2} answers 2 for as long as attempts
    // go on. The list must not be empty, as size() - 1 would wrap.
    return gRouteScript
        ->statuses[std::min(gRouteScript->next++, gRouteScript->statuses.size() - 1)];
}

TEST(TransitRoute, TheAttemptsRelaxAndRestore)
{
    struct Row_t
    {
        const char* name;
        std::uint8_t speed, floor, attempts;
        std::uint32_t max_walk;
        std::vector<int> statuses;
        int status;
        std::vector<std::pair<unsigned, std::uint32_t>> seen;
    };
    // Status 2 lowers the speed by 2 or halves the walk, and status 3 doubles the walk up to
    // 96560. From speed 6 a further step would give 4, below the floor of 5, so the rows that
    // start there keep their speed. Status 1 ends the attempts at once.
    const Row_t rows[] = {
        {"speed and walk in turn",
         10,
         5,
         5,
         13000,
         {2, 2, 2, 2, 2},
         2,
         {{10, 13000}, {8, 13000}, {8, 6500}, {6, 6500}, {6, 3250}}},
        {"a walk too short to halve", 6, 5, 4, 3000, {2}, 2, {{6, 3000}}},
        {"the walk doubled to its cap", 10, 5, 4, 60000, {3}, 3, {{10, 60000}, {10, 96560}}},
        {"no doubling after a halving", 6, 5, 4, 13000, {2, 3}, 3, {{6, 13000}, {6, 6500}}},
        {"one attempt", 10, 5, 1, 13000, {2}, 2, {{10, 13000}}},
        {"memory after a doubling lowers the speed",
         10,
         5,
         4,
         13000,
         {3, 2, 1},
         1,
         {{10, 13000}, {10, 26000}, {8, 26000}}},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        RouteScript_t script;
        script.statuses = row.statuses;
        gRouteScript = &script;
        _MDB_rte_multi_config_type cfg{};
        MDB_rte_multi_init_config(&cfg, {1, 1, 2024}, {8, 0, 0});
        cfg.estimate_speed_walk = row.speed;
        cfg.estimate_speed_floor = row.floor;
        cfg.max_attempts = row.attempts;
        cfg.max_walk = row.max_walk;
        const _MDB_rte_multi_config_type before = cfg;
        MDB_rte_cfg_type route{};
        MDB_init_route_config(&route);
        _RTE_multimodal_wa_type request{};
        request.config = &cfg;
        EXPECT_EQ(rte_multimodal_attempts(&request, &cfg, &route, &RouteScripted), row.status);
        EXPECT_EQ(script.seen, row.seen);
        EXPECT_EQ(cfg.estimate_speed_walk, before.estimate_speed_walk) << "restored";
        EXPECT_EQ(cfg.max_walk, before.max_walk) << "restored";
        EXPECT_NE(route.vehicle, 4) << "no journey, no pedestrian code";
    }
    // The scripts were local to the loop body, so the pointer must not outlive it.
    gRouteScript = nullptr;
}

TEST(TransitRoute, AWalkComesBackGuided)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(1, 5), TransitRowLine());
    run.WalkOnly();
    // Copied after WalkOnly, so that the comparison covers just what the attempts change.
    const _MDB_rte_multi_config_type before = run.cfg;
    ASSERT_EQ(rte_multimodal_attempts(&run.req, &run.cfg, &run.route, &RTE_multimodal_calc), 0);
    EXPECT_EQ(run.route.vehicle, 4);
    EXPECT_EQ(run.cfg.max_walk, before.max_walk);
    ASSERT_EQ(run.req.solution_count, 1);
    const auto* sol = static_cast<const MDB_rte_multi_sol_type*>(run.req.solution);
    // Straight on at R1 (a leg of one road node, its own angle); the transit data is closed.
    ASSERT_EQ(sol->node_count, 1u);
    for (std::uint32_t i = 0; i < sol->node_count; ++i)
        EXPECT_EQ(sol->nodes[i].maneuver & 0x1F, 0) << i;
    EXPECT_EQ(run.req.transit_wa.file, nullptr);
}

TEST(TransitRoute, TheOriginMovesToAStop)
{
    TransitStreets_t streets(TransitRow(), kTransitRowLinks, kTransitRowStations);
    TransitRun_t run(streets, streets.At(0, 1), streets.At(3, 9), TransitRowLine());
    struct Row_t
    {
        const char* name;
        bool given;
        bool transit;
        int status;
        std::uint32_t stop;
    };
    // Counted once the streets and the run exist, so that files they hold open are not taken for
    // the look-ups'.
    const int open = mdbw::TileHost_t::OpenFiles();
    // Entrance 1 at R0 leads to stop 1; R1 has none.
    const Row_t rows[] = {
        {"the stop given", true, true, 0, 2},
        {"the nearest through the link's entrances", false, true, 0, 1},
        {"no transit data", false, false, 3, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row needs a fresh origin, since a successful call overwrites it.
        MDB_rte_goal_type origin = streets.At(0, 1);
        const std::uint32_t stop = 2;
        const int status = rte_multimodal_start_at_stop(
            row.transit ? run.req.open_transit : nullptr, run.req.open_transit_data, streets.Wa(),
            &origin, row.given ? &stop : nullptr);
        ASSERT_EQ(status, row.status);
        if (status != 0)
        {
            EXPECT_EQ(origin.node1, streets.Id(0)) << "unchanged";
            continue;
        }
        // On success node1 holds a stop number instead of a road node's id, and the flags tell the
        // two apart.
        EXPECT_EQ(origin.node1, row.stop);
        EXPECT_EQ(origin.node2, gcMdbMultiNone);
        EXPECT_EQ(origin.link_id, gcMdbMultiNone);
        EXPECT_EQ(origin.dist1, 0u);
        EXPECT_EQ(origin.flags, gcRteMultiStopOrigin);
        EXPECT_EQ(origin.map_id, gcTransitNetMap);
    }
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), open) << "the look-up's transit data is closed";
}
} // namespace
