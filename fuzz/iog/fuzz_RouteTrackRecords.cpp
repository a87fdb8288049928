// Accepts arbitrary bytes as the body of a route or track packet: the first byte picks the
// data type, the rest is the body. A body may be refused with iol::BadFrame_t; an accepted one
// is converted into the geographic records, where a point outside the latitude range is
// refused with iog::InvalidUserData_t or iog::TrackPositionUnknown_t. Nothing may crash, hang
// or read past the body.
#include "fuzz_Target.h"

#include "IOG/iog_Exception.h"
#include "IOG/iog_RouteHeader.h"
#include "IOG/iog_RouteLink.h"
#include "IOG/iog_TrackHeader.h"
#include "IOG/iog_TrackPoint.h"
#include "IOL/iol_Exception.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint16_t gcRouteTrackTypes[] = {200, 201, 202, 210, 300, 301,
                                               302, 303, 304, 310, 311, 312};
constexpr std::size_t gcRouteTrackTypeCount =
    sizeof gcRouteTrackTypes / sizeof gcRouteTrackTypes[0];

void Convert(const iog::Record_t& record)
{
    std::string text;
    if (const auto* header = dynamic_cast<const iog::RouteHeader_t*>(&record))
    {
        odb::RouteId_t id;
        bool active = false;
        header->ProduceOdbRouteId(text, id, active);
    }
    else if (const auto* link = dynamic_cast<const iog::RteLink_t*>(&record))
    {
        odb::Path_t path;
        link->ProduceOdbPath(path);
    }
    else if (const auto* point = dynamic_cast<const iog::TrackPoint_t*>(&record))
    {
        odb::Trackpoint_t trackpoint;
        bool newSegment = false;
        point->ProduceOdbTrackPoint(trackpoint, newSegment);
    }
    else if (const auto* track = dynamic_cast<const iog::TrackHeader_t*>(&record))
    {
        odb::TrackId_t id(odb::Name_t(), odb::TrackType_t::UserTrack);
        odb::Track_t result;
        track->ProduceOdbTrack(text, id, result);
    }
}

std::unique_ptr<iog::Record_t> Make(std::uint16_t dataType)
{
    const ioa::Protocol_t entry{'D', dataType};
    if (dataType < 210)
        return iog::MakeRouteHeader(entry);
    if (dataType == 210)
        return iog::MakeRouteLink(entry);
    if (dataType < 310)
        return iog::MakeTrackPoint(entry);
    return iog::MakeTrackHeader(entry);
}
} // namespace

KELVANE_FUZZ_TARGET(RouteTrackRecords, data, size)
{
    if (size < 1)
        return 0;
    const auto record = Make(gcRouteTrackTypes[data[0] % gcRouteTrackTypeCount]);
    try
    {
        record->AcceptFrame(
            iol::Frame_t(record->PacketId(), std::vector<unsigned char>(data + 1, data + size)));
        // An accepted record writes a body again.
        record->ProduceFrame();
        Convert(*record);
    }
    catch (const iol::BadFrame_t&)
    {
    }
    catch (const iog::InvalidUserData_t&)
    {
    }
    catch (const iog::TrackPositionUnknown_t&)
    {
    }
    return 0;
}
