/*
 * Passes changes of folders, lists and list contents on to the attached observers. Each event
 * method wraps one observer call in a lambda and gives it to Deliver, which runs it through the
 * base class's Relay for the observers that are of this namespace's Observer_t. Nothing is queued
 * or checked here: ids and masks go out as the caller gave them. Detach also notes observers that
 * leave while a delivery is running.
 */
#include "OFI/ofi_Broadcaster.h"

namespace ofi
{
void Broadcaster_t::Detach(odb::Observer_t* observer)
{
    // The base list alone would not show a running delivery that this observer has left. The
    // pointer is noted before the base class drops it.
    if (mDelivering)
        mDetachedMeanwhile.insert(observer);
    odb::Broadcaster_t::Detach(observer);
}

// The event lambdas capture their arguments by reference, so they must be run before Deliver
// returns.
template <class Event> void Broadcaster_t::Deliver(Event event)
{
    Relay(
        [&](odb::Observer_t& observer)
        {
            // The base class holds observers of the odb type, and some may not implement this
            // namespace's interface; for those the cast gives null and the event is skipped
            // silently.
            if (auto* listener = dynamic_cast<Observer_t*>(&observer))
                event(*listener);
        });
}

void Broadcaster_t::FolderAdded(const std::int32_t& folder)
{
    Deliver([&](Observer_t& o) { o.FolderAdded(folder); });
}

// The id travels by reference through the whole delivery, so it should not refer to a record that
// an observer may erase while handling the event.
void Broadcaster_t::FolderDeleted(const std::int32_t& folder)
{
    Deliver([&](Observer_t& o) { o.FolderDeleted(folder); });
}

// Both ids are of the same type, so swapping them still compiles: the moved folder comes first,
// its new parent second.
void Broadcaster_t::FolderMovedToFolder(const std::int32_t& folder, const std::int32_t& destination)
{
    Deliver([&](Observer_t& o) { o.FolderMovedToFolder(folder, destination); });
}

void Broadcaster_t::ListMovedToFolder(std::int32_t list, const std::int32_t& destination)
{
    Deliver([&](Observer_t& o) { o.ListMovedToFolder(list, destination); });
}

void Broadcaster_t::FolderRenamed(const std::int32_t& folder)
{
    Deliver([&](Observer_t& o) { o.FolderRenamed(folder); });
}

void Broadcaster_t::ListAdded(std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.ListAdded(list); });
}

void Broadcaster_t::ListDeleted(std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.ListDeleted(list); });
}

void Broadcaster_t::ListRenamed(std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.ListRenamed(list); });
}

void Broadcaster_t::KmlOverlayDataAdded(const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.KmlOverlayDataAdded(id, list); });
}

void Broadcaster_t::KmlOverlayDataRemoved(const odb::KmlOverlayDataId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.KmlOverlayDataRemoved(id, list); });
}

void Broadcaster_t::JnxOverlayDataAdded(const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.JnxOverlayDataAdded(id, list); });
}

void Broadcaster_t::JnxOverlayDataRemoved(const odb::JnxOverlayDataId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.JnxOverlayDataRemoved(id, list); });
}

void Broadcaster_t::RouteAdded(const odb::RouteId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.RouteAdded(id, list); });
}

void Broadcaster_t::RouteRemoved(const odb::RouteId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.RouteRemoved(id, list); });
}

void Broadcaster_t::TrackAdded(const odb::TrackId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.TrackAdded(id, list); });
}

void Broadcaster_t::TrackRemoved(const odb::TrackId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.TrackRemoved(id, list); });
}

void Broadcaster_t::WaypointAdded(const odb::WaypointId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.WaypointAdded(id, list); });
}

void Broadcaster_t::WaypointRemoved(const odb::WaypointId_t& id, std::int32_t list)
{
    Deliver([&](Observer_t& o) { o.WaypointRemoved(id, list); });
}

// One call carries the whole removal: 200 waypoints and 3 tracks taken from a list make one event
// per observer, not 203. This method calls neither WaypointRemoved nor its siblings, and it
// delivers even when the sets are empty.
void Broadcaster_t::BulkRemove(const std::set<odb::WaypointId_t>& waypoints,
                               const std::set<odb::RouteId_t>& routes,
                               const std::set<odb::TrackId_t>& tracks,
                               const std::set<odb::KmlOverlayDataId_t>& kml,
                               const std::set<odb::JnxOverlayDataId_t>& jnx,
                               const std::int32_t& list)
{
    Deliver([&](Observer_t& o) { o.BulkRemove(waypoints, routes, tracks, kml, jnx, list); });
}

// The earlier events have already gone out one by one when this is called; it releases nothing
// held back.
void Broadcaster_t::TransactionComplete(const ChangeMask_t& mask)
{
    Deliver([&](Observer_t& o) { o.TransactionComplete(mask); });
}
} // namespace ofi
