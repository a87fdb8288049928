#pragma once
// The tables of a geographic database as bits of its change set: the tables changed in the
// current transaction.

#include <bitset>
#include <cstddef>

namespace odb
{
enum tables : std::size_t
{
    eWaypointTable = 0,
    eRouteTable = 1,
    eTrackTable = 2,
    eRoute0Table = 3,
    eMapTable = 4,
    eVolumeTable = 5,
    eKmlOverlayTable = 6,
    eJnxOverlayTable = 7,
    eGroundOverlayTable = 8,
    eJnxTileTable = 9,
    eVehicleTable = 10,
    eGeocacheVisitTable = 11,
    eTableCount = 12
};

using TableChanges_t = std::bitset<eTableCount>;
} // namespace odb
