#include "UNT/MDB/guidance/mdb_RteTopology.h"

#include "UNT/MDB/route/tests/mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// An adjacency towards bearing on link (the node's far end is 100 + link).
MDB_adj_node_info_type TopoAdj(std::uint8_t bearing, std::uint32_t link, std::uint8_t dir,
                               bool closed = false, bool pair = false)
{
    MDB_adj_node_info_type a{};
    a.bearing = bearing;
    a.link_ref = link;
    a.node_id = 100 + link;
    a.adj_flags = static_cast<std::uint32_t>(dir) << 2 | (closed ? 2u : 0u) | 2u << 28;
    a.link_attr2 = pair ? 0x8000 : 0;
    return a;
}

struct TopoJunction_t
{
    std::vector<MDB_adj_node_info_type> adjs;
    std::vector<std::uint8_t> kinds;
    int in, out;
};

// Arrival travelling north (the incoming adjacency points south).
rte_topology_type TopoOf(const TopoJunction_t& j, std::uint32_t in_name = 5,
                         std::uint32_t out_name = 5)
{
    const rte_mnv_switches_type cfg{};
    rte_topology_type t;
    rte_topology_init(&t, 1);
    const std::vector<std::uint8_t> access(j.adjs.size(), 0);
    const std::vector<std::uint32_t> names(j.adjs.size(), 9);
    rte_topology_branches(&cfg, j.adjs.data(), static_cast<std::uint32_t>(j.adjs.size()), j.in,
                          j.out, 0, j.kinds.data(), access.data(), names.data(), in_name, out_name,
                          0, &t);
    return t;
}

std::uint8_t TopoKind(const TopoJunction_t& j, std::uint8_t angle, const rte_topology_type& t)
{
    const rte_mnv_switches_type cfg{};
    return rte_get_maneuver_type(&cfg, nullptr, angle, j.kinds[j.in], j.kinds[j.out], 5, 6, 4, 4, 2,
                                 2, 0, 0, &t, 0, 0, 0, 0, 0);
}

TEST(RteTopology, TJunctionAndFourWayCrossing)
{
    // T: from the south, right to the east, a road to the west.
    const TopoJunction_t tee{
        {TopoAdj(128, 1, 0), TopoAdj(64, 2, 1), TopoAdj(192, 3, 1)}, {0, 0, 0}, 0, 1};
    rte_topology_type t = TopoOf(tee);
    EXPECT_EQ(2, t.branch_cnt);
    EXPECT_EQ(2, t.ahead_cnt);
    EXPECT_EQ(2, t.ahead_wide_cnt);
    EXPECT_EQ(1, t.ties);
    EXPECT_EQ(1, t.out_is_straightest);
    EXPECT_EQ(0, t.competing_cnt);
    EXPECT_EQ(0, t.alone);
    EXPECT_EQ(2, TopoKind(tee, 64, t));

    // Crossing: the road north is straight ahead and competes on the left of the exit east.
    TopoJunction_t cross = tee;
    cross.adjs.push_back(TopoAdj(0, 4, 1));
    cross.kinds.push_back(0);
    t = TopoOf(cross);
    EXPECT_EQ(3, t.branch_cnt);
    EXPECT_EQ(4u, t.straightest.link_ref);
    EXPECT_EQ(0, t.out_is_straightest);
    EXPECT_EQ(1, t.competing_cnt);
    EXPECT_EQ(1, t.left_cnt);
    EXPECT_EQ(0, t.right_cnt);
    EXPECT_EQ(0, t.min_dev);
    EXPECT_EQ(104u, t.closest_node);
    EXPECT_EQ(4u, t.closest_link);
    EXPECT_EQ(2, TopoKind(cross, 64, t));
    // A closed branch is counted but neither open nor competing.
    cross.adjs[3].adj_flags |= 2;
    t = TopoOf(cross);
    EXPECT_EQ(3, t.branch_cnt);
    EXPECT_EQ(2, t.open_cnt);
    EXPECT_EQ(0, t.competing_cnt);
}

TEST(RteTopology, RoundaboutRingContinuingRightOfTheExit)
{
    // In on the ring, out to the east; the ring goes on to the south-east.
    const TopoJunction_t ring{
        {TopoAdj(128, 1, 0), TopoAdj(64, 2, 1), TopoAdj(100, 3, 1)}, {2, 0, 2}, 0, 1};
    const rte_topology_type t = TopoOf(ring);
    EXPECT_EQ(1, t.right_roundabouts);
    EXPECT_EQ(0, t.left_roundabouts);
    EXPECT_EQ(gcRteTurnRoundaboutExitLeft, TopoKind(ring, 64, t));
    // The ring going on to the north-west lies left of the exit.
    TopoJunction_t left = ring;
    left.adjs[2].bearing = 230;
    EXPECT_EQ(gcRteTurnRoundaboutExitRight, TopoKind(left, 64, TopoOf(left)));
}

TEST(RteTopology, RampsBesideTheRoad)
{
    // The road goes on north; the route bears right onto a ramp, another ramp leaves right.
    const TopoJunction_t exit{
        {TopoAdj(128, 1, 0), TopoAdj(20, 2, 1), TopoAdj(0, 3, 1), TopoAdj(40, 4, 1)},
        {0, 3, 0, 3},
        0,
        1};
    const rte_topology_type t = TopoOf(exit);
    EXPECT_EQ(0, t.all_ramps);
    EXPECT_EQ(1, t.ramp_cnt);
    EXPECT_EQ(2, t.competing_cnt);
    EXPECT_EQ(1, t.competing_ramps);
    EXPECT_EQ(1, t.left_cnt);
    EXPECT_EQ(1, t.right_cnt);
    EXPECT_EQ(1, t.right_ramps);
    EXPECT_EQ(gcRteTurnRamp, TopoKind(exit, 20, t));
    // Only ramps beside the route's ramp: all ramps.
    TopoJunction_t ramps = exit;
    ramps.kinds[2] = 3;
    EXPECT_EQ(1, TopoOf(ramps).all_ramps);
    EXPECT_EQ(3, TopoOf(ramps).ramp_cnt);
}

TEST(RteTopology, DualCarriagewayT)
{
    // From the south: roads east and west, the carriageway going on north as a guidance
    // segment; a reverse carriageway (closed, one-way pair) beside the incoming one.
    std::vector<MDB_adj_node_info_type> adjs = {TopoAdj(128, 1, 0, false, true), TopoAdj(64, 2, 1),
                                                TopoAdj(192, 3, 1), TopoAdj(0, 4, 1)};
    std::vector<std::uint8_t> seg = {0, 0, 0, 1};
    std::uint8_t in_seg = 1, found = 0;
    std::uint32_t index = 0;
    EXPECT_EQ(1, is_qualified_for_doubly_digitized_t_junc(adjs.data(), 4, seg.data(), 0, 0, &in_seg,
                                                          &found, &index));
    EXPECT_EQ(3u, index);
    adjs.push_back(TopoAdj(120, 5, 0, true, true));
    seg.push_back(0);
    EXPECT_EQ(1, is_qualified_for_doubly_digitized_t_junc(adjs.data(), 5, seg.data(), 0, 0, &in_seg,
                                                          &found, &index));
    // Without the continuation, or with two of them, it is no dual-carriageway T.
    seg[3] = 0;
    EXPECT_EQ(0, is_qualified_for_doubly_digitized_t_junc(adjs.data(), 5, seg.data(), 0, 0, &in_seg,
                                                          &found, &index));
    EXPECT_EQ(0, found);
    seg[3] = 1;
    adjs.push_back(TopoAdj(8, 6, 1));
    seg.push_back(1);
    EXPECT_EQ(0, is_qualified_for_doubly_digitized_t_junc(adjs.data(), 6, seg.data(), 0, 0, &in_seg,
                                                          &found, &index));
    // Arriving on a guidance segment: three adjacencies suffice, the flag is cleared.
    std::vector<MDB_adj_node_info_type> on = {TopoAdj(128, 1, 0), TopoAdj(64, 2, 1),
                                              TopoAdj(192, 3, 1)};
    const std::vector<std::uint8_t> on_seg = {1, 0, 0};
    in_seg = 1;
    EXPECT_EQ(1, is_qualified_for_doubly_digitized_t_junc(on.data(), 3, on_seg.data(), 0, 0,
                                                          &in_seg, &found, &index));
    EXPECT_EQ(0, in_seg);
}

// The junction V of the restriction tests: the route comes from B and turns east to C; A lies
// south of V like B.
struct TopoRoute_t
{
    explicit TopoRoute_t(RestrJunction_t& j) : bytes(4 * gcMdbRteNodeSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 3;
        const int ids[] = {RestrJunction_t::B, RestrJunction_t::V, RestrJunction_t::C};
        const std::uint32_t links[] = {1001, 1002, 0xFFFFFF};
        for (int i = 0; i < 3; ++i)
        {
            mdb_rte_node_set_ofs(&route.nodes[i], j.Id(ids[i]));
            mdb_rte_node_set_link_id(&route.nodes[i], links[i]);
        }
    }
    std::vector<std::uint8_t> bytes;
    MDB_rte_type route{};
};

struct TopoRun_t
{
    int status = -1;
    rte_topology_type topo{};
    std::uint8_t kind = 0xFF;
    std::uint8_t in_single = 9, out_single = 9;
};

TopoRun_t TopoAtV(RestrJunction_t& j, std::uint8_t in_kind = 1, std::uint8_t* route_code = nullptr)
{
    TopoRoute_t r(j);
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), nullptr, nullptr, nullptr, -1);
    mwa->nod = j.Wa();
    mwa->cfg.natural_guidance = 1;
    const _guidance_link_info_type in{1001, 5, 1, in_kind, 0, 0}, out{1002, 6, 1, 0, 0, 0};
    TopoRun_t run;
    scposn_type at{};
    run.status = get_maneuver_topology(mwa.get(), j.Id(RestrJunction_t::V), &r.route, 1, &at, 64,
                                       &in, &out, &run.topo, &run.in_single, &run.out_single);
    run.kind = rte_get_maneuver_type(&mwa->cfg, nullptr, 64, in_kind, 0, 5, 6, 4, 4, 2, 2, 0, 0,
                                     &run.topo, 0, 0, 0, 0, 0);
    if (route_code)
        *route_code = mwa->route_code;
    return run;
}

TEST(RteTopology, RestrictionsAtTheNodeOfAMap)
{
    using J = RestrJunction_t;
    struct Case_t
    {
        const char* name;
        std::function<std::vector<mdbw::Bytes_t>(const J::Refs_t&)> records;
        std::uint8_t forced, suppressed;
        std::uint8_t kind;
    } cases[] = {
        {"none", [](const J::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; }, 0, 0, 2},
        {"suppressed",
         [](const J::Refs_t& n) {
             return std::vector<mdbw::Bytes_t>{JunctionTestLink(16, {n[J::B], n[J::V]}, {1})};
         },
         0, 1, 0},
        {"forced along the route",
         [](const J::Refs_t& n) {
             return std::vector<mdbw::Bytes_t>{
                 JunctionTestLink(7, {n[J::B], n[J::V], n[J::C]}, {1, 2}, 1)};
         },
         1, 0, 2},
        // Through V towards A, or arriving from A: not the route's.
        {"another way through",
         [](const J::Refs_t& n)
         {
             return std::vector<mdbw::Bytes_t>{
                 JunctionTestLink(16, {n[J::B], n[J::V], n[J::A]}, {1, 3}),
                 JunctionTestLink(16, {n[J::A], n[J::V]}, {3})};
         },
         0, 0, 2},
    };
    for (const Case_t& c : cases)
    {
        RestrJunction_t j(c.records);
        ASSERT_EQ(0, j.Status()) << c.name;
        const TopoRun_t run = TopoAtV(j);
        ASSERT_EQ(0, run.status) << c.name;
        EXPECT_EQ(c.forced, run.topo.forced) << c.name;
        EXPECT_EQ(c.suppressed, run.topo.suppressed) << c.name;
        EXPECT_EQ(c.kind, run.kind) << c.name;
        EXPECT_EQ(1, run.topo.has_incoming) << c.name;
        EXPECT_EQ(1, run.in_single) << c.name;
        EXPECT_EQ(1, run.out_single) << c.name;
        EXPECT_EQ(3, run.topo.adj_cnt) << c.name;
    }
    // An incoming link of kind 0 skips the scan.
    RestrJunction_t j(cases[1].records);
    EXPECT_EQ(0, TopoAtV(j, 0).topo.suppressed);

    // A kind-21 record over the incoming and the outgoing link gives the route-information code
    // of its value byte (42: 3, 20: 2); stored the other way round it needs both directions.
    const struct
    {
        std::uint8_t value;
        bool reversed, both;
        std::uint8_t code;
    } codes[] = {{42, false, false, 3},
                 {20, false, false, 2},
                 {7, false, false, 0},
                 {42, true, false, 0},
                 {42, true, true, 3}};
    for (const auto& c : codes)
    {
        RestrJunction_t k(
            [&](const J::Refs_t& n)
            {
                return std::vector<mdbw::Bytes_t>{
                    c.reversed ? JunctionTestLink(21, {n[J::C], n[J::V], n[J::B]}, {2, 1}, 0,
                                                  c.both, {c.value})
                               : JunctionTestLink(21, {n[J::B], n[J::V], n[J::C]}, {1, 2}, 0,
                                                  c.both, {c.value})};
            });
        ASSERT_EQ(0, k.Status());
        std::uint8_t code = 9;
        ASSERT_EQ(0, TopoAtV(k, 1, &code).status);
        EXPECT_EQ(c.code, code) << int(c.value) << " " << c.reversed << c.both;
    }
}

TEST(RteTopology, LaneChecksOfEitherDialect)
{
    using J = RestrJunction_t;
    const struct
    {
        const char* name;
        std::uint8_t kind;
        std::vector<int> nodes;
        std::vector<std::uint8_t> links;
        bool both;
        std::uint8_t dialect, check;
    } cases[] = {
        {"13 at the incoming link", 13, {J::V, J::B}, {1}, false, 0, 1},
        {"13 stored the other way", 13, {J::B, J::V}, {1}, false, 0, 0},
        {"13 the other way, both directions", 13, {J::B, J::V}, {1}, true, 0, 1},
        {"13 on another link", 13, {J::V, J::C}, {2}, false, 0, 0},
        {"13 in dialect 1", 13, {J::V, J::B}, {1}, false, 1, 0},
        {"25 in dialect 1", 25, {J::V, J::B}, {1}, false, 1, 1},
        {"12 along the route", 12, {J::B, J::V, J::C}, {1, 2}, false, 0, 1},
        {"26 along the route in dialect 0", 26, {J::B, J::V, J::C}, {1, 2}, false, 0, 0},
        {"26 along the route in dialect 1", 26, {J::B, J::V, J::C}, {1, 2}, false, 1, 1},
    };
    for (const auto& c : cases)
    {
        RestrJunction_t j(
            [&](const J::Refs_t& n)
            {
                std::vector<std::uint16_t> refs;
                for (const int k : c.nodes)
                    refs.push_back(n[static_cast<std::size_t>(k)]);
                // Kind 25 carries a 16-bit value, kind 26 a lane format byte.
                const mdbw::Bytes_t tail = c.kind == 25   ? mdbw::Bytes_t{0, 0}
                                           : c.kind == 26 ? mdbw::Bytes_t{0}
                                                          : mdbw::Bytes_t{};
                return std::vector<mdbw::Bytes_t>{
                    JunctionTestLink(c.kind, refs, c.links, 0, c.both, tail)};
            });
        ASSERT_EQ(0, j.Status()) << c.name;
        TopoRoute_t r(j);
        auto mwa = std::make_unique<rte_mnv_wa_type>();
        rte_mnv_wa_init(mwa.get(), nullptr, nullptr, nullptr, -1);
        mwa->nod = j.Wa();
        mwa->cfg.dialect = c.dialect;
        const _guidance_link_info_type in{1001, 5, 1, 1, 0, 0}, out{1002, 6, 1, 0, 0, 0};
        rte_topology_type topo;
        ASSERT_EQ(0, get_maneuver_topology(mwa.get(), j.Id(J::V), &r.route, 1, nullptr, 64, &in,
                                           &out, &topo, nullptr, nullptr))
            << c.name;
        EXPECT_EQ(c.check, mwa->lane_check) << c.name;
        EXPECT_EQ(0, mwa->lane_countdown) << c.name;
    }
}

TEST(RteTopology, LandmarkEntriesFromTheirRestrictionAndPreposition)
{
    MDB_rte_restriction_type r{};
    r.kind = 27;
    r.sub = 0x10;
    r.landmark_label = 0x4242;
    r.landmark_word = 40;
    MDB_rte_natural_guidance_preposition_type p{};
    p.prep_aux = 0xB; // priority 11, type bits 3
    const MDB_rte_natural_guidance_node_type e = rte_landmark_entry(&r, &p, 77);
    EXPECT_EQ(0x4242u, e.ref_id);
    EXPECT_EQ(77u, e.node);
    EXPECT_EQ(40u, e.distance);
    EXPECT_EQ(0xB | 1 << 6 | 1 << 12, e.ng_flags);
    EXPECT_EQ(1, e.ng_kind);
    EXPECT_EQ(0, e.ng_valid);
}

TEST(RteTopology, ManeuverMapsComeFromTheRouteMapCache)
{
    RestrJunction_t j([](const RestrJunction_t::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; });
    ASSERT_EQ(0, j.Status());
    JunctionTestMaps_t maps(j.Wa());
    ASSERT_EQ(0, maps.Status());
    auto basemap = std::make_unique<MDB_work_area_tag_type>();
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    // The map is the basemap: its work area is used and never opened or closed here.
    rte_mnv_wa_init(mwa.get(), maps.Cache(), nullptr, basemap.get(), maps.Index());
    const std::uint32_t id = j.Wa()->map_id;
    ASSERT_EQ(0, open_maneuver_map(mwa.get(), id));
    EXPECT_EQ(basemap.get(), mwa->map);
    EXPECT_EQ(id, mwa->map_id);
    ASSERT_NE(nullptr, mwa->nod);
    ASSERT_EQ(0, get_maneuver_adj(mwa.get(), j.Id(RestrJunction_t::V)));
    EXPECT_EQ(3u, mwa->adj_cnt);
    // The current map again: nothing happens, the cached node stays.
    ASSERT_EQ(0, open_maneuver_map(mwa.get(), id));
    EXPECT_EQ(j.Id(RestrJunction_t::V), mwa->node_id);
    EXPECT_EQ(1, open_maneuver_map(mwa.get(), id + 1));
}
} // namespace

namespace
{
// A route buffer over the junction's nodes (each leaving forward on its link), with room for
// `spare` more records.
struct TopoPath_t
{
    TopoPath_t(RestrJunction_t& j, const std::vector<std::pair<int, std::uint32_t>>& nodes,
               std::uint32_t spare)
        : bytes((nodes.size() + spare) * gcMdbRteNodeSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = static_cast<std::uint32_t>(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            mdb_rte_node_set_ofs(&n, j.Id(nodes[i].first));
            mdb_rte_node_set_link_id(&n, nodes[i].second);
            n.flags = 0x40;
            n.length = 1000;
            n.map_id = 1;
        }
    }
    const void* End() const { return bytes.data() + bytes.size(); }
    std::vector<std::uint8_t> bytes;
    MDB_rte_type route{};
};

std::unique_ptr<rte_mnv_wa_type> TopoWa(RestrJunction_t& j)
{
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), nullptr, nullptr, nullptr, -1);
    mwa->nod = j.Wa();
    return mwa;
}
} // namespace

TEST(RteTopology, BearingsAtRouteNodesAndTheirGoals)
{
    using J = RestrJunction_t;
    RestrJunction_t j([](const J::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; });
    ASSERT_EQ(0, j.Status());
    TopoPath_t p(j, {{J::B, 1001}, {J::V, 1002}, {J::C, 0xFFFFFF}}, 0);
    auto mwa = TopoWa(j);
    MDB_rte_goal_type start{}, end{};
    start.node1 = j.Id(J::B);
    start.brg1 = 7;
    end.node1 = 0xFFFFFFFF;
    end.node2 = j.Id(J::C);
    end.brg2 = 10;
    std::uint8_t b = 0;
    ASSERT_EQ(0, get_outgoing_bearing(mwa.get(), &p.route, 1, 1, &b, &end, &start));
    EXPECT_EQ(64, b);
    // Arriving at V from B the route travels north.
    ASSERT_EQ(0, get_outgoing_bearing(mwa.get(), &p.route, 1, 0, &b, &end, &start));
    EXPECT_EQ(0, b);
    ASSERT_EQ(0, get_outgoing_bearing(mwa.get(), &p.route, 0, 0, &b, &end, &start));
    EXPECT_EQ(7, b);
    ASSERT_EQ(0, get_outgoing_bearing(mwa.get(), &p.route, 2, 1, &b, &end, &start));
    EXPECT_EQ(138, b);
    // The last node is no end of the goal link.
    end.node2 = j.Id(J::A);
    EXPECT_EQ(1, get_outgoing_bearing(mwa.get(), &p.route, 2, 1, &b, &end, &start));
    EXPECT_EQ(128, b);
    // A link that does not leave the node: nothing.
    mdb_rte_node_set_link_id(&p.route.nodes[1], 1000);
    EXPECT_EQ(3, get_outgoing_bearing(mwa.get(), &p.route, 1, 1, &b, &end, &start));
}

TEST(RteTopology, ExpansionInsertsTheRoutingNodesAlongTheLinks)
{
    using J = RestrJunction_t;
    RestrJunction_t j([](const J::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; });
    ASSERT_EQ(0, j.Status());
    auto mwa = TopoWa(j);
    // B's link ends at V, the next route node: nothing to insert, even without room.
    TopoPath_t next(j, {{J::B, 1001}, {J::V, 1002}}, 0);
    std::uint32_t i = 0;
    EXPECT_EQ(0, expand_adjacency(mwa.get(), &next.route, &i, next.End(), 1));
    EXPECT_EQ(2u, next.route.node_count);
    // Towards C the routing node V lies between.
    TopoPath_t past(j, {{J::B, 1001}, {J::C, 0xFFFFFF}}, 0);
    const std::vector<std::uint8_t> before = past.bytes;
    EXPECT_EQ(2, expand_adjacency(mwa.get(), &past.route, &i, past.End(), 1));
    EXPECT_EQ(before, past.bytes);
    EXPECT_EQ(2u, past.route.node_count);
    TopoPath_t room(j, {{J::B, 1001}, {J::C, 0xFFFFFF}}, 1);
    ASSERT_EQ(0, expand_adjacency(mwa.get(), &room.route, &i, room.End(), 1));
    ASSERT_EQ(3u, room.route.node_count);
    EXPECT_EQ(j.Id(J::V), mdb_rte_node_ofs(&room.route.nodes[1]));
    EXPECT_EQ(1001u, mdb_rte_node_link_id(&room.route.nodes[1]));
    // Backward: arriving at V on link 1001 the routing node before V is B.
    TopoPath_t back(j, {{J::A, 1001}, {J::V, 1002}}, 1);
    i = 1;
    ASSERT_EQ(0, expand_adjacency(mwa.get(), &back.route, &i, back.End(), 0));
    ASSERT_EQ(3u, back.route.node_count);
    EXPECT_EQ(2u, i);
    EXPECT_EQ(j.Id(J::B), mdb_rte_node_ofs(&back.route.nodes[1]));
    // B has no adjacency back along link 1001 beyond it: no turn angle.
    EXPECT_EQ(0x40u, back.route.nodes[1].flags);
    // The inserted node keeps the elevation copied from the node before, unless the route is
    // costed by elevations: then it is read, and the map has none.
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    for (const std::uint8_t mode : {0, 3})
    {
        TopoPath_t elevated(j, {{J::A, 1001}, {J::V, 1002}}, 1);
        elevated.route.nodes[0].elev = 12;
        cfg.elevation_mode = mode;
        mwa->rte_cfg = &cfg;
        i = 1;
        ASSERT_EQ(0, expand_adjacency(mwa.get(), &elevated.route, &i, elevated.End(), 0));
        EXPECT_EQ(mode ? 0x8000 : 12, elevated.route.nodes[1].elev);
    }
    mwa->rte_cfg = nullptr;
    EXPECT_EQ(j.Id(J::V), mdb_rte_node_ofs(&back.route.nodes[2]));
    // A node without an adjacency for its link.
    TopoPath_t none(j, {{J::C, 1000}, {J::V, 1002}}, 1);
    i = 0;
    EXPECT_EQ(1, expand_adjacency(mwa.get(), &none.route, &i, none.End(), 1));
    // A link that leads back to a node it has passed through (damaged data) is refused, not
    // expanded again and again until the block is full.
    TopoPath_t loop(j, {{J::V, 1001}, {J::B, 1001}, {J::C, 0xFFFFFF}}, 4);
    i = 1;
    EXPECT_EQ(1, expand_adjacency(mwa.get(), &loop.route, &i, loop.End(), 1));
    EXPECT_EQ(3u, loop.route.node_count);
}

TEST(RteTopology, AJumpTakesTheGoalFoundInTheNextMap)
{
    // Route: the jump node (no link) and the next route node 77 in the other map.
    std::vector<std::uint8_t> bytes(2 * gcMdbRteNodeSize);
    MDB_rte_type route{};
    route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
    route.node_count = 2;
    mdb_rte_node_set_link_id(&route.nodes[0], 0xFFFFFF);
    mdb_rte_node_set_ofs(&route.nodes[1], 77);
    MDB_rte_goal_type goal{};
    goal.posn = {0x1234, 0x5678};
    goal.line_id = 0x20003;
    goal.shape_seg = 4;
    goal.shape_pt = 6;
    goal.link_id = 0x345;
    goal.dist1 = 111;
    goal.dist2 = 222;
    goal.brg1 = 10;
    goal.brg2 = 200;
    struct Case_t
    {
        std::uint32_t node1, node2;
        int status;
        std::uint32_t length;
        std::uint8_t angle;
        std::uint16_t seg;
        std::uint32_t flags;
    } cases[] = {
        {77, 78, 0, 111, 138, 6, 0},
        {78, 77, 0, 222, 72, 7, 0x40},
        // The search landed on a link that does not reach the next route node.
        {78, 79, 1, 0, 0, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        goal.node1 = c.node1;
        goal.node2 = c.node2;
        route.nodes[0].length = 0;
        MDB_rte_jump_type jump{};
        std::uint8_t angle = 0;
        EXPECT_EQ(c.status, rte_jump_from_goal(&goal, &route, 0, &jump, &angle));
        if (c.status != 0)
            continue;
        EXPECT_EQ(0x1234, jump.position.lat);
        EXPECT_EQ(0x20003u, jump.goal_pos_a);
        EXPECT_EQ(4, jump.goal_pos_b);
        EXPECT_EQ(c.seg, jump.goal_seg);
        EXPECT_EQ(c.flags, jump.flags);
        EXPECT_EQ(0x345u, mdb_rte_node_link_id(&route.nodes[0]));
        EXPECT_EQ(c.length, route.nodes[0].length);
        EXPECT_EQ(c.angle, angle);
    }
    // The last node has no next node to jump to.
    MDB_rte_jump_type jump{};
    std::uint8_t angle = 0;
    EXPECT_EQ(1, rte_jump_from_goal(&goal, &route, 1, &jump, &angle));
}

TEST(RteTopology, NaturalGuidanceCuesOfANode)
{
    rte_topology_type plain{};
    rte_topology_init(&plain, 1);
    plain.ahead_wide_cnt = 2;
    const _guidance_link_info_type in{11, 5, 1, 0, 0, 0}, out{22, 5, 1, 0, 0, 0};
    _guidance_link_info_type in_x = in, out_x = out, in_seg = in, out_seg = out;
    in_x.extra = out_x.extra = 1;
    in_seg.attr = out_seg.attr = 0x40;
    MDB_adj_node_info_type road{}, class9{};
    class9.link_attr = 9 << 10;
    struct Case_t
    {
        const char* name;
        const _guidance_link_info_type *in, *out;
        const MDB_adj_node_info_type *in_adj, *out_adj;
        std::uint8_t light, code, crossing;
        // (kind, code, reference) per entry
        std::vector<std::array<std::uint32_t, 3>> entries;
    } cases[] = {
        {"traffic light at a crossing",
         &in,
         &out,
         &road,
         &road,
         1,
         3,
         1,
         {{3, 1, 0xFFFFFFFF}, {8, 1, 0xFFFFFFFF}}},
        {"route code 3", &in, &out, &road, &road, 0, 3, 0, {{5, 1, 0xFFFFFFFF}}},
        {"route code 2", &in, &out, &road, &road, 0, 2, 0, {{4, 1, 0xFFFFFFFF}}},
        {"extra attribute on both", &in_x, &out_x, &road, &road, 0, 0, 0, {{7, 4, 11}}},
        {"extra attribute in only", &in_x, &out, &road, &road, 0, 0, 0, {{7, 3, 11}}},
        {"extra attribute out only", &in, &out_x, &road, &road, 0, 0, 0, {{7, 5, 22}}},
        {"onto guidance class 9", &in, &out, &road, &class9, 0, 0, 0, {{13, 7, 22}}},
        {"from guidance class 9", &in, &out, &class9, &road, 0, 0, 0, {}},
        {"segment bit on both", &in_seg, &out_seg, &road, &road, 0, 0, 0, {{6, 6, 11}}},
        {"segment bit in only", &in_seg, &out, &road, &road, 0, 0, 0, {{6, 3, 11}}},
        {"segment bit out only", &in, &out_seg, &road, &road, 0, 0, 0, {{6, 7, 22}}},
        {"nothing", &in, &out, nullptr, nullptr, 0, 0, 0, {}},
    };
    for (const Case_t& c : cases)
    {
        MDB_rte_natural_guidance_route_info_type r{};
        rte_ng_node_cues(&plain, c.in, c.out, c.in_adj, c.out_adj, c.light, c.code, c.crossing,
                         0x55, 3, &r);
        EXPECT_EQ(3, r.node_index) << c.name;
        ASSERT_EQ(c.entries.size(), r.entry_cnt) << c.name;
        for (std::size_t k = 0; k < c.entries.size(); ++k)
        {
            EXPECT_EQ(c.entries[k][0], r.entries[k].ng_kind) << c.name;
            EXPECT_EQ(c.entries[k][1], r.entries[k].ng_flags >> 9 & 7u) << c.name;
            EXPECT_EQ(c.entries[k][2], r.entries[k].ref_id) << c.name;
            EXPECT_EQ(0x55u, r.entries[k].node) << c.name;
            EXPECT_EQ(1, r.entries[k].ng_valid) << c.name;
        }
    }
    // A crossing with a ramp, or a suppressed one, is no plain crossing.
    rte_topology_type ramp = plain;
    ramp.ramp_cnt = 1;
    MDB_rte_natural_guidance_route_info_type r{};
    rte_ng_node_cues(&ramp, &in, &out, &road, &road, 0, 0, 1, 0x55, 3, &r);
    EXPECT_EQ(0, r.entry_cnt);
}

TEST(RteTopology, JumpKindsByTheMapsOfTwoNodes)
{
    // Three maps in one cache: 1 and 2 of one family and series, 3 of another series; map 2 is
    // the basemap in the second round.
    std::vector<std::unique_ptr<RestrJunction_t>> maps;
    const std::uint16_t series[] = {1, 1, 2};
    for (std::uint32_t m = 0; m < 3; ++m)
    {
        maps.push_back(std::make_unique<RestrJunction_t>([](const RestrJunction_t::Refs_t&)
                                                         { return std::vector<mdbw::Bytes_t>{}; }));
        MDB_rte_nod_wa_type* wa = maps.back()->Wa();
        wa->map_id = m + 1;
        wa->series = series[m];
        wa->family = 7;
    }
    JunctionTestMaps_t cache(maps[0]->Wa());
    ASSERT_EQ(0, cache.Status());
    std::vector<std::int16_t> idx = {cache.Index()};
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.max_maps = 4;
    cfg.node_id_shift = 24;
    for (std::uint32_t m = 1; m < 3; ++m)
    {
        std::int16_t i = -1;
        ASSERT_EQ(0, RTE_add_map(cache.Cache(), &cfg, maps[m]->Wa(), &i, false));
        idx.push_back(i);
    }
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), cache.Cache(), nullptr, nullptr, -1);
    const struct
    {
        std::int16_t basemap;
        std::uint32_t from, to;
        std::uint8_t marked, kind;
    } cases[] = {
        {-1, 1, 2, 0, 0}, {-1, 1, 3, 0, 3}, {-1, 1, 3, 1, 4},
        {1, 1, 2, 0, 1},  {1, 2, 3, 0, 2},  {1, 2, 1, 1, 2},
    };
    for (const auto& c : cases)
    {
        mwa->basemap_idx = c.basemap < 0 ? -1 : idx[static_cast<std::size_t>(c.basemap)];
        std::uint8_t kind = 9;
        ASSERT_EQ(0, rte_get_jump_kind(mwa.get(), c.from, c.to, c.marked, &kind));
        EXPECT_EQ(c.kind, kind) << c.from << " " << c.to;
    }
    std::uint8_t kind = 9;
    EXPECT_EQ(1, rte_get_jump_kind(mwa.get(), 1, 99, 0, &kind));
}
