// Accepts arbitrary bytes as the body of a waypoint packet: the first byte picks the data
// type, the rest is the body. A body may be refused with iol::BadFrame_t, and a D109 or D110
// body with glo::CommunicationsError_t; nothing may crash, hang or read past the body.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "IOG/iog_MakeWaypoint.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint16_t gcWaypointTypes[] = {100, 101, 102, 103, 104, 105, 106, 107, 108,
                                             109, 110, 150, 151, 152, 154, 155, 400, 403};
constexpr std::size_t gcWaypointTypeCount = sizeof gcWaypointTypes / sizeof gcWaypointTypes[0];
} // namespace

KELVANE_FUZZ_TARGET(WaypointRecords, data, size)
{
    if (size < 1)
        return 0;
    const auto record =
        iog::MakeWaypoint({'A', 100}, {'D', gcWaypointTypes[data[0] % gcWaypointTypeCount]},
                          ioa::Protocols_t({{'A', 904}}));
    try
    {
        record->AcceptFrame(
            iol::Frame_t(record->PacketId(), std::vector<unsigned char>(data + 1, data + size)));
        // An accepted record writes a body again.
        record->ProduceFrame();
    }
    catch (const glo::CommunicationsError_t&)
    {
    }
    return 0;
}
