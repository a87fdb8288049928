#include "UNT/MDB/transit/mdb_TransitSearchLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace
{
using MmEntry_t = _rte_multi_entry_type;
using MmKey_t = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

MmEntry_t MmListEntry(std::uint32_t node, std::uint32_t via, std::uint16_t cost,
                      std::uint16_t estimate, std::uint32_t kind = 0)
{
    MmEntry_t e{};
    e.node_key = node;
    e.via_id = via;
    e.cost = cost;
    e.estimate = estimate;
    rte_multi_set_flag(&e, gcRteMultiKind, kind);
    return e;
}

MmKey_t MmListKey(const MmEntry_t* e)
{
    return {e->node_key, e->via_id, rte_multi_get_flag(e, gcRteMultiKind)};
}

std::vector<MmKey_t> MmOpenInOrder(const RTE_multi_open_list_trp* list)
{
    std::vector<MmKey_t> keys;
    RTE_multi_open_list_iter it;
    RTE_multi_open_list_init_iter(&it, list);
    for (RTE_multi_open_list_start_iter_least(&it); RTE_multi_open_list_get_iter(&it);
         RTE_multi_open_list_incr_iter(&it))
        keys.push_back(MmListKey(RTE_multi_open_list_get_iter(&it)));
    return keys;
}

std::vector<MmKey_t> MmClosedInOrder(const RTE_multi_closed_list_avl* list)
{
    std::vector<MmKey_t> keys;
    RTE_multi_closed_list_iter it;
    for (RTE_multi_closed_list_start_iter(&it, list, nullptr, 0);
         RTE_multi_closed_list_get_iter(&it); RTE_multi_closed_list_incr_iter(&it))
        keys.push_back(MmListKey(RTE_multi_closed_list_get_iter(&it)));
    return keys;
}

// Checks the treap below e (parent links and heap order); its size.
std::size_t MmCheckTreap(const MmEntry_t* e)
{
    if (!e)
        return 0;
    for (const MmEntry_t* c : {e->left, e->right})
        if (c)
        {
            EXPECT_EQ(c->parent, e);
            EXPECT_FALSE(rte_multi_entry_cheaper(c, e)) << "a child cheaper than its parent";
        }
    return 1 + MmCheckTreap(e->left) + MmCheckTreap(e->right);
}

// Checks the AVL tree below e (stored balances and heights); its height.
int MmCheckAvl(const MmEntry_t* e)
{
    if (!e)
        return 0;
    const int l = MmCheckAvl(e->left), r = MmCheckAvl(e->right);
    EXPECT_LE(std::abs(r - l), 1);
    EXPECT_EQ(static_cast<std::int16_t>(e->estimate), r - l);
    return 1 + std::max(l, r);
}

TEST(TransitSearchListsTest, AnEqualKeyGivesThePresentEntry)
{
    MmEntry_t a = MmListEntry(5, 1, 10, 0), same = MmListEntry(5, 1, 1, 0);
    MmEntry_t other_kind = MmListEntry(5, 1, 10, 0, 2);
    RTE_multi_open_list_trp open;
    rte_multimodal_olist_init(&open, 0, 0);
    RTE_multi_closed_list_avl closed;
    rte_multimodal_clist_init(&closed, 0, 0);
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &a), &a);
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &same), &a);
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &other_kind), &other_kind);
    EXPECT_EQ(open.root, &a) << "the cheaper newcomer with a present key changed nothing";
    EXPECT_EQ(MmOpenInOrder(&open).size(), 2u);
    MmEntry_t c1 = MmListEntry(5, 1, 10, 0), c2 = MmListEntry(5, 1, 10, 0);
    EXPECT_EQ(RTE_multi_closed_list_insert(&closed, &c1), &c1);
    EXPECT_EQ(RTE_multi_closed_list_insert(&closed, &c2), &c1);

    // Predecessors are part of the key only when the list compares them: none first, then by
    // their node.
    MmEntry_t p7 = MmListEntry(7, 0, 0, 0), p3 = MmListEntry(3, 0, 0, 0);
    MmEntry_t x = MmListEntry(9, 1, 0, 0), y = x, z = x;
    y.pred = &p7;
    z.pred = &p3;
    EXPECT_EQ(rte_multi_entry_compare(0, &x, &y), 0);
    EXPECT_LT(rte_multi_entry_compare(1, &x, &z), 0);
    EXPECT_GT(rte_multi_entry_compare(1, &y, &z), 0);
}

TEST(TransitSearchListsTest, EqualSumsGoByCostThenByInsertion)
{
    // a, b and c cost 100 in sum, b and c the least, and c came after b; d costs more.
    MmEntry_t a = MmListEntry(1, 0, 60, 40), b = MmListEntry(2, 0, 40, 60),
              c = MmListEntry(3, 0, 40, 60), d = MmListEntry(4, 0, 99, 2);
    MmEntry_t cheap = MmListEntry(5, 0, 10, 10);
    RTE_multi_open_list_trp open;
    rte_multimodal_olist_init(&open, 0, 0);
    for (MmEntry_t* e : {&a, &b, &c, &d})
        RTE_multi_open_list_insert(&open, e);
    EXPECT_EQ(open.root, &b);
    EXPECT_EQ(c.parent, &b) << "the later of two equals stays below";
    RTE_multi_open_list_insert(&open, &cheap);
    EXPECT_EQ(open.root, &cheap);
    std::vector<std::uint32_t> order;
    while (!RTE_multi_open_list_is_empty(&open))
    {
        MmCheckTreap(open.root);
        MmEntry_t* root = open.root;
        order.push_back(root->node_key);
        RTE_multi_open_list_remove(&open, root);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{5, 2, 3, 1, 4}));
}

TEST(TransitSearchListsTest, RandomOperationsKeepBothTreesInOrder)
{
    std::mt19937 rng(7);
    constexpr std::size_t kMmStates = 600;
    std::vector<MmEntry_t> open_entries(kMmStates), closed_entries(kMmStates);
    RTE_multi_open_list_trp open;
    rte_multimodal_olist_init(&open, 0, 0);
    RTE_multi_closed_list_avl closed;
    rte_multimodal_clist_init(&closed, 0, 0);
    std::set<MmKey_t> in_open, in_closed;
    for (int op = 0; op < 10000; ++op)
    {
        const std::size_t i = rng() % kMmStates;
        // Few distinct priorities, so that ties are common.
        const auto cost = static_cast<std::uint16_t>(rng() % 8);
        MmEntry_t fresh =
            MmListEntry(static_cast<std::uint32_t>(i / 4), static_cast<std::uint32_t>(i % 2), cost,
                        static_cast<std::uint16_t>(rng() % 8), i / 2 % 2 * 3);
        const MmKey_t key = MmListKey(&fresh);
        MmEntry_t& o = open_entries[i];
        if (in_open.count(key))
        {
            RTE_multi_open_list_remove(&open, &o);
            in_open.erase(key);
        }
        else
        {
            o = fresh;
            ASSERT_EQ(RTE_multi_open_list_insert(&open, &o), &o);
            in_open.insert(key);
        }
        MmEntry_t& c = closed_entries[i];
        if (in_closed.count(key))
        {
            ASSERT_EQ(RTE_multi_closed_list_remove(&closed, &fresh), &c);
            in_closed.erase(key);
        }
        else
        {
            c = fresh;
            ASSERT_EQ(RTE_multi_closed_list_insert(&closed, &c), &c);
            in_closed.insert(key);
        }
        if (op % 97 != 0)
            continue;
        ASSERT_EQ(MmCheckTreap(open.root), in_open.size());
        MmCheckAvl(closed.root);
        ASSERT_EQ(MmOpenInOrder(&open), std::vector<MmKey_t>(in_open.begin(), in_open.end()));
        ASSERT_EQ(MmClosedInOrder(&closed),
                  std::vector<MmKey_t>(in_closed.begin(), in_closed.end()));
        // The three search types against the model, at a probe that may or may not be there.
        const MmKey_t probe_key = MmListKey(&fresh);
        const auto above = in_closed.upper_bound(probe_key);
        const auto at_or_above = in_closed.lower_bound(probe_key);
        const MmEntry_t* found = RTE_multi_closed_list_search(&closed, &fresh, UTL_AVL_ABOVE);
        EXPECT_EQ(found ? MmListKey(found) : MmKey_t{},
                  above == in_closed.end() ? MmKey_t{} : *above);
        found = RTE_multi_closed_list_search(&closed, &fresh, UTL_AVL_BELOW);
        EXPECT_EQ(found ? MmListKey(found) : MmKey_t{},
                  at_or_above == in_closed.begin() ? MmKey_t{} : *std::prev(at_or_above));
        found = RTE_multi_open_list_search(&open, &fresh, UTL_AVL_EXACT);
        EXPECT_EQ(found != nullptr, in_open.count(probe_key) == 1);
    }
    if (!in_closed.empty())
    {
        EXPECT_EQ(MmListKey(RTE_multi_closed_list_search_least(&closed)), *in_closed.begin());
        EXPECT_EQ(MmListKey(RTE_multi_closed_list_search_greatest(&closed)), *in_closed.rbegin());
    }
}

TEST(TransitSearchListsTest, EntriesOfOneNode)
{
    MmEntry_t e[] = {MmListEntry(5, 2, 0, 0), MmListEntry(5, 1, 0, 0), MmListEntry(6, 0, 0, 0),
                     MmListEntry(4, 9, 0, 0), MmListEntry(5, 1, 0, 0, 3)};
    RTE_multi_closed_list_avl closed;
    rte_multimodal_clist_init(&closed, 0, 0);
    for (MmEntry_t& x : e)
        RTE_multi_closed_list_insert(&closed, &x);
    std::vector<const MmEntry_t*> of5;
    for (const MmEntry_t* x = rte_multimodal_clist_find_next_node(&closed, 5, nullptr); x;
         x = rte_multimodal_clist_find_next_node(&closed, 5, x))
        of5.push_back(x);
    EXPECT_EQ(of5, (std::vector<const MmEntry_t*>{&e[1], &e[4], &e[0]}));
    EXPECT_EQ(rte_multimodal_clist_find_first_node(&closed, 6), &e[2]);
    EXPECT_EQ(rte_multimodal_clist_find_first_node(&closed, 7), nullptr);
    EXPECT_EQ(rte_multimodal_clist_find_next_node(&closed, 5, &e[3]), nullptr)
        << "an entry of another node";
}

// Entries offered to a direction whose blocks come from a heap.
class TransitSearchInsertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mdb_create_blk_heap(&mHeap, mBuffer.data(),
                                      static_cast<std::uint32_t>(mBuffer.size()),
                                      sizeof(MmEntry_t)),
                  0);
        mLists.heap = &mHeap;
        rte_multimodal_olist_init(&mLists.open, 0, 0);
        rte_multimodal_clist_init(&mLists.closed, 0, 0);
    }

    MmEntry_t* New(std::uint32_t node, std::uint16_t cost, std::uint16_t elapsed,
                   MmEntry_t* pred = nullptr)
    {
        auto* e = static_cast<MmEntry_t*>(mdb_blk_heap_alloc(&mHeap));
        *e = MmListEntry(node, 0, cost, 0);
        e->elapsed = elapsed;
        e->pred = pred;
        return e;
    }

    std::vector<std::uint8_t> mBuffer = std::vector<std::uint8_t>(64 * sizeof(MmEntry_t));
    mdb_blk_heap_wa_type mHeap{};
    rte_multimodal_lists_type mLists{};
};

TEST_F(TransitSearchInsertTest, CheaperStatesReplaceDearerOnes)
{
    MmEntry_t* seed = New(1, 0, 0);
    rte_multi_set_flag(seed, gcRteMultiOpenChildren, 2);
    RTE_multi_closed_list_insert(&mLists.closed, seed);
    const std::uint32_t free_at_start = mHeap.free_blocks;

    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(1, 0, 0)), 0) << "closed already";
    MmEntry_t* first = New(2, 50, 50, seed);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, first), 1);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 60, 10)), 0) << "dearer";
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 50, 50)), 0) << "no better";
    MmEntry_t* quicker = New(2, 50, 40);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, quicker), 1) << "as dear, sooner";
    EXPECT_EQ(mLists.open.root, quicker);
    EXPECT_EQ(rte_multi_get_flag(seed, gcRteMultiOpenChildren), 1u);
    // Every refused or replaced entry went back to the heap.
    EXPECT_EQ(mHeap.free_blocks, free_at_start - 1);

    // A saturated count is no longer counted.
    rte_multi_set_flag(seed, gcRteMultiOpenChildren, gcRteMultiChildrenSaturated);
    quicker->pred = seed;
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 10, 0)), 1);
    EXPECT_EQ(rte_multi_get_flag(seed, gcRteMultiOpenChildren), gcRteMultiChildrenSaturated);
}
} // namespace
