#pragma once
// The listener of a library: the geographic notifications it passes on from its geographic
// database, and the changes of its own folders, lists and list memberships. Every operation
// does nothing unless overridden. Folder ids, record keys and sets are valid during the call
// only.

#include "ODB/database/odb_Observer.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <bitset>
#include <cstdint>
#include <set>

namespace ofi
{
// The change mask of TransactionComplete; no sender of the library sets its bits.
using ChangeMask_t = std::bitset<8>;

class Observer_t : public odb::StdObserver_t
{
public:
    virtual void FolderAdded(const std::int32_t& /*folder*/) {}
    virtual void FolderDeleted(const std::int32_t& /*folder*/) {}
    virtual void FolderRenamed(const std::int32_t& /*folder*/) {}
    virtual void FolderMovedToFolder(const std::int32_t& /*folder*/,
                                     const std::int32_t& /*destination*/)
    {
    }
    virtual void ListMovedToFolder(std::int32_t /*list*/, const std::int32_t& /*destination*/) {}
    virtual void ListAdded(std::int32_t /*list*/) {}
    virtual void ListDeleted(std::int32_t /*list*/) {}
    virtual void ListRenamed(std::int32_t /*list*/) {}
    virtual void KmlOverlayDataAdded(const odb::KmlOverlayDataId_t& /*id*/, std::int32_t /*list*/)
    {
    }
    virtual void KmlOverlayDataRemoved(const odb::KmlOverlayDataId_t& /*id*/, std::int32_t /*list*/)
    {
    }
    virtual void JnxOverlayDataAdded(const odb::JnxOverlayDataId_t& /*id*/, std::int32_t /*list*/)
    {
    }
    virtual void JnxOverlayDataRemoved(const odb::JnxOverlayDataId_t& /*id*/, std::int32_t /*list*/)
    {
    }
    virtual void RouteAdded(const odb::RouteId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void RouteRemoved(const odb::RouteId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void TrackAdded(const odb::TrackId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void TrackRemoved(const odb::TrackId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void WaypointAdded(const odb::WaypointId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void WaypointRemoved(const odb::WaypointId_t& /*id*/, std::int32_t /*list*/) {}
    virtual void BulkRemove(const std::set<odb::WaypointId_t>& /*waypoints*/,
                            const std::set<odb::RouteId_t>& /*routes*/,
                            const std::set<odb::TrackId_t>& /*tracks*/,
                            const std::set<odb::KmlOverlayDataId_t>& /*kml*/,
                            const std::set<odb::JnxOverlayDataId_t>& /*jnx*/,
                            const std::int32_t& /*list*/)
    {
    }
    virtual void TransactionComplete(const ChangeMask_t& /*mask*/) {}
};
} // namespace ofi
