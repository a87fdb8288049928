/*
 * Checks that a cache hands each thread its own instance, and that instances can be dropped all
 * together or singly by reference.
 */
#include "THR/thr_ThreadLocalCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

TEST(ThreadLocalCache, GivesEachThreadItsOwnInstanceUntilCleared)
{
    thr::ThreadLocalCache_t<std::string> cache;
    std::string& mine = cache.GetInstance();
    EXPECT_EQ(mine, "");
    mine = "main";
    EXPECT_EQ(&cache.GetInstance(), &mine);

    std::string* other = nullptr;
    std::thread(
        [&]
        {
            // The cache, not the thread, keeps the instance alive, so the pointer is still
            // readable after the join.
            other = &cache.GetInstance();
            *other = "worker";
        })
        .join();
    EXPECT_NE(other, &mine);
    EXPECT_EQ(*other, "worker");
    EXPECT_EQ(cache.GetInstance(), "main");

    cache.Clear();
    EXPECT_EQ(cache.GetInstance(), "");
}

TEST(ThreadLocalCache, DeletesOnlyInstancesItHolds)
{
    thr::ThreadLocalCache_t<std::string> cache;
    cache.GetInstance() = "kept";
    const auto stranger = std::make_unique<std::string>("kept");
    // Instances are matched by address: this string has equal text but is not held.
    EXPECT_FALSE(cache.DeleteInstance(*stranger));
    EXPECT_EQ(cache.GetInstance(), "kept");

    std::string* other = nullptr;
    std::thread([&] { other = &cache.GetInstance(); }).join();
    // The main thread may delete an instance that another thread created; its own stays untouched.
    EXPECT_TRUE(cache.DeleteInstance(*other));
    EXPECT_EQ(cache.GetInstance(), "kept");
    EXPECT_TRUE(cache.DeleteInstance(cache.GetInstance()));
    EXPECT_EQ(cache.GetInstance(), "");
}
