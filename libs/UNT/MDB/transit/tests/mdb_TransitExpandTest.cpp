/*
 * Expands single entries of the multimodal search by hand and checks which successors appear.
 * TransitStep_t prepares a workspace without running the search: a test calls SetUp, places a path
 * with Entry, closed entries as predecessors and an open one at its end, then calls Expand and
 * looks at direction 0's open list. The streets are five nodes in a row, so an entry with a
 * predecessor has at most one street link left to follow. One test adds a transit file with two
 * strands, and the last one checks mode substitution and step marks without a workspace.
 */
#include "UNT/MDB/transit/mdb_TransitExpand.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mdb_TransitNet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
std::vector<scposn_type> ExpandRow()
{
    std::vector<scposn_type> nodes;
    for (std::int32_t i = 0; i < 5; ++i)
        nodes.push_back({0, i * gcTransitNetStep});
    return nodes;
}

// A workspace set up as the search sets it up, with empty lists, direction 0 current.
class TransitStep_t
{
public:
    TransitStep_t(TransitStreets_t& streets, const MDB_rte_goal_type& from,
                  const MDB_rte_goal_type& to, mdbw::Bytes_t mmr = {})
        : run(streets, from, to, std::move(mmr))
    {
    }
    ~TransitStep_t()
    {
        if (ws)
        {
            RTE_cleanup_work_area(ws->map_cache, nullptr, 0);
            (void)MDB_close_multimodal_wa(&ws->transit);
        }
    }
    // Kept apart from the constructor because ASSERT needs a function that returns void, and so
    // that a test can change run.cfg before the workspace is built.
    void SetUp()
    {
        ASSERT_EQ(rte_multimodal_allocate_workspace(&run.req, &ws), 0);
        ASSERT_EQ(rte_multimodal_init_map_cache(&run.req, ws), 0);
        rte_multimodal_init_workspace(&run.req, ws);
        // When no transit file opens, the member is reset to empty and the test has streets only.
        // A test that needs transit has to check transit.file itself.
        if (run.OpenTransit(&ws->transit) != 0)
            ws->transit = {};
        for (rte_multimodal_dir_type& d : ws->dirs)
        {
            rte_multimodal_olist_init(&d.lists.open, d.open_slots, d.open_step, 1, 0);
            rte_multimodal_clist_init(&d.lists.closed, 1, 0);
            // Both directions share the one heap of the workspace.
            d.lists.heap = &ws->heap;
        }
        ws->current_dir = 0;
    }
    // An entry of map 0; closed (with one child) when it is to be a predecessor, else offered
    // to direction 0's open list.
    _rte_multi_entry_type* Entry(std::uint32_t node, std::uint32_t via, std::uint32_t kind,
                                 std::uint32_t mode, _rte_multi_entry_type* pred, bool closed)
    {
        int status = 0;
        _rte_multi_entry_type* e = rte_multimodal_alloc_entry(ws, &status);
        EXPECT_NE(e, nullptr);
        // Node, link and flags have to be in place before the insert or the offer below, since the
        // lists compare entries by their contents.
        e->node_key = node;
        e->via_id = via;
        rte_multi_set_flag(e, gcRteMultiKind, kind);
        rte_multi_set_flag(e, gcRteMultiMode, mode);
        rte_multi_set_flag(e, gcRteMultiUsedTransit, kind != RTE_MULTIMODAL_ROAD);
        e->pred = pred;
        if (closed)
        {
            rte_multi_set_flag(e, gcRteMultiClosed, 1);
            rte_multi_set_flag(e, gcRteMultiOpenChildren, 1);
            EXPECT_EQ(RTE_multi_closed_list_insert(&ws->dirs[0].lists.closed, e), e);
        }
        else
        {
            EXPECT_EQ(rte_multimodal_offer(ws, 0, e), 1);
        }
        return e;
    }
    // Expands the entry; the entries it left in direction 0's open list.
    std::vector<_rte_multi_entry_type*> Expand(_rte_multi_entry_type* e)
    {
        // Expanding moves e to the closed list. What is left in the open list is returned whole,
        // so an entry offered earlier would be counted as a successor.
        EXPECT_EQ(rte_expand_multi_open_root(e, &run.cfg, ws, nullptr), 0);
        std::vector<_rte_multi_entry_type*> out;
        RTE_multi_open_list_iter it;
        RTE_multi_open_list_init_iter(&it, &ws->dirs[0].lists.open);
        RTE_multi_open_list_start_iter_least(&it);
        for (; RTE_multi_open_list_get_iter(&it); RTE_multi_open_list_incr_iter(&it))
            out.push_back(RTE_multi_open_list_get_iter(&it));
        return out;
    }

    TransitRun_t run;
    _rte_multimodal_ws_type* ws = nullptr;
};

TEST(TransitExpand, AStepBackToThePredecessorMakesNothing)
{
    // Links are numbered from 1000 in the order given, so link 1003 joins R3 and R4.
    TransitStreets_t streets(ExpandRow(), {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    TransitStep_t step(streets, streets.At(0, 1), streets.At(1, 5));
    step.SetUp();
    EXPECT_EQ(step.ws->dirs[0].target_map, 0);
    EXPECT_EQ(step.ws->dirs[1].target_map, 0) << "one map, one index";
    // R4's only link leads back to R3, where the entry came from.
    _rte_multi_entry_type* pred =
        step.Entry(streets.Id(3), 1002, RTE_MULTIMODAL_ROAD, 1, nullptr, true);
    _rte_multi_entry_type* e = step.Entry(streets.Id(4), 1003, RTE_MULTIMODAL_ROAD, 1, pred, false);
    EXPECT_TRUE(step.Expand(e).empty());
    // An entry without successors is closed all the same and can still be found in the closed
    // list, with no open children.
    EXPECT_EQ(rte_multi_get_flag(e, gcRteMultiClosed), 1u);
    EXPECT_EQ(rte_multi_get_flag(e, gcRteMultiOpenChildren), 0u);
    EXPECT_EQ(RTE_multi_closed_list_search(&step.ws->dirs[0].lists.closed, e, UTL_AVL_EXACT), e);
}

TEST(TransitExpand, RestrictedLinksOnlyBeforeTheFirstOrdinaryStep)
{
    // Link 1002 (R2-R3) is restricted.
    TransitStreets_t streets(ExpandRow(), {{0, 1}, {1, 2}, {2, 3, 0x10}, {3, 4}});
    for (const bool allowed : {false, true})
    {
        SCOPED_TRACE(allowed);
        MDB_rte_goal_type to = streets.At(3, 5);
        if (allowed)
            to.flags |= gcRteMultiPosRestrictedOk;
        TransitStep_t step(streets, streets.At(0, 1), to);
        step.SetUp();
        // A seed at R1: its own start link back to R0 is not walked, R2 is.
        _rte_multi_entry_type* seed =
            step.Entry(streets.Id(1), 1000, RTE_MULTIMODAL_ROAD, 1, nullptr, false);
        std::vector<_rte_multi_entry_type*> next = step.Expand(seed);
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next[0]->node_key, streets.Id(2));
        // The flag given with the destination arrives in direction 0 as restricted_ok, and R2 is
        // left over link 1002 just when it is set.
        EXPECT_EQ(step.ws->dirs[0].restricted_ok, allowed ? 1 : 0);
        next = step.Expand(next[0]);
        EXPECT_EQ(next.size(), allowed ? 1u : 0u) << "R3 over the restricted link";
    }
}

TEST(TransitExpand, LimitsOfTheSixteenBitFieldsAndOfWalking)
{
    TransitStreets_t streets(ExpandRow(), {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    const std::uint32_t length = streets.Length(1);
    // Walking time and cost of the link R1-R2 at 3 mph (134 cm/s): twice the time and a tenth.
    const std::uint32_t t = (200 * length | 1) / (2 * 134);
    const std::uint32_t cost = 2 * t + t / 10;
    struct Row_t
    {
        const char* name;
        std::uint32_t cost, elapsed, walk, max_walk;
        bool made;
    };
    // The first three pairs land exactly on 65535 and 65536. A sum that no longer fits has to drop
    // the step, as a value wrapped to 0 would make a long path look cheap. The walk pair raises
    // max_walk to 70000 so that the width of the field decides and not the limit. The last pair
    // tests max_walk itself, which may be reached but not passed.
    for (const Row_t& row : {Row_t{"cost just below 65536", 65535 - cost, 0, 0, 13000, true},
                             Row_t{"cost reaching 65536", 65536 - cost, 0, 0, 13000, false},
                             Row_t{"time just below 65536", 0, 65535 - t, 0, 13000, true},
                             Row_t{"time reaching 65536", 0, 65536 - t, 0, 13000, false},
                             Row_t{"walk just below 65536", 0, 0, 65535 - length, 70000, true},
                             Row_t{"walk reaching 65536", 0, 0, 65536 - length, 70000, false},
                             Row_t{"walk up to max_walk", 0, 0, 100, 100 + length, true},
                             Row_t{"walk past max_walk", 0, 0, 100, 99 + length, false}})
    {
        SCOPED_TRACE(row.name);
        TransitStep_t step(streets, streets.At(0, 1), streets.At(3, 5));
        step.run.cfg.max_walk = row.max_walk;
        step.SetUp();
        _rte_multi_entry_type* pred =
            step.Entry(streets.Id(0), 1000, RTE_MULTIMODAL_ROAD, 1, nullptr, true);
        _rte_multi_entry_type* e =
            step.Entry(streets.Id(1), 1000, RTE_MULTIMODAL_ROAD, 1, pred, false);
        // e is the only open entry, so changing its cost after the offer cannot put the list out
        // of order.
        e->cost = static_cast<std::uint16_t>(row.cost);
        e->elapsed = static_cast<std::uint16_t>(row.elapsed);
        e->walk_dist = static_cast<std::uint16_t>(row.walk);
        EXPECT_EQ(step.Expand(e).size(), row.made ? 1u : 0u);
    }
}

// Stops 1 to 4 (map 7) without timetables: stop 2 rides strand A on to stop 3; stop 4 rides
// strand A and strand B to stop 3 and walks out through access point 1, which stop 1 serves.
mdbw::Bytes_t ExpandLines(std::uint8_t* strand_a, std::uint8_t* strand_b)
{
    mdbw::MmrBuilder_t b;
    b.fwd_seg_stride = 6;
    for (std::int32_t i = 0; i < 4; ++i)
        b.AddStop({0x200, i * gcTransitNetStep,
                   i == 1   ? 1u
                   : i == 3 ? 2u
                            : 0u,
                   static_cast<std::uint32_t>(0x10 * (i + 1)), 0});
    b.AddAccess({0, 1, 20, 0x11, 0x200, 0});
    b.AddMap({gcTransitNetMap, 0, 4u * b.StopRecSize(), 0, b.AccessRecSize()});
    const std::uint32_t line_a = b.AddLine({}), line_b = b.AddLine({});
    *strand_a = static_cast<std::uint8_t>(b.AddStrand(line_a, {2, 3}));
    *strand_b = static_cast<std::uint8_t>(b.AddStrand(line_b, {4, 3}));
    // No record has flag 0x04, so the rides need no departure time. Flag 0x08 ends the list of
    // stop 2 after the first record and, as part of 0x2B, that of stop 4 after the last, which
    // 0x01 sends to access point 1.
    b.fwd_segs = mdbw::MmrSegments({{0x08, 3, *strand_a, 3, 2, 0},
                                    {0x00, 3, *strand_a, 3, 2, 0},
                                    {0x00, 3, *strand_b, 3, 2, 0},
                                    {0x2B, 1, 0, 1, 30, 0}});
    return b.Build();
}

TEST(TransitExpand, RidesOnceOnALineAndLeavesAStationOnlyAfterARide)
{
    TransitStreets_t streets(ExpandRow(), {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    std::uint8_t a = 0, b = 0;
    const mdbw::Bytes_t mmr = ExpandLines(&a, &b);
    const std::uint32_t none = gcMdbMultiNone;
    struct Row_t
    {
        const char* name;
        // The stop expanded, how it was reached (strand, mode), and its predecessor's kind.
        std::uint32_t stop, via, mode, pred_kind;
        // The strands of what it makes (none: the access point).
        std::vector<std::uint32_t> made;
    };
    // A strand may be ridden on without leaving it, but not boarded again after a walk. From stop
    // 4 the access point can be reached in the second row, where the path holds a ride, and not in
    // the third, where the path came in from the street.
    for (const Row_t& row :
         {Row_t{"riding strand A on", 2, a, 3, RTE_MULTIMODAL_STOP, {a}},
          Row_t{"strand A ridden before the walk to stop 4",
                4,
                none,
                1,
                RTE_MULTIMODAL_STOP,
                {b, none}},
          Row_t{"stop 4 entered from the street", 4, none, 1, RTE_MULTIMODAL_ENTRANCE, {a, b}}})
    {
        SCOPED_TRACE(row.name);
        TransitStep_t step(streets, streets.At(0, 1), streets.At(3, 5), mmr);
        step.SetUp();
        ASSERT_NE(step.ws->transit.file, nullptr);
        // The path: a ride on strand A from stop 1 to stop 2, then (unless stop 2 is expanded)
        // the entry reaching the stop expanded.
        _rte_multi_entry_type* start = step.Entry(1, none, RTE_MULTIMODAL_STOP, 1, nullptr, true);
        const bool at_2 = row.stop == 2;
        // In the third row this entry is closed but is not among the predecessors of e, and strand
        // A may be taken there: what counts is the path, not what else was closed.
        _rte_multi_entry_type* rode = step.Entry(2, a, RTE_MULTIMODAL_STOP, 3, start, !at_2);
        _rte_multi_entry_type* e = rode;
        if (!at_2)
        {
            _rte_multi_entry_type* pred =
                row.pred_kind == RTE_MULTIMODAL_STOP
                    ? rode
                    : step.Entry(9, 1000, RTE_MULTIMODAL_ENTRANCE, 1, nullptr, true);
            e = step.Entry(row.stop, row.via, RTE_MULTIMODAL_STOP, row.mode, pred, false);
        }
        std::vector<std::uint32_t> made;
        for (const _rte_multi_entry_type* n : step.Expand(e))
            made.push_back(n->via_id);
        // The strand numbers come from the builder and the open list has an order of its own, so
        // both sides are sorted before they are compared.
        std::sort(made.begin(), made.end());
        std::vector<std::uint32_t> want = row.made;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(made, want);
    }
}
TEST(TransitExpand, SubstituteModesAndMarkedSteps)
{
    MDB_rte_multi_config_type cfg;
    MDB_rte_multi_init_config(&cfg, {1, 1, 2024}, {8, 0, 0});
    // Modes 8-10 are not enabled by default; the first substitute switched on wins.
    struct Sub_t
    {
        std::uint8_t mode, s4, s7, s8, want;
    };
    // Mode 3 is enabled and comes back as it is, whatever the switches. Mode 9 takes 8 but neither
    // 4 nor 7, mode 8 takes 4, and mode 10 takes 7 when all three are on. With no fitting switch
    // the answer is 2. A substitute need not be enabled itself: 8 is returned although it is off
    // by default.
    for (const Sub_t& row : {Sub_t{3, 1, 1, 1, 3}, Sub_t{9, 0, 0, 1, 8}, Sub_t{9, 1, 1, 0, 2},
                             Sub_t{8, 1, 0, 1, 4}, Sub_t{10, 1, 1, 1, 7}, Sub_t{10, 0, 0, 0, 2}})
    {
        cfg.substitute_4 = row.s4;
        cfg.substitute_7 = row.s7;
        cfg.substitute_8 = row.s8;
        EXPECT_EQ(rte_multimodal_substitute(&cfg, row.mode), row.want) << int{row.mode};
    }
    // The switches for 4 and 7 are still off from the last row, so 8 is the one substitute left
    // for mode 6.
    cfg.mode_enabled[6] = 0;
    cfg.substitute_8 = 1;
    EXPECT_EQ(rte_multimodal_substitute(&cfg, 6), 8);
    // Class (flags bits 4-5) and marks (bit 1 by class: cap a or b; bit 2 cap d; bit 3 cap c).
    struct Mark_t
    {
        std::uint16_t flags;
        bool usable;
        std::uint32_t extra;
    };
    // Class 0 passes without extra. 0x12 is class 1 with bit 1 and gets cap a, 0x22 is class 2 and
    // gets cap b. 0x1C has bits 2 and 3 and gets 15 from cap d, not 20 from cap c. Class 1 without
    // a mark is refused, and so is class 3 with bit 1.
    for (const Mark_t& row :
         {Mark_t{0x000E, true, 0}, Mark_t{0x0012, true, 10}, Mark_t{0x0022, true, 5},
          Mark_t{0x001C, true, 15}, Mark_t{0x0010, false, 0}, Mark_t{0x0032, false, 0}})
    {
        // Starts at a value no row expects, so that an extra of 0 proves that the output was
        // written.
        std::uint32_t extra = 99;
        EXPECT_EQ(rte_multimodal_marks_extra(&cfg, row.flags, &extra), row.usable) << row.flags;
        if (row.usable)
        {
            EXPECT_EQ(extra, row.extra) << row.flags;
        }
    }
    // A cap of gcMdbMultiNone does not count: 0x1C falls back on cap c, while 0x14 has bit 2 alone
    // and nothing left to use.
    cfg.cap_d = gcMdbMultiNone;
    std::uint32_t extra = 0;
    EXPECT_TRUE(rte_multimodal_marks_extra(&cfg, 0x001C, &extra));
    EXPECT_EQ(extra, 20u) << "the cap of the other mark";
    EXPECT_FALSE(rte_multimodal_marks_extra(&cfg, 0x0014, &extra)) << "its only cap is none";
}
} // namespace
