#include "GLO/glo_MRUCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Value_t
{
    Value_t() { ++sAlive; }
    explicit Value_t(int v) : value(v) { ++sAlive; }
    ~Value_t() { --sAlive; }
    Value_t(const Value_t&) = delete;
    Value_t& operator=(const Value_t&) = delete;
    int value = 0;
    static inline int sAlive = 0;
};

struct Recording_t
{
    static inline std::vector<int> sRemoved;
    static void Removing(const int& key, Value_t&) { sRemoved.push_back(key); }
};

TEST(PointerMRUCache, EvictsTheLeastRecentlyUsedAndKeepsItAsTheSpare)
{
    glo::PointerMRUCache_t<int, Value_t> cache(2);
    cache.InsertImpl(1, std::make_unique<Value_t>(10));
    Value_t* two = cache.InsertImpl(2, std::make_unique<Value_t>(20));
    ASSERT_NE(cache.FindImpl(1), nullptr);
    cache.InsertImpl(3, std::make_unique<Value_t>(30));
    EXPECT_EQ(cache.FindImpl(2), nullptr);
    EXPECT_EQ(cache.FindImpl(1)->value, 10);
    EXPECT_EQ(cache.FindImpl(3)->value, 30);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(Value_t::sAlive, 3);

    std::unique_ptr<Value_t> spare = cache.allocateValue();
    EXPECT_EQ(spare.get(), two);
    EXPECT_EQ(cache.allocateValue()->value, 0);
}

TEST(PointerMRUCache, FollowsTheOrderOfUse)
{
    glo::PointerMRUCache_t<int, Value_t> cache(3);
    for (int key : {1, 2, 3})
        cache.InsertImpl(key, std::make_unique<Value_t>(key));
    cache.FindImpl(1);                          // order of use, newest first: 1 3 2
    cache.FindImpl(3);                          // 3 1 2
    cache.InsertImpl(4, cache.allocateValue()); // evicts 2
    cache.InsertImpl(5, cache.allocateValue()); // evicts 1
    EXPECT_EQ(cache.FindImpl(2), nullptr);
    EXPECT_EQ(cache.FindImpl(1), nullptr);
    ASSERT_NE(cache.FindImpl(3), nullptr);      // 3 5 4
    cache.InsertImpl(6, cache.allocateValue()); // evicts 4
    EXPECT_EQ(cache.FindImpl(4), nullptr);
    EXPECT_NE(cache.FindImpl(5), nullptr);
    EXPECT_NE(cache.FindImpl(6), nullptr);
}

TEST(PointerMRUCache, OfCapacityOneKeepsOnlyTheLastEntry)
{
    glo::PointerMRUCache_t<int, Value_t> cache(1);
    for (int key = 1; key <= 4; ++key)
    {
        cache.InsertImpl(key, cache.allocateValue());
        EXPECT_EQ(cache.Count(), 1u);
        EXPECT_EQ(cache.FindImpl(key - 1), nullptr);
        EXPECT_NE(cache.FindImpl(key), nullptr);
    }
    EXPECT_EQ(Value_t::sAlive, 2); // the entry and the spare
}

TEST(PointerMRUCache, ClearsEveryValueAndTheSpare)
{
    {
        glo::PointerMRUCache_t<int, Value_t, Recording_t> cache(2);
        for (int key : {1, 2, 3})
            cache.InsertImpl(key, std::make_unique<Value_t>(key));
        cache.clearWithRemoving();
        EXPECT_EQ(Recording_t::sRemoved, (std::vector<int>{2, 3}));
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(Value_t::sAlive, 0);
        cache.InsertImpl(7, std::make_unique<Value_t>(7));
        cache.InsertImpl(8, std::make_unique<Value_t>(8));
        cache.InsertImpl(9, std::make_unique<Value_t>(9));
        EXPECT_EQ(cache.FindImpl(7), nullptr);
    }
    EXPECT_EQ(Value_t::sAlive, 0);
}

TEST(MRUCache, DeletesEvictedValuesAtOnce)
{
    {
        glo::MRUCache_t<unsigned short, Value_t> cache(2);
        for (unsigned short key : {1, 2, 3})
            cache.InsertImpl(key, std::make_unique<Value_t>(key));
        EXPECT_EQ(Value_t::sAlive, 2);
        EXPECT_EQ(cache.FindImpl(1), nullptr);
        cache.clear();
        EXPECT_EQ(Value_t::sAlive, 0);
        cache.InsertImpl(5, std::make_unique<Value_t>(5));
    }
    EXPECT_EQ(Value_t::sAlive, 0);
}
} // namespace
