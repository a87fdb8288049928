#include "UNT/MDB/route/mdb_RteRestrSpeed.h"

#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteFuel.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include "mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SpeedTestJ = RestrJunction_t;

// A record on the link from V to C, with or without a modifier list.
mdbw::Bytes_t SpeedTestOnVC(const SpeedTestJ::Refs_t& n, std::uint8_t kind, std::uint16_t sub,
                            bool listed, bool excluded = false)
{
    mdbw::Restr_t r;
    r.kind = kind;
    r.sub = sub;
    r.nodes = {n[SpeedTestJ::V], n[SpeedTestJ::C]};
    r.links = {2};
    if (listed)
    {
        mdbw::DtmEntry_t always;
        always.exclusion = excluded;
        r.dtm = mdbw::DtmList({always});
    }
    return mdbw::LinkRestr(r);
}

// V's adjacency towards C with the speed class (category, sub-limit, km/h).
MDB_adj_node_info_type SpeedTestAdj(const SpeedTestJ& j, std::uint8_t category,
                                    std::uint8_t sub_limit)
{
    MDB_adj_node_info_type a = j.Adjs()[0];
    rte_restr_set_adj_speed(&a, category, sub_limit, 0);
    return a;
}

struct SpeedTestPair_t
{
    std::uint8_t category, sub_limit;
    bool operator==(const SpeedTestPair_t&) const = default;
};

SpeedTestPair_t SpeedTestOf(const MDB_adj_node_info_type& a)
{
    return {static_cast<std::uint8_t>(a.adj_flags >> 14 & 7),
            static_cast<std::uint8_t>(a.link_attr & 7)};
}

SpeedTestPair_t SpeedTestUnpack(std::uint8_t packed)
{
    return {static_cast<std::uint8_t>(packed & 7), static_cast<std::uint8_t>(packed >> 3 & 7)};
}

// A date and time for the modifier lists.
const date_type kSpeedTestDate{6, 10, 2026};
const time_type kSpeedTestTime{10, 0, 0};
} // namespace

TEST(RteRestrSpeed, PostedSpeedReportedAndApplied)
{
    SpeedTestJ j(
        [](const SpeedTestJ::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{SpeedTestOnVC(n, 8, 0x90, false)}; // 45 km/h
        });
    ASSERT_EQ(j.Status(), 0);
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    for (const std::uint8_t allow_raise : {0, 1})
    {
        MDB_adj_node_info_type a = SpeedTestAdj(j, 6, 5);
        std::uint8_t speed = 0x80, admin = 0;
        ASSERT_EQ(RTE_find_speed_restr(j.Wa(), nullptr, &cfg, &j.Info(), &j.Block(), j.ListPos(), 0,
                                       allow_raise, 0, &a, &speed, &admin),
                  0);
        EXPECT_EQ(SpeedTestUnpack(speed), (SpeedTestPair_t{2, 3})) << "the record's own class";
        EXPECT_EQ(speed & 0xC0, 0x80) << "km/h, bit 7 kept";
        EXPECT_EQ(SpeedTestUnpack(admin), (SpeedTestPair_t{7, 7}));
        // The road takes category 4 with the sub-limit halved, only with allow_raise.
        EXPECT_EQ(SpeedTestOf(a), (allow_raise ? SpeedTestPair_t{4, 1} : SpeedTestPair_t{6, 5}));
    }
}

TEST(RteRestrSpeed, SubCodeOneNeedsAListInForce)
{
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.date = &kSpeedTestDate;
    cfg.time = &kSpeedTestTime;
    for (const bool listed : {false, true})
    {
        SpeedTestJ j([listed](const SpeedTestJ::Refs_t& n)
                     { return std::vector<mdbw::Bytes_t>{SpeedTestOnVC(n, 8, 0x91, listed)}; });
        ASSERT_EQ(j.Status(), 0);
        // A road of category 1: the record's 45 km/h raises it, A starting at (7, 7).
        MDB_adj_node_info_type a = SpeedTestAdj(j, 1, 0);
        ASSERT_EQ(RTE_find_speed_restr(j.Wa(), nullptr, &cfg, &j.Info(), &j.Block(), j.ListPos(), 0,
                                       0, 0, &a, nullptr, nullptr),
                  0);
        EXPECT_EQ(SpeedTestOf(a), (listed ? SpeedTestPair_t{2, 3} : SpeedTestPair_t{1, 0}))
            << listed;
        // The single-record form: with force a record without list holds, not timed.
        MDB_rte_restriction_type r{};
        MDB_rte_link_restr_iter_type cursor{};
        ASSERT_EQ(MDB_rte_get_first_link_level_restr(j.Wa(), j.ListPos(), &j.Block(), &cursor, &r,
                                                     nullptr, gcMdbRestrAllKinds),
                  0);
        std::uint8_t type = 9, speed = 9, unit = 9, timed = 9;
        const MDB_adj_node_info_type c = j.Adjs()[0];
        EXPECT_EQ(
            RTE_get_speed_restr_typ_lmt(j.Wa(), &j.Info(), &r, &c, &cfg, &type, &speed, &unit),
            listed ? 0 : 3);
        EXPECT_EQ(speed, listed ? 45 : 0);
        EXPECT_EQ(RTE_get_speed_restr_typ_lmt_ex(j.Wa(), &j.Info(), &r, &c, &cfg, &type, &speed,
                                                 &unit, 1, nullptr),
                  1)
            << "force without timed_out";
        ASSERT_EQ(RTE_get_speed_restr_typ_lmt_ex(j.Wa(), &j.Info(), &r, &c, &cfg, &type, &speed,
                                                 &unit, 1, &timed),
                  0);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(speed, 45);
        EXPECT_EQ(unit, 0);
        EXPECT_EQ(timed, listed ? 1 : 0);
    }
}

TEST(RteRestrSpeed, AdministrativeSpeedsAtTheBlockLevel)
{
    mdbw::Restr_t admin;
    admin.kind = 19;
    admin.sub = 0x1E0;
    admin.tail = {0x0A}; // 50 km/h
    SpeedTestJ j([](const SpeedTestJ::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; },
                 {mdbw::HighRestr(admin)});
    ASSERT_EQ(j.Status(), 0);
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    MDB_adj_node_info_type a = SpeedTestAdj(j, 5, 2);
    a.link_attr = static_cast<std::uint16_t>((a.link_attr & ~(0x1F << 10)) | 1 << 10); // kind 1
    std::uint8_t cat50 = 0, sub50 = 0;
    rte_convert_speed_to_spd_cat_lmt(50, false, &cat50, &sub50);
    for (const std::uint8_t found_before : {0, 1})
    {
        std::uint8_t cat = 7, sub = 7, unit = 0, found = found_before, zone = 0;
        ASSERT_EQ(RTE_find_block_restr(j.Wa(), nullptr, &cfg, &j.Info(), &j.Block(), 1, &a, &cat,
                                       &sub, &unit, &found, &zone),
                  0);
        EXPECT_EQ(found, 1);
        // Already found: the level's kind-19 records are not read.
        EXPECT_EQ((SpeedTestPair_t{cat, sub}),
                  (found_before ? SpeedTestPair_t{7, 7} : SpeedTestPair_t{cat50, sub50}));
    }
    // The finder of one adjacency lowers the road with apply_admin.
    std::uint8_t admin_out = 0;
    ASSERT_EQ(RTE_find_speed_restr(j.Wa(), nullptr, &cfg, &j.Info(), &j.Block(), j.ListPos(), 0, 0,
                                   1, &a, nullptr, &admin_out),
              0);
    EXPECT_EQ(SpeedTestUnpack(admin_out), (SpeedTestPair_t{cat50, sub50}));
    EXPECT_EQ(SpeedTestOf(a), (SpeedTestPair_t{cat50, sub50}));
}

TEST(RteRestrSpeed, EnvironmentalZonesOfALink)
{
    mdbw::Restr_t nod_zone;
    nod_zone.kind = 28;
    nod_zone.sub = 0x10;
    // A link-level zone record whose list excludes every time is found all the same.
    SpeedTestJ j([](const SpeedTestJ::Refs_t& n)
                 { return std::vector<mdbw::Bytes_t>{SpeedTestOnVC(n, 28, 0, true, true)}; },
                 {}, {mdbw::HighRestr(nod_zone)});
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.date = &kSpeedTestDate;
    cfg.time = &kSpeedTestTime;
    const std::uint32_t v = j.Id(SpeedTestJ::V), c = j.Id(SpeedTestJ::C), a = j.Id(SpeedTestJ::A);
    std::uint8_t zone = 9;
    ASSERT_EQ(RTE_find_env_zone_restr(j.Wa(), &cfg, v, c, 1002, &zone), 0);
    EXPECT_EQ(zone, 2);
    // The link to A has no record of its own: the NOD-level zone holds.
    ASSERT_EQ(RTE_find_env_zone_restr(j.Wa(), &cfg, v, a, 1003, &zone), 0);
    EXPECT_EQ(zone, 1);
    // A link the node does not have.
    ASSERT_EQ(RTE_find_env_zone_restr(j.Wa(), &cfg, v, c, 1000, &zone), 0);
    EXPECT_EQ(zone, 0);
}

namespace
{
// A goal on the link from V to C, both ends usable, between its nodes.
MDB_rte_goal_type SpeedTestGoal(const SpeedTestJ& j)
{
    MDB_rte_goal_type g{};
    g.node1 = j.Id(SpeedTestJ::V);
    g.node2 = j.Id(SpeedTestJ::C);
    g.posn = {0x80 << 8, 0x20 << 8};
    g.flags = 6;
    g.link_id = 1002;
    return g;
}

// The start information of a forward goal check that applies one-way records.
MDB_rte_start_info_type SpeedTestStart(const MDB_rte_cfg_type* cfg, const scposn_type* origin)
{
    MDB_rte_start_info_type start{};
    start.cfg = cfg;
    start.ref_posn = origin;
    start.apply_one_way = 1;
    return start;
}

// A one-way record from V to C (sub 0) or back (sub 1), in force from 11:00 to 11:30.
mdbw::Bytes_t SpeedTestOneWay(const SpeedTestJ::Refs_t& n, std::uint16_t sub, bool timed)
{
    mdbw::Restr_t r;
    r.kind = 3;
    r.sub = sub;
    r.nodes = {n[SpeedTestJ::V], n[SpeedTestJ::C]};
    r.links = {2};
    if (timed)
    {
        mdbw::DtmEntry_t e;
        e.start_time = {0x8B, 0};
        e.end_time = {0x8B, 30};
        r.dtm = mdbw::DtmList({e});
    }
    return mdbw::LinkRestr(r);
}
} // namespace

TEST(RteRestrSpeed, GoalOnAOneWayLink)
{
    SpeedTestJ j(
        [](const SpeedTestJ::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{SpeedTestOneWay(n, 0, false),
                                              SpeedTestOnVC(n, 8, 0x90, false)};
        });
    ASSERT_EQ(j.Status(), 0);
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    MDB_rte_start_info_type start = SpeedTestStart(&cfg, nullptr);
    MDB_rte_goal_type g = SpeedTestGoal(j);
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &start), 0);
    EXPECT_EQ(g.flags & 6, 2u) << "node2 cannot be reached against the one-way";
    // Towards C the posted 45 km/h: category 2, sub-limit 3; none towards V.
    EXPECT_EQ(g.flags >> 19 & 0x7F, 2u | 3u << 3);
    EXPECT_EQ(g.flags >> 12 & 0x7F, 0u);
    // On node2 itself the goal keeps both ends; in reverse the one-way takes node1.
    g = SpeedTestGoal(j);
    g.posn = {0x80 << 8, 0x40 << 8};
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &start), 0);
    EXPECT_EQ(g.flags & 6, 6u);
    start.reverse = 1;
    g = SpeedTestGoal(j);
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &start), 0);
    EXPECT_EQ(g.flags & 6, 4u);
    // Without the apply-one-way flag both ends stay usable.
    start.apply_one_way = 0;
    g = SpeedTestGoal(j);
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &start), 0);
    EXPECT_EQ(g.flags & 6, 6u);
}

TEST(RteRestrSpeed, GoalTestsOnlyItsFirstListWindowed)
{
    // Both records are in force from 11:00 to 11:30. The first list is tested in the window of
    // the travel time (11:09 to 12:38 after 100 minutes), the second at the departure (10:00).
    SpeedTestJ j(
        [](const SpeedTestJ::Refs_t& n) {
            return std::vector<mdbw::Bytes_t>{SpeedTestOneWay(n, 0, true),
                                              SpeedTestOneWay(n, 1, true)};
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.date = &kSpeedTestDate;
    cfg.time = &kSpeedTestTime;
    cfg.heur_speed = 1;
    MDB_rte_goal_type g = SpeedTestGoal(j);
    // 5990 m from the origin: (5990 + 31) / 60 = 100 minutes at heur_speed 1.
    const scposn_type origin{
        g.posn.lat + static_cast<std::int32_t>(5990.0 * 4294967296.0 / 40076594.0), g.posn.lon};
    const MDB_rte_start_info_type start = SpeedTestStart(&cfg, &origin);
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &start), 0);
    // Only the first (V to C) held: node2 is cut off.
    EXPECT_EQ(g.flags & 6, 2u);
    // At the departure instant neither holds.
    g = SpeedTestGoal(j);
    const MDB_rte_start_info_type no_origin = SpeedTestStart(&cfg, nullptr);
    ASSERT_EQ(RTE_check_goal_restrictions(j.Wa(), &g, &no_origin), 0);
    EXPECT_EQ(g.flags & 6, 6u);
}

TEST(RteRestrSpeed, SpeedLimitReportAndTurnFuelHonourRestrictions)
{
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    RTE_cost_search_type w{};
    w.cfg = &cfg;
    rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_mph, cfg.fuel_consumptions, 1);
    rte_fuel_get_average_rates_for_speed_cats(w.avg_fuel_rate_kph, cfg.fuel_consumptions, 0);
    std::uint32_t fuel[2] = {};
    for (const bool restricted : {false, true})
    {
        SpeedTestJ j(
            [restricted](const SpeedTestJ::Refs_t& n)
            {
                std::vector<mdbw::Bytes_t> records{SpeedTestOnVC(n, 5, 0, false)};
                if (restricted)
                    records.push_back(SpeedTestOnVC(n, 8, 0x90, false));
                return records;
            });
        ASSERT_EQ(j.Status(), 0);
        const MDB_adj_node_info_type a = SpeedTestAdj(j, 6, 5);
        MDB_speed_lmt_info_type info{};
        ASSERT_EQ(MDB_get_speed_lmt_info(nullptr, j.Wa(), &cfg, &a, &j.Block(), &j.Info(), 1002,
                                         j.ListPos(), &info),
                  0);
        EXPECT_EQ(info.max_speed, 125) << "the link's own 100 + 5 x 5 km/h";
        EXPECT_EQ(info.restr_speed, restricted ? 45 : 255);
        EXPECT_EQ(info.admin_speed, 255);
        // From B over V to C: the leaving link runs at its restricted speed.
        ASSERT_EQ(rte_fuel_get_turn_traversal_costs(&w, j.Wa(), j.Id(SpeedTestJ::V), 1001, 1, 1002,
                                                    1, &fuel[restricted]),
                  0);
        std::uint32_t none = 0;
        EXPECT_EQ(rte_fuel_get_turn_traversal_costs(&w, j.Wa(), j.Id(SpeedTestJ::V), 1000, 1, 1002,
                                                    1, &none),
                  1)
            << "V has no adjacency on link 1000";
    }
    EXPECT_NE(fuel[0], fuel[1]);
}
