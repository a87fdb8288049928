#pragma once
// The numbered phases of a device transfer. The numbers are fixed: progress texts and the
// transfer code of every device kind name them.

#include <cstdint>

namespace thr
{
enum class TransferPhase_t : std::uint8_t
{
    eInitializing = 0,
    eBuildingMapSet = 1,
    eBuildingIndexFiles = 2,
    eBuildingTrafficFiles = 3,
    // The device prepares a memory region.
    ePreparingRegion = 4,
    eWaypointCategoryNames = 5,
    eProximityWaypoints = 6,
    eWaypoints = 7,
    eRoutes = 8,
    eTracks = 9,
    eFinalizing = 10,
    // Shows no text of its own.
    eQuiet = 11,
    // A map image copy.
    eMapImageCopy = 12,
    // A file copy or a region's data, with the byte count as total.
    eFileCopy = 13,
    eGeotaggedPhotos = 14,
    eFinishing = 15,
    // The transfer is complete.
    eComplete = 16,
    // Waiting after a region.
    eRegionDelay = 17
};
} // namespace thr
