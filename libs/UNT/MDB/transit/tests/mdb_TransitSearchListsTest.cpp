/*
 * Checks the open and closed lists of the transit search. The open list keeps its entries in two
 * structures at once, an AVL tree by key for look-ups and a heap in a slot array for the cheapest
 * entry; the closed list is an AVL tree alone. Both link the caller's entries by pointer, so the
 * tests keep the entries in place while they are listed. The helpers walk or pop the lists and
 * check the tree and heap rules, and the last fixture takes its entries from a block heap, to
 * which refused ones return.
 */
#include "UNT/MDB/transit/mdb_TransitSearchLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace
{
using MmEntry_t = _rte_multi_entry_type;
using MmKey_t = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// Cost and estimate together make the priority, while node, via and kind form the key.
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

// Tuples compare in the lists' own key order, node, then via, then kind, which lets a std::set
// serve as the model in the random test.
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

// An open list with slots for up to 1024 entries.
struct MmOpen_t
{
    explicit MmOpen_t(std::uint8_t compare_pred = 0)
    {
        rte_multimodal_olist_init(&list, slots.data(), 1, compare_pred, 0);
    }
    std::vector<MmEntry_t*> slots = std::vector<MmEntry_t*>(1024);
    // Points into slots, so a copy of the struct would go on working in the first one's array.
    RTE_multi_open_list_trp list{};
};

// Checks the AVL tree below e (stored balances and heights); its height.
template <class Balance> int MmCheckAvl(const MmEntry_t* e, Balance balance)
{
    if (!e)
        return 0;
    const int l = MmCheckAvl(e->left, balance), r = MmCheckAvl(e->right, balance);
    EXPECT_LE(std::abs(r - l), 1);
    // The stored balance is the right height minus the left one, so a left-heavy entry has -1.
    EXPECT_EQ(balance(e), r - l);
    return 1 + std::max(l, r);
}
// The closed list keeps its balance in estimate, which is unsigned: -1 is stored as 65535 and the
// cast brings the sign back. The open list needs estimate for the priority and has open_balance
// instead.
int MmCheckClosed(const RTE_multi_closed_list_avl* list)
{
    return MmCheckAvl(list->root,
                      [](const MmEntry_t* e) { return static_cast<std::int16_t>(e->estimate); });
}

// Checks the open list's key tree and heap (order and slot links); the key tree's height.
int MmCheckOpen(const RTE_multi_open_list_trp* list)
{
    for (std::uint32_t i = 0; i < list->count; ++i)
    {
        // The index is made signed before the product, as a list filling downwards has step -1:
        // its entry 2 is slots[-2], counted from the list's own first slot.
        const auto slot = [list](std::uint32_t j)
        { return list->slots[list->step * std::ptrdiff_t{j}]; };
        EXPECT_EQ(slot(i)->open_slot, i);
        // The parent of slot i is (i - 1) / 2, so slots 3 and 4 hang below slot 1; slot 0 has
        // none.
        if (i > 0)
        {
            EXPECT_FALSE(rte_multi_entry_cheaper(slot(i), slot((i - 1) / 2)))
                << "an entry cheaper than its parent in the heap";
        }
    }
    return MmCheckAvl(list->root, [](const MmEntry_t* e) { return e->open_balance; });
}

// The node keys in the order the entries pop, cheapest first; the list ends empty.
std::vector<std::uint32_t> MmPopAll(RTE_multi_open_list_trp* list)
{
    std::vector<std::uint32_t> order;
    // Asking for the cheapest takes nothing out; the removal does, from heap and tree both. An
    // empty list gives null, which ends the loop.
    while (MmEntry_t* e = RTE_multi_open_list_cheapest(list))
    {
        order.push_back(e->node_key);
        RTE_multi_open_list_remove(list, e);
        // Checked after each pop while small, then every 64.
        if (list->count < 64 || list->count % 64 == 0)
            MmCheckOpen(list);
    }
    EXPECT_TRUE(RTE_multi_open_list_is_empty(list));
    EXPECT_EQ(list->root, nullptr);
    return order;
}

TEST(TransitSearchListsTest, AnEqualKeyGivesThePresentEntry)
{
    // same costs 1 against a's 10, to show that an insert goes by the key alone.
    MmEntry_t a = MmListEntry(5, 1, 10, 0), same = MmListEntry(5, 1, 1, 0);
    MmEntry_t other_kind = MmListEntry(5, 1, 10, 0, 2);
    MmOpen_t o;
    RTE_multi_open_list_trp& open = o.list;
    RTE_multi_closed_list_avl closed;
    rte_multimodal_clist_init(&closed, 0, 0);
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &a), &a);
    // The returned pointer tells what happened: the entry itself if it went in, the one already
    // there if its key was taken.
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &same), &a);
    EXPECT_EQ(RTE_multi_open_list_insert(&open, &other_kind), &other_kind);
    EXPECT_EQ(RTE_multi_open_list_cheapest(&open), &a)
        << "the cheaper newcomer with a present key changed nothing";
    EXPECT_EQ(MmOpenInOrder(&open).size(), 2u);
    MmEntry_t c1 = MmListEntry(5, 1, 10, 0), c2 = MmListEntry(5, 1, 10, 0);
    EXPECT_EQ(RTE_multi_closed_list_insert(&closed, &c1), &c1);
    EXPECT_EQ(RTE_multi_closed_list_insert(&closed, &c2), &c1);

    // Predecessors are part of the key only when the list compares them: none first, then by
    // their node.
    MmEntry_t p7 = MmListEntry(7, 0, 0, 0), p3 = MmListEntry(3, 0, 0, 0);
    // y and z are copies of x, so the three differ in their predecessor alone.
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
    MmOpen_t o;
    for (MmEntry_t* e : {&a, &b, &c, &d})
        RTE_multi_open_list_insert(&o.list, e);
    EXPECT_EQ(RTE_multi_open_list_cheapest(&o.list), &b);
    RTE_multi_open_list_insert(&o.list, &cheap);
    EXPECT_EQ(RTE_multi_open_list_cheapest(&o.list), &cheap);
    // The sums are 20 for node 5, 100 for 2, 3 and 1, and 101 for 4; within the 100s cost 40 goes
    // before 60.
    EXPECT_EQ(MmPopAll(&o.list), (std::vector<std::uint32_t>{5, 2, 3, 1, 4}));

    // Full ties pop in insertion order, whatever the keys; an entry replaced by a cheaper one
    // of its key goes in anew, after the ties already there.
    struct Row_t
    {
        std::vector<std::uint32_t> keys;
        // Zero leaves the entries as inserted.
        std::uint32_t swap_key;
        std::vector<std::uint32_t> order;
    };
    for (const Row_t& row : {Row_t{{5, 3, 7}, 0, {5, 3, 7}},
                             Row_t{{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                             Row_t{{9, 8, 7, 6, 5, 4, 3, 2, 1}, 0, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
                             Row_t{{4, 8, 2, 6}, 8, {4, 2, 6, 8}}})
    {
        // All entries are made before the first insert, since a growing vector would move them
        // away from the list's pointers.
        std::vector<MmEntry_t> e;
        for (std::uint32_t k : row.keys)
            e.push_back(MmListEntry(k, 0, 30, 30));
        MmEntry_t again = MmListEntry(row.swap_key, 0, 30, 30);
        MmOpen_t tied;
        for (MmEntry_t& x : e)
            ASSERT_EQ(RTE_multi_open_list_insert(&tied.list, &x), &x);
        if (row.swap_key != 0)
        {
            MmEntry_t* old = RTE_multi_open_list_search(&tied.list, &again, UTL_AVL_EXACT);
            ASSERT_NE(old, nullptr);
            EXPECT_EQ(rte_multimodal_olist_swap(&tied.list, &again, old), &again);
        }
        EXPECT_EQ(MmPopAll(&tied.list), row.order);
    }
}

TEST(TransitSearchListsTest, TheOpenListStaysShallow)
{
    // Keys rising with the priority (a front moving outwards over nodes numbered outwards),
    // keys falling with it, and keys rising with one priority for all: the key tree stays an
    // AVL tree and the heap pops in priority order.
    constexpr std::uint32_t kMmCount = 1000;
    for (int order = 0; order < 3; ++order)
    {
        SCOPED_TRACE(order);
        std::vector<MmEntry_t> e(kMmCount);
        for (std::uint32_t i = 0; i < kMmCount; ++i)
        {
            const std::uint32_t key = order == 1 ? kMmCount - i : i;
            e[i] = MmListEntry(key, 0, static_cast<std::uint16_t>(order == 2 ? 7 : i), 0);
        }
        // For 1000 entries the bound is 1.45 * log2(1002), about 14.5, so 14 levels at most; a
        // tree that had become a chain would have 1000.
        MmOpen_t o;
        for (MmEntry_t& x : e)
            RTE_multi_open_list_insert(&o.list, &x);
        // An AVL tree of n entries is less than 1.45 log2(n + 2) high.
        EXPECT_LE(MmCheckOpen(&o.list), 1.45 * std::log2(kMmCount + 2.0));
        const std::vector<std::uint32_t> popped = MmPopAll(&o.list);
        // In all three runs the entries pop as they were inserted: the cost rises with i in the
        // first two, and in the third the equal costs fall back on insertion order.
        std::vector<std::uint32_t> want;
        for (const MmEntry_t& x : e)
            want.push_back(x.node_key);
        EXPECT_EQ(popped, want);
    }
}

TEST(TransitSearchListsTest, TwoListsFillOneArrayFromItsEnds)
{
    // Eight slots for eight entries: five in the list filling upwards, three downwards.
    std::vector<MmEntry_t*> slots(8);
    std::vector<MmEntry_t> e;
    // Costs fall from 80 to 10, so each new entry is cheaper than those before it and has to rise
    // to the top of its heap.
    for (std::uint32_t i = 0; i < 8; ++i)
        e.push_back(MmListEntry(i, 0, static_cast<std::uint16_t>(80 - 10 * i), 0));
    RTE_multi_open_list_trp up{}, down{};
    rte_multimodal_olist_init(&up, slots.data(), 1, 0, 0);
    // Starts at the last slot and steps back: its three entries take slots 7, 6 and 5, right up to
    // the 0 to 4 of the other list.
    rte_multimodal_olist_init(&down, slots.data() + 7, -1, 0, 0);
    for (std::uint32_t i = 0; i < 8; ++i)
        ASSERT_EQ(RTE_multi_open_list_insert(i < 5 ? &up : &down, &e[i]), &e[i]);
    EXPECT_EQ(MmPopAll(&down), (std::vector<std::uint32_t>{7, 6, 5}));
    EXPECT_EQ(MmPopAll(&up), (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));
}

TEST(TransitSearchListsTest, RandomOperationsKeepBothTreesInOrder)
{
    std::mt19937 rng(7);
    constexpr std::size_t kMmStates = 600;
    std::vector<MmEntry_t> open_entries(kMmStates), closed_entries(kMmStates);
    MmOpen_t o;
    RTE_multi_open_list_trp& open = o.list;
    RTE_multi_closed_list_avl closed;
    rte_multimodal_clist_init(&closed, 0, 0);
    std::set<MmKey_t> in_open, in_closed;
    for (int op = 0; op < 10000; ++op)
    {
        const std::size_t i = rng() % kMmStates;
        // Few distinct priorities, so that ties are common.
        const auto cost = static_cast<std::uint16_t>(rng() % 8);
        // An index stands for one key: 7 gives node 1, via 1 and kind 3, and the 600 indices give
        // 600 different keys. Element i of either entry array is therefore the one place for that
        // state.
        MmEntry_t fresh =
            MmListEntry(static_cast<std::uint32_t>(i / 4), static_cast<std::uint32_t>(i % 2), cost,
                        static_cast<std::uint16_t>(rng() % 8), i / 2 % 2 * 3);
        const MmKey_t key = MmListKey(&fresh);
        MmEntry_t& oe = open_entries[i];
        if (in_open.count(key))
        {
            RTE_multi_open_list_remove(&open, &oe);
            in_open.erase(key);
        }
        else
        {
            // An entry may be overwritten just while it is out of the list, as it carries the tree
            // links.
            oe = fresh;
            ASSERT_EQ(RTE_multi_open_list_insert(&open, &oe), &oe);
            in_open.insert(key);
        }
        MmEntry_t& c = closed_entries[i];
        if (in_closed.count(key))
        {
            // The closed list removes by key: fresh is a mere probe, and the entry stored under
            // its key comes back.
            ASSERT_EQ(RTE_multi_closed_list_remove(&closed, &fresh), &c);
            in_closed.erase(key);
        }
        else
        {
            c = fresh;
            ASSERT_EQ(RTE_multi_closed_list_insert(&closed, &c), &c);
            in_closed.insert(key);
        }
        // The full comparison walks both lists, so it is made at every 97th operation.
        if (op % 97 != 0)
            continue;
        ASSERT_EQ(open.count, in_open.size());
        MmCheckOpen(&open);
        MmCheckClosed(&closed);
        ASSERT_EQ(MmOpenInOrder(&open), std::vector<MmKey_t>(in_open.begin(), in_open.end()));
        ASSERT_EQ(MmClosedInOrder(&closed),
                  std::vector<MmKey_t>(in_closed.begin(), in_closed.end()));
        // The three search types against the model, at a probe that may or may not be there.
        const MmKey_t probe_key = MmListKey(&fresh);
        // ABOVE is strict like upper_bound, and BELOW is the entry before lower_bound, so a probe
        // that is present is not its own neighbour.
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
    // Null starts at the node's first entry, and passing the last result goes on from there until
    // null comes back.
    for (const MmEntry_t* x = rte_multimodal_clist_find_next_node(&closed, 5, nullptr); x;
         x = rte_multimodal_clist_find_next_node(&closed, 5, x))
        of5.push_back(x);
    // By key the entries of node 5 are via 1 kind 0, via 1 kind 3 and via 2, whatever the order of
    // insertion.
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
        rte_multimodal_olist_init(&mLists.open, mSlots.data(), 1, 0, 0);
        rte_multimodal_clist_init(&mLists.closed, 0, 0);
    }

    // Entries offered in this fixture must come from mHeap, because the insert gives refused and
    // replaced ones back to it.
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
    std::vector<MmEntry_t*> mSlots = std::vector<MmEntry_t*>(64);
    rte_multimodal_lists_type mLists{};
};

TEST_F(TransitSearchInsertTest, CheaperStatesReplaceDearerOnes)
{
    MmEntry_t* seed = New(1, 0, 0);
    // The count is set by hand. Replacing first, whose predecessor is the seed, lowers it from 2
    // to the 1 checked below.
    rte_multi_set_flag(seed, gcRteMultiOpenChildren, 2);
    RTE_multi_closed_list_insert(&mLists.closed, seed);
    // Taken with the seed already allocated: of the five entries offered next four return, which
    // leaves one block fewer.
    const std::uint32_t free_at_start = mHeap.free_blocks;

    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(1, 0, 0)), 0) << "closed already";
    MmEntry_t* first = New(2, 50, 50, seed);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, first), 1);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 60, 10)), 0) << "dearer";
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 50, 50)), 0) << "no better";
    // At equal cost the elapsed time decides: 40 beats 50, while 50 against 50 was refused above.
    MmEntry_t* quicker = New(2, 50, 40);
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, quicker), 1) << "as dear, sooner";
    EXPECT_EQ(RTE_multi_open_list_cheapest(&mLists.open), quicker);
    EXPECT_EQ(rte_multi_get_flag(seed, gcRteMultiOpenChildren), 1u);
    // Every refused or replaced entry went back to the heap.
    EXPECT_EQ(mHeap.free_blocks, free_at_start - 1);

    // A saturated count is no longer counted.
    rte_multi_set_flag(seed, gcRteMultiOpenChildren, gcRteMultiChildrenSaturated);
    // The predecessor can change while the entry is listed, because this open list was set up not
    // to compare predecessors and the key stays the same.
    quicker->pred = seed;
    EXPECT_EQ(rte_multimodal_insert_open_entry(&mLists, New(2, 10, 0)), 1);
    EXPECT_EQ(rte_multi_get_flag(seed, gcRteMultiOpenChildren), gcRteMultiChildrenSaturated);
}
} // namespace
