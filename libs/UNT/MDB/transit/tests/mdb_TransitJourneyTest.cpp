#include "mdb_TransitMaps.h"

#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
std::uint8_t JourneyStep(const _MDB_rte_multi_sol_node_type& n)
{
    return n.side & 0x0F;
}
std::uint8_t JourneyKind(const _MDB_rte_multi_sol_node_type& n)
{
    return n.maneuver & 0x1F;
}

// The transit configuration is as it was after every run.
void JourneyConfigKept(const TransitMaps_t& maps, const _MDB_rte_multi_config_type& before)
{
    EXPECT_EQ(std::memcmp(&maps.multi, &before, sizeof before), 0);
}

// R0 - R1 - R2 eastwards, then north to R3 (links 0-2), without transit data.
TEST(TransitJourney, WalkIsOneLegWithTheManeuversOfItsTurns)
{
    const std::vector<scposn_type> l{{0, 0},
                                     {0, gcTransitNetStep},
                                     {0, 2 * gcTransitNetStep},
                                     {gcTransitNetStep, 2 * gcTransitNetStep}};
    TransitMaps_t maps(l, {{0, 1}, {1, 2}, {2, 3}}, {}, {});
    maps.WalkOnly();
    const _MDB_rte_multi_config_type before = maps.multi;
    maps.Between(0, 1, 2, 9);
    ASSERT_EQ(maps.Route(), 0);
    ASSERT_EQ(maps.req.solution_count, 1);
    const MDB_rte_multi_sol_type& s = maps.Solution();
    ASSERT_EQ(s.node_count, 2u);
    EXPECT_EQ(s.nodes[0].road_node, maps.Node(1));
    EXPECT_EQ(s.nodes[1].road_node, maps.Node(2));
    // Straight on at R1, left at R2.
    EXPECT_EQ(JourneyKind(s.nodes[0]), gcRteTurnNone);
    EXPECT_EQ(JourneyKind(s.nodes[1]), 6);
    EXPECT_EQ(s.nodes[1].flags & 0x3F, 192u / 4);
    EXPECT_EQ(maps.cfg.vehicle, 4);
    JourneyConfigKept(maps, before);
}

// Walk to entrance 1 at R0, ride the line from stop 1 over stop 2 to stop 3, leave through
// access point 2 at R4 and walk back along link 3 to the goal.
TEST(TransitJourney, WalkRideWalkIsGuidedWithTheTimetablesDepartures)
{
    TransitMaps_t maps(TransitRow(), kTransitRowLinks, kTransitRowStations, TransitRowLine());
    const _MDB_rte_multi_config_type before = maps.multi;
    maps.Between(0, 1, 3, 9);
    ASSERT_EQ(maps.Route(), 0);
    const MDB_rte_multi_sol_type& s = maps.Solution();
    // The last walk went back along the link of the access point: its node is gone.
    ASSERT_EQ(s.node_count, 5u);
    const std::uint32_t transit[] = {1, 1, 2, 3, 2};
    const std::uint8_t steps[] = {RTE_MULTI_STEP_ENTER, RTE_MULTI_STEP_BOARD, RTE_MULTI_STEP_STAY,
                                  RTE_MULTI_STEP_ALIGHT, RTE_MULTI_STEP_LEAVE};
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(s.nodes[i].road_node, gcMdbMultiNone) << i;
        EXPECT_EQ(s.nodes[i].transit_id, transit[i]) << i;
        EXPECT_EQ(JourneyStep(s.nodes[i]), steps[i]) << i;
        EXPECT_EQ(JourneyKind(s.nodes[i]), gcRteMultiTransitManeuver) << i;
    }
    // Boarding the 08:10 (the 08:00 leaves before the traveller is there), on at 08:12.
    EXPECT_EQ(s.nodes[1].time.hours, 8);
    EXPECT_EQ(s.nodes[1].time.minutes, 10);
    EXPECT_EQ(s.nodes[1].next_time.minutes, 20);
    EXPECT_EQ(s.nodes[2].time.minutes, 12);
    EXPECT_GT(s.nodes[1].wait, 0u);
    // The arrival follows the total from the departure.
    EXPECT_EQ(s.time.hours * 60 + s.time.minutes, 480 + s.total_time / 60);
    EXPECT_EQ(s.transfers, 1);
    JourneyConfigKept(maps, before);

    // Run again on the same request: the same journey.
    const std::uint32_t total = s.total_time;
    ASSERT_EQ(maps.Route(), 0);
    EXPECT_EQ(maps.Solution().total_time, total);
    JourneyConfigKept(maps, before);
}

TEST(TransitJourney, StartAtAStop)
{
    TransitMaps_t maps(TransitRow(), kTransitRowLinks, kTransitRowStations, TransitRowLine());
    const _MDB_rte_multi_config_type before = maps.multi;
    // At the given stop 3, walking out through access point 2.
    maps.Between(3, 4, 3, 9);
    maps.req.start_at_stop = 1;
    const std::uint32_t stop = 3;
    maps.req.start_stop = &stop;
    ASSERT_EQ(maps.Route(), 0);
    EXPECT_EQ(maps.req.start_stop, &stop);
    {
        const MDB_rte_multi_sol_type& s = maps.Solution();
        ASSERT_EQ(s.node_count, 2u);
        EXPECT_EQ(s.nodes[0].transit_id, 3u);
        EXPECT_EQ(JourneyStep(s.nodes[0]), RTE_MULTI_STEP_WALK_FROM_STOP);
        EXPECT_EQ(JourneyStep(s.nodes[1]), RTE_MULTI_STEP_LEAVE);
    }
    JourneyConfigKept(maps, before);

    // Without a stop: the one nearest the start through the entrances of its link's ends,
    // boarded at once.
    maps.Between(0, 1, 3, 9);
    maps.req.start_stop = nullptr;
    ASSERT_EQ(maps.Route(), 0);
    const MDB_rte_multi_sol_type& s = maps.Solution();
    ASSERT_GE(s.node_count, 2u);
    EXPECT_EQ(s.nodes[0].transit_id, 1u);
    EXPECT_EQ(JourneyStep(s.nodes[0]), RTE_MULTI_STEP_BOARD);
    EXPECT_EQ(s.nodes[0].time.minutes, 0);
    JourneyConfigKept(maps, before);
}

// R0 - R4 eastwards, then R5 and R6 northwards of R4 (links 0-5). Line A rides stop 1 (beside
// R0) to stop 2 (beside R2) every 10 minutes from 08:00, line B stop 3 (beside R2) to stop 4
// (beside R4) every 10 minutes from 08:05; entrances 1 and 3 lead into stops 1 and 3, stops 2
// and 4 are left through access points 2 and 4.
std::vector<scposn_type> JourneyHook()
{
    std::vector<scposn_type> nodes = TransitRow();
    nodes.push_back({gcTransitNetStep, 4 * gcTransitNetStep});
    nodes.push_back({2 * gcTransitNetStep, 4 * gcTransitNetStep});
    return nodes;
}
const std::vector<TransitNetLink_t> kJourneyHookLinks{{0, 1}, {1, 2}, {2, 3},
                                                      {3, 4}, {4, 5}, {5, 6}};
const std::vector<TransitNetAccess_t> kJourneyHookStations{
    {0, 64, 0x0A, 10, 0}, {2, 64, 0x0A, 10, 0}, {2, 64, 0x0A, 10, 0}, {4, 192, 0x0A, 10, 0}};

mdbw::Bytes_t JourneyTwoLines()
{
    mdbw::MmrBuilder_t b;
    b.stop_codes = 0x15;
    b.fwd_seg_stride = b.rev_seg_stride = 6;
    const std::int32_t beside = 0x200;
    b.AddStop({beside, 0, 1, 0x10, 1});
    b.AddStop({beside, 2 * gcTransitNetStep, 2, 0x20, 2});
    b.AddStop({beside, 2 * gcTransitNetStep + 0x400, 3, 0x30, 3});
    b.AddStop({beside, 4 * gcTransitNetStep, 4, 0x40, 4});
    for (std::uint32_t k = 1; k <= 4; ++k)
        b.AddAccess(
            {0, k, 20, 0x11 * k, beside, static_cast<std::int32_t>(k / 2) * 2 * gcTransitNetStep});
    b.AddMap({gcTransitNetMap, 0, 4u * b.StopRecSize(), 0, 4u * b.AccessRecSize()});
    const auto a = static_cast<std::uint8_t>(b.AddStrand(b.AddLine({}), {1, 2}));
    const auto c = static_cast<std::uint8_t>(b.AddStrand(b.AddLine({}), {3, 4}));
    b.scheds = mdbw::MmrSchedule(0x7F, {{0x7F, 480, 60, 10}}, {});
    const auto second = static_cast<std::uint8_t>(b.scheds.size());
    const mdbw::Bytes_t two = mdbw::MmrSchedule(0x7F, {{0x7F, 485, 60, 10}}, {});
    b.scheds.insert(b.scheds.end(), two.begin(), two.end());
    b.fwd_segs = mdbw::MmrSegments({{0x0C, 2, a, 3, 2, 0},
                                    {0x2B, 2, 0, 1, 30, 0},
                                    {0x0C, 4, c, 3, 2, second},
                                    {0x2B, 4, 0, 1, 30, 0}});
    b.rev_segs = mdbw::MmrSegments({{0x2B, 1, 0, 1, 30, 0},
                                    {0x0C, 1, a, 3, 2, 0},
                                    {0x2B, 3, 0, 1, 30, 0},
                                    {0x0C, 3, c, 3, 2, second}});
    return b.Build();
}

// Between the lines the traveller walks from access point 2 to R2 and back along the same
// link to entrance 3: the road node's own angle (a reversal) goes to the access node and the
// road node is folded away; the walk after stop 4 is one leg of two road nodes, whose
// maneuvers the maneuver generation gives.
TEST(TransitJourney, TransferOnFootIsFoldedIntoTheStation)
{
    TransitMaps_t maps(JourneyHook(), kJourneyHookLinks, kJourneyHookStations, JourneyTwoLines());
    const _MDB_rte_multi_config_type before = maps.multi;
    maps.Between(0, 1, 5, 5);
    ASSERT_EQ(maps.Route(), 0);
    const MDB_rte_multi_sol_type& s = maps.Solution();
    ASSERT_EQ(s.node_count, 10u);
    const std::uint8_t steps[] = {
        RTE_MULTI_STEP_ENTER, RTE_MULTI_STEP_BOARD, RTE_MULTI_STEP_ALIGHT, RTE_MULTI_STEP_LEAVE,
        RTE_MULTI_STEP_ENTER, RTE_MULTI_STEP_BOARD, RTE_MULTI_STEP_ALIGHT, RTE_MULTI_STEP_LEAVE};
    for (std::uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(s.nodes[i].road_node, gcMdbMultiNone) << i;
        EXPECT_EQ(JourneyStep(s.nodes[i]), steps[i]) << i;
    }
    EXPECT_EQ(s.nodes[3].transit_id, 2u);
    EXPECT_EQ(s.nodes[3].flags & 0x3F, 128u / 4);
    EXPECT_EQ(s.nodes[4].transit_id, 3u);
    // Line A at 08:10, line B at 08:15.
    EXPECT_EQ(s.nodes[1].time.minutes, 10);
    EXPECT_EQ(s.nodes[5].time.minutes, 15);
    // Out of the station onto R4 and north (its angle a left turn), then straight on to the
    // goal beyond R5.
    EXPECT_EQ(s.nodes[8].road_node, maps.Node(4));
    EXPECT_EQ(s.nodes[8].flags & 0x3F, 192u / 4);
    EXPECT_EQ(s.nodes[9].road_node, maps.Node(5));
    EXPECT_EQ(JourneyKind(s.nodes[9]), gcRteTurnNone);
    JourneyConfigKept(maps, before);
}

// Entrance 3 points west along link 1 while access point 2 points east along link 2: the walk
// between the stations keeps its road node R2, whose maneuver is the turn of its own angle.
TEST(TransitJourney, ALoneRoadNodeBetweenStationsTakesItsOwnTurn)
{
    const std::vector<TransitNetAccess_t> stations{
        {0, 64, 0x0A, 10, 0}, {2, 64, 0x0A, 10, 0}, {2, 192, 0x0A, 10, 0}, {4, 192, 0x0A, 10, 0}};
    TransitMaps_t maps(JourneyHook(), kJourneyHookLinks, stations, JourneyTwoLines());
    maps.Between(0, 1, 5, 5);
    ASSERT_EQ(maps.Route(), 0);
    const MDB_rte_multi_sol_type& s = maps.Solution();
    ASSERT_EQ(s.node_count, 11u);
    const _MDB_rte_multi_sol_node_type& r2 = s.nodes[4];
    EXPECT_EQ(r2.road_node, maps.Node(2));
    EXPECT_EQ(r2.via_id, maps.Link(1));
    EXPECT_EQ(JourneyStep(s.nodes[3]), RTE_MULTI_STEP_LEAVE);
    EXPECT_EQ(JourneyStep(s.nodes[5]), RTE_MULTI_STEP_ENTER);
    EXPECT_EQ(JourneyKind(r2),
              rte_get_turn_maneuver(static_cast<std::uint8_t>((r2.flags & 0x3F) * 4)));
}

TEST(TransitJourney, SameOriginAndDestinationGiveOne)
{
    TransitMaps_t maps(TransitRow(), kTransitRowLinks, kTransitRowStations, TransitRowLine());
    const _MDB_rte_multi_config_type before = maps.multi;
    const MDB_rte_cfg_type route = maps.cfg;
    maps.Between(1, 5, 1, 5);
    EXPECT_EQ(maps.Route(), 1);
    EXPECT_EQ(maps.req.solution_count, 0);
    EXPECT_EQ(maps.req.solution, nullptr);
    EXPECT_EQ(maps.opens, 0);
    EXPECT_EQ(std::memcmp(&maps.cfg, &route, sizeof route), 0);
    JourneyConfigKept(maps, before);
}

TEST(TransitJourney, MapsWithTransitDataAreTheOnesListedInIt)
{
    TransitMaps_t maps(TransitRow(), kTransitRowLinks, kTransitRowStations, TransitRowLine());
    MDB_rte_map_info_type info{};
    info.info.map_id = gcTransitNetMap;
    EXPECT_EQ(is_multimodal_supporting_map(&info, &maps.req), 1);
    info.info.map_id = gcTransitNetMap + 1;
    EXPECT_EQ(is_multimodal_supporting_map(&info, &maps.req), 0);
    EXPECT_EQ(maps.opens, 2);
    // No transit data at all.
    TransitMaps_t bare(TransitRow(), kTransitRowLinks, {}, {});
    info.info.map_id = gcTransitNetMap;
    EXPECT_EQ(is_multimodal_supporting_map(&info, &bare.req), 0);
}
} // namespace
