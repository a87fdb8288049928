/*
 * Checks a keyed map that keeps a spatial index of its entries' boxes in step with the entries
 * themselves. Each test changes the map through insert, erase, clear or ChangeKey, or copies it,
 * and then compares what the map holds with what the index finds. RecordBox_t supplies the
 * rectangle for a record, and Find turns a query's result into keys. A box across 180 degrees is
 * indexed as two rectangles, so its key can turn up twice in one result. A randomised test
 * compares the index with a plain scan over all entries.
 */
#include "GEO/geo_SpatialMap.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace
{
// A record with a box; an empty box is stored one unit beyond the north pole, as the
// database's tables do.
struct Record_t
{
    geo::Box_t box;
    // Makes RecordBox_t throw, so that a test can let an insert fail while the box is being worked
    // out.
    bool brokenBox = false;
};

struct RecordBox_t
{
    geo::BoundingBox_t operator()(const Record_t& record) const
    {
        if (record.brokenBox)
            throw glo::OutOfRange_t(__FILE__, __LINE__, L"broken box");
        // A latitude above the maximum lies outside every valid query, so a record with an empty
        // box stays in the map but is not found by box.
        if (record.box.IsEmpty())
            return geo::BoundingBox_t(geo::gcMaxLat.Value() + 1, 0, geo::gcMaxLat.Value() + 1, 0);
        return geo::BoundingBox_t(record.box);
    }
};

using Map = geo::SpatialMap_t<int, Record_t, RecordBox_t>;

geo::Semicircle_t Deg(double degrees)
{
    return geo::ToSemicircle(degrees, 360.0, geo::gcSemicirclesPerDegree);
}

// The order is north, east, south, west. An east edge smaller than the west edge means that the
// box runs across 180 degrees, as in Box(5, -178, -5, 178), which is four degrees wide.
geo::Box_t Box(geo::Semicircle_t north, geo::Semicircle_t east, geo::Semicircle_t south,
               geo::Semicircle_t west)
{
    return geo::Box_t(geo::Position_t(north, east), geo::Position_t(south, west));
}

geo::Box_t Box(double north, double east, double south, double west)
{
    return Box(Deg(north), Deg(east), Deg(south), Deg(west));
}

geo::Box_t PointBox(double lat, double lon)
{
    return Box(lat, lon, lat, lon);
}

const geo::Box_t scEverywhere = Box(geo::gcMaxLat, geo::gcMaxLon, geo::gcMinLat, geo::gcMinLon);

// A multiset keeps duplicates, so a test can see whether one or both rectangles of an entry were
// found.
std::multiset<int> Keys(const Map::SpatialIndex::List_t& found)
{
    std::multiset<int> keys;
    for (const auto& entry : found)
        keys.insert(entry->first);
    return keys;
}

std::multiset<int> Find(const Map& map, const geo::Box_t& box)
{
    return Keys(*map.Index().Find(box));
}

TEST(SpatialMap, QueriesAcross180Degrees)
{
    Map map;
    map.insert({1, {PointBox(0, 175)}});
    map.insert({2, {PointBox(0, -175)}});
    map.insert({3, {PointBox(0, 0)}});
    map.insert(
        {4, {Box(geo::Semicircle_t(0), geo::gcMinLon, geo::Semicircle_t(0), geo::gcMinLon)}});
    map.insert({5, {Box(5, -178, -5, 178)}}); // stored as two rectangles
    map.insert({6, {geo::Box_t()}});

    // The query runs from 170 east to -170. Entry 5 is found through both its rectangles, 178 to
    // 180 and -180 to -178, while entry 3 at longitude 0 lies outside.
    EXPECT_EQ(Find(map, Box(10, -170, -10, 170)), (std::multiset<int>{1, 2, 4, 5, 5}));
    // A query whose east edge is 180 degrees itself still finds what lies on it.
    EXPECT_EQ(Find(map, Box(geo::Semicircle_t(0), geo::gcMinLon, geo::Semicircle_t(0), Deg(170))),
              (std::multiset<int>{1, 4, 5, 5}));
    // This query goes the long way round, from -179 through 0 to 179. It meets entry 5 at both
    // ends but misses entry 4, which lies on 180 degrees itself.
    EXPECT_EQ(Find(map, Box(10, 179, -10, -179)), (std::multiset<int>{1, 2, 3, 5, 5}));
    // Entry 6 is missing even here because its empty box is filed beyond the pole.
    EXPECT_EQ(Find(map, scEverywhere), (std::multiset<int>{1, 2, 3, 4, 5, 5}));
    EXPECT_THROW(map.Index().Find(geo::Box_t()), glo::OutOfRange_t);
}

TEST(SpatialMap, InsertKeepsAnExistingKey)
{
    Map map;
    const auto first = map.insert({7, {PointBox(10, 10)}});
    EXPECT_TRUE(first.second);
    const auto again = map.insert({7, {PointBox(-10, -10)}});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, first.first);
    EXPECT_TRUE(map.find(7)->second.box.Equals(PointBox(10, 10)));
    // The refused value must not leave its rectangle in the index, or a query at (-10, -10) would
    // find something.
    EXPECT_TRUE(Find(map, Box(-9, -9, -11, -11)).empty());
    EXPECT_EQ(map.size(), 1u);
}

TEST(SpatialMap, EraseTakesOutEveryRectangleOfTheEntry)
{
    Map map;
    map.insert({1, {Box(5, -178, -5, 178)}});
    map.insert({2, {PointBox(1, 1)}});
    EXPECT_EQ(map.erase(1), 1u);
    EXPECT_EQ(map.erase(1), 0u);
    EXPECT_EQ(Find(map, scEverywhere), (std::multiset<int>{2}));
    // Erasing end() is accepted and changes nothing: entry 2 is still there for the next line.
    map.erase(map.end());
    map.erase(map.find(2));
    EXPECT_TRUE(map.empty());
    // A minimum distance of -1 filters nothing out, so this reads every rectangle in the tree,
    // including any that a box query could not reach.
    EXPECT_TRUE(map.Index().Tree().ValuesFilteredByMinDist(-1).empty());
}

TEST(SpatialMap, AFailingBoxLeavesTheMapAsItWas)
{
    Map map;
    map.insert({1, {PointBox(1, 1)}});
    Record_t broken{PointBox(2, 2), true};
    // The box functor throws during the insert. Neither the map nor the index may keep a trace of
    // key 2, or the two would disagree from then on.
    EXPECT_THROW(map.insert({2, broken}), glo::OutOfRange_t);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find(2), map.end());
    EXPECT_EQ(Find(map, scEverywhere), (std::multiset<int>{1}));
}

TEST(SpatialMap, CopiesIndexTheirOwnEntries)
{
    Map map;
    for (int i = 0; i < 50; ++i)
        map.insert({i, {Box(i, i * 7 - 170, i - 1, i * 7 - 175)}});
    const Map copy(map);
    const auto found = copy.Index().Find(Box(20, 100, -20, -100));
    // Entries 11 to 20, among others, overlap the query; without this check the loop below could
    // pass on an empty result.
    ASSERT_FALSE(found->empty());
    for (const auto& entry : *found)
        EXPECT_EQ(&*copy.find(entry->first), entry);
    EXPECT_EQ(Keys(*found), Find(map, Box(20, 100, -20, -100)));
}

TEST(SpatialMap, ClearEmptiesMapAndIndex)
{
    Map map;
    for (int i = 0; i < 30; ++i)
        map.insert({i, {PointBox(i, i)}});
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(Find(map, scEverywhere).empty());
    // Inserting after clear shows that the index is still usable and not merely emptied.
    map.insert({1, {PointBox(1, 1)}});
    EXPECT_EQ(Find(map, scEverywhere), (std::multiset<int>{1}));
}

TEST(SpatialMap, EveryChangeCountsAndACopyStartsAtZero)
{
    Map map;
    std::uint64_t last = map.Changes();
    // Compares the counter with its value at the previous call and then remembers the new one, so
    // each check covers only the step just before it. Leaving out a call would blend two steps.
    const auto grew = [&]
    {
        const bool more = map.Changes() > last;
        last = map.Changes();
        return more;
    };
    map.insert({1, {PointBox(1, 1)}});
    EXPECT_TRUE(grew());
    map.insert({1, {PointBox(2, 2)}});
    EXPECT_FALSE(grew());
    EXPECT_THROW(map.insert({2, {PointBox(2, 2), true}}), glo::OutOfRange_t);
    EXPECT_FALSE(grew());
    // Asking for modifiable access counts as a change by itself: brokenBox was already false, so
    // the assignment alters nothing.
    map.Modifiable(map.find(1)).brokenBox = false;
    EXPECT_TRUE(grew());
    EXPECT_EQ(map.erase(7), 0u);
    EXPECT_FALSE(grew());
    map.erase(map.find(1));
    EXPECT_TRUE(grew());
    // The map is already empty at this point, yet clear still counts as a change.
    map.clear();
    EXPECT_TRUE(grew());
    EXPECT_EQ(Map(map).Changes(), 0u);
}

// A new key moves the entry, whose box queries then find it under that key at the same
// address; a taken key or a throwing newKey leaves it as it was.
TEST(SpatialMap, ChangeKeyMovesTheEntryAndKeepsItsRectangles)
{
    enum class Ask_t
    {
        Key,
        Throw
    };
    struct Case_t
    {
        const char* name;
        int newKey;
        Ask_t ask;
        bool filed;
        int keyAfter;
    };
    // An entry's own key does not count as taken: it is filed and counted as a change. Key 5
    // belongs to another entry, so that call is refused and the entry stays under 3.
    const Case_t cases[] = {
        {"a free key after the others", 9, Ask_t::Key, true, 9},
        {"a free key before the others", -4, Ask_t::Key, true, -4},
        {"its own key", 3, Ask_t::Key, true, 3},
        {"a key that is taken", 5, Ask_t::Key, false, 3},
        {"newKey throwing", 9, Ask_t::Throw, false, 3},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        Map map;
        map.insert({1, {PointBox(1, 1)}});
        map.insert({3, {Box(5, -178, -5, 178)}}); // stored as two rectangles
        map.insert({5, {PointBox(2, 2)}});
        // The index refers to entries by address, so ChangeKey has to move the entry to its new
        // place without copying it. The address is compared again after the call.
        const Map::Entry_t address = &*map.find(3);
        const std::uint64_t changes = map.Changes();
        const auto newKey = [&]
        {
            if (c.ask == Ask_t::Throw)
                throw glo::OutOfRange_t(__FILE__, __LINE__, L"no key");
            return c.newKey;
        };
        if (c.ask == Ask_t::Throw)
        {
            EXPECT_THROW(map.ChangeKey(map.find(3), newKey), glo::OutOfRange_t);
        }
        else
        {
            const auto [entry, filed] = map.ChangeKey(map.find(3), newKey);
            EXPECT_EQ(filed, c.filed);
            EXPECT_EQ(&*entry, address);
        }
        // The counter moves exactly when the entry was filed, so a refusal or an exception leaves
        // it alone.
        EXPECT_EQ(map.Changes() > changes, c.filed);
        ASSERT_EQ(map.size(), 3u);
        EXPECT_EQ(&*map.find(c.keyAfter), address);
        EXPECT_TRUE(map.find(c.keyAfter)->second.box.Equals(Box(5, -178, -5, 178)));
        std::vector<int> keys;
        for (const auto& [key, record] : map)
            keys.push_back(key);
        // A key changed in place, without moving the entry, would break the ascending order that
        // lookups rely on.
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_EQ(Find(map, Box(1, -179, -1, 179)), (std::multiset<int>{c.keyAfter, c.keyAfter}));
        EXPECT_EQ(Find(map, PointBox(2, 2)), (std::multiset<int>{5}));
        // Erasing takes out both of its rectangles, found through the entry's address.
        map.erase(c.keyAfter);
        EXPECT_EQ(Find(map, scEverywhere), (std::multiset<int>{1, 5}));
    }
}

TEST(SpatialMap, SmallTablesAreNeitherThinnedNorGrouped)
{
    Map map;
    for (int i = 0; i < 8; ++i)
        map.insert({i, {PointBox(0, i * 0.001)}});
    // With 8 entries there is no grouping and filtering returns them all, even at a distance far
    // beyond the 0.007 degrees they span. With 200 entries each one lands in a group and filtering
    // drops some.
    EXPECT_TRUE(map.GroupByMinDistance(2147483647)->empty());
    EXPECT_EQ(map.FilterByMinDistance(2147483647)->size(), 8u);

    for (int i = 8; i < 200; ++i)
        map.insert({i, {PointBox(0, i * 0.001)}});
    std::size_t grouped = 0;
    const auto groups = map.GroupByMinDistance(2147483647);
    for (const auto& group : *groups)
        grouped += group.size();
    EXPECT_EQ(grouped, 200u);
    EXPECT_LT(map.FilterByMinDistance(2147483647)->size(), 200u);
}

// Random boxes, many across 180 degrees or on it, inserted, erased and re-keyed; every query
// checked against Box_t::Overlaps over all entries, and the index checked to hold exactly one
// rectangle per entry, two for those across 180 degrees.
TEST(SpatialMap, AgreesWithABruteForceScan)
{
    // The fixed seed makes every run produce the same sequence, so a failure can be repeated.
    std::mt19937 random(15);
    // A quarter of the draws land exactly on one of the two longitude limits, which evenly spread
    // values would hardly ever hit.
    const auto randomLon = [&]() -> geo::Semicircle_t
    {
        switch (random() % 8)
        {
        case 0:
            return geo::gcMinLon;
        case 1:
            return geo::gcMaxLon;
        default:
            return geo::Semicircle_t(static_cast<std::int32_t>(random()));
        }
    };
    const auto randomBox = [&](std::uint32_t maxWidth)
    {
        const std::int32_t height = random() % (1u << 28);
        // South is at least -2^30 and at most 2^30 - height - 1, so adding the height keeps north
        // below the pole at 2^30.
        const std::int32_t south = std::int32_t(random() % ((1u << 31) - height)) - (1 << 30);
        const geo::Semicircle_t west = randomLon();
        // The sum is formed unsigned so that it wraps at 180 degrees without signed overflow: west
        // 2147483000 plus 1000 becomes -2147483296, east of the line. One box in eight takes an
        // unrelated east edge and may be of any width.
        const geo::Semicircle_t east =
            random() % 8 == 0 ? randomLon()
                              : geo::Semicircle_t(std::int32_t(std::uint32_t(west.Value()) +
                                                               random() % maxWidth));
        return Box(geo::Semicircle_t(south + height), east, geo::Semicircle_t(south), west);
    };

    Map map;
    int next = 0;
    for (int round = 0; round < 10; ++round)
    {
        for (int i = 0; i < 200; ++i)
            map.insert({next++, {randomBox(1u << 28)}});
        // Some keys drawn here are already gone, which also exercises erasing a key that is
        // missing.
        for (int i = 0; i < 80; ++i)
            map.erase(static_cast<int>(random() % next));
        for (int i = 0; i < 80; ++i)
        {
            const auto entry = map.find(static_cast<int>(random() % next));
            // Keys come from next and are not reused, so the new key is free each time; the check
            // is needed because the drawn key may have been erased or renamed.
            if (entry != map.end())
                map.ChangeKey(entry, [&next] { return next++; });
        }

        std::size_t rectangles = 0;
        for (const auto& [key, record] : map)
            rectangles += record.box.East() < record.box.West() ? 2 : 1;
        // Equality catches both kinds of error: rectangles left behind by erased entries and
        // rectangles missing for live ones.
        ASSERT_EQ(map.Index().Tree().ValuesFilteredByMinDist(-1).size(), rectangles);

        for (int q = 0; q < 40; ++q)
        {
            const geo::Box_t query = randomBox(1u << 30);
            std::set<int> expected;
            for (const auto& [key, record] : map)
            {
                if (record.box.Overlaps(query))
                    expected.insert(key);
            }
            const auto found = Find(map, query);
            // Sets are compared because an entry stored as two rectangles may be found once or
            // twice, depending on the query.
            ASSERT_EQ(std::set<int>(found.begin(), found.end()), expected);
        }
    }
}
} // namespace

TEST(SpatialMap, AMovedValueStaysWithItsOwnerWhenTheKeyIsTaken)
{
    struct Points_t
    {
        geo::Box_t box;
        std::vector<int> points;
    };
    struct PointsBox_t
    {
        geo::BoundingBox_t operator()(const Points_t& value) const
        {
            return geo::BoundingBox_t(value.box);
        }
    };
    geo::SpatialMap_t<int, Points_t, PointsBox_t> map;
    Points_t first{PointBox(1, 1), {1, 2, 3}};
    EXPECT_TRUE(map.insert(7, std::move(first)).second);
    EXPECT_EQ(map.find(7)->second.points, (std::vector<int>{1, 2, 3}));
    Points_t second{PointBox(2, 2), {4}};
    // The value is moved from only if the key is free. Reading second after std::move is
    // deliberate here: its points must still be there when the insert is refused.
    EXPECT_FALSE(map.insert(7, std::move(second)).second);
    EXPECT_EQ(second.points, std::vector<int>{4});
    EXPECT_EQ(map.find(7)->second.points, (std::vector<int>{1, 2, 3}));
    // Only the first insert counted as a change.
    EXPECT_EQ(map.Changes(), 1u);
}
