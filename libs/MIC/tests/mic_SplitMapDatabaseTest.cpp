/*
 * Checks how a map set is cut into image parts for given capacities, and how the sizes of such
 * parts are estimated, summed and cached. A scoped helper replaces the estimator with one that
 * charges 1000 bytes per map and can fail for chosen map counts, so the expected cuts can be
 * worked out by hand. Splitting and summing go together, because the sum includes space that a
 * closed medium leaves empty. The last tests look at the cache key, the stored sizes and the size
 * that a part remembers for itself.
 */
#include "MIC/mic_SplitMapDatabase.h"
#include "MIC/mic_ProductSizeEstimateCache.h"

#include "ODB/maps/odb_Map.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
constexpr std::uint32_t gcSplitProduct = 0x00410001;
constexpr std::uint32_t gcOtherProduct = 0x00410002;
constexpr std::uint32_t gcBytesPerMap = 1000;

// Puts a fake estimate in place of the real one for one test, counting its calls: by default
// 1000 bytes per map; `fails` names map counts whose estimate fails.
class SplitEstimates_t
{
public:
    explicit SplitEstimates_t(std::set<std::size_t> fails = {}) : mFails(std::move(fails))
    {
        win::test::TestTree();
        // Sizes left from another test would be served without a call, which would spoil both the
        // figures and the call count.
        mic::ProductSizeEstimateCache().Clear();
        mic::ProductSizeEstimateCache().SetEstimator(
            [this](const odb::Database_t& set)
            {
                ++calls;
                // Failure goes by the number of maps, not by their ids, so a set can fail as a
                // whole while its halves succeed.
                if (mFails.count(set.maps().size()) != 0)
                    return mic::gcUnknownImageSize;
                // The cast gives both returns the same type, as a lambda without a declared return
                // type requires.
                return static_cast<std::uint32_t>(set.maps().size() * gcBytesPerMap);
            });
    }
    ~SplitEstimates_t()
    {
        mic::ProductSizeEstimateCache().SetEstimator({});
        mic::ProductSizeEstimateCache().Clear();
    }
    // The installed estimator keeps a pointer to this object, so the object must stay where it is
    // until the destructor has removed the estimator.
    SplitEstimates_t(const SplitEstimates_t&) = delete;
    SplitEstimates_t& operator=(const SplitEstimates_t&) = delete;

    int calls = 0;

private:
    std::set<std::size_t> mFails;
};

// The ids run from first to first + count - 1: a count of 3 from 5 gives maps 5, 6 and 7.
odb::Database_t SplitSet(std::uint32_t product, std::uint32_t count, std::uint32_t first = 1)
{
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    for (std::uint32_t id = first; id < first + count; ++id)
        set.map_insert(odb::Map_t(id, L"", product, L"", L""));
    return set;
}

std::vector<std::size_t> SplitCounts(const std::vector<mic::MapImgDatabase_t>& parts)
{
    std::vector<std::size_t> counts;
    for (const mic::MapImgDatabase_t& part : parts)
        counts.push_back(part.Database()->maps().size());
    return counts;
}

TEST(SplitMapDatabase, LargeProductsAreCutIntoEvenPartsOfAtMost1500Maps)
{
    // The number of parts is the map count divided by 1500, rounded up. 3001 maps make three parts
    // of 1000, and the map left over goes to the last.
    const struct
    {
        std::uint32_t maps;
        std::vector<std::size_t> parts;
    } cases[] = {{1500, {1500}}, {1501, {750, 751}}, {3001, {1000, 1000, 1001}}};
    for (const auto& c : cases)
    {
        const SplitEstimates_t estimates;
        std::vector<mic::MapImgDatabase_t> parts;
        EXPECT_TRUE(mic::SplitNMapDatabase(SplitSet(gcSplitProduct, c.maps), {}, parts));
        EXPECT_EQ(SplitCounts(parts), c.parts) << c.maps;
        // The first part holds the lowest map ids.
        EXPECT_EQ(parts.front().Database()->maps().begin()->MapId(), 1u);
    }
}

TEST(SplitMapDatabase, WithoutCapacitiesGroupsByProductAndSums)
{
    const SplitEstimates_t estimates;
    odb::Database_t set = SplitSet(gcSplitProduct, 3);
    // Ids 1 and 2 now occur in both products; a map is identified by product and id together.
    for (std::uint32_t id = 1; id <= 2; ++id)
        set.map_insert(odb::Map_t(id, L"", gcOtherProduct, L"", L""));
    std::vector<mic::MapImgDatabase_t> parts;
    EXPECT_TRUE(mic::SplitNMapDatabase(set, {}, parts));
    EXPECT_EQ(SplitCounts(parts), (std::vector<std::size_t>{3, 2}));
    for (const mic::MapImgDatabase_t& part : parts)
        EXPECT_FALSE(part.Assigned());
    std::uint64_t total = 0;
    EXPECT_TRUE(mic::NMapDatabaseSizeEstimate(set, {}, total));
    EXPECT_EQ(total, 5u * gcBytesPerMap);
}

TEST(SplitMapDatabase, FailingPartIsHalvedWithTheLargerHalfAtTheEnd)
{
    // Five maps fail as one set and are halved into 2 and 3. The last part starts at id 1, so the
    // low ids are at the end here, unlike in the even cut.
    const SplitEstimates_t estimates({5});
    std::vector<mic::MapImgDatabase_t> parts;
    EXPECT_TRUE(mic::SplitNMapDatabase(SplitSet(gcSplitProduct, 5), {}, parts));
    EXPECT_EQ(SplitCounts(parts), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(parts.back().Database()->maps().begin()->MapId(), 1u);
}

TEST(SplitMapDatabase, OneMapThatCannotBeEstimatedEndsTheSplit)
{
    // Two maps fail, and so does one, which cannot be halved any further; both calls have to give
    // up with false.
    const SplitEstimates_t estimates({1, 2});
    std::vector<mic::MapImgDatabase_t> parts;
    std::uint64_t total = 0;
    EXPECT_FALSE(mic::SplitNMapDatabase(SplitSet(gcSplitProduct, 2), {}, parts));
    EXPECT_FALSE(mic::NMapDatabaseSizeEstimate(SplitSet(gcSplitProduct, 2), {}, total));
    // The halving stopped: it did not go on asking without end.
    EXPECT_LT(estimates.calls, 10);
}

TEST(SplitMapDatabase, PartEqualToTheRoomLeftIsCutToNinetyFivePercent)
{
    // 20 maps need 20000 bytes, exactly the first capacity, and an equal size does not count as
    // fitting. 95 % of 20 maps is 19, so one map is left over.
    const SplitEstimates_t estimates;
    std::vector<mic::MapImgDatabase_t> parts;
    EXPECT_TRUE(
        mic::SplitNMapDatabase(SplitSet(gcSplitProduct, 20), {20 * gcBytesPerMap, 50000}, parts));
    EXPECT_EQ(SplitCounts(parts), (std::vector<std::size_t>{19, 1}));
    EXPECT_EQ(parts[0].CapacityIndex(), 0u);
    // The last map does not fit the 1000 bytes left (equal again, and 95 % of one map is none).
    EXPECT_TRUE(parts[1].Assigned());
    EXPECT_EQ(parts[1].CapacityIndex(), 1u);
}

TEST(SplitMapDatabase, RoomOfAtMostAFifthClosesTheCapacityAndCountsAsUsed)
{
    const SplitEstimates_t estimates;
    odb::Database_t set = SplitSet(gcSplitProduct, 10);
    for (std::uint32_t id = 1; id <= 10; ++id)
        set.map_insert(odb::Map_t(id, L"", gcOtherProduct, L"", L""));
    // Ten maps leave 12000 - 10000 = 2000 bytes, less than a fifth of the capacity (2400). The
    // medium is closed, and the second product goes whole to the next one instead of being cut to
    // fill the gap.
    const std::vector<std::uint64_t> capacities = {12000, 50000};
    std::vector<mic::MapImgDatabase_t> parts;
    EXPECT_TRUE(mic::SplitNMapDatabase(set, capacities, parts));
    ASSERT_EQ(SplitCounts(parts), (std::vector<std::size_t>{10, 10}));
    EXPECT_EQ(parts[0].CapacityIndex(), 0u);
    EXPECT_EQ(parts[1].CapacityIndex(), 1u);
    std::uint64_t total = 0;
    EXPECT_TRUE(mic::NMapDatabaseSizeEstimate(set, capacities, total));
    // Both parts and the 2000 bytes the first medium leaves empty.
    EXPECT_EQ(total, 22000u);

    // A part that no capacity takes stays unassigned.
    EXPECT_TRUE(mic::SplitNMapDatabase(set, {12000}, parts));
    // The vector still held the earlier split, whose second part was assigned; the call replaces
    // that content.
    EXPECT_FALSE(parts[1].Assigned());
}

TEST(SplitMapDatabase, CutPartThatCannotBeEstimatedFailsInsteadOfCountingFourGigabytes)
{
    // The set is cut to 19 maps, and the estimate of that part is the marker for an unknown size,
    // which must end the sum and not be added as bytes.
    const SplitEstimates_t estimates({19});
    std::uint64_t total = 0;
    EXPECT_FALSE(
        mic::NMapDatabaseSizeEstimate(SplitSet(gcSplitProduct, 20), {20 * gcBytesPerMap}, total));
    EXPECT_LT(total, std::uint64_t{1} << 32);
}

TEST(SizeEstimateCache, KeysOfOneProductHoldEveryMap)
{
    win::test::TestTree();
    const odb::Database_t set = SplitSet(gcSplitProduct, 3, 5);
    const mic::ProductSizeEstimateCache_t::MapSizeCacheKey_t key(set);
    EXPECT_TRUE(key.Valid);
    EXPECT_EQ(key.MapIdSum, 23u);
    EXPECT_EQ(key.FirstMapId, 5u);
    EXPECT_EQ(key.LastMapId, 7u);
    EXPECT_EQ(key.MapCount, 3u);

    // A key stands for the maps of one product; a second product makes it invalid and leaves its
    // sum at 0.
    odb::Database_t mixed = SplitSet(gcSplitProduct, 1);
    mixed.map_insert(odb::Map_t(1, L"", gcOtherProduct, L"", L""));
    const mic::ProductSizeEstimateCache_t::MapSizeCacheKey_t invalid(mixed);
    EXPECT_FALSE(invalid.Valid);
    EXPECT_EQ(invalid.MapIdSum, 0u);
}

TEST(SizeEstimateCache, MapSetsWithTheSameEndsSumAndCountKeepTheirOwnSizes)
{
    const SplitEstimates_t estimates;
    // {1, 4, 5, 9} and {1, 3, 6, 9} agree in ends, sum and count.
    const auto set = [](std::vector<std::uint32_t> ids, std::uint32_t extra)
    {
        odb::Database_t made(odb::Name_t(L"Set"), 32);
        for (const std::uint32_t id : ids)
            made.map_insert(odb::Map_t(id, L"", gcSplitProduct, L"", L""));
        for (std::uint32_t i = 0; i < extra; ++i)
            made.map_insert(odb::Map_t(100 + i, L"", gcSplitProduct, L"", L""));
        return made;
    };
    auto& cache = mic::ProductSizeEstimateCache();
    const odb::Database_t first = set({1, 4, 5, 9}, 0);
    const odb::Database_t second = set({1, 3, 6, 9}, 0);
    cache.Save(first, 111);
    cache.Save(second, 222);
    EXPECT_EQ(cache.PartialProductSizeEstimate(first), 111u);
    EXPECT_EQ(cache.PartialProductSizeEstimate(second), 222u);
    // {1, 4, 5} and {2, 3, 5} agree in last id, sum and count but not in the first id, so the
    // second set needs its own estimate of 3000 and must not get the stored 333.
    cache.Save(set({1, 4, 5}, 0), 333);
    EXPECT_EQ(cache.PartialProductSizeEstimate(set({2, 3, 5}, 0)), 3u * gcBytesPerMap);
    EXPECT_EQ(cache.PartialProductSizeEstimate(set({1, 4, 5}, 0)), 333u);
    // Estimated once, then served.
    const int calls = estimates.calls;
    EXPECT_EQ(cache.PartialProductSizeEstimate(set({2, 3, 5}, 0)), 3u * gcBytesPerMap);
    EXPECT_EQ(estimates.calls, calls);
}

TEST(MapImgDatabase, SizeIsCountedAgainOnlyAfterItsMapsChanged)
{
    const SplitEstimates_t estimates;
    auto set = std::make_shared<odb::Database_t>(SplitSet(gcSplitProduct, 2));
    mic::MapImgDatabase_t image(set);
    EXPECT_TRUE(image.SizeStale());
    EXPECT_EQ(image.MapImgSize(), 2 * gcBytesPerMap);
    EXPECT_FALSE(image.SizeStale());
    // The image shares this set, so it notices a map that is added through the other pointer.
    set->map_insert(odb::Map_t(50, L"", gcSplitProduct, L"", L""));
    EXPECT_TRUE(image.SizeStale());
    EXPECT_EQ(image.MapImgSize(), 3 * gcBytesPerMap);
    const mic::MapImgDatabase_t copy(image);
    // Emptying the set does not make the size stale, yet the answer is 0 and not the 3000 counted
    // before.
    set->map_clear();
    EXPECT_FALSE(image.SizeStale());
    EXPECT_EQ(image.MapImgSize(), 0u);

    // An image without a set, by a null pointer or by default, has size 0.
    mic::MapImgDatabase_t empty{std::shared_ptr<odb::Database_t>()};
    EXPECT_EQ(empty.MapImgSize(), 0u);
    EXPECT_EQ(mic::MapImgDatabase_t().MapImgSize(), 0u);
}
} // namespace
