#pragma once
// One instance of T per thread, made by T's default constructor on the thread's first
// request and kept until Clear, DeleteInstance or the cache's end (not when the thread
// ends; a later thread given the same id finds it). Only the map is locked: an instance
// belongs to the thread that got it, and Clear and DeleteInstance may only be called when
// no other thread uses the cache.

#include "WIN/win_CriticalSection.h"
#include "WIN/win_Thread.h"

#include <cstdint>
#include <map>
#include <memory>

namespace thr
{
template <typename T> class ThreadLocalCache_t
{
public:
    ThreadLocalCache_t() = default;
    ThreadLocalCache_t(const ThreadLocalCache_t&) = delete;
    ThreadLocalCache_t& operator=(const ThreadLocalCache_t&) = delete;

    T& GetInstance() const
    {
        const std::uint32_t id = win::GetThreadId();
        // Recursive: T's constructor may ask the same cache.
        const win::SmartCriticalSection_t lock(mSection);
        auto found = mInstances.find(id);
        if (found == mInstances.end())
            found = mInstances.emplace(id, std::make_unique<T>()).first;
        return *found->second;
    }

    // Deletes the given instance, whichever thread it belongs to; false when it is not here.
    bool DeleteInstance(const T& instance)
    {
        std::unique_ptr<T> deleted;
        const win::SmartCriticalSection_t lock(mSection);
        for (auto entry = mInstances.begin(); entry != mInstances.end(); ++entry)
        {
            if (entry->second.get() == &instance)
            {
                deleted = std::move(entry->second);
                mInstances.erase(entry);
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        const win::SmartCriticalSection_t lock(mSection);
        mInstances.clear();
    }

private:
    mutable win::CriticalSection_t mSection;
    mutable std::map<std::uint32_t, std::unique_ptr<T>> mInstances;
};
} // namespace thr
