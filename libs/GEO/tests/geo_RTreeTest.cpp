/*
 * Tests a two-dimensional tree of rectangles with integer values, both by what it finds and by how
 * it is built. The structure is observed from outside through the two distance queries, which
 * treat a sufficiently small leaf as a unit: one thins it to a single value, the other returns it
 * as a group. Removal needs the rectangle used for insertion as well as the value, so the random
 * tests keep their own record of both. One of these compares each search with a plain scan, and
 * the last one condenses the order of all results into a single number.
 */
#include "GEO/geo_RTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace
{
using Tree = geo::RTree<int>;
using Rect = Tree::Rect;

// A point is a rectangle whose minimum and maximum coincide; both bounds are inclusive, so it can
// still be found.
Rect Point(std::int32_t x, std::int32_t y)
{
    return Rect{{x, y}, {x, y}};
}

// A multiset ignores the order of the results but keeps duplicates, so a value reported twice
// makes the comparison fail.
std::multiset<int> Found(const Tree& tree, const Rect& rect)
{
    std::multiset<int> found;
    tree.Search(rect,
                [&](int value)
                {
                    // Returning true lets the search go on; false would end it.
                    found.insert(value);
                    return true;
                });
    return found;
}

std::multiset<int> All(const Tree& tree)
{
    // No width is as small as -1, so no leaf is thinned and every stored value comes back.
    const auto values = tree.ValuesFilteredByMinDist(-1);
    return {values.begin(), values.end()};
}

TEST(RTree, SearchReportsEveryOverlapIncludingTouching)
{
    Tree tree;
    EXPECT_EQ(tree.Search(Rect{{-100, -100}, {100, 100}}, [](int) { return true; }), 0);

    tree.Insert(Rect{{0, 0}, {10, 10}}, 1);
    tree.Insert(Point(20, 5), 2);
    tree.Insert(Rect{{-5, -5}, {-1, -1}}, 3);
    EXPECT_EQ(Found(tree, Rect{{10, 10}, {30, 30}}), (std::multiset<int>{1})); // corner
    EXPECT_EQ(Found(tree, Rect{{10, 0}, {20, 4}}), (std::multiset<int>{1}));   // edge
    EXPECT_EQ(Found(tree, Rect{{11, 5}, {20, 6}}), (std::multiset<int>{2})); // point on the border
    EXPECT_EQ(Found(tree, Point(5, 5)), (std::multiset<int>{1}));
    EXPECT_EQ(Found(tree, Rect{{-10, -10}, {30, 30}}), (std::multiset<int>{1, 2, 3}));

    int calls = 0;
    // The callback returns false on its first call, which ends the search. The value it was given
    // still counts, so the result is 1 and not 0.
    EXPECT_EQ(tree.Search(Rect{{-10, -10}, {30, 30}}, [&](int) { return ++calls < 1; }), 1);
    EXPECT_EQ(calls, 1);
}

TEST(RTree, TheNinthValueSplitsTheRootLeafIntoFiveAndFour)
{
    Tree tree;
    for (int i = 0; i < 8; ++i)
        tree.Insert(Point(i * 10, 0), i);
    // A root leaf gives every value and no group, whatever the distance.
    EXPECT_EQ(tree.ValuesFilteredByMinDist(std::numeric_limits<std::int32_t>::max()).size(), 8u);
    EXPECT_TRUE(tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max()).empty());

    // Eight values fill a leaf; the ninth forces a split and puts a new root above the two halves.
    tree.Insert(Point(80, 0), 8);
    const auto groups = tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max());
    ASSERT_EQ(groups.size(), 2u);
    // Which half comes first is left open, so the sizes are compared without order.
    std::multiset<std::size_t> sizes{groups.front().size(), groups.back().size()};
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{4, 5}));
    // The leaves lie on a line: no width in one dimension is small enough for the filter, not
    // for the grouping.
    EXPECT_EQ(tree.ValuesFilteredByMinDist(10).size(), 2u);
    // The points are 10 apart, so a leaf of four or five spans at least 30 in x and 0 in y. The
    // filter is content with the y width and gives one value per leaf; grouping needs both widths
    // within the distance.
    EXPECT_TRUE(tree.ValuesGroupedByMinDist(10).empty());
    EXPECT_EQ(All(tree).size(), 9u);
}

TEST(RTree, ExtentsAreExactOverTheWholeCoordinateRange)
{
    Tree tree;
    for (int i = 0; i < 8; ++i)
        tree.Insert(Point(0, i), i);
    // This width is 2^32 - 1, which does not fit 32 bits: a subtraction in int32 would wrap to -1
    // and make the widest leaf look the smallest. The next rectangle does the same in the other
    // dimension.
    tree.Insert(Rect{{0, std::numeric_limits<std::int32_t>::min()},
                     {0, std::numeric_limits<std::int32_t>::max()}},
                8);
    tree.Insert(Rect{{std::numeric_limits<std::int32_t>::min(), 0},
                     {std::numeric_limits<std::int32_t>::max(), 0}},
                9);
    // Every leaf spans the whole range in one dimension: none is small in both.
    EXPECT_TRUE(tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max()).empty());
}

TEST(RTree, RemovingUntilALeafIsUnderfullReinsertsItsValuesAndShrinksTheRoot)
{
    Tree tree;
    for (int i = 0; i < 9; ++i)
        tree.Insert(Point(i * 10, 0), i);
    const auto groups = tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max());
    // Four values are the fewest a leaf may keep, so taking one from this leaf leaves it
    // underfull, while the leaf of five could spare one.
    const auto& smaller = groups.front().size() == 4 ? groups.front() : groups.back();

    tree.Remove(Point(0, 0), 1000); // never inserted
    // Removing something that is not stored must leave the leaves exactly as they were, including
    // their order.
    EXPECT_EQ(tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max()), groups);

    const int gone = smaller.front();
    // Value i was stored at x = i * 10, which gives back the rectangle that Remove needs. The
    // three values left over and the other five make eight, just enough for a single leaf.
    tree.Remove(Point(gone * 10, 0), gone);
    // The leaf of 3 was taken out and its values went to the other leaf, now the only child:
    // it became the root.
    EXPECT_TRUE(tree.ValuesGroupedByMinDist(std::numeric_limits<std::int32_t>::max()).empty());
    std::multiset<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8};
    expected.erase(gone);
    EXPECT_EQ(All(tree), expected);
    EXPECT_EQ(Found(tree, Rect{{-1, -1}, {100, 1}}), expected);
}

TEST(RTree, RemoveFindsTheValueOnlyBelowOverlappingBranches)
{
    Tree tree;
    // Forty values need at least five leaves, so Remove has branches to choose between.
    for (int i = 0; i < 40; ++i)
        tree.Insert(Point(i * 10, 0), i);
    // Value 7 is stored, but at x = 70. No branch overlaps the rectangle given here, so the search
    // for it never reaches its leaf and it stays.
    tree.Remove(Point(-1000, -1000), 7);
    EXPECT_EQ(All(tree).count(7), 1u);
    tree.Remove(Point(70, 0), 7);
    EXPECT_EQ(All(tree).count(7), 0u);
}

// Random rectangles inserted and removed, every search checked against a plain scan.
TEST(RTree, AgreesWithABruteForceScan)
{
    std::mt19937 random(20261216);
    // The upper limit is lowered by the largest size, so that min + size cannot overflow 32 bits.
    std::uniform_int_distribution<std::int32_t> coordinate(
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max() - 200000000);
    std::uniform_int_distribution<std::int32_t> size(0, 200000000);
    const auto randomRect = [&]
    {
        Rect rect;
        for (int d = 0; d < 2; ++d)
        {
            rect.min[d] = coordinate(random);
            // About one width in four is zero, which mixes points and line segments in with the
            // rectangles.
            rect.max[d] = rect.min[d] + (random() % 4 == 0 ? 0 : size(random));
        }
        return rect;
    };
    // The reference rule: bounds are inclusive, so rectangles that merely touch do overlap, as in
    // the tree.
    const auto overlap = [](const Rect& a, const Rect& b)
    {
        return a.min[0] <= b.max[0] && b.min[0] <= a.max[0] && a.min[1] <= b.max[1] &&
               b.min[1] <= a.max[1];
    };

    Tree tree;
    // Keeps the exact rectangle for each value, as Remove needs it and the scan below compares
    // against it.
    std::map<int, Rect> stored;
    int next = 0;
    for (int round = 0; round < 20; ++round)
    {
        for (int i = 0; i < 300; ++i)
        {
            stored[next] = randomRect();
            tree.Insert(stored[next], next);
            ++next;
        }
        // Each round adds 300 and removes 120, so the tree grows by 180 a round to 3600 while
        // nodes keep being split and dissolved.
        for (int i = 0; i < 120 && !stored.empty(); ++i)
        {
            auto victim = stored.begin();
            std::advance(victim, random() % stored.size());
            tree.Remove(victim->second, victim->first);
            stored.erase(victim);
        }
        for (int q = 0; q < 30; ++q)
        {
            const Rect query = randomRect();
            std::multiset<int> expected;
            for (const auto& [value, rect] : stored)
            {
                if (overlap(rect, query))
                    expected.insert(value);
            }
            ASSERT_EQ(Found(tree, query), expected);
        }
        std::multiset<int> all;
        for (const auto& entry : stored)
            all.insert(entry.first);
        // Checks the whole content as well, since the random queries might miss a value that was
        // lost or left behind.
        ASSERT_EQ(All(tree), all);
    }
}
// The order of the values that searches and the distance filters give depends on the whole shape
// of the tree: a digest of it over random insertions and removals on a fixed seed pins that shape
// to what the tree built before its node storage changed.
TEST(RTree, KeepsItsShapeOverRandomInsertionsAndRemovals)
{
    std::mt19937 random(41);
    // Uses the raw generator output with a remainder, because the standard fixes the sequence of
    // mt19937 but not that of the distributions. The minimum lies within a billion of zero and the
    // width is below 5000000, so the sum stays within 32 bits.
    const auto randomRect = [&random]
    {
        Rect rect;
        for (int d = 0; d < 2; ++d)
        {
            rect.min[d] = static_cast<std::int32_t>(random() % 2000000000) - 1000000000;
            rect.max[d] =
                rect.min[d] + (random() % 3 == 0 ? 0 : static_cast<int>(random() % 5000000));
        }
        return rect;
    };
    std::uint64_t digest = 14695981039346656037u;
    // The multiplication after each exclusive-or makes the result depend on the order of the
    // values and not just on which ones occur. The unsigned arithmetic wraps by definition.
    const auto add = [&digest](std::int64_t value)
    { digest = (digest ^ static_cast<std::uint64_t>(value)) * 1099511628211u; };
    Tree tree;
    std::vector<std::pair<Rect, int>> stored;
    for (int i = 0; i < 30000; ++i)
    {
        stored.emplace_back(randomRect(), i);
        tree.Insert(stored.back().first, i);
        // Every seventh insertion is followed by a removal, 4285 in all, which leaves 25715
        // values.
        if (i % 7 == 6)
        {
            const std::size_t victim = random() % stored.size();
            tree.Remove(stored[victim].first, stored[victim].second);
            // Erasing keeps the order of the rest. Moving the last element into the gap would be
            // quicker, but later indices would then pick other victims and change the digest.
            stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(victim));
        }
    }
    for (int q = 0; q < 200; ++q)
    {
        // The search runs before the outer add is entered, so the values found go into the digest
        // first and their count after them.
        add(tree.Search(randomRect(),
                        [&add](int value)
                        {
                            add(value);
                            return true;
                        }));
    }
    for (const std::int32_t minDist : {0, 100000, 3000000, 40000000})
    {
        for (const int value : tree.ValuesFilteredByMinDist(minDist))
            add(value);
        for (const auto& group : tree.ValuesGroupedByMinDist(minDist))
        {
            // Stored values are never negative, so -1 marks where a group starts. Without it, the
            // same values divided differently would give the same digest.
            add(-1);
            for (const int value : group)
                add(value);
        }
    }
    // Any change to insertion, splitting or removal that alters the order of the results shows up
    // here, even when the searches still find the right values. So does an extra or reordered call
    // to the generator.
    EXPECT_EQ(digest, 16702888234652465929u);
}
} // namespace
