/*
 * Checks how turn-restriction records read from a map change a route search. The first tests call
 * single decision functions with hand-made records: whether a record holds for a vehicle,
 * configuration, road or time, and what cost or speed it gives. The later ones build a small
 * junction, lay out search labels arriving at its node V and run the whole node application
 * through ApplyTestAt, or match a window of nodes through PathTestAt. They start from the
 * configuration of JunctionTestCfg and change their own copy of it, so the order of changes within
 * a test matters.
 */
#include "UNT/MDB/route/mdb_RteRestrApply.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteRestrPath.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"

#include "mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace
{
MDB_rte_restriction_type ApplyTestRecord(std::uint8_t kind, std::uint16_t sub = 0,
                                         std::uint16_t access = 0)
{
    // Fields not named here stay zero. A zero dtm_pos matters most: it means the record has no
    // time modifier list, and tests set it by hand where they need one.
    MDB_rte_restriction_type r{};
    r.kind = kind;
    r.sub = sub;
    r.access = access;
    return r;
}

// The address of a record for the length of one call.
const MDB_rte_restriction_type* ApplyTestTemp(const MDB_rte_restriction_type& r)
{
    // A temporary argument lives until the end of the full expression, so the pointer holds for
    // the call it is written in and must not be kept in a variable.
    return &r;
}

// Labels of a forward search arriving at V from B, B reached from `before` (all ones: B is
// the origin's far end, without parent).
class RestrLabels_t
{
public:
    // Builds the chain V, B and, if given, `before`, with each label pointing to its predecessor.
    // The adjacency words follow the link indices of the test records: the group test matches 1002
    // with link index 2, and in the same way 1000 and 1001 stand for links 0 and 1.
    RestrLabels_t(const RestrJunction_t& j, std::uint32_t before, std::uint32_t before_link = 1000)
    {
        // The fatal ASSERT macros contain a return that does not compile in a constructor, so a
        // failed set-up is reported here but construction goes on.
        EXPECT_EQ(rte_init_search_mem(&mWa, mBuffer.data(), sizeof mBuffer), 0);
        mWa.node_id_shift = 24;
        RTE_clist_entry_tag* parent = rte_alloc_closed_entry(&mWa);
        parent->base.node_id = j.Id(RestrJunction_t::B);
        // Without a node before B the label carries RTE_NO_ADJ and its parent is left unset, which
        // is how the chain ends at the origin.
        parent->base.adj_word = before == RTE_NO_NODE ? RTE_NO_ADJ : before_link;
        if (before != RTE_NO_NODE)
        {
            RTE_clist_entry_tag* grand = rte_alloc_closed_entry(&mWa);
            grand->base.node_id = before;
            grand->base.adj_word = RTE_NO_ADJ;
            // Parents are stored as offsets from the heap's buffer, not as pointers, so parent and
            // grandparent have to be allocated from this same work area.
            parent->base.parent = rte_entry_offset(mWa.heap.buffer, grand);
        }
        // The label at V is a plain member outside the heap. That works because no other label
        // refers to it by offset.
        mE.base.node_id = j.Id(RestrJunction_t::V);
        mE.base.adj_word = 1001;
        mE.base.parent = rte_entry_offset(mWa.heap.buffer, parent);
        mE.flags = RTE_OFLAG_FORWARD;
    }
    RTE_wa_type* Wa() { return &mWa; }
    RTE_olist_entry_tag* E() { return &mE; }

private:
    // The search memory is laid out over this array, so the object has to stay where it was
    // constructed; a copy's work area would still refer to the first object's buffer.
    alignas(8) std::array<std::uint8_t, 8192> mBuffer{};
    RTE_wa_type mWa{};
    RTE_olist_entry_tag mE{};
};

// Runs the node application at V; extra, zone and group markers per adjacency (C, A).
struct ApplyTestRun_t
{
    // Zero is success. Tests assert it before reading the arrays where the later expectations
    // depend on the call having run through.
    int status = 0;
    // The adjacencies after the call, index 0 towards C and 1 towards A. Changes of direction and
    // speed are written into them, while costs go to extra.
    std::vector<MDB_adj_node_info_type> adjs;
    std::array<std::uint32_t, 2> extra{};
    std::array<std::uint8_t, 2> zone{}, groups{};
    std::vector<std::uint8_t> logged;
};

void ApplyTestLog(void* context, std::uint8_t what, const MDB_adj_node_info_type*,
                  const MDB_rte_restriction_type*)
{
    // The context is the run's own vector. Codes are kept in the order reported, so a test can
    // also check which record was handled first.
    static_cast<std::vector<std::uint8_t>*>(context)->push_back(what);
}

// Takes a fresh copy of the junction's adjacencies, lets `prepare` alter each, and applies the
// records at V to the copy. One junction and one set of labels can therefore serve several runs.
// `pre` lists nodes travelled before the origin, for records whose path begins earlier than the
// label chain.
ApplyTestRun_t ApplyTestAt(RestrJunction_t& j, RestrLabels_t& labels, const MDB_rte_cfg_type& cfg,
                           const std::vector<std::uint32_t>& pre = {},
                           const std::function<void(MDB_adj_node_info_type*)>& prepare = {})
{
    ApplyTestRun_t run;
    run.adjs = j.Adjs();
    // The call below is told of two adjacencies and the result arrays hold two, so another count
    // would break the pairing of indices with C and A.
    EXPECT_EQ(run.adjs.size(), 2u);
    if (prepare)
        for (MDB_adj_node_info_type& a : run.adjs)
            prepare(&a);
    // Zeroed, so there is no map cache and no time factor in these runs. It borrows cfg, pre and
    // the log vector, which must outlive the call.
    RTE_restr_search_type w{};
    w.cfg = &cfg;
    w.wa = labels.Wa();
    w.cos_lat = 0x7FFFFFFF;
    w.pre_nodes[0] = pre.data();
    w.pre_count[0] = static_cast<std::uint8_t>(pre.size());
    w.log_cb = ApplyTestLog;
    w.log_context = &run.logged;
    run.status = rte_apply_turn_restrictions(&w, labels.E(), j.Wa(), run.adjs.data(), 2, &j.Info(),
                                             &j.Block(), RTE_NO_NODE, j.ListPos(), run.extra.data(),
                                             0, run.zone.data(), run.groups.data(), nullptr);
    return run;
}
} // namespace

// An avoided carpool road and the record's access word decide together, and the adjacency can
// overrule them.
TEST(RteRestrApply, VehicleTestOnAccessWordsAndCarpools)
{
    MDB_nod_wa_type nod{};
    nod.ext_value26 = kJunctionTestMask;
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    MDB_adj_node_info_type car_road{};
    // Bit 17 is the one thing set in this adjacency, and it is enough to turn the result from 1
    // back to 0.
    car_road.adj_flags = 1u << 17;
    // The two patterns differ in bit 2 alone and are expected to give the same results, so that
    // bit must not influence the decision.
    for (const std::uint16_t pattern : {0xFDF5, 0xFDF1})
    {
        const MDB_rte_restriction_type r = ApplyTestRecord(5, 0, kJunctionTestMask & pattern);
        cfg.avoid_carpool = 0;
        EXPECT_EQ(rte_adj_disqualifies_restriction(&nod, &cfg, &r, nullptr), 0) << pattern;
        cfg.avoid_carpool = 1;
        EXPECT_EQ(rte_adj_disqualifies_restriction(&nod, &cfg, &r, nullptr), 1) << pattern;
        // An adjacency the car may use takes the record back.
        EXPECT_EQ(rte_adj_disqualifies_restriction(&nod, &cfg, &r, &car_road), 0) << pattern;
    }
    // Kind 6 inverts the record's word: a record naming only trucks does not hold for a car.
    cfg.avoid_carpool = 1;
    // Inverted, 0xFFF leaves none of the low twelve bits set and the result is 1. Inverted, 0x40
    // leaves all of them but bit 6 and the result is 0.
    EXPECT_EQ(rte_adj_disqualifies_restriction(
                  &nod, &cfg, ApplyTestTemp(ApplyTestRecord(6, 0, 0xFFF)), nullptr),
              1);
    EXPECT_EQ(rte_adj_disqualifies_restriction(&nod, &cfg,
                                               ApplyTestTemp(ApplyTestRecord(6, 0, 0x40)), nullptr),
              0);
}

// A result of 1 means the administrative speed is not meant for this road, 0 that it applies.
TEST(RteRestrApply, AdministrativeSpeedRoadSelection)
{
    MDB_nod_wa_type nod{};
    nod.ext_value26 = kJunctionTestMask;
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    struct Case_t
    {
        std::uint32_t nod_flags;
        std::uint16_t sub;
        std::uint16_t link_attr, link_attr2;
        int expected;
    };
    // The sub-code holds the s bits at 5 to 8 and the two-bit m above them. For example 0x5E0 is
    // 0x1E0 plus 2 << 9, so all four s bits are set and m is 2. The link kind sits in link_attr
    // from bit 10 up, and the e bit in link_attr2.
    const Case_t cases[] = {
        {0, 0x1E0, 1 << 10, 0, 0},                           // m 0 on link kind 1
        {0, 0x1E0, 2 << 10, 0, 1},                           // m 0 on kind 2
        {0, 0x1A0, 1 << 10, 0, 1},                           // s bit 6 missing without NOD bit 24
        {0, 0x0E0, 1 << 10, 0, 1},                           // s bit 8 missing without NOD bit 16
        {0, 0x3E0, 3 << 10, 0x8000, 0},                      // m 1 with e bit 15
        {0, 0x3E0, 3 << 10, 0, 1},                           // m 1 without it
        {0, 0x5E0, 2 << 10, 0, 0},                           // m 2 without it
        {0, 0x7E0, 11 << 10, 0, 1},                          // m 3 excludes kind 11
        {0, 0x7E0, 12 << 10, 0, 0},                          // m 3 on kind 12
        {1u << 16 | 1u << 24, 0x120, 1 << 10, 0, 0},         // s bits 8 and 5 with the map's rules
        {1u << 16 | 1u << 24, 0x120, 0x220 | 1 << 10, 0, 1}, // c bits 5 and 9 need s 7 and 6
    };
    for (const Case_t& c : cases)
    {
        // The node flags change the meaning of the s bits: 0x120 lacks bits 6 and 7 and still
        // applies on a plain road once NOD bits 16 and 24 are set.
        nod.flags = c.nod_flags;
        MDB_adj_node_info_type a{};
        a.link_attr = c.link_attr;
        a.link_attr2 = c.link_attr2;
        const MDB_rte_restriction_type r = ApplyTestRecord(19, c.sub);
        EXPECT_EQ(rte_adj_disqualifies_restriction(&nod, &cfg, &r, &a), c.expected)
            << std::hex << c.sub << " " << c.link_attr;
    }
}

// A result of 1 means the record is ignored. The configuration is changed step by step, so later
// checks build on the values left by earlier ones.
TEST(RteRestrApply, ConfigurationTestOfKindsAndTrucks)
{
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    for (const std::uint8_t kind : {7, 12, 13, 16, 18, 25, 26, 27})
        EXPECT_EQ(rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(kind)),
                                                 nullptr, nullptr),
                  1)
            << int{kind};
    EXPECT_EQ(
        rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(1)), nullptr, nullptr),
        1);
    // The same kind with sub-code 1 is kept, so kind 1 cannot simply join the list of ignored
    // kinds above.
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(1, 1)), nullptr,
                                             nullptr),
              0);
    // This flag makes fee records of kind 10 and kind 4 with sub-code 10 drop out. It is cleared
    // again before the truck checks.
    cfg.ped_flags[3] = 1;
    EXPECT_EQ(
        rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(10)), nullptr, nullptr),
        1);
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(4, 10)), nullptr,
                                             nullptr),
              1);
    cfg.ped_flags[3] = 0;
    // Kind 17 needs a truck and its transport information.
    MDB_rte_transport_type t{};
    t.dimension = 0;
    // 1200 stands for 120.0 feet, which is 36.576 m and truncates to 365 tenths of a metre, the
    // unit of truck_height.
    t.value = 1200; // feet x 10 in US units: 365 after conversion
    const MDB_rte_restriction_type height = ApplyTestRecord(17, 0x100);
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, &height, &t, nullptr), 1);
    cfg.truck = 1;
    // A truck exactly at the limit may pass, so 365 ignores the record and 366 keeps it. A height
    // of 0 also keeps it: an unset height does not count as fitting.
    for (const auto& [truck_height, ignored] : {std::pair{365, 1}, {366, 0}, {0, 0}})
    {
        cfg.truck_height = static_cast<std::uint16_t>(truck_height);
        EXPECT_EQ(rte_config_ignores_restriction(&cfg, &height, &t, nullptr), ignored)
            << truck_height;
    }
    // A metric value is compared without conversion, so a truck of 1200 is just at the limit of
    // 1200. Converted, the limit would be 365 and the record would hold.
    t.metric = 1;
    cfg.truck_height = 1200;
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, &height, &t, nullptr), 1);
    // Without a value the height record is ignored.
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(17)), &t, nullptr),
              1);
    // Hazardous goods: code 16 compares the value with the load's class.
    t = {};
    // The transport information was cleared first, because the metric mark and the height value of
    // the checks above would otherwise carry over.
    t.dimension = 5;
    t.transport_code = 16;
    t.value = 3;
    const MDB_rte_restriction_type hazard = ApplyTestRecord(17, 0x150);
    for (const auto& [hazmat, ignored] : {std::pair{0, 1}, {3, 0}, {4, 1}})
    {
        cfg.hazmat = static_cast<std::uint8_t>(hazmat);
        EXPECT_EQ(rte_config_ignores_restriction(&cfg, &hazard, &t, nullptr), ignored) << hazmat;
    }
    // Reduced rules: kind 21 only with its listed codes; transport speed records ignored.
    cfg.truck_reduced_rules = 1;
    // The truck setting is still on from above. Under reduced rules code 20 keeps the record in
    // force and code 21 drops it.
    MDB_rte_restriction_type code21 = ApplyTestRecord(21);
    code21.code21 = 20;
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, &code21, nullptr, nullptr), 0);
    code21.code21 = 21;
    EXPECT_EQ(rte_config_ignores_restriction(&cfg, &code21, nullptr, nullptr), 1);
    EXPECT_EQ(
        rte_config_ignores_restriction(&cfg, ApplyTestTemp(ApplyTestRecord(17, 0x90)), &t, nullptr),
        1);
}

// The result is a mask, all ones or zero, not a plain 0 or 1.
TEST(RteRestrApply, TransportModifiersAndPreferredTruckNetwork)
{
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.truck_height = 400;
    cfg.trailers = 1;
    cfg.hazmat = 2;
    struct Case_t
    {
        std::uint8_t type;
        std::uint16_t flags;
        std::uint32_t value;
        std::uint32_t triggered;
    };
    // A height modifier triggers from its value upwards: 400 is reached by a truck of 400, 401 is
    // not. In US units 1313 is 131.3 feet or 400.2 tenths of a metre and triggers, while 1316
    // gives 401.1 and does not. Type 3 compares with the hazmat class 2, type 2 with value 2 is
    // not met, and type 9 triggers whatever the value.
    for (const Case_t& c : {Case_t{0, 0, 400, ~0u}, Case_t{0, 0, 401, 0},
                            // 1313 US units are 400 after conversion
                            Case_t{0, 8, 1313, ~0u}, Case_t{0, 8, 1316, 0}, Case_t{2, 0, 2, 0},
                            Case_t{3, 0, 2, ~0u}, Case_t{3, 0, 3, 0}, Case_t{9, 0, 99, ~0u}})
    {
        mdb_rte_trans_mod_type_tag m{};
        m.type = c.type;
        m.flags = c.flags;
        m.value = c.value;
        // Starts at 1, which is neither of the two expected results, so a call that wrote nothing
        // would fail the test.
        std::uint32_t triggered = 1;
        get_trans_mod_cost(&m, &cfg, &triggered);
        EXPECT_EQ(triggered, c.triggered) << int{c.type} << " " << c.value;
    }
    // Starts at 9 so that the expected 0 has to be written by the call, also for a vehicle that is
    // not a truck.
    std::uint8_t preferred = 9;
    RTE_is_preferred(&cfg, 1, &preferred);
    EXPECT_EQ(preferred, 0) << "not a truck";
    cfg.truck = 1;
    // Bit 0 qualifies a truck without any hazardous load, while 0x8 needs one. The higher bits
    // depend on the class: class 2 is accepted by 0x20 but not by 0x40, and class 8 by 0x100 but
    // not by 0x10.
    for (const auto& [bits, hazmat, expected] : {std::tuple{1u, 0, 1},
                                                 {8u, 0, 0},
                                                 {8u, 2, 1},
                                                 {0x10u, 8, 0},
                                                 {0x20u, 2, 1},
                                                 {0x40u, 2, 0},
                                                 {0x100u, 8, 1},
                                                 {0x80u, 1, 0}})
    {
        cfg.hazmat = static_cast<std::uint8_t>(hazmat);
        RTE_is_preferred(&cfg, bits, &preferred);
        EXPECT_EQ(preferred, expected) << bits << " " << hazmat;
    }
}

// The window is an estimate around the arrival, not one moment, and both of its ends count as
// inside.
TEST(RteRestrApply, TimeWindowFollowsTheTravelTime)
{
    // A window of 100 minutes of travel starts 69 minutes after the departure and lasts 89.
    const date_type day{6, 10, 2026};
    // Apart from its start and end minute the entry stays zero, and such an entry puts no limit on
    // the date.
    MDB_dtm_type e{};
    struct Case_t
    {
        std::int16_t hours;
        std::uint8_t minutes;
        std::uint16_t from, to;
        int expected;
    };
    // The results are made of bits: 1 for the part of the window before midnight and 4 for the
    // part after it. A window that is not split gives both, hence 5. From 22:21 the second part
    // ends at minute 59, so an entry from 58 is touched and one from 60 is not.
    const Case_t cases[] = {
        {10, 0, 11 * 60 + 5, 11 * 60 + 8, 0},   // before 11:09
        {10, 0, 11 * 60 + 8, 11 * 60 + 9, 5},   // touches 11:09
        {10, 0, 12 * 60 + 38, 12 * 60 + 40, 5}, // touches 12:38
        {10, 0, 12 * 60 + 39, 13 * 60, 0},      // after 12:38
        // From 22:21 the window runs 23:30 to 00:59 and is split at midnight.
        {22, 21, 23 * 60, 23 * 60 + 29, 0},
        {22, 21, 23 * 60 + 30, 23 * 60 + 35, 1},
        {22, 21, 58, 90, 4},
        {22, 21, 60, 120, 0},
    };
    for (const Case_t& c : cases)
    {
        e.start_minute = c.from;
        e.end_minute = c.to;
        const time_type t{c.hours, c.minutes, 0};
        EXPECT_EQ(windowed_is_time_restricted(&day, &t, nullptr, nullptr, 100, &e, 1, 15),
                  c.expected)
            << c.hours << ":" << int{c.minutes} << " " << c.from;
    }
    // Travel minutes from the start: 6000 m at a factor of 1024 take 6000 s.
    RTE_restr_search_type w{};
    // The largest value stands for a cosine of one, so a distance in longitude is not shortened.
    // The start position stays at zero.
    w.cos_lat = 0x7FFFFFFF;
    w.est_time_factor = 1024;
    // The full circle of 2^32 units corresponds to 40,076,594 m, so 6000 m are about 643,013
    // units. At one second per metre that makes 6000 s, or 100 minutes.
    const scposn_type far{static_cast<std::int32_t>(6000.0 * 4294967296.0 / 40076594.0), 0};
    EXPECT_EQ(rte_restr_travel_minutes(&w, &far), 100u);
    // Callers may have no search context; the travel time is then taken as zero.
    EXPECT_EQ(rte_restr_travel_minutes(nullptr, &far), 0u);
}

// Calls the cost function without a map, so the costs follow from the configuration, the record
// and the adjacency's length alone.
TEST(RteRestrApply, CostByKind)
{
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.use_fee_factors = 1;
    // A fee class reads the factor one index below it. Class 3 takes factor 4 and costs 50 * (4 -
    // 1) = 150, and class 4 takes 255, which forbids. The toll factor works the same way: 5 gives
    // 200, 1 gives 0 and 255 forbids.
    cfg.fee_factor[2] = 4;
    cfg.fee_factor[3] = 255;
    cfg.access_cost[0] = 3000;
    cfg.block_kind20 = 0;
    cfg.allow_seasonal = 0;
    MDB_adj_node_info_type a{};
    a.raw_dist = 50;
    MDB_rte_restriction_type fee3 = ApplyTestRecord(10), fee4 = ApplyTestRecord(10);
    fee3.fee_class = 3;
    fee4.fee_class = 4;
    MDB_rte_restriction_type timed = ApplyTestRecord(3);
    // The non-zero position is all that separates this record from the plain direction record. It
    // turns a ban into a cost of 30.
    timed.dtm_pos = 40;
    const date_type july{7, 1, 2026}, march{3, 1, 2026};
    struct Case_t
    {
        const char* what;
        MDB_rte_restriction_type r;
        std::uint8_t toll;
        const date_type* date;
        std::uint32_t cost;
    };
    const Case_t cases[] = {
        {"toll 5", ApplyTestRecord(0), 5, nullptr, 200},
        {"toll 1", ApplyTestRecord(0), 1, nullptr, 0},
        {"toll 255", ApplyTestRecord(0), 255, nullptr, RTE_COST_FORBIDDEN},
        {"gate 2", ApplyTestRecord(2, 2), 0, nullptr, 2400},
        {"gate 9", ApplyTestRecord(2, 9), 0, nullptr, 600},
        {"direction", ApplyTestRecord(3), 0, nullptr, RTE_COST_FORBIDDEN},
        {"timed direction", timed, 0, nullptr, 30},
        {"fee class 3", fee3, 0, nullptr, 150},
        {"fee class 4", fee4, 0, nullptr, RTE_COST_FORBIDDEN},
        {"access", ApplyTestRecord(6), 0, nullptr, 3000},
        {"seasonal in summer", ApplyTestRecord(6, 1), 0, &july, 0},
        {"seasonal in winter", ApplyTestRecord(6, 1), 0, &march, 3000},
        {"kind 20", ApplyTestRecord(20), 0, nullptr, 0},
    };
    for (const Case_t& c : cases)
    {
        // Set anew for each case, so a toll factor of 255 or a date does not leak into the
        // following rows.
        cfg.toll_factor = c.toll;
        cfg.date = c.date;
        EXPECT_EQ(get_restriction_time_cost(&cfg, nullptr, nullptr, &c.r, nullptr, &a, nullptr, 0,
                                            nullptr),
                  c.cost)
            << c.what;
    }
    cfg.block_kind20 = 1;
    // Index 12 is the kind 20 row, the last of the table. Rows inserted before it would shift the
    // index.
    EXPECT_EQ(get_restriction_time_cost(&cfg, nullptr, nullptr, &cases[12].r, nullptr, &a, nullptr,
                                        0, nullptr),
              RTE_COST_FORBIDDEN);
    // A zone record costs nothing by itself here. It reports through this flag that the adjacency
    // lies in a zone, and the charge for entering is decided elsewhere.
    std::uint8_t zone = 0;
    EXPECT_EQ(get_restriction_time_cost(&cfg, nullptr, nullptr,
                                        ApplyTestTemp(ApplyTestRecord(28, 0x10)), nullptr, &a,
                                        nullptr, 0, &zone),
              0u);
    EXPECT_EQ(zone, 1);
    // Scaled by the cost kind: shortest mode multiplies by heur_speed.
    RTE_restr_search_type w{};
    // The search context keeps a pointer to the configuration, so the changes of calc_mode below
    // take effect without setting it again.
    w.cfg = &cfg;
    cfg.calc_mode = 0;
    cfg.heur_speed = 27;
    EXPECT_EQ(rte_restr_scale_cost(&w, 50), 1350u);
    // The forbidden value is a marker, not an amount, and must pass through unscaled; multiplied
    // by 27 it would no longer be recognised.
    EXPECT_EQ(rte_restr_scale_cost(&w, RTE_COST_FORBIDDEN), RTE_COST_FORBIDDEN);
    cfg.calc_mode = 1;
    EXPECT_EQ(rte_restr_scale_cost(&w, 50), 50u);
}

// A speed code counts in steps of 5, and 0x20 marks miles: 20 is 100 km/h and 13 | 0x20 is 65 mph.
// The last argument selects the scale of the result. With 1, 100 km/h becomes 62 mph, and with 0,
// 65 mph becomes 104 km/h, both truncated.
TEST(RteRestrApply, SpeedsOfRecords)
{
    MDB_rte_nod_wa_type wa{};
    wa.nod.ext_value26 = kJunctionTestMask;
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    RTE_restr_speed_type s{};
    MDB_rte_restriction_type r = ApplyTestRecord(19);
    r.speed_code = 20; // 100 km/h
    ASSERT_EQ(cnvrt_admin_speed(&r, &cfg, &wa, &s, 1), 1);
    std::uint8_t cat = 0, sub = 0;
    rte_convert_speed_to_spd_cat_lmt(62, true, &cat, &sub);
    EXPECT_EQ(s.category, cat);
    EXPECT_EQ(s.sub_limit, sub);
    r.speed_code = 13 | 0x20; // 65 mph
    ASSERT_EQ(cnvrt_admin_speed(&r, &cfg, &wa, &s, 0), 1);
    rte_convert_speed_to_spd_cat_lmt(104, false, &cat, &sub);
    EXPECT_EQ(s.category, cat);
    EXPECT_EQ(s.sub_limit, sub);
    // Kind 8 with sub-code 1 gives a speed only with force or a modifier list.
    MDB_rte_restriction_type posted = ApplyTestRecord(8, 0x91);
    EXPECT_EQ(cnvrt_speed(&posted, &cfg, &wa, &s, 0), 0);
    EXPECT_EQ(cnvrt_speed(&posted, &cfg, &wa, &s, 1), 1);
    posted.dtm_pos = 20;
    EXPECT_EQ(cnvrt_speed(&posted, &cfg, &wa, &s, 0), 1);
}

TEST(RteRestrApply, TurnAtAJunctionAndAPathThroughTheLabels)
{
    using J = RestrJunction_t;
    // Link 0 joins A and B, link 1 B and V, link 2 V and C, link 3 V and A. A record lists its
    // nodes in travel order and one link fewer than nodes.
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                // No turn from B over V to C (kind 6 forbids through the access cost).
                JunctionTestLink(6, {n[J::B], n[J::V], n[J::C]}, {1, 2}),
                // From A over B and V back to A costs the restriction cost.
                JunctionTestLink(5, {n[J::A], n[J::B], n[J::V], n[J::A]}, {0, 1, 3}),
            };
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    {
        // The labels read V from B from A, so together with the adjacency towards A all four nodes
        // of the second record are known.
        RestrLabels_t labels(j, j.Id(J::A));
        const ApplyTestRun_t run = ApplyTestAt(j, labels, cfg);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.extra[0], RTE_COST_FORBIDDEN);
        EXPECT_EQ(run.extra[1], 700u);
        // The ban towards C is logged; the cost of 700 towards A leaves no entry.
        EXPECT_EQ(run.logged, std::vector<std::uint8_t>{RTE_RESTR_LOG_FORBIDDEN});
    }
    {
        // From C's side the four-node path does not match.
        RestrLabels_t labels(j, j.Id(J::C));
        const ApplyTestRun_t run = ApplyTestAt(j, labels, cfg);
        EXPECT_EQ(run.extra[0], RTE_COST_FORBIDDEN);
        EXPECT_EQ(run.extra[1], 0u);
    }
    {
        // The chain ends at B; the path before the origin continues it.
        RestrLabels_t labels(j, RTE_NO_NODE);
        EXPECT_EQ(ApplyTestAt(j, labels, cfg).extra[1], 0u);
        // The labels are the same as in the call before. The record's first node is now supplied
        // by the list of nodes before the origin, and the match completes.
        EXPECT_EQ(ApplyTestAt(j, labels, cfg, {j.Id(J::A)}).extra[1], 700u);
    }
}

TEST(RteRestrApply, OddBothDirectionsRecordIsPassedOver)
{
    using J = RestrJunction_t;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                JunctionTestLink(6, {n[J::B], n[J::V], n[J::A]}, {1, 3}, 0, true),
                JunctionTestLink(6, {n[J::B], n[J::V], n[J::C]}, {1, 2}),
            };
        });
    // The first record is a turn of three nodes marked for both directions. Passing over it must
    // not end the loop, as the ban towards C stands behind it.
    ASSERT_EQ(j.Status(), 0);
    RestrLabels_t labels(j, j.Id(J::A));
    const ApplyTestRun_t run = ApplyTestAt(j, labels, JunctionTestCfg());
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.extra[0], RTE_COST_FORBIDDEN);
    EXPECT_EQ(run.extra[1], 0u) << "a route still passes the node towards A";
    // The entries come in the order of the records, so the odd one is reported before the ban.
    EXPECT_EQ(run.logged,
              (std::vector<std::uint8_t>{RTE_RESTR_LOG_ODD_RECORD, RTE_RESTR_LOG_FORBIDDEN}));
}

TEST(RteRestrApply, DirectionAndSpeedRecords)
{
    using J = RestrJunction_t;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            mdbw::Restr_t timed;
            timed.kind = 3;
            timed.nodes = {n[J::V], n[J::A]};
            timed.links = {3};
            // A single default entry is enough: what matters is that the record has a modifier
            // list at all.
            timed.dtm = mdbw::DtmList({mdbw::DtmEntry_t{}});
            return std::vector<mdbw::Bytes_t>{
                JunctionTestLink(3, {n[J::V], n[J::C]}, {2}),
                mdbw::LinkRestr(timed),
                // 45 km/h: category 2, sub-limit 3.
                JunctionTestLink(8, {n[J::V], n[J::C]}, {2}, 0x90),
            };
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.time_windows_off = 1;
    RestrLabels_t labels(j, j.Id(J::A));
    const ApplyTestRun_t run =
        ApplyTestAt(j, labels, cfg, {},
                    [](MDB_adj_node_info_type* a)
                    {
                        // Gives both adjacencies a known start: category 6 in bits 14 to 16 and
                        // direction 2 in the low two bits. The expectations below can then tell a
                        // changed value from an untouched one.
                        a->adj_flags = (a->adj_flags & ~(7u << 14 | 3u)) | 6u << 14 | 2u;
                        a->link_attr = static_cast<std::uint16_t>((a->link_attr & ~0xFu) | 5);
                    });
    ASSERT_EQ(run.status, 0);
    const MDB_adj_node_info_type& c = run.adjs[0];
    EXPECT_EQ(c.adj_flags & 3, 1u) << "one-way towards the record's second node";
    EXPECT_EQ(run.extra[0], 0u);
    // Category 2 on a category-6 road is raised to 4, its sub-limit halved.
    EXPECT_EQ(c.adj_flags >> 14 & 7, 4u);
    // The record's sub-limit of 3 becomes 1, halved and rounded down.
    EXPECT_EQ(c.link_attr & 7, 1);
    // The word is recomputed for the new speed: 75 * 2850 is 213,750, and the shift by 10 bits
    // leaves 208.
    EXPECT_EQ(c.adj_word, (70 + 5) * 2850 >> 10);
    // With time windows off the timed direction record costs instead.
    EXPECT_EQ(run.adjs[1].adj_flags & 3, 2u);
    EXPECT_EQ(run.extra[1], 30u);
}

TEST(RteRestrApply, GroupsZonesAndAdministrativeSpeedsAtHigherLevels)
{
    using J = RestrJunction_t;
    mdbw::Restr_t admin;
    admin.kind = 19;
    // All four s bits with m 0: by the road selection tested above, such a record applies to links
    // of kind 1, which is why on_kind1 gives both links that kind.
    admin.sub = 0x1E0;
    admin.tail = {0x0A}; // 50 km/h
    mdbw::Restr_t zone;
    zone.kind = 28;
    zone.sub = 0x10;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                JunctionTestLink(5, {n[J::V], n[J::C]}, {2}, 0, false, {0x01}),
            };
        },
        {mdbw::HighRestr(admin)}, {mdbw::HighRestr(zone)}, true);
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.group_rule = 1;
    cfg.env_zone_rule = 1;
    auto on_kind1 = [](MDB_adj_node_info_type* a)
    {
        // Category 5 with sub-limit 2 is the starting speed. It has to be above 50 km/h for the
        // lowering to show.
        a->adj_flags = (a->adj_flags & ~(7u << 14)) | 5u << 14;
        a->link_attr = static_cast<std::uint16_t>(1 << 10 | 2);
    };
    RestrLabels_t labels(j, j.Id(J::A));
    ApplyTestRun_t run = ApplyTestAt(j, labels, cfg, {}, on_kind1);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.groups[0], 1);
    EXPECT_EQ(run.groups[1], 0);
    // Entering the group costs group_cost once (the record's own cost is not added); both
    // adjacencies enter the zone.
    EXPECT_EQ(run.extra[0], 1800u + 1800u);
    EXPECT_EQ(run.extra[1], 1800u);
    EXPECT_EQ(run.zone[0], 1);
    std::uint8_t cat50 = 0, sub50 = 0;
    rte_convert_speed_to_spd_cat_lmt(50, false, &cat50, &sub50);
    // The speed record is stored at a higher level and names no link, so it acts on both
    // adjacencies, unlike the group record on the link to C.
    for (const MDB_adj_node_info_type& a : run.adjs)
    {
        EXPECT_EQ(a.adj_flags >> 14 & 7, cat50) << "lowered to 50 km/h";
        EXPECT_EQ(a.link_attr & 7, sub50);
    }
    // Already inside the group and the zone, nothing is charged.
    labels.E()->flags |= RTE_OFLAG_RESTR_GROUP | RTE_OFLAG_ZONE_MARK;
    run = ApplyTestAt(j, labels, cfg, {}, on_kind1);
    EXPECT_EQ(run.extra[0], 0u);
    EXPECT_EQ(run.extra[1], 0u);
}

namespace
{
int ApplyTestOpen(std::uint32_t map_id, MDB_rte_nod_wa_type* nod_wa, void* context)
{
    auto* j = static_cast<RestrJunction_t*>(context);
    // The junction consists of one map. Any other id is refused with a non-zero status, and the
    // work area is left unwritten.
    if (map_id != j->Wa()->map_id)
        return 3;
    *nod_wa = *j->Wa();
    return 0;
}

struct PathTestRun_t
{
    int status;
    std::uint8_t restricted;
    std::uint32_t cost;
};

// The vectors are taken by value so that the call gets arrays of its own and a test can use the
// same window again. `maps` needs one entry per node.
PathTestRun_t PathTestAt(RestrJunction_t& j, std::vector<std::uint32_t> nodes,
                         std::vector<std::uint32_t> maps, const std::uint32_t* target,
                         const MDB_rte_cfg_type& cfg)
{
    // The restricted flag starts at 9, so an expected 0 or 1 must come from the call.
    PathTestRun_t run{0, 9, 0};
    const std::int32_t cos = 0x7FFFFFFF;
    const scposn_type dest{0, 0};
    run.status = RTE_is_generic_path_restricted(
        nodes.data(), maps.data(), 1, static_cast<std::uint32_t>(nodes.size()), 1, 0,
        &run.restricted, &run.cost, target, &cfg, &dest, &cos, nullptr, ApplyTestOpen, &j);
    return run;
}
} // namespace

TEST(RteRestrPath, WindowsAroundAMeeting)
{
    using J = RestrJunction_t;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                JunctionTestLink(6, {n[J::C], n[J::V], n[J::A]}, {2, 3}, 0, true),
                JunctionTestLink(5, {n[J::A], n[J::B], n[J::V], n[J::C]}, {0, 1, 2}),
            };
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    const std::uint32_t m = j.Wa()->map_id;
    // The window runs C, V, B, A, opposite to the stored A, B, V, C, and is still recognised as
    // the record's path.
    const std::vector<std::uint32_t> window{j.Id(J::C), j.Id(J::V), j.Id(J::B), j.Id(J::A)};
    PathTestRun_t run = PathTestAt(j, window, {m, m, m, m}, nullptr, cfg);
    ASSERT_EQ(run.status, 0) << "the odd both-directions record is passed over";
    EXPECT_EQ(run.restricted, 0);
    EXPECT_EQ(run.cost, 700u);
    // With a target the cost counts only at an interior node of the record's path.
    for (const auto& [index, cost] : {std::pair{2u, 700u}, {0u, 0u}, {3u, 0u}})
    {
        // The target is given as an index into the window. 2 is B, inside the path, and the cost
        // counts; 0 and 3 are its ends C and A, where it does not.
        run = PathTestAt(j, window, {m, m, m, m}, &index, cfg);
        EXPECT_EQ(run.cost, cost) << index;
    }
    // A first link into another map finds nothing.
    run = PathTestAt(j, window, {m + 1, m, m, m}, nullptr, cfg);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.cost, 0u);
    // Through the search's map cache, with search-wide ids: cost 700 in shortest mode with
    // heur_speed 27.
    JunctionTestMaps_t maps(j.Wa());
    ASSERT_EQ(maps.Status(), 0);
    cfg.calc_mode = 0;
    cfg.heur_speed = 27;
    RTE_restr_search_type w{};
    w.cfg = &cfg;
    w.maps = maps.Cache();
    std::uint32_t ids[4];
    for (std::size_t i = 0; i < 4; ++i)
        ids[i] = maps.Id(window[i]);
    std::uint8_t restricted = 9;
    std::uint32_t cost = 0;
    // Here the target is a pointer to a node id, not an index into the window as above, and the
    // window's ends are given as the positions 0 and 3.
    ASSERT_EQ(rte_is_path_restricted(&w, ids, 1, 0, 3, 0, &restricted, &cost, &ids[2]), 0);
    EXPECT_EQ(restricted, 0);
    // The search-level function returns a scaled cost: 700 * 27 is 18,900. The map-level function
    // above returned the bare 700.
    EXPECT_EQ(cost, 700u * 27);
    // Backwards the window starts at A, whose next node B carries no records.
    cost = 0;
    ASSERT_EQ(rte_is_path_restricted(&w, ids, 1, 3, 0, 0, &restricted, &cost, nullptr), 0);
    EXPECT_EQ(cost, 0u);
    // A forbidding record counts whatever the target.
    cfg.restr_cost = RTE_COST_FORBIDDEN;
    // Index 0 is an end of the path, where a mere cost was dropped above, so this shows that a ban
    // is treated differently.
    const std::uint32_t outside = 0;
    run = PathTestAt(j, window, {m, m, m, m}, &outside, cfg);
    EXPECT_EQ(run.restricted, 1);
}

TEST(RteRestrPath, SegmentsInRestrictionGroups)
{
    using J = RestrJunction_t;
    for (const bool both : {false, true})
    {
        RestrJunction_t j(
            [both](const J::Refs_t& n)
            {
                return std::vector<mdbw::Bytes_t>{
                    JunctionTestLink(5, {n[J::V], n[J::C]}, {2}, 0, both, {0x01}),
                };
            },
            {}, {}, true);
        ASSERT_EQ(j.Status(), 0);
        JunctionTestMaps_t maps(j.Wa());
        ASSERT_EQ(maps.Status(), 0);
        const std::int16_t idx = maps.Index();
        const MDB_rte_cfg_type cfg = JunctionTestCfg();
        RTE_restr_search_type w{};
        w.cfg = &cfg;
        w.maps = maps.Cache();
        std::uint8_t in = 9;
        // Stored as (V, C): the segment from C to V is in the group only both ways.
        ASSERT_EQ(rte_is_seg_in_restr_group(&w, idx, j.Id(J::V), j.Id(J::C), 1002, &in), 0);
        // The question runs against the stored order, so the answer depends on the record's
        // both-directions mark alone.
        EXPECT_EQ(in, both ? 1 : 0);
        ASSERT_EQ(rte_is_seg_in_restr_group(&w, idx, j.Id(J::V), j.Id(J::C), 1003, &in), 0);
        EXPECT_EQ(in, 0) << "another link";
        // The cache holds no map at index 3, and the call reports that as an error instead of
        // answering "not in a group".
        EXPECT_EQ(rte_is_seg_in_restr_group(&w, 3, j.Id(J::V), j.Id(J::C), 1002, &in), 1);
    }
}

TEST(RteRestrApply, RecordAppliesToAConfiguration)
{
    using J = RestrJunction_t;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            mdbw::Restr_t trucks;
            trucks.kind = 5;
            trucks.nodes = {n[J::V], n[J::C]};
            trucks.links = {2};
            trucks.access = 0x01; // the car's bit: cars are exempt
            // The four records differ in one respect each. The first applies, the second exempts
            // cars, the third is of a kind the configuration ignores, and the fourth names link 2
            // between V and A, although link 2 leads to C.
            return std::vector<mdbw::Bytes_t>{JunctionTestLink(5, {n[J::V], n[J::C]}, {2}),
                                              mdbw::LinkRestr(trucks),
                                              JunctionTestLink(7, {n[J::V], n[J::C]}, {2}),
                                              JunctionTestLink(5, {n[J::V], n[J::A]}, {2})};
        });
    ASSERT_EQ(j.Status(), 0);
    int last = 0;
    std::vector<MDB_rte_restriction_type> records;
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    // Reads until a non-zero status ends the loop. The cursor fills the same r each time, so the
    // records are copied out.
    for (last = MDB_rte_get_first_link_level_restr(j.Wa(), j.ListPos(), &j.Block(), &cursor, &r,
                                                   nullptr, gcMdbRestrAllKinds);
         last == 0;
         last = MDB_rte_get_next_link_level_restr(j.Wa(), &cursor, &r, gcMdbRestrAllKinds))
        records.push_back(r);
    ASSERT_EQ(records.size(), 4u);
    const MDB_rte_cfg_type cfg = JunctionTestCfg();
    for (const auto& [index, status, applies] :
         {std::tuple{0, 0, 1}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}})
    {
        // Starts at 9 because the flag is expected to be written as 0 even for the fourth record,
        // whose call fails.
        std::uint8_t out = 9;
        EXPECT_EQ(RTE_restr_applies_to_cfg(&cfg, j.Wa(), &records[static_cast<std::size_t>(index)],
                                           nullptr, nullptr, &out),
                  status)
            << index;
        EXPECT_EQ(out, applies) << index;
    }
}

TEST(RteRestrApply, AModifierListWithoutEndIsReadOnlyToTheEntryCap)
{
    using J = RestrJunction_t;
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            mdbw::Restr_t r;
            r.kind = 3;
            r.nodes = {n[J::V], n[J::C]};
            r.links = {2};
            // 4,000 entries of type 0 without fields, none with the end bit.
            r.dtm = mdbw::Bytes_t(2 * 4000, 0);
            return std::vector<mdbw::Bytes_t>{mdbw::LinkRestr(r)};
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    ASSERT_EQ(MDB_rte_get_first_link_level_restr(j.Wa(), j.ListPos(), &j.Block(), &cursor, &r,
                                                 nullptr, gcMdbRestrAllKinds),
              0);
    // Position 0 would mean a record without a list, and nothing would be read.
    ASSERT_NE(r.dtm_pos, 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    const date_type day{6, 10, 2026};
    const time_type at{10, 0, 0};
    cfg.date = &day;
    cfg.time = &at;
    const scposn_type position{0, 0};
    bool holds = true;
    // The furthest position sought in the NOD file: the cap's entries end 510 bytes after the
    // list's start, the whole list 8,000.
    const MDB_host_hooks_type saved = MDB_get_host_hooks();
    MDB_host_hooks_type hooks = saved;
    // A lambda converts to a plain function pointer only without captures, so the original hook
    // and the furthest position must be static. Both are set again below, because statics keep
    // their values if the test is repeated in one process.
    static std::uint32_t (*seek)(MDB_file_hndl_type, std::int32_t, int) = nullptr;
    static std::uint32_t furthest = 0;
    seek = saved.fseek;
    furthest = 0;
    hooks.fseek = [](MDB_file_hndl_type file, std::int32_t offset, int mode)
    {
        const std::uint32_t at = seek(file, offset, mode);
        // A failed seek returns all ones and would otherwise count as the furthest position.
        if (at != 0xFFFFFFFFu)
            furthest = std::max(furthest, at);
        return at;
    };
    MDB_set_host_hooks(&hooks);
    // The status is stored and judged after the hooks are restored; an assertion that returned in
    // between would leave the counting hook installed for later tests.
    const int status = rte_restr_in_force(nullptr, &cfg, j.Wa(), &r, &position, 0, &holds);
    MDB_set_host_hooks(&saved);
    EXPECT_EQ(status, 1);
    // The margin of 1000 lies between the two cases: 255 entries of two bytes end at 510, and the
    // unbroken list at 8,000.
    EXPECT_LT(furthest, static_cast<std::uint32_t>(r.dtm_pos) + 1000);
}

TEST(RteRestrApply, TruckHeightLimitAtAJunction)
{
    using J = RestrJunction_t;
    // V to C: a height limit of 400 (metric), read from the record's transport information.
    RestrJunction_t j(
        [](const J::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{JunctionTestLink(
                17, {n[J::V], n[J::C]}, {2}, 0x100, false, {0, 0, 0, 0, 0, 0, 0, 0x21, 0x03})};
        });
    ASSERT_EQ(j.Status(), 0);
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    // With this cost a limit that is exceeded shows up as a ban, which the comparison below can
    // recognise.
    cfg.truck_restr_cost2 = RTE_COST_FORBIDDEN;
    // The height counts for trucks alone, so 500 passes when truck is 0. A truck of exactly 400
    // fits under the limit of 400.
    for (const auto& [truck, height, forbidden] :
         {std::tuple{0, 500, false}, {1, 500, true}, {1, 400, false}})
    {
        cfg.truck = static_cast<std::uint8_t>(truck);
        cfg.truck_height = static_cast<std::uint16_t>(height);
        // The record begins at V, so the node before B has no influence and any id will do.
        RestrLabels_t labels(j, j.Id(J::B));
        const ApplyTestRun_t run = ApplyTestAt(j, labels, cfg);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.extra[0] == RTE_COST_FORBIDDEN, forbidden) << truck << " " << height;
        EXPECT_EQ(run.extra[1], 0u);
    }
}
