/*
 * Gives criteria their default answers: no to overlays and, for geocache criteria, no to routes
 * and tracks, which leaves the waypoint test to the derived class.
 */
#include "OFI/ofi_ListCriteria.h"

#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

namespace ofi
{
bool ListCriteria_t::Wants(const odb::KmlOverlayDataId_t&, const odb::KmlOverlayData_t&) const
{
    return false;
}

bool ListCriteria_t::Wants(const odb::JnxOverlayDataId_t&, const odb::JnxOverlayData_t&) const
{
    return false;
}

void ListCriteria_t::UpdateListName(const std::wstring&) {}

void ListCriteria_t::UpdateSmartListContents() {}

bool ListGeoCriteriaBase_t::Wants(const odb::RouteId_t&, const odb::Route_t&) const
{
    return false;
}

bool ListGeoCriteriaBase_t::Wants(const odb::TrackId_t&, const odb::Track_t&) const
{
    return false;
}

const odb::GeocacheData_t* ListGeoCriteriaBase_t::GeocacheOf(const odb::WaypointId_t& id,
                                                             const odb::Waypoint_t& waypoint)
{
    // The id's type decides before the data is looked at: a waypoint of another type gives null
    // even if it carries geocache data.
    return id.Type().IsGeocache() ? waypoint.GeocacheData() : nullptr;
}
} // namespace ofi
