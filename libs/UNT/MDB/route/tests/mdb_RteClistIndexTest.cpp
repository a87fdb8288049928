#include "UNT/MDB/route/mdb_RteClistIndex.h"

#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteTreap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
struct IndexFixture_t
{
    explicit IndexFixture_t(std::uint32_t bytes)
    {
        buffer.resize(bytes / 8);
        EXPECT_EQ(rte_init_search_mem(&wa, buffer.data(), bytes), 0);
        for (auto* list : {fwd, rev, scratch})
            for (std::uint32_t b = 0; b < 64; ++b)
                RTE_closed_list_init(&list[b], &wa);
        wa.fwd.clist = fwd;
        wa.rev.clist = rev;
        wa.clist_scratch = scratch;
        wa.fwd.clist_mask = wa.rev.clist_mask = 63;
        RTE_open_list_init(&wa.fwd.olist, wa.heap.buffer);
        RTE_open_list_init(&wa.rev.olist, wa.heap.buffer);
        wa.node_id_shift = 24;
    }
    std::uint8_t* Base() { return wa.heap.buffer; }
    // A closed label filed in the direction: the label itself, the one already filed under its
    // key (the new one freed), or null when the heap is full.
    RTE_clist_entry_tag* Add(RTE_srch_wa_type* s, std::uint32_t node, RTE_clist_entry_tag* parent,
                             std::uint32_t adj, std::uint32_t state)
    {
        RTE_clist_entry_tag* e = rte_alloc_closed_entry(&wa);
        if (e == nullptr)
            return nullptr;
        e->base.node_id = node;
        e->base.parent = rte_entry_offset(Base(), parent);
        e->base.set_adj_id(adj);
        e->base.state = static_cast<std::uint16_t>(state);
        RTE_clist_entry_tag* filed = rte_clist_add_entry(&wa, s, e);
        if (filed != e)
            rte_free_closed_entry(&wa, e);
        else
            rte_link_child(Base(), &e->base);
        return filed;
    }
    // The labels of a node as the bucket's treap holds them, in key order.
    std::vector<RTE_clist_entry_tag*> TreapLabels(RTE_srch_wa_type* s, std::uint32_t node)
    {
        std::vector<RTE_clist_entry_tag*> got;
        for (auto* e = RTE_closed_list_search(rte_clist_bucket(s, node), {node, 0, 0},
                                              UTL_TRP_EQ | UTL_TRP_GT);
             e != nullptr && e->base.node_id == node; e = rte_treap::Next(Base(), e))
            got.push_back(e);
        return got;
    }
    std::vector<RTE_clist_entry_tag*> IndexLabels(RTE_srch_wa_type* s, std::uint32_t node)
    {
        std::vector<RTE_clist_entry_tag*> got;
        for (auto* e = rte_clist_find_first_node(&wa, s, node); e != nullptr;
             e = rte_clist_find_next_node(&wa, s, node, e))
            got.push_back(e);
        return got;
    }
    std::vector<std::uint64_t> buffer;
    RTE_wa_type wa{};
    RTE_closed_list_trp fwd[64], rev[64], scratch[64];
};

RTE_seg_id_type IndexTestKey(std::uint8_t* base, const RTE_clist_entry_tag* e)
{
    return rte_treap::KeyOf(base, &e->base);
}
} // namespace

TEST(RteClistIndex, AnswersAsTheBucketsDoWhileLabelsComeGoAndMove)
{
    // Labels of both directions on few nodes (of two maps), many arrivals each, filed, dropped
    // and moved by defragmentation; the table in use grows from its first size several times.
    IndexFixture_t f(4u << 20);
    std::mt19937 rng(250);
    std::vector<RTE_clist_entry_tag*> live[2];
    RTE_srch_wa_type* sides[2] = {&f.wa.fwd, &f.wa.rev};
    for (int k = 0; k < 2; ++k)
        live[k].push_back(f.Add(sides[k], 0x01000000u, nullptr, RTE_NO_ADJ, RTE_LIST_ANCHOR << 3));
    const auto check = [&]
    {
        for (int k = 0; k < 2; ++k)
            for (RTE_clist_entry_tag* e : live[k])
            {
                const RTE_seg_id_type key = IndexTestKey(f.Base(), e);
                ASSERT_EQ(RTE_clist_find_seg(&f.wa, sides[k], key), e);
                ASSERT_EQ(RTE_closed_list_search(rte_clist_bucket(sides[k], key.node_id), key,
                                                 UTL_TRP_EQ),
                          e);
                ASSERT_EQ(f.IndexLabels(sides[k], key.node_id),
                          f.TreapLabels(sides[k], key.node_id));
                // An arrival no label has.
                ASSERT_EQ(RTE_clist_find_seg(&f.wa, sides[k], {key.node_id, key.prev_node_id, 99}),
                          nullptr);
            }
    };
    for (int round = 0; round < 8; ++round)
    {
        for (int i = 0; i < 1500; ++i)
        {
            const int k = static_cast<int>(rng() % 2);
            RTE_clist_entry_tag* parent = live[k][rng() % live[k].size()];
            const std::uint32_t map = rng() % 2;
            const std::uint32_t node = map << 24 | rng() % 700;
            const std::uint32_t adj = rng() % 6 == 0 ? RTE_NO_ADJ : rng() % 8;
            const std::uint32_t children = rng() % 8;
            const std::uint32_t state = (1 + rng() % 3) << 3 | children;
            const RTE_seg_id_type key{node, parent->base.node_id, adj};
            RTE_clist_entry_tag* present = RTE_clist_find_seg(&f.wa, sides[k], key);
            RTE_clist_entry_tag* e = f.Add(sides[k], node, parent, adj, state);
            ASSERT_NE(e, nullptr);
            if (present != nullptr)
                ASSERT_EQ(e, present);
            else
                live[k].push_back(e);
        }
        // Drop a third of the labels without children, leaves first.
        for (int k = 0; k < 2; ++k)
            for (std::size_t i = live[k].size(); i-- > 1;)
            {
                RTE_clist_entry_tag* e = live[k][i];
                if (e->base.first_child != 0 || rng() % 3 != 0)
                    continue;
                rte_clist_remove_entry(&f.wa, sides[k], e);
                rte_unlink_child(f.Base(), &e->base);
                rte_free_closed_entry(&f.wa, e);
                live[k].erase(live[k].begin() + static_cast<std::ptrdiff_t>(i));
            }
        // Defragmenting moves labels into lower free slots: follow them by their keys.
        std::vector<RTE_seg_id_type> keys[2];
        for (int k = 0; k < 2; ++k)
            for (RTE_clist_entry_tag* e : live[k])
                keys[k].push_back(IndexTestKey(f.Base(), e));
        for (int d = 0; d < 200 && rte_clist_defrag_block(&f.wa) == 0; ++d)
        {
        }
        for (int k = 0; k < 2; ++k)
            for (std::size_t i = 0; i < live[k].size(); ++i)
                live[k][i] = RTE_closed_list_search(rte_clist_bucket(sides[k], keys[k][i].node_id),
                                                    keys[k][i], UTL_TRP_EQ);
        check();
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(f.wa.clist_index.cap, 4096u);
}

TEST(RteClistIndex, HoldsEveryClosedEntryTheHeapCanHold)
{
    // A heap filled with closed labels of one direction, each of its own key: all are found,
    // and a key not there ends its probe (the table is never full).
    IndexFixture_t f(64u << 10);
    std::vector<RTE_clist_entry_tag*> labels;
    for (std::uint32_t n = 0;; ++n)
    {
        RTE_clist_entry_tag* e =
            f.Add(&f.wa.fwd, n * 64, nullptr, RTE_NO_ADJ, RTE_LIST_CLOSED << 3);
        if (e == nullptr)
            break;
        ASSERT_EQ(e->base.node_id, n * 64);
        labels.push_back(e);
    }
    EXPECT_EQ(labels.size(), 2u * (f.wa.heap.total_blocks - f.wa.heap.bitmap_blocks));
    EXPECT_EQ(f.wa.clist_index.count, labels.size());
    EXPECT_EQ(f.wa.clist_index.cap, f.wa.clist_index.max_slots);
    EXPECT_LE(5 * f.wa.clist_index.count, 4 * f.wa.clist_index.max_slots);
    for (RTE_clist_entry_tag* e : labels)
        ASSERT_EQ(RTE_clist_find_seg(&f.wa, &f.wa.fwd, IndexTestKey(f.Base(), e)), e);
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.fwd, 1), nullptr);
    EXPECT_EQ(rte_clist_find_first_node(&f.wa, &f.wa.rev, 0), nullptr);
    // The heap begins after the index: a ninth of the memory.
    EXPECT_EQ(f.wa.heap.buffer - reinterpret_cast<std::uint8_t*>(f.buffer.data()),
              rte_clist_index_bytes(64u << 10));
    EXPECT_EQ(rte_clist_index_bytes(64u << 10), 7288u);
}
