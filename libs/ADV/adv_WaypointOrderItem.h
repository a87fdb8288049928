#pragma once
// One entry of an adventure's waypoint order, and the tags of the order's two indexes
// (adv_WaypointOrder.h).

#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>

namespace adv
{
struct WaypointOrderItem_t
{
    WaypointOrderItem_t(std::uint32_t order, const odb::WaypointId_t& id)
        : mOrder(order), mWptId(id)
    {
    }

    // The order number: for an adventure, the waypoint's distance along its main track in
    // whole metres, written as "DistanceFromOrigin".
    std::uint32_t mOrder;
    odb::WaypointId_t mWptId;
};

// Index 0: by order number, ascending; equal numbers keep their order of insertion.
struct WaypointOrderByIndexTag_t
{
};
// Index 1: by waypoint key (its name, without regard to case); unique.
struct WaypointOrderByIdTag_t
{
};
} // namespace adv
