/*
 * Checks the locks with real threads, then the text an error carries. Where a thread must be seen
 * to block, the test sleeps for gcSettle and looks at a flag the thread sets once it is through.
 */
#include "WIN/win_CriticalSection.h"
#include "WIN/win_Error.h"
#include "WIN/win_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Long enough for a thread that is not blocked to get through.
constexpr auto gcSettle = 20ms;
} // namespace

TEST(CriticalSection, AThreadThatEnteredTwiceMustLeaveTwice)
{
    win::CriticalSection_t section;
    section.Enter();
    section.Enter();
    std::atomic<bool> entered = false;
    std::thread other(
        [&]
        {
            win::SmartCriticalSection_t lock(section);
            entered = true;
        });
    std::this_thread::sleep_for(gcSettle);
    EXPECT_FALSE(entered);
    section.Leave();
    std::this_thread::sleep_for(gcSettle);
    // One Leave undoes one Enter, so the count is still 1 and the other thread stays out.
    EXPECT_FALSE(entered);
    section.Leave();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(CriticalSection, TheSingletonSectionExcludesNothing)
{
    win::CriticalSection_t& section = glo::SingletonCriticalSection();
    EXPECT_EQ(&section, &glo::SingletonCriticalSection());
    win::SmartCriticalSection_t held(section);
    std::thread other([&] { win::SmartCriticalSection_t lock(section); });
    // The join returns only if the other thread could enter while this one still holds the
    // section.
    other.join();
}

TEST(Mutex, DestructionWaitsForTheHolder)
{
    auto mutex = std::make_unique<win::Mutex_t>();
    std::atomic<bool> held = false;
    std::atomic<bool> released = false;
    std::thread holder(
        [&]
        {
            win::SmartMutex_t lock(*mutex);
            EXPECT_TRUE(mutex->Acquire());
            mutex->Release();
            held = true;
            std::this_thread::sleep_for(gcSettle);
            released = true;
        });
    // The holder must own the mutex before the reset, or destruction would have nothing to wait
    // for.
    while (!held)
        std::this_thread::yield();
    // The flag is set before the holder's lock goes out of scope, so it must be true once the
    // destructor has returned.
    mutex.reset();
    EXPECT_TRUE(released);
    holder.join();
}

TEST(Error, CarriesThePlaceAndTheSystemsDescriptionOfItsCode)
{
    const win::Error_t error("lock.cpp", 9, 22);
    EXPECT_EQ(error.File(), "lock.cpp");
    EXPECT_EQ(error.Line(), 9);
    EXPECT_EQ(error.Reason(), L"System error 22: Invalid argument");
    EXPECT_TRUE(error.SubId().empty());
    EXPECT_STREQ(win::Error_t("lock.cpp", 10).what(), "Error at lock.cpp, line 10");
}
