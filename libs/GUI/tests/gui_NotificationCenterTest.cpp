/*
 * Registers small callbacks under wide-string names, posts those names and compares what the
 * callbacks recorded with the expected calls. A post from the test's own thread runs the observers
 * before it returns, so the record can be read on the next line. Observers may change the list or
 * throw in the middle of a post, and the tests pin what then happens to the observers after them.
 * A post from another thread is merely queued, and the test serves the main run loop by hand to
 * have it delivered.
 */
#include "GUI/gui_NotificationCenter.h"

#include "THR/thr_RunLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each test has a center of its own; NotificationCenter() is the same class.
TEST(NotificationCenter, PostCallsTheObserversOfItsNameInOrder)
{
    gui::NotificationCenter_t center;
    std::vector<std::string> calls;
    const auto first = center.AddObserver(L"A", [&] { calls.push_back("first"); });
    center.AddObserver(L"B", [&] { calls.push_back("other name"); });
    center.AddObserver(L"A", [&] { calls.push_back("second"); });
    // Ids are nonzero, which leaves 0 free to mean no observer.
    EXPECT_NE(first, 0U);

    center.Post(L"A");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    center.RemoveObserver(first);
    // Removing an id that is already gone has no effect.
    center.RemoveObserver(first);
    calls.clear();
    center.Post(L"A");
    // Names are case-sensitive: this post reaches nobody, so the list below has a single entry.
    center.Post(L"a");
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

// Observers added during a post wait for the next one; one removed during a post is not
// called later in it.
TEST(NotificationCenter, ChangesDuringAPost)
{
    gui::NotificationCenter_t center;
    std::vector<std::string> calls;
    // Captured by reference, because the id is known only after the removing observer has been
    // registered. That one must come first to run before its victim.
    gui::NotificationCenter_t::ObserverId_t victim = 0;
    center.AddObserver(L"N",
                       [&]
                       {
                           calls.push_back("remover");
                           center.RemoveObserver(victim);
                           center.AddObserver(L"N", [&] { calls.push_back("added"); });
                       });
    victim = center.AddObserver(L"N", [&] { calls.push_back("victim"); });
    center.Post(L"N");
    EXPECT_EQ(calls, std::vector<std::string>{"remover"});
    calls.clear();
    // This post adds yet another observer, which again has to wait, so "added" appears once and
    // not twice.
    center.Post(L"N");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
}

// The exception passes through Post to its caller, and observers registered after the throwing one
// are skipped.
TEST(NotificationCenter, AnObserversExceptionEndsThePostAtThePoster)
{
    gui::NotificationCenter_t center;
    bool laterCalled = false;
    center.AddObserver(L"N", [] { throw std::runtime_error("observer failed"); });
    center.AddObserver(L"N", [&] { laterCalled = true; });
    EXPECT_THROW(center.Post(L"N"), std::runtime_error);
    EXPECT_FALSE(laterCalled);
}

TEST(NotificationCenter, PostFromAnotherThreadRunsOnTheMainLoop)
{
    gui::NotificationCenter_t center;
    std::thread::id calledOn;
    int calls = 0;
    center.AddObserver(L"N",
                       [&]
                       {
                           calledOn = std::this_thread::get_id();
                           ++calls;
                       });
    // After join the posting thread has ended, so a count of 0 shows that the call was queued and
    // not just late. Serving the loop then runs the observer on this thread.
    std::thread([&] { center.Post(L"N"); }).join();
    EXPECT_EQ(calls, 0);
    thr::RunLoop_t::Main()->ServePending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}
} // namespace
