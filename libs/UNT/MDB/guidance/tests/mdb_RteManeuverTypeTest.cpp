#include "UNT/MDB/guidance/mdb_RteManeuverType.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"

#include <gtest/gtest.h>

namespace
{
TEST(RteTurnManeuver, AngleTableAtEveryBoundary)
{
    const struct
    {
        std::uint8_t angle, kind;
    } cases[] = {{0, 0},   {15, 0},  {241, 0}, {255, 0}, {16, 1},  {31, 1},
                 {32, 2},  {96, 2},  {97, 3},  {127, 3}, {128, 4}, {129, 5},
                 {159, 5}, {160, 6}, {224, 6}, {225, 7}, {240, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, rte_get_turn_maneuver(c.angle)) << int(c.angle);
}

// A junction of two roads named alike, the outgoing link straight ahead of the incoming one.
rte_topology_type MnvTestPlain()
{
    rte_topology_type t;
    rte_topology_init(&t, 7);
    t.has_incoming = t.has_straightest = t.out_is_straightest = 1;
    t.adj_cnt = 2;
    t.open_cnt = t.branch_cnt = 1;
    t.alone = 1;
    t.ahead_cnt = 1;
    return t;
}

struct MnvCase_t
{
    const char* name;
    std::uint8_t angle, in_kind, out_kind;
    rte_topology_type topo;
    std::uint8_t kind;
    rte_mnv_switches_type cfg{};
    std::uint32_t out_name = 5;
    std::uint8_t both_extra = 0, drive_left = 0;
};

rte_topology_type MnvWith(void (*change)(rte_topology_type&))
{
    rte_topology_type t = MnvTestPlain();
    change(t);
    return t;
}

TEST(RteManeuverType, DecisionsWithoutAMap)
{
    const rte_topology_type plain = MnvTestPlain();
    const rte_topology_type ring_right =
        MnvWith([](rte_topology_type& t) { t.right_roundabouts = 1; });
    const rte_topology_type suppressed = MnvWith([](rte_topology_type& t) { t.suppressed = 1; });
    const rte_topology_type forced = MnvWith([](rte_topology_type& t) { t.forced = 1; });
    // A fork: one competing road on the left, the route bears right of it.
    const rte_topology_type fork_left = MnvWith(
        [](rte_topology_type& t)
        {
            t.left_cnt = t.competing_cnt = 1;
            t.open_cnt = t.branch_cnt = 2;
            t.alone = 0;
            t.out_is_straightest = 0;
            t.out_right_of_straightest = 1;
            t.ahead_cnt = 2;
            t.min_dev = 10;
        });
    rte_mnv_switches_type follow{};
    follow.follow_road = 1;
    rte_mnv_switches_type keep_forced{};
    keep_forced.no_forced_straight = 1;
    const MnvCase_t cases[] = {
        {"ferry to road straight", 0, 4, 0, plain, 13},
        {"ferry to road sharp", 150, 4, 0, plain, 13},
        {"ferry to ferry", 60, 4, 4, plain, 0},
        {"onto a ferry", 200, 0, 4, plain, 12},
        {"into a roundabout", 20, 0, 2, plain, 14},
        {"roundabout exit, ring right of it", 30, 2, 0, ring_right, 16},
        {"roundabout exit", 30, 2, 0, plain, 15},
        {"on the ring", 30, 2, 2, ring_right, 0},
        {"suppressed sharp turn", 150, 0, 0, suppressed, 0},
        {"suppressed ferry", 0, 4, 0, suppressed, 0},
        {"forced straight on", 0, 0, 0, forced, 8},
        {"forced, kept quiet", 0, 0, 0, forced, 0, keep_forced},
        {"forced slight right", 20, 0, 0, forced, 1},
        {"straight on", 0, 0, 0, plain, 0},
        {"a right turn", 64, 0, 0, plain, 2},
        {"a left turn", 192, 0, 0, plain, 6},
        {"follow the road round a bend", 64, 0, 0, plain, 0, follow},
        // With a closed side road the sharp turn is announced; without one it is not.
        {"follow the road, sharp", 140, 0, 0,
         MnvWith([](rte_topology_type& t) { t.branch_cnt = 2; }), 5, follow},
        {"follow the road, sharp, nothing else", 140, 0, 0, plain, 0, follow, 6},
        {"U-turn onto the same road", 140, 0, 0, plain, 4, {}, 5, 1},
        {"U-turn side when driving on the left", 100, 0, 0, plain, 4, {}, 5, 1, 1},
        {"no U-turn rule without byte 13", 140, 0, 0, plain, 5, {}, 5, 0},
        {"bear right at a fork", 8, 0, 0, fork_left, 25, {}, 6},
        {"ramp to ramp with a competing ramp right", 0, 3, 3,
         MnvWith([](rte_topology_type& t) { t.competing_ramps = t.right_ramps = 1; }), 24},
        {"road onto a lone ramp", 40, 0, 3, plain, 0},
        {"road onto a ramp beside the road ahead", 30, 0, 3,
         MnvWith([](rte_topology_type& t) { t.ahead_cnt = 2; }), 10},
        {"ramp end", 0, 3, 0, MnvWith([](rte_topology_type& t) { t.adj_cnt = 3; }), 11},
    };
    for (const MnvCase_t& c : cases)
    {
        EXPECT_EQ(c.kind, rte_get_maneuver_type(&c.cfg, nullptr, c.angle, c.in_kind, c.out_kind, 5,
                                                c.out_name, 4, 4, 2, 2, 0, 0, &c.topo, 0, 0, 0,
                                                c.drive_left, c.both_extra))
            << c.name;
    }
}

TEST(RteManeuverType, ElevationsCompareAgainstTheThreshold)
{
    MDB_rte_cfg_type cfg{};
    cfg.elev_change_min = 10;
    const rte_mnv_switches_type s = rte_mnv_switches(&cfg);
    EXPECT_EQ(0, compare_elevations(gcRteElevUnknown, gcRteElevUnknown, &s));
    EXPECT_EQ(1, compare_elevations(gcRteElevUnknown, 100, &s));
    EXPECT_EQ(1, compare_elevations(100, gcRteElevUnknown, &s));
    EXPECT_EQ(1, compare_elevations(100, 90, &s));
    EXPECT_EQ(0, compare_elevations(100, 91, &s));
    EXPECT_EQ(1, compare_elevations(-32767, 32767, &s));
}
} // namespace
