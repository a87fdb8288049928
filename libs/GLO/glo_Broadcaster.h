#pragma once
// The observer set of one observer interface. Observers attached or detached while a
// notification runs join or leave when it ends. Observers are not owned.

#include "GLO/glo_Assert.h"

#include <set>

namespace glo
{
template <class Observer> class Broadcaster_t
{
public:
    // Starts a notification when built and ends it when destroyed.
    class NotificationInProgress_t
    {
    public:
        explicit NotificationInProgress_t(Broadcaster_t& broadcaster) : mBroadcaster(broadcaster)
        {
            mBroadcaster.StartNotification();
        }
        ~NotificationInProgress_t()
        {
            try
            {
                mBroadcaster.EndNotification();
            }
            catch (...)
            {
            }
        }
        NotificationInProgress_t(const NotificationInProgress_t&) = delete;
        NotificationInProgress_t& operator=(const NotificationInProgress_t&) = delete;

    private:
        Broadcaster_t& mBroadcaster;
    };

    virtual ~Broadcaster_t() = default;

    void Attach(Observer* observer)
    {
        Assert(observer != nullptr, __FILE__, __LINE__);
        if (mNotificationInProgress)
            mAdded.insert(observer);
        else
            mObservers.insert(observer);
    }

    void Detach(Observer* observer)
    {
        if (mNotificationInProgress)
            mRemoved.insert(observer);
        else
            mObservers.erase(observer);
    }

    // Notifications do not nest.
    void StartNotification()
    {
        Assert(!mNotificationInProgress, __FILE__, __LINE__);
        mNotificationInProgress = true;
        mAdded.clear();
        mRemoved.clear();
    }

    void EndNotification()
    {
        mObservers.insert(mAdded.begin(), mAdded.end());
        for (Observer* observer : mRemoved)
            mObservers.erase(observer);
        mNotificationInProgress = false;
    }

    bool NotifyEnabled() const { return mNotifyEnabled; }
    void SetNotifyEnabled(bool enabled) { mNotifyEnabled = enabled; }

protected:
    // Calls `event` on every observer, in ascending pointer order; an observer's exception
    // ends the notification and goes on to the caller.
    template <class Event> void Notify(Event event)
    {
        if (!mNotifyEnabled)
            return;
        NotificationInProgress_t notification(*this);
        for (Observer* observer : mObservers)
            if (observer != nullptr)
                event(*observer);
    }

private:
    bool mNotificationInProgress = false;
    std::set<Observer*> mObservers;
    std::set<Observer*> mRemoved;
    bool mNotifyEnabled = true;
    std::set<Observer*> mAdded;
};
} // namespace glo
