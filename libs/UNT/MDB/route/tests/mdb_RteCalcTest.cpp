/*
 * Exercises the route calculation piece by piece without opening a written map: requests sit on a
 * memory block with a scripted map list, and a fake driver stands in for the search. That driver
 * goes in through the seam table, so rte_calc_attempts runs its own loop of attempt, relaxation
 * and retry while the script decides what each search answers. The script pointer and the seam
 * table outlive a single test, so a scoped helper sets and restores them. Relaxation and
 * preparation rewrite the configuration in place, and the tests read their results there.
 */
#include "UNT/MDB/route/mdb_RteCalc.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/route/mdb_RteInit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A request over a block of its own with the defaults' configuration.
struct CalcRequest_t
{
    // The request keeps pointers into this very object (configuration, block, callback context),
    // so it must stay where it was built: a copy would still point at the original's members.
    CalcRequest_t()
    {
        MDB_init_rte_srch_wa(&req);
        MDB_init_route_config(&cfg);
        req.cfg = &cfg;
        req.buffer = block.data();
        // The block counts 8-byte words, which keeps it aligned for the records placed in it:
        // 131072 words give a buffer size of 1048576 bytes.
        req.buffer_size = static_cast<std::uint32_t>(block.size() * 8);
        req.start_info.radius = 500;
        req.route_maps_cb = &CalcRequest_t::Maps;
        req.route_maps_ctx = this;
    }
    // The host's map list: the maps given, then the end.
    static int Maps(std::uint8_t first, MDB_rte_map_info_type* map, const MDB_bbox_type*,
                    const MDB_bbox_type*, MDB_rte_cfg_type*, void* context)
    {
        auto* r = static_cast<CalcRequest_t*>(context);
        ++r->map_calls;
        // A nonzero `first` restarts the list, so the set-up can walk it more than once. Return 0
        // means a map was delivered, 1 means the end, with *map left untouched.
        if (first != 0)
            r->next = 0;
        if (r->next >= r->maps.size())
            return 1;
        *map = r->maps[r->next++];
        return 0;
    }
    // A detailed map with a routing graph over the box around (0, 0).
    static MDB_rte_map_info_type Map(std::uint32_t id, bool graph = true)
    {
        MDB_rte_map_info_type m{};
        m.info.map_id = id;
        // Bit 14 of the flags is what tells a map with a routing graph from one without.
        m.info.flags = graph ? 1u << 14 : 0;
        m.info.bbox = {0x100000, 0x100000, -0x100000, -0x100000};
        std::strcpy(m.name, "NONE");
        return m;
    }

    MDB_rte_srch_wa_type req{};
    MDB_rte_cfg_type cfg{};
    std::vector<std::uint64_t> block = std::vector<std::uint64_t>(1u << 17);
    std::vector<MDB_rte_map_info_type> maps;
    std::size_t next = 0;
    int map_calls = 0;
};

// A fake driver that answers from a script and leaves a route of the given length.
struct CalcScript_t
{
    // The status for each call in turn; calls beyond the list answer 3, no route, so an empty
    // script fails every search.
    std::vector<int> answers;
    std::uint32_t length = 1000;
    // The configuration's max_level and heur_speed as each call found them, one entry per call;
    // they show how the loop changed its settings between attempts.
    std::vector<std::uint8_t> levels;
    std::vector<std::uint8_t> heur;
    // Fee ids appended by each call.
    MDB_rte_monetary_cost_wa_t* money = nullptr;
    // The fee count at the start of each call, before the call adds its own fee.
    std::vector<std::uint32_t> counts_seen;
};
// The driver is a plain function with no context argument of its own, so it finds its script here.
// It must be set before any attempt runs.
CalcScript_t* gCalcScript = nullptr;

int CalcScriptDriver(MDB_rte_srch_wa_type* req, MDB_rte_nod_wa_type*, const MDB_rte_goal_type*,
                     MDB_rte_nod_wa_type*, const MDB_rte_goal_type*, MDB_work_area_tag_type*,
                     void* memory, std::uint32_t)
{
    CalcScript_t& s = *gCalcScript;
    // This push comes first because the size of `levels` serves as the call number below: 1 during
    // the first call, which gives fee 901 and script index 0.
    s.levels.push_back(req->cfg->max_level);
    s.heur.push_back(req->cfg->heur_speed);
    if (s.money != nullptr)
    {
        s.counts_seen.push_back(s.money->count);
        // Nothing here compares the count with the capacity, so a test must supply room for one
        // fee per call.
        s.money->items[s.money->count++] = 900 + static_cast<std::uint32_t>(s.levels.size());
    }
    const std::size_t k = s.levels.size() - 1;
    const int st = k < s.answers.size() ? s.answers[k] : 3;
    if (st == 0)
    {
        // On success the route record goes to the start of the memory handed in, as the caller
        // expects its result there. The node pointer is set just past the record, while the
        // cleared node count stays 0, so there are no nodes to read.
        auto* route = static_cast<MDB_rte_type*>(memory);
        *route = MDB_rte_type{};
        route->length = s.length;
        route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(route + 1);
    }
    return st;
}

// Runs the attempts with the script.
struct CalcAttempts_t
{
    // The seams are copied before the body replaces the driver. With two runners alive, the one
    // built last owns the script pointer, and destruction in reverse order brings the seams back
    // step by step.
    explicit CalcAttempts_t(CalcScript_t& s) : saved(mdb_seams())
    {
        gCalcScript = &s;
        mdb_seams().calc_route_driver = CalcScriptDriver;
        a.memory = r.block.data();
        a.memory_size = static_cast<std::uint32_t>(r.block.size() * 8);
        // The ceiling is a copy taken now; a test that changes max_level afterwards has to change
        // the ceiling with it.
        a.level_ceiling = r.cfg.max_level;
    }
    ~CalcAttempts_t()
    {
        mdb_seams() = saved;
        gCalcScript = nullptr;
    }
    int Run()
    {
        // The route itself is dropped; the tests judge by the status, the request and the script's
        // notes.
        MDB_rte_type* route = nullptr;
        return rte_calc_attempts(&r.req, &a, &route);
    }
    CalcRequest_t r;
    RTE_calc_attempts_type a{};
    MDB_seams_type saved;
};
} // namespace

TEST(RteCalc, EachRelaxationOnceWithItsFlag)
{
    // Many avoidances are switched on at once, so that the order in which they are given up
    // becomes visible.
    CalcRequest_t r;
    MDB_rte_cfg_type& c = r.cfg;
    c.avoid_area_count = 1;
    c.avoid_area_cost = 0xFFFFFFFFu;
    c.road_class_pref[3] = c.road_class_pref[0] = 255;
    c.strict_mode = 1;
    c.link_avoid[14] = 255;
    c.toll_factor = 255;
    c.truck = 1;
    c.link_avoid[3] = 255;
    c.link_avoid[17] = 255;
    c.link_avoid[19] = 255;
    c.use_dyn_blocks = 1;
    // The steps in order: the flag bytes after each.
    const std::vector<std::array<std::uint8_t, 3>> expected{
        {0x01, 0x00, 0x00}, {0x01, 0x03, 0x00}, {0x09, 0x03, 0x00}, {0x19, 0x03, 0x00},
        {0x19, 0x07, 0x00}, {0x19, 0x17, 0x00}, {0x19, 0x37, 0x00}, {0x19, 0x77, 0x00},
        {0x19, 0x77, 0x01}, {0x1B, 0x77, 0x01}, {0x1B, 0x7F, 0x01}, {0x3F, 0x7F, 0x01},
        {0x3F, 0xFF, 0x01}, {0x3F, 0xFF, 0x01}};
    // Bits only accumulate. The twelfth step takes the first byte from 0x1B to 0x3F, adding 0x04
    // and 0x20 together, and the last two rows are equal because the final step reports a change
    // without a flag of its own.
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_TRUE(relax_avoids(&r.req)) << i;
        EXPECT_EQ(r.req.relax_flags[0], expected[i][0]) << i;
        EXPECT_EQ(r.req.relax_flags[1], expected[i][1]) << i;
        EXPECT_EQ(r.req.relax_flags[2], expected[i][2]) << i;
    }
    // After fourteen successful steps nothing is left, and false is what lets the attempt loop
    // stop.
    EXPECT_FALSE(relax_avoids(&r.req));
    // A prohibited class drops from 255 to 254, not to the neutral 0.
    EXPECT_EQ(c.road_class_pref[3], 254);
    EXPECT_EQ(c.toll_factor, 5);
    EXPECT_EQ(c.allow_u_turns, 1);
    EXPECT_EQ(c.restr_cost, 120u);
    EXPECT_EQ(c.access_cost[9], 600u) << "the last step opens every mode";
}

TEST(RteCalc, PreparationTunesTheEstimateAndThePreferences)
{
    // Road-class preferences of one common value become neutral.
    struct Pref_t
    {
        std::array<std::uint8_t, 4> in, out;
    };
    // A 255 is left out of the comparison when other values exist: in the second case the three
    // 128s agree and become 0 while the 255 stays. In the third, 128 and 200 differ, so nothing
    // changes.
    for (const Pref_t& p :
         {Pref_t{{255, 255, 255, 255}, {0, 0, 0, 0}}, Pref_t{{128, 255, 128, 128}, {0, 255, 0, 0}},
          Pref_t{{128, 200, 255, 128}, {128, 200, 255, 128}}})
    {
        CalcRequest_t r;
        std::copy(p.in.begin(), p.in.end(), r.cfg.road_class_pref);
        rte_calc_prepare(&r.req);
        EXPECT_EQ((std::array<std::uint8_t, 4>{r.cfg.road_class_pref[0], r.cfg.road_class_pref[1],
                                               r.cfg.road_class_pref[2], r.cfg.road_class_pref[3]}),
                  p.out);
    }
    // Interstates prohibited but both ends on them: allowed.
    {
        CalcRequest_t r;
        r.cfg.road_class_pref[3] = 255;
        r.cfg.road_class_pref[1] = 100;
        // Bit 11 on a goal marks an end on an interstate; here both goals carry it.
        r.req.start_goal.flags = r.req.dest_goal.flags = 1u << 11;
        rte_calc_prepare(&r.req);
        EXPECT_EQ(r.cfg.road_class_pref[3], 0);
    }
    // Fastest in Europe with interstates prohibited: 25 less up to 6 between 250 and 900 km.
    for (const auto& [km, heur] : std::vector<std::pair<std::uint32_t, std::uint8_t>>{
             {900, 19}, {1200, 19}, {575, 22}, {250, 25}, {100, 25}})
    {
        // Preparation changes the configuration it is given, so each distance needs a new request.
        CalcRequest_t r;
        r.req.dist_tuning = 1;
        r.cfg.road_class_pref[3] = 255;
        r.cfg.road_class_pref[1] = 100;
        r.req.start_info.posn = r.req.start_goal.posn = {500000000, 0};
        // The first coordinate is the latitude, so the ends lie north and south of each other and
        // the distance needs no correction for longitude. At 107 units to the metre, 575 km is
        // halfway between 250 and 900 km: half of 6 is taken off 25, leaving 22.
        r.req.dest_goal.posn = {500000000 + static_cast<std::int32_t>(km * 1000 * 107), 0};
        rte_calc_prepare(&r.req);
        EXPECT_EQ(r.cfg.heur_speed, heur) << km;
    }
}

TEST(RteCalc, TheMapOrder)
{
    const scposn_type here{0, 0};
    const std::uint16_t start_series = 30;
    const auto map = [&](std::uint16_t series, std::uint16_t family, std::uint8_t priority)
    {
        // pref_series stays null here, so the start's series plays no part unless a check sets it.
        MDB_rte_map_info_type m = CalcRequest_t::Map(1);
        m.info.series = series;
        m.info.family = family;
        m.info.priority = priority;
        m.sort_posn = &here;
        return m;
    };
    std::vector<MDB_rte_map_info_type> m(2);
    const auto first = [&](MDB_rte_map_info_type a, MDB_rte_map_info_type b)
    {
        // Both maps are copied into one vector, which gives `a` the lower address for the final
        // tie-break. A result of -1 puts `a` first, 1 puts `b` first.
        m = {a, b};
        return rte_cmp_maps(&m[0], &m[1]);
    };
    MDB_rte_map_info_type base = map(5, 1, 9);
    base.is_base_map = 1;
    MDB_rte_map_info_type preferred = base;
    preferred.preferred = 1;
    // The base map has priority 9 against 1 and still comes second, so being detailed is weighed
    // before priority.
    EXPECT_EQ(first(map(5, 1, 1), base), -1) << "detailed first";
    EXPECT_EQ(first(base, preferred), 1) << "preferred first";
    EXPECT_EQ(first(map(5, 1, 1), map(5, 1, 2)), 1) << "higher priority first";
    // The destination's maps all point at the start's series.
    MDB_rte_map_info_type s17 = map(17, 1, 1), s30 = map(30, 1, 1);
    // Series 30 wins here although 17 has a rule in its favour below, so the start's series is
    // compared earlier.
    s17.pref_series = s30.pref_series = &start_series;
    EXPECT_EQ(first(s17, s30), 1) << "the start's series first";
    EXPECT_EQ(first(map(22, 1, 1), map(17, 1, 1)), 1) << "17 before 22";
    EXPECT_EQ(first(map(22, 1, 1), map(3, 1, 1)), -1) << "22 before the others";
    EXPECT_EQ(first(map(4, 1, 1), map(3, 1, 1)), 1) << "the lower series";
    MDB_rte_map_info_type keyed = map(5, 1, 1);
    // The keyed map has the lower family, 1 against 2, and wins all the same: the order key comes
    // before the family.
    keyed.info.order_key = 7;
    EXPECT_EQ(first(map(5, 2, 1), keyed), 1) << "the higher order key";
    EXPECT_EQ(first(map(5, 2, 1), map(5, 3, 1)), 1) << "the higher family";
    MDB_rte_map_info_type away = map(5, 1, 1);
    // This box runs from 0x200000 to 0x300000 and misses the position (0, 0), which the usual box
    // contains.
    away.info.bbox = {0x300000, 0x300000, 0x200000, 0x200000};
    EXPECT_EQ(first(away, map(5, 1, 1)), 1) << "the box holding the position";
    // Two base maps by the later keys.
    MDB_rte_map_info_type base2 = base;
    base2.info.priority = 10;
    EXPECT_EQ(first(base, base2), 1);
    EXPECT_EQ(first(map(5, 1, 1), map(5, 1, 1)), -1) << "the lower address";
}

TEST(RteCalc, TheSetUpChecksItsRequestAndTheHostsMaps)
{
    // Zero radius, no buffer, no context: 1 before any callback.
    for (int k = 0; k < 3; ++k)
    {
        CalcRequest_t r;
        r.maps = {CalcRequest_t::Map(1)};
        if (k == 0)
            r.req.start_info.radius = 0;
        else if (k == 1)
            r.req.buffer = nullptr;
        else
            r.req.route_maps_ctx = nullptr;
        // The count of map calls shows that the request is refused before the host is asked for
        // anything.
        EXPECT_EQ(MDB_calc_route(&r.req), 1u) << k;
        EXPECT_EQ(r.map_calls, 0) << k;
    }
    // A buffer one byte short of a map work area.
    {
        CalcRequest_t r;
        r.req.buffer_size = sizeof(MDB_work_area_tag_type) - 1;
        EXPECT_EQ(MDB_calc_route(&r.req), 2u);
        EXPECT_EQ(r.map_calls, 0);
    }
    // Repeats and maps without a routing graph take no slot; no map opens: no start.
    {
        CalcRequest_t r;
        r.maps = {CalcRequest_t::Map(1), CalcRequest_t::Map(2, false), CalcRequest_t::Map(1),
                  CalcRequest_t::Map(3)};
        // Of the four entries, map 2 has no graph and the second map 1 is a repeat, leaving 1 and
        // 3. The count is written to the configuration even though the calculation then ends with
        // 5.
        EXPECT_EQ(MDB_calc_route(&r.req), 5u);
        EXPECT_EQ(r.cfg.max_maps, 2);
        EXPECT_EQ(r.cfg.mixed_maps, 0);
    }
    // More maps than 24-bit node ids leave room for: 255 counted; more than the buffer holds: 2.
    {
        CalcRequest_t r;
        for (std::uint32_t i = 0; i < 300; ++i)
            r.maps.push_back(CalcRequest_t::Map(100 + i));
        EXPECT_EQ(MDB_calc_route(&r.req), 5u);
        EXPECT_EQ(r.cfg.max_maps, 255);
        CalcRequest_t small;
        small.maps = r.maps;
        // Room for both work areas, 8192 bytes and 20 map records, far short of the 300 maps
        // offered.
        small.req.buffer_size = sizeof(MDB_work_area_tag_type) + sizeof(lcl_work_area_type) + 8192 +
                                20 * sizeof(MDB_rte_map_info_type);
        EXPECT_EQ(MDB_calc_route(&small.req), 2u);
    }
}

TEST(RteCalc, NoRouteRelaxesEachAvoidanceOnceThenEndsSeven)
{
    CalcScript_t s;
    CalcAttempts_t run(s);
    MDB_rte_cfg_type& c = run.r.cfg;
    c.toll_factor = 255;
    c.avoid_carpool = 1;
    // With an empty script every search answers 3, so the loop goes on until no relaxation is
    // left.
    const int st = run.Run();
    EXPECT_EQ(st, 7);
    // Every attempt but the last followed by one relaxation of the defaults and the request:
    // tolls, carpools, access, U-turns with the restriction cost, dynamic blocks.
    EXPECT_EQ(run.r.req.attempts, 7);
    // Five steps leave flags, with 0x20 and 0x04 set by one of them, and the last step leaves
    // none: six relaxations between seven attempts.
    EXPECT_EQ(run.r.req.relax_flags[0], 0x10 | 0x02 | 0x20 | 0x04);
    EXPECT_EQ(run.r.req.relax_flags[1], 0x10 | 0x80);
    EXPECT_EQ(run.r.req.relax_flags[2], 0);
    // Nothing to relax at all: one attempt, then 7.
    CalcScript_t none;
    // This runner now owns the script pointer, so the first one must have finished its run.
    CalcAttempts_t bare(none);
    MDB_rte_cfg_type& b = bare.r.cfg;
    // These settings already stand where relaxation would put them or are switched off, so the
    // very first request to relax finds nothing.
    b.avoid_carpool = 0;
    b.access_cost_any = 600;
    std::fill(std::begin(b.access_cost), std::end(b.access_cost), 600u);
    b.allow_u_turns = 1;
    b.restr_cost = 100;
    b.use_dyn_blocks = 0;
    EXPECT_EQ(bare.Run(), 7);
    EXPECT_EQ(bare.r.req.attempts, 1);
}

TEST(RteCalc, OutOfMemoryRaisesLevelsThenEndsEight)
{
    CalcScript_t s;
    // Status 2 is the driver's out of memory. The list is longer than the run should need, since a
    // call past its end would answer 3 instead.
    s.answers = {2, 2, 2, 2, 2, 2, 2};
    CalcAttempts_t run(s);
    MDB_rte_cfg_type& c = run.r.cfg;
    c.road_class_pref[3] = 255;
    c.road_class_pref[1] = 100;
    // Both are set, because the attempts take their upper limit from the ceiling and not from the
    // configuration alone.
    c.max_level = run.a.level_ceiling = 4;
    c.avoid_carpool = 0;
    c.access_cost_any = 600;
    std::fill(std::begin(c.access_cost), std::end(c.access_cost), 600u);
    c.allow_u_turns = 1;
    c.restr_cost = 100;
    c.use_dyn_blocks = 0;
    const int st = run.Run();
    // Class 3 prohibited caps the levels at 3; out of memory lifts the floor to 4, then the
    // prohibition is relaxed, then nothing is left.
    EXPECT_EQ(st, 8);
    ASSERT_GE(s.levels.size(), 2u);
    EXPECT_EQ(s.levels[0], 3);
    EXPECT_EQ(s.levels[1], 4);
    EXPECT_EQ(c.road_class_pref[3], 254);
}

TEST(RteCalc, ALongDetourFromALevelClimbingSearchRunsOnceAtLevelZero)
{
    for (const std::uint8_t no_retry : {0, 1})
    {
        CalcScript_t s;
        // The second 0 is for the rerun; a third search would answer 3 and spoil the final status.
        s.answers = {0, 0};
        s.length = 50000;
        CalcAttempts_t run(s);
        run.r.cfg.heur_speed = 27;
        run.r.cfg.no_detour_retry = no_retry;
        // The route of 50000 is five times the distance of 10000, long enough to count as a
        // detour.
        run.a.distance = 10000;
        // The first search climbed above level 0 with little memory.
        run.r.req.stats.max_level_used = 2;
        // The fake driver never writes the search statistics, so the level set above is what the
        // loop sees when it judges the route.
        EXPECT_EQ(run.Run(), 0);
        if (no_retry != 0)
        {
            EXPECT_EQ(s.levels.size(), 1u);
            continue;
        }
        ASSERT_EQ(s.levels.size(), 2u);
        EXPECT_EQ(s.levels[1], 0);
        // The rerun also lowers the speed of the estimate, from 27 to 23, besides staying on level
        // 0.
        EXPECT_EQ(s.heur[1], 23);
    }
}

TEST(RteCalc, FeesOfAFailedAttemptVanish)
{
    CalcScript_t s;
    s.answers = {3, 0};
    CalcAttempts_t run(s);
    MDB_rte_monetary_cost_wa_t money{};
    std::vector<std::uint32_t> items(8);
    money.items = items.data();
    money.capacity = 8;
    // One fee is there before the calculation starts, and base_count marks it as the part to keep.
    money.count = money.base_count = 1;
    items[0] = 5;
    s.money = &money;
    run.r.req.money_wa = &money;
    run.r.cfg.toll_factor = 255;
    EXPECT_EQ(run.Run(), 0);
    // The failed first call raised the count from 1 to 2. The second call sees 1 again, so fee 901
    // was dropped and 902 takes its slot.
    EXPECT_EQ(s.counts_seen, (std::vector<std::uint32_t>{1, 1}));
}

TEST(RteCalc, TheLogTakesRecordsFieldByFieldAndOnlyWithItsDetail)
{
    // Static, because the writer is passed as a plain function pointer and cannot capture the
    // local list.
    static std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>* records = nullptr;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> got;
    records = &got;
    const auto writer = [](std::uint8_t kind, const void* data, std::uint32_t length) -> int
    {
        const auto* b = static_cast<const std::uint8_t*>(data);
        // The bytes are copied at once, so the test does not depend on how long the logger keeps
        // its data.
        records->emplace_back(kind, std::vector<std::uint8_t>(b, b + length));
        return 0;
    };
    CalcRequest_t r;
    r.req.log_cb = writer;
    const date_type date{5, 12, 2024};
    const time_type time{8, 30, 0};
    r.cfg.date = &date;
    r.cfg.time = &time;
    // Off: nothing written.
    EXPECT_EQ(MDB_rte_log_begin_route_calc_detail(&r.req), 1);
    EXPECT_TRUE(got.empty());
    r.cfg.log_detail = 1;
    ASSERT_EQ(MDB_rte_log_begin_route_calc_detail(&r.req), 0);
    ASSERT_EQ(MDB_rte_log_end_route_calc_detail(&r.req), 0);
    std::vector<std::uint8_t> kinds;
    for (const auto& [kind, bytes] : got)
        kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{0, 3, 2, 4, 5, 1}));
    // Day 5, month 12, then the year 2024, 0x07E8, with its low byte first.
    EXPECT_EQ(got[1].second, (std::vector<std::uint8_t>{5, 12, 0xE8, 0x07}));
    EXPECT_EQ(got[3].second.size(), 524u);
    // A fatal check, since the fixed offsets read further down rely on this length.
    ASSERT_EQ(got[4].second.size(), 2304u);
    // No four bytes of the request's record are a pointer of the request.
    const std::vector<const void*> pointers{r.req.buffer, r.req.cfg, r.req.route_maps_ctx,
                                            reinterpret_cast<const void*>(r.req.route_maps_cb),
                                            &r.req};
    const std::vector<std::uint8_t>& rec = got[4].second;
    for (const void* p : pointers)
    {
        // Only the low 32 bits of each pointer are compared, at every byte offset, so a leaked
        // value is found even where it is not aligned.
        const auto v = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
        for (std::size_t i = 0; i + 4 <= rec.size(); ++i)
            EXPECT_NE(rec[i] | rec[i + 1] << 8 | rec[i + 2] << 16 |
                          static_cast<std::uint32_t>(rec[i + 3]) << 24,
                      v)
                << i;
    }
    // Pointer fields are logged as 1 for set, which tells a reader of the log what was given
    // without exposing an address.
    EXPECT_EQ(rec[60], 1) << "the buffer is set";
    EXPECT_EQ(rec[68], 1) << "the configuration is set";
    EXPECT_EQ(rec[8] | rec[9] << 8, 500) << "the search radius";
    // The list is local to this test and the pointer is not, so it is cleared before the list goes
    // away.
    records = nullptr;
}
