#pragma once
// The order in which an adventure's waypoints lie along its main track: each waypoint once,
// by its key, iterated by order number. An item whose key is present already is not inserted,
// whatever its order number. Boost.MultiIndex is heavy: include this header only where an
// order is used, and declare the class (class WaypointOrder_t;) where it is only named.

#include "ADV/adv_WaypointOrderItem.h"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>

namespace adv
{
class WaypointOrder_t
    : public boost::multi_index_container<
          WaypointOrderItem_t,
          boost::multi_index::indexed_by<
              boost::multi_index::ordered_non_unique<
                  boost::multi_index::tag<WaypointOrderByIndexTag_t>,
                  boost::multi_index::member<WaypointOrderItem_t, std::uint32_t,
                                             &WaypointOrderItem_t::mOrder>>,
              boost::multi_index::ordered_unique<
                  boost::multi_index::tag<WaypointOrderByIdTag_t>,
                  boost::multi_index::member<WaypointOrderItem_t, odb::WaypointId_t,
                                             &WaypointOrderItem_t::mWptId>>>>
{
};
} // namespace adv
