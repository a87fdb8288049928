/*
 * Keeps the callbacks in a map guarded by one mutex. Post either calls Deliver directly or hands
 * it to the main thread with its own copy of the name. Deliver copies the matching entries under
 * the lock, then asks IsRegistered before each call.
 */
#include "GUI/gui_NotificationCenter.h"

#include "THR/thr_Perform.h"
#include "WIN/win_Thread.h"

namespace gui
{
NotificationCenter_t::ObserverId_t NotificationCenter_t::AddObserver(const std::wstring& name,
                                                                     Callback_t callback)
{
    const std::lock_guard lock(mMutex);
    // The counter is raised before use, so the first id is 1.
    mObservers.emplace(++mLastId, std::make_pair(name, std::move(callback)));
    return mLastId;
}

void NotificationCenter_t::RemoveObserver(ObserverId_t id)
{
    const std::lock_guard lock(mMutex);
    mObservers.erase(id);
}

void NotificationCenter_t::Post(const std::wstring& name)
{
    if (win::IsMainThread())
        Deliver(name);
    else
        thr::PerformBlockOnMainThread([this, name] { Deliver(name); }, false);
}

void NotificationCenter_t::Deliver(const std::wstring& name)
{
    // Callbacks run without the lock, so that they may add, remove and post themselves.
    std::vector<std::pair<ObserverId_t, Callback_t>> observers;
    {
        const std::lock_guard lock(mMutex);
        for (const auto& [id, observer] : mObservers)
            if (observer.first == name)
                observers.emplace_back(id, observer.second);
    }
    // Asked afresh for each entry, as an earlier callback may have removed a later observer.
    for (const auto& [id, callback] : observers)
        if (IsRegistered(id))
            callback();
}

// Takes the lock itself, so the caller must not hold it: std::mutex is not recursive.
bool NotificationCenter_t::IsRegistered(ObserverId_t id) const
{
    const std::lock_guard lock(mMutex);
    return mObservers.count(id) != 0;
}

NotificationCenter_t& NotificationCenter()
{
    static NotificationCenter_t theCenter;
    return theCenter;
}
} // namespace gui
