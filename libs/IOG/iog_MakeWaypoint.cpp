/*
 * Selects the record class from the number of the data type and constructs it with the packet id
 * that belongs to the transfer protocol. The two choices are independent, so one class can serve
 * several transfers. The caller owns the returned record.
 */
#include "IOG/iog_MakeWaypoint.h"

#include "IOA/ioa_Exception.h"
#include "IOG/iog_D105Records.h"
#include "IOG/iog_D108Records.h"
#include "IOG/iog_D150Records.h"
#include "IOG/iog_ProximityRecords.h"

namespace iog
{
std::unique_ptr<Waypoint_t> MakeWaypoint(const ioa::Protocol_t& transfer,
                                         const ioa::Protocol_t& dataType,
                                         const ioa::Protocols_t& protocols)
{
    // The id is looked up first, so an unsuitable transfer protocol shows up before the data type
    // is examined.
    const std::uint16_t id = Waypoint_t::GetPacketId(transfer);
    if (dataType.mTag != 'D')
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    switch (dataType.mNumber)
    {
    case 100:
        return std::make_unique<D100Wpt_t>(id, true);
    case 101:
        return std::make_unique<D101Wpt_t>(id, true);
    case 102:
        return std::make_unique<D102Wpt_t>(id, true);
    case 103:
        return std::make_unique<D103Wpt_t>(id, true);
    // This class and D155Wpt_t are given false; the other classes here that take a second argument
    // are given true.
    case 104:
        return std::make_unique<D104Wpt_t>(id, false);
    case 105:
        return std::make_unique<D105Wpt_t>(id);
    case 106:
        return std::make_unique<D106Wpt_t>(id);
    case 107:
        return std::make_unique<D107Wpt_t>(id, true);
    case 108:
        return std::make_unique<D108Wpt_t>(id);
    // Two classes share the number 109, so the data type alone cannot decide and the device's
    // protocol list is consulted.
    case 109:
        if (protocols.SupportsAutoRouting())
            return std::make_unique<D109BWpt_t>(id);
        return std::make_unique<D109Wpt_t>(id);
    case 110:
        return std::make_unique<D110Wpt_t>(id);
    case 150:
        return std::make_unique<D150Wpt_t>(id);
    case 151:
        return std::make_unique<D151Wpt_t>(id, true);
    case 152:
        return std::make_unique<D152Wpt_t>(id, true);
    case 154:
        return std::make_unique<D154Wpt_t>(id, true);
    case 155:
        return std::make_unique<D155Wpt_t>(id, false);
    case 400:
        return std::make_unique<D400Prx_t>(id, true);
    case 403:
        return std::make_unique<D403Prx_t>(id, true);
    default:
        // An unknown number raises the same exception as a wrong tag, so callers have a single
        // case to handle.
        throw ioa::DataTypeNotFound_t(__FILE__, __LINE__);
    }
}
} // namespace iog
