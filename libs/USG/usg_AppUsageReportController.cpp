/*
 * Decides whether usage may be collected by asking an update service, on a detached thread, how
 * many updates exist for a part number. Construction starts the question, and the first
 * AllowAppAnalytics() waits a limited time for its end. Zero updates allow collection; updates, a
 * failure, a missing service or a timeout forbid it. The decision is then kept, and
 * SetAllowAppAnalytics() can replace it at any time. Controller and thread share one state object,
 * guarded by its lock.
 */
#include "USG/usg_AppUsageReportController.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace usg
{
namespace
{
// Function-local statics are made on first use, so static objects elsewhere can install a service
// whatever the order of initialisation.
std::mutex& ServiceLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<UpdateServiceIntf_t>& InstalledService()
{
    static std::shared_ptr<UpdateServiceIntf_t> service;
    return service;
}

// Returns a shared pointer of its own, which keeps the service alive for the caller if another one
// is installed meanwhile.
std::shared_ptr<UpdateServiceIntf_t> CurrentService()
{
    const std::lock_guard lock(ServiceLock());
    return InstalledService();
}

std::wstring CompanionPartNumber()
{
    // Replaces the first character with "A": "B123" becomes "A123", and an empty part number gives
    // just "A".
    const std::wstring& own = win::AppMetaData().PartNumber();
    return L"A" + (own.empty() ? std::wstring() : own.substr(1));
}
} // namespace

// Shared with the question's thread, so that it never outlives what it writes to. The lock
// orders the answer before the end of asking for every reader.
struct AppUsageReportController_t::State_t
{
    std::shared_ptr<UpdateServiceIntf_t> mService;
    std::chrono::milliseconds mWait;
    std::mutex mLock;
    std::condition_variable mAsked;
    win::Version_t mVersion;
    std::wstring mBuildType;
    // True from before the thread is started until its result is stored; it also keeps a second
    // question from starting.
    bool mAsking = false;
    bool mAnswered = false;
    // The controller is gone: the thread writes no more log lines.
    bool mAbandoned = false;
    // Has a meaning only while mAnswered is true.
    std::size_t mUpdates = 0;
    // The count used for the decision; -1 means that it has not been evaluated yet.
    int mUpdateCount = -1;
    // Empty until decided. Once set, it is returned without waiting.
    std::optional<bool> mAllow;
};

namespace
{
void Log(const std::wstring& text)
{
    win::DebugServer().PrintStr(text.c_str());
}

// Writes the line unless the controller is gone (at process exit the debug log may be too).
void LogFor(std::mutex& lock, const bool& abandoned, const std::wstring& text)
{
    // The line is written under the lock, so the destructor, which takes the same lock, can't
    // finish in the middle of it.
    const std::lock_guard guard(lock);
    if (!abandoned)
        Log(text);
}
} // namespace

void SetUpdateService(std::shared_ptr<UpdateServiceIntf_t> service)
{
    // Controllers take the service when they are built, so an existing one keeps the service it
    // has.
    const std::lock_guard lock(ServiceLock());
    InstalledService() = std::move(service);
}

AppUsageReportController_t::AppUsageReportController_t()
    : AppUsageReportController_t(CompanionPartNumber(), CurrentService())
{
}

AppUsageReportController_t::AppUsageReportController_t(std::wstring partNumber,
                                                       std::shared_ptr<UpdateServiceIntf_t> service,
                                                       std::chrono::milliseconds wait)
    : mPartNumber(std::move(partNumber)), mState(std::make_shared<State_t>())
{
    mState->mService = std::move(service);
    mState->mWait = wait;
    // Made before the controller is complete, so that they outlive it.
    const win::AppMetaData_t& application = win::AppMetaData();
    mState->mVersion = application.Version();
    mState->mBuildType = application.BuildType();
    win::DebugServer();
    RetrieveSetting();
}

AppUsageReportController_t::~AppUsageReportController_t()
{
    const std::lock_guard lock(mState->mLock);
    // The thread is not joined, as the service may still be busy; it keeps the state alive through
    // its own pointer.
    mState->mAbandoned = true;
}

void AppUsageReportController_t::RetrieveSetting()
{
    {
        const std::lock_guard lock(mState->mLock);
        if (mState->mAsking)
            return;
        // Only the answer is reset. A decision already held in mAllow stays, so asking again
        // changes GetUpdateListSize() but not the permission.
        mState->mAnswered = false;
        if (!mState->mService)
        {
            Log(L"AppUsageReportController_t: no update service\n");
            return;
        }
        // Set before the thread exists, so that a caller arriving at once waits for the answer
        // instead of finding that nothing is being asked.
        mState->mAsking = true;
    }
    // Captures the shared state and a copy of the part number but not the controller, which may be
    // destroyed while the thread runs.
    auto ask = [state = mState, partNumber = mPartNumber]
    {
        std::optional<std::size_t> updates;
        try
        {
            // Called without the lock, so readers can time out and SetAllowAppAnalytics() can act
            // while the service is slow.
            updates = state->mService->UpdateCount(partNumber, state->mVersion, state->mBuildType);
        }
        catch (const glo::Exception_t& e)
        {
            LogFor(state->mLock, state->mAbandoned,
                   L"\n AppUsageReportController_t::RetrieveSettingInternalThreadFunc: Caught " +
                       partNumber + L"\nFilename: " +
                       glo::wstring(e.File(), glo::gcErrStdEncoding()) + L"\nLine: " +
                       std::to_wstring(e.Line()) + L"\nReason: " + e.Reason() + L"\n");
        }
        catch (...)
        {
            // An exception that left the thread function would end the program. After either
            // handler the count stays empty, which is stored below as no answer.
            LogFor(state->mLock, state->mAbandoned,
                   L"AppUsageReportController_t::RetrieveSettingInternalThreadFunc GOT "
                   L"EXCEPTION: " +
                       partNumber + L"\n");
        }
        {
            const std::lock_guard lock(state->mLock);
            state->mAnswered = updates.has_value();
            state->mUpdates = updates.value_or(0);
            state->mAsking = false;
        }
        state->mAsked.notify_all();
    };
    try
    {
        std::thread(std::move(ask)).detach();
    }
    catch (const std::system_error&)
    {
        // Without this reset the first AllowAppAnalytics() would wait its full time for a thread
        // that never started.
        const std::lock_guard lock(mState->mLock);
        mState->mAsking = false;
        Log(L"AppUsageReportController_t::RetrieveSetting: no thread\n");
    }
}

bool AppUsageReportController_t::AllowAppAnalytics()
{
    State_t& state = *mState;
    std::unique_lock lock(state.mLock);
    if (state.mAllow)
        return *state.mAllow;
    if (state.mUpdateCount == -1)
    {
        // The wait releases the lock, so the thread can store its result. The condition also ends
        // it when a decision is set from outside, and filters out spurious wake-ups.
        const bool ended = state.mAsked.wait_for(
            lock, state.mWait, [&state] { return !state.mAsking || state.mAllow; });
        if (state.mAllow)
            return *state.mAllow;
        if (!ended)
        {
            // The timeout is kept as the decision: an answer that comes later does not change it,
            // but SetAllowAppAnalytics() does.
            state.mAllow = false;
            return false;
        }
        // No answer counts as one update, which forbids collection. An answer of 0 allows it, and
        // an answer of 3 forbids it.
        state.mUpdateCount = state.mAnswered ? static_cast<int>(state.mUpdates) : 1;
    }
    state.mAllow = state.mUpdateCount == 0;
    return *state.mAllow;
}

void AppUsageReportController_t::SetAllowAppAnalytics(bool allow)
{
    {
        const std::lock_guard lock(mState->mLock);
        mState->mAllow = allow;
    }
    // Wakes a caller still waiting in AllowAppAnalytics(), which then returns this value without
    // the service's answer.
    mState->mAsked.notify_all();
}

int AppUsageReportController_t::GetUpdateListSize() const
{
    const std::lock_guard lock(mState->mLock);
    // Does not wait: while the question is still open the result is 1, the same as after a
    // failure.
    return mState->mAnswered ? static_cast<int>(mState->mUpdates) : 1;
}

AppUsageReportController_t* AppUsageReportController()
{
    // The first call starts the question, so calling this early gives the service time to answer
    // before the permission is needed.
    static AppUsageReportController_t controller;
    return &controller;
}

AppUsageReportController_t* AppUsageReportController(const std::wstring& partNumber)
{
    static AppUsageReportController_t controller(partNumber, CurrentService());
    return &controller;
}
} // namespace usg
