/*
 * Exercises signals kept as bits: Set raises an event's bit, Reset clears it, and Wait returns and
 * clears a raised bit that its mask covers, or gives 0 when the time runs out. The tests learn an
 * event's bit by waiting with a full mask while nothing else is raised. Live events share 32 bits,
 * so one left alive would upset the test that takes them all.
 */
#include "WIN/win_Event.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
win::Event_t NewEvent()
{
    return win::Event_t(0, true, false, nullptr);
}
} // namespace

TEST(Event, AWaitConsumesOnlyTheSignalsItWaitsFor)
{
    const win::Event_t a = NewEvent();
    win::Event_t b = NewEvent();
    // The comma operator sets first and waits second; the wait also clears the bit, so both events
    // start the checks below unsignalled.
    const std::uint32_t bitA = (a.Set(), a.Wait(0xFFFFFFFFu, 0));
    const std::uint32_t bitB = (b.Set(), b.Wait(0xFFFFFFFFu, 0));
    ASSERT_NE(bitA, 0u);
    ASSERT_NE(bitB, 0u);
    EXPECT_NE(bitA, bitB);

    a.Set();
    EXPECT_EQ(b.Wait(bitB, 0), 0u);
    EXPECT_EQ(a.Wait(bitA, 0), bitA);
    EXPECT_EQ(a.Wait(bitA, 0), 0u);

    b.Reset();
    b.Set();
    b.Reset();
    EXPECT_EQ(b.Wait(bitB, 0), 0u);

    b.Set();
    // One flag per event, in list order; the call consumes b's signal, so the repeat finds none.
    EXPECT_EQ(win::Event_t::WaitForMultiple({&a, &b}, 0), (std::vector<bool>{false, true}));
    EXPECT_EQ(win::Event_t::WaitForMultiple({&a, &b}, 0), (std::vector<bool>{false, false}));
}

TEST(Event, CopiesShareOneSignal)
{
    const win::Event_t event = NewEvent();
    const win::Event_t copy = event;
    event.Set();
    EXPECT_NE(copy.Wait(0xFFFFFFFFu, 0), 0u);
    EXPECT_EQ(event.Wait(0xFFFFFFFFu, 0), 0u);
}

TEST(Event, AWaitWithATimeOutSleepsUntilItsSignalAndIgnoresOthers)
{
    const win::Event_t mine = NewEvent();
    const win::Event_t other = NewEvent();
    const std::uint32_t bit = (mine.Set(), mine.Wait(0xFFFFFFFFu, 0));
    const std::uint32_t otherBit = (other.Set(), other.Wait(0xFFFFFFFFu, 0));

    std::thread setter(
        [&]
        {
            other.Set();
            std::this_thread::sleep_for(20ms);
            mine.Set();
        });
    const auto start = std::chrono::steady_clock::now();
    // Returning well before the 5000 ms limit shows that the signal ended the wait, not the
    // time-out.
    EXPECT_EQ(mine.Wait(bit, 5000), bit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    setter.join();
    EXPECT_EQ(other.Wait(otherBit, 0), otherBit);

    const auto timedOut = std::chrono::steady_clock::now();
    EXPECT_EQ(mine.Wait(bit, 30), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - timedOut, 30ms);
}

TEST(Event, ThirtyTwoEventsTakeEveryBitAThirtyThirdThrowsAndAFreedBitComesBackClear)
{
    std::vector<std::unique_ptr<win::Event_t>> events;
    std::uint32_t all = 0;
    for (int i = 0; i < 32; ++i)
    {
        events.push_back(std::make_unique<win::Event_t>(0, true, false, nullptr));
        events.back()->Set();
        const std::uint32_t bit = events.back()->Wait(0xFFFFFFFFu, 0);
        EXPECT_EQ(bit & all, 0u);
        all |= bit;
    }
    // A bit of 0 would pass the overlap check above, but 32 steps then could not fill the mask.
    EXPECT_EQ(all, 0xFFFFFFFFu);
    EXPECT_THROW(NewEvent(), glo::OutOfRange_t);

    // An event destroyed while signalled leaves no signal to the next event on its bit.
    events[5]->Set();
    // Freed before its successor is made: with all 32 bits taken, the constructor would throw.
    events[5].reset();
    events[5] = std::make_unique<win::Event_t>(0, true, false, nullptr);
    EXPECT_EQ(events[5]->Wait(0xFFFFFFFFu, 0), 0u);

    events.clear();
    const win::Event_t next = NewEvent();
    next.Set();
    EXPECT_EQ(next.Wait(0xFFFFFFFFu, 0), 1u);
}

TEST(Event, OnlyTheFourDeviceProductsConsumeSignalsWhenAskedIfSignalled)
{
    for (const wchar_t* product :
         {L"Orvelt Stridemark", L"Orvelt Pellwick", L"Orvelt Tarnwell", L"Orvelt Lissomar"})
        EXPECT_TRUE(win::Event_t::ProductWaitsOnEvents(product)) << product;
    for (const wchar_t* product : {L"Kelvane", L"Orvelt", L"orvelt pellwick", L""})
        EXPECT_FALSE(win::Event_t::ProductWaitsOnEvents(product)) << product;

    const win::Event_t event = NewEvent();
    event.Set();
    // The question answers false here although the signal stands, and leaves it for the wait
    // below.
    EXPECT_FALSE(event.IsSignaled(0));
    EXPECT_NE(event.Wait(0xFFFFFFFFu, 0), 0u);
}

TEST(EventDeathTest, OtherArgumentsAndAnEmptyListAreProgrammingErrors)
{
    EXPECT_DEATH(win::Event_t(0, false, false, nullptr), "");
    EXPECT_DEATH(win::Event_t(0, true, true, nullptr), "");
    EXPECT_DEATH(win::Event_t::WaitForMultiple({}, 0), "");
}
