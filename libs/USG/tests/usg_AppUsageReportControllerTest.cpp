#include "USG/usg_AppUsageReportController.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock_t = std::chrono::steady_clock;

// Answers after a delay with a number of updates, or fails; counts the questions.
class FakeService_t : public usg::UpdateServiceIntf_t
{
public:
    FakeService_t(std::chrono::milliseconds delay, int updates) : mDelay(delay), mUpdates(updates)
    {
    }
    std::size_t UpdateCount(const std::wstring& partNumber, const win::Version_t& version,
                            const std::wstring& buildType) override
    {
        ++mQuestions;
        mPartNumber = partNumber;
        mVersion = version.Str();
        mBuildType = buildType;
        std::this_thread::sleep_for(mDelay);
        if (mUpdates < 0)
            throw std::runtime_error("connection refused");
        return static_cast<std::size_t>(mUpdates);
    }

    std::chrono::milliseconds mDelay;
    int mUpdates;
    std::atomic<int> mQuestions{0};
    std::wstring mPartNumber, mVersion, mBuildType;
};

struct PermissionCase_t
{
    const char* mName;
    std::chrono::milliseconds mDelay;
    int mUpdates;
    bool mAllowed;
    std::chrono::milliseconds mLeastWait;
    std::chrono::milliseconds mMostWait;
};

TEST(UsageReportPermission, FollowsTheServiceAnswerWithinTheWait)
{
    win::test::TestTree();
    constexpr auto cWait = 600ms;
    const PermissionCase_t cases[] = {
        {"no update after a while", 200ms, 0, true, 150ms, 550ms},
        {"one update", 0ms, 1, false, 0ms, 500ms},
        {"refused", 0ms, -1, false, 0ms, 300ms},
        {"slower than the wait", 1500ms, 0, false, 550ms, 1200ms},
    };
    for (const PermissionCase_t& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto service = std::make_shared<FakeService_t>(c.mDelay, c.mUpdates);
        usg::AppUsageReportController_t controller(L"A06-12345-00", service, cWait);
        const Clock_t::time_point start = Clock_t::now();
        EXPECT_EQ(controller.AllowAppAnalytics(), c.mAllowed);
        const auto waited = Clock_t::now() - start;
        EXPECT_GE(waited, c.mLeastWait);
        EXPECT_LE(waited, c.mMostWait);
        // Kept: later questions answer at once, also once a late answer has come.
        std::this_thread::sleep_for(c.mDelay + 100ms);
        const Clock_t::time_point again = Clock_t::now();
        EXPECT_EQ(controller.AllowAppAnalytics(), c.mAllowed);
        EXPECT_LE(Clock_t::now() - again, 50ms);
        EXPECT_EQ(service->mQuestions.load(), 1);
    }
}

TEST(UsageReportPermission, AsksAboutThePartAtTheRunningVersion)
{
    win::test::TestTree();
    auto service = std::make_shared<FakeService_t>(0ms, 0);
    usg::AppUsageReportController_t controller(L"A06-12345-00", service);
    ASSERT_TRUE(controller.AllowAppAnalytics());
    EXPECT_EQ(service->mPartNumber, L"A06-12345-00");
    EXPECT_EQ(service->mVersion, win::AppMetaData().Version().Str());
    EXPECT_EQ(service->mBuildType, win::AppMetaData().BuildType());
    EXPECT_EQ(controller.GetUpdateListSize(), 0);
}

TEST(UsageReportPermission, WithoutAServiceReportingIsOffAtOnce)
{
    usg::AppUsageReportController_t controller(L"A06-12345-00", nullptr);
    const Clock_t::time_point start = Clock_t::now();
    EXPECT_FALSE(controller.AllowAppAnalytics());
    EXPECT_LE(Clock_t::now() - start, 300ms);
    EXPECT_EQ(controller.GetUpdateListSize(), 1);
}

TEST(UsageReportPermission, ThreadsAskingAtOnceGetOneAnswer)
{
    win::test::TestTree();
    auto service = std::make_shared<FakeService_t>(100ms, 0);
    usg::AppUsageReportController_t controller(L"A06-12345-00", service);
    std::atomic<int> allowed{0};
    std::vector<std::thread> askers;
    for (int i = 0; i < 4; ++i)
        askers.emplace_back([&] { allowed += controller.AllowAppAnalytics() ? 1 : 0; });
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(allowed.load(), 4);
    EXPECT_EQ(service->mQuestions.load(), 1);
}

TEST(UsageReportPermission, TheProcessControllerAsksAboutTheCompanionPart)
{
    win::test::TestTree();
    const std::wstring& own = win::AppMetaData().PartNumber();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(usg::AppUsageReportController()->PartNumber(), L"A" + own.substr(1));
}

// A controller destroyed while its question is under way: the question's thread ends on
// its own later (ASan sees any use of the destroyed controller).
TEST(UsageReportPermission, AControllerMayGoWhileItsQuestionRuns)
{
    win::test::TestTree();
    auto service = std::make_shared<FakeService_t>(200ms, 0);
    {
        usg::AppUsageReportController_t controller(L"A06-12345-00", service);
    }
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(service->mQuestions.load(), 1);
}
} // namespace
