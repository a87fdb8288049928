#pragma once
// The undo actions of the library, pushed on its geographic database's recording journal
// among the geographic actions. Undoing an action calls the recorded form of the operation
// that reverses it, which records its own inverse into whatever journal records meanwhile
// (the redo journal during an undo). An action refers to its library, which must outlive
// every journal that holds it.

#include "JNL/jnl_Action.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "OFI/ofi_Database.h"

#include <cstdint>

namespace ofi
{
// A record joined or left a list; undone by Inverse(item, list).
template <class Id, void (Database_t::*Inverse)(const Id&, const std::int32_t&)>
class MembershipAction_t : public jnl::Action_t
{
public:
    MembershipAction_t(Database_t& library, const Id& id, std::int32_t list)
        : mLibrary(library), mList(list), mId(id)
    {
    }

    void Undo() const override { (mLibrary.*Inverse)(mId, mList); }
    jnl::Action_t* Clone() const override { return new MembershipAction_t(*this); }

    std::int32_t List() const { return mList; }
    const Id& ItemId() const { return mId; }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    Id mId;
};

using AddWaypointToList_t =
    MembershipAction_t<odb::WaypointId_t, &Database_t::RemoveWaypointFromList>;
using RemoveWaypointFromList_t =
    MembershipAction_t<odb::WaypointId_t, &Database_t::AddWaypointToList>;
using AddRouteToList_t = MembershipAction_t<odb::RouteId_t, &Database_t::RemoveRouteFromList>;
using RemoveRouteFromList_t = MembershipAction_t<odb::RouteId_t, &Database_t::AddRouteToList>;
using AddTrackToList_t = MembershipAction_t<odb::TrackId_t, &Database_t::RemoveTrackFromList>;
using RemoveTrackFromList_t = MembershipAction_t<odb::TrackId_t, &Database_t::AddTrackToList>;
using AddKmlOverlayDataToList_t =
    MembershipAction_t<odb::KmlOverlayDataId_t, &Database_t::RemoveKmlOverlayDataFromList>;
using RemoveKmlOverlayDataFromList_t =
    MembershipAction_t<odb::KmlOverlayDataId_t, &Database_t::AddKmlOverlayDataToList>;
using AddJnxOverlayDataToList_t =
    MembershipAction_t<odb::JnxOverlayDataId_t, &Database_t::RemoveJnxOverlayDataFromList>;
using RemoveJnxOverlayDataFromList_t =
    MembershipAction_t<odb::JnxOverlayDataId_t, &Database_t::AddJnxOverlayDataToList>;
} // namespace ofi
