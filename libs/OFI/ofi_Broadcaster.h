#pragma once
// The broadcaster of a library: the geographic notifications of its geographic database's
// family and the library's own, which reach the attached observers that are ofi::Observer_t.
// While notifications are off nothing is delivered or kept for later. An observer detached
// during a notification is not called for the rest of it; one attached during it hears from
// the next one on. An observer's exception ends the notification and reaches the sender.
// Notifications do not nest (a fatal assertion).
//
// Observers detach through this class, never through its bases, so that a detach during a
// notification is seen.

#include "ODB/database/odb_Broadcaster.h"
#include "OFI/ofi_Observer.h"

#include <cstdint>
#include <set>

namespace ofi
{
class Broadcaster_t : public odb::Broadcaster_t
{
public:
    // Hides the base's form, which does not tell the delivery in progress.
    void Detach(odb::Observer_t* observer);
    // True while a notification is being delivered.
    bool IsNotifyInProgress() const { return mDelivering; }

    // Delivers a geographic notification, event(observer), to every attached observer by
    // the rules above.
    template <class Event> void Relay(Event event)
    {
        if (!NotifyEnabled())
            return;
        mDetachedMeanwhile.clear();
        const DeliveringFlag_t delivering(mDelivering);
        Notify(
            [&](odb::Observer_t& observer)
            {
                if (mDetachedMeanwhile.count(&observer) == 0)
                    event(observer);
            });
    }

    virtual void FolderAdded(const std::int32_t& folder);
    virtual void FolderDeleted(const std::int32_t& folder);
    virtual void FolderMovedToFolder(const std::int32_t& folder, const std::int32_t& destination);
    virtual void ListMovedToFolder(std::int32_t list, const std::int32_t& destination);
    void FolderRenamed(const std::int32_t& folder);
    void ListAdded(std::int32_t list);
    void ListDeleted(std::int32_t list);
    void ListRenamed(std::int32_t list);
    void KmlOverlayDataAdded(const odb::KmlOverlayDataId_t& id, std::int32_t list);
    void KmlOverlayDataRemoved(const odb::KmlOverlayDataId_t& id, std::int32_t list);
    void JnxOverlayDataAdded(const odb::JnxOverlayDataId_t& id, std::int32_t list);
    void JnxOverlayDataRemoved(const odb::JnxOverlayDataId_t& id, std::int32_t list);
    void RouteAdded(const odb::RouteId_t& id, std::int32_t list);
    void RouteRemoved(const odb::RouteId_t& id, std::int32_t list);
    void TrackAdded(const odb::TrackId_t& id, std::int32_t list);
    void TrackRemoved(const odb::TrackId_t& id, std::int32_t list);
    void WaypointAdded(const odb::WaypointId_t& id, std::int32_t list);
    void WaypointRemoved(const odb::WaypointId_t& id, std::int32_t list);
    void BulkRemove(const std::set<odb::WaypointId_t>& waypoints,
                    const std::set<odb::RouteId_t>& routes, const std::set<odb::TrackId_t>& tracks,
                    const std::set<odb::KmlOverlayDataId_t>& kml,
                    const std::set<odb::JnxOverlayDataId_t>& jnx, const std::int32_t& list);
    void TransactionComplete(const ChangeMask_t& mask);

private:
    class DeliveringFlag_t
    {
    public:
        explicit DeliveringFlag_t(bool& flag) : mFlag(flag) { mFlag = true; }
        ~DeliveringFlag_t() { mFlag = false; }
        DeliveringFlag_t(const DeliveringFlag_t&) = delete;
        DeliveringFlag_t& operator=(const DeliveringFlag_t&) = delete;

    private:
        bool& mFlag;
    };

    // A library notification: to the observers that are ofi::Observer_t.
    template <class Event> void Deliver(Event event);

    bool mDelivering = false;
    // The observers detached during the notification being delivered.
    std::set<odb::Observer_t*> mDetachedMeanwhile;
};
} // namespace ofi
