#pragma once
// The process-wide notification hub: observers register a callback under a notification's
// name, and a post calls every observer of that name on the main thread.
//
// A post on the main thread calls the observers at once, in the order they were added; an
// observer's exception ends the post and passes to the poster. A post from another thread is
// queued to the main run loop (thr::PerformBlockOnMainThread without waiting), where an
// exception is logged. Observers added during a post are called from the next post on; one
// removed during a post is not called again, not even later in that post.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace gui
{
class NotificationCenter_t
{
public:
    using Callback_t = std::function<void()>;
    using ObserverId_t = std::uint64_t;

    NotificationCenter_t() = default;
    NotificationCenter_t(const NotificationCenter_t&) = delete;
    NotificationCenter_t& operator=(const NotificationCenter_t&) = delete;

    // Any thread. The id is never 0 and never given out twice.
    ObserverId_t AddObserver(const std::wstring& name, Callback_t callback);
    // Any thread; an unknown id is ignored.
    void RemoveObserver(ObserverId_t id);
    // Any thread; the observers run on the main thread.
    void Post(const std::wstring& name);

private:
    void Deliver(const std::wstring& name);
    bool IsRegistered(ObserverId_t id) const;

    mutable std::mutex mMutex;
    // By id, so iteration follows the order of adding.
    std::map<ObserverId_t, std::pair<std::wstring, Callback_t>> mObservers;
    ObserverId_t mLastId = 0;
};

// The one hub of the process, made on the first call.
NotificationCenter_t& NotificationCenter();
} // namespace gui
