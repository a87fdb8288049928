#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_PointerPredicates.h"
#include "GLO/glo_PointerQueue.h"
#include "GLO/glo_PointerSet.h"
#include "GLO/glo_PointerVector.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_ReferenceSet.h"
#include "GLO/glo_SmartPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Counts its deletions in a counter owned by the test.
template <class Counter> class Tracked_t : public Counter
{
public:
    Tracked_t(int value, std::atomic<int>& deletions) : mValue(value), mDeletions(&deletions) {}
    ~Tracked_t() override { ++*mDeletions; }
    bool operator<(const Tracked_t& other) const { return mValue < other.mValue; }

    int mValue;
    std::atomic<int>* mDeletions;
};

using Shared_t = Tracked_t<glo::RefCounter_t>;
using ThreadShared_t = Tracked_t<glo::ThreadSafeRefCounter_t>;

struct Item_t
{
    Item_t(int value, std::atomic<int>& deletions) : mValue(value), mDeletions(&deletions) {}
    Item_t(const Item_t&) = default;
    virtual ~Item_t() { ++*mDeletions; }
    bool operator<(const Item_t& other) const { return mValue < other.mValue; }

    int mValue;
    std::atomic<int>* mDeletions;
};

struct DerivedItem_t : Item_t
{
    using Item_t::Item_t;
};

std::vector<int> Values(const std::vector<Item_t*>& items)
{
    std::vector<int> values;
    for (const Item_t* item : items)
        values.push_back(item->mValue);
    return values;
}
} // namespace

TEST(SmartPtr, DeletesTheObjectWithItsLastHolder)
{
    std::atomic<int> deletions = 0;
    {
        glo::SmartPtr_t<Shared_t> first(new Shared_t(1, deletions));
        glo::SmartPtr_t<const Shared_t> second(first);
        first.Set(nullptr);
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(second->mValue, 1);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(SmartPtr, SettingTheHeldPointerKeepsTheObject)
{
    std::atomic<int> deletions = 0;
    glo::SmartPtr_t<Shared_t> holder(new Shared_t(1, deletions));
    holder.Set(holder.Get());
    const auto& same = holder; // through a reference: the assignment to itself is the point
    holder = same;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ((*holder).mValue, 1);
}

TEST(SmartPtr, AMoveHandsTheReferenceOver)
{
    std::atomic<int> deletions = 0;
    glo::SmartPtr_t<Shared_t> first(new Shared_t(1, deletions));
    Shared_t* const object = first.Get();
    glo::SmartPtr_t<Shared_t> second(std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), object);

    // The assigned holder's old object goes with its only reference; the moved one stays.
    glo::SmartPtr_t<Shared_t> third(new Shared_t(3, deletions));
    third = std::move(second);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(third->mValue, 1);
    auto& same = third; // through a reference: the move to itself is the point
    third = std::move(same);
    EXPECT_EQ(third->mValue, 1);
    third = glo::SmartPtr_t<Shared_t>();
    EXPECT_EQ(deletions, 2);
}

TEST(SmartPtr, ACopiedObjectStartsWithItsOwnCount)
{
    std::atomic<int> deletions = 0;
    glo::SmartPtr_t<Shared_t> original(new Shared_t(1, deletions));
    glo::SmartPtr_t<Shared_t>(new Shared_t(*original));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(original->mValue, 1);
}

TEST(SmartPtr, ThreadSafeCountsSurviveConcurrentHolders)
{
    std::atomic<int> deletions = 0;
    glo::SmartPtr_t<ThreadShared_t> holder(new ThreadShared_t(1, deletions));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [source = holder]
            {
                for (int i = 0; i < 20000; ++i)
                    glo::SmartPtr_t<ThreadShared_t> copy(source);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(deletions, 0);
    holder.Set(nullptr);
    EXPECT_EQ(deletions, 1);
}

TEST(AutoPtr, ResetDeletesOnlyAnotherObject)
{
    std::atomic<int> deletions = 0;
    glo::AutoPtr<Item_t> holder(new Item_t(1, deletions));
    holder.reset(holder.get());
    EXPECT_EQ(deletions, 0);
    holder.reset(new Item_t(2, deletions));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(holder->mValue, 2);
    holder.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(PointerVector, OwnsItsElementsAndMovesThemInOrder)
{
    std::atomic<int> deletions = 0;
    glo::PointerVector_t<Item_t> source;
    source.push_back(glo::AutoPtr<Item_t>(new Item_t(1, deletions)));
    source.push_back(DerivedItem_t(2, deletions));
    EXPECT_EQ(deletions, 1); // the temporary the copy was made from
    EXPECT_NE(dynamic_cast<DerivedItem_t*>(source[1]), nullptr);

    glo::PointerVector_t<Item_t> target;
    target.push_back(glo::AutoPtr<Item_t>(new Item_t(0, deletions)));
    target.push_back(glo::AutoPtr<Item_t>());
    source.move(target);
    EXPECT_TRUE(source.empty());
    ASSERT_EQ(target.size(), 4u);
    target.erase(target.begin() + 1);
    EXPECT_EQ(Values(target), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(deletions, 1);

    target.push_back(glo::AutoPtr<Item_t>());
    target.clear();
    EXPECT_EQ(deletions, 4);
}

TEST(PointerSet, DeletesADuplicateAndHandsErasedElementsOut)
{
    std::atomic<int> deletions = 0;
    {
        glo::PointerSet_t<Item_t> set;
        glo::AutoPtr<Item_t> item(new Item_t(1, deletions));
        EXPECT_TRUE(set.insert(item).second);
        EXPECT_EQ(item.get(), nullptr);

        item.reset(new Item_t(1, deletions));
        const auto [position, inserted] = set.insert(item);
        EXPECT_FALSE(inserted);
        EXPECT_EQ(item.get(), nullptr);
        EXPECT_EQ((*position)->mValue, 1);
        EXPECT_EQ(deletions, 1);

        item.reset(new Item_t(2, deletions));
        set.insert(item);
        glo::AutoPtr<Item_t> out(new Item_t(9, deletions));
        const auto next = set.erase(set.begin(), out);
        EXPECT_EQ(next, set.begin());
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(out->mValue, 1);
        EXPECT_EQ(set.size(), 1u);
    }
    EXPECT_EQ(deletions, 4);
}

TEST(PointerQueue, DeletesWhatIsLeftAndLeavesPoppedElementsToTheCaller)
{
    std::atomic<int> deletions = 0;
    Item_t* popped = nullptr;
    {
        glo::PointerQueue_t<Item_t> queue;
        queue.push_back(new Item_t(1, deletions));
        queue.push_back(nullptr);
        queue.push_back(new Item_t(2, deletions));
        popped = queue.front();
        queue.pop_front();
    }
    EXPECT_EQ(deletions, 1);
    delete popped;
}

TEST(ReferenceSet, DeletesNothing)
{
    std::atomic<int> deletions = 0;
    Item_t a(1, deletions);
    Item_t b(2, deletions);
    {
        glo::ReferenceSet_t<Item_t> set;
        set.insert(&b);
        set.insert(&a);
        EXPECT_EQ(*set.begin(), &a);
        set.erase(set.begin());
    }
    EXPECT_EQ(deletions, 0);
}

TEST(PointerDeathTest, DereferencingNothingHalts)
{
    const glo::SmartPtr_t<Shared_t> shared;
    EXPECT_EQ(shared.Get(), nullptr);
    EXPECT_DEATH(shared->mValue++, "glo_SmartPtr.h");
    EXPECT_DEATH((*shared).mValue++, "glo_SmartPtr.h");

    const glo::AutoPtr<Item_t> owned;
    EXPECT_DEATH(owned->mValue++, "glo_AutoPtr.h");
    EXPECT_DEATH((*owned).mValue++, "glo_AutoPtr.h");

    std::atomic<int> deletions = 0;
    const Item_t item(1, deletions);
    EXPECT_DEATH(glo::PointerLessThanPredicate_t<const Item_t*>()(&item, nullptr),
                 "glo_PointerPredicates.h");
}
