#include "IOG/iog_Waypoint.h"

#include "GLO/glo_Assert.h"
#include "IOL/iol_Exception.h"

namespace iog
{
namespace
{
constexpr std::uint16_t gcWaypointPacket = 35;
constexpr std::uint16_t gcProxWaypointPacket = 19;
constexpr std::uint16_t gcRouteWaypointPacket = 30;
} // namespace

std::uint16_t Waypoint_t::GetPacketId(const ioa::Protocol_t& transfer)
{
    glo::Assert(transfer.mTag == 'A', __FILE__, __LINE__);
    switch (transfer.mNumber)
    {
    case 100:
        return gcWaypointPacket;
    case 400:
        return gcProxWaypointPacket;
    case 200:
    case 201:
        return gcRouteWaypointPacket;
    default:
        glo::Assert_t(__FILE__, __LINE__);
    }
}

void Waypoint_t::AcceptFrame(const iol::Frame_t& frame)
{
    glo::Assert(frame.Id() == PacketId(), __FILE__, __LINE__);
    iol::FrameStream_t in(frame.Data());
    Read(in);
    if (in.fail())
        throw iol::BadFrame_t(frame, __FILE__, __LINE__);
}

iol::Frame_t Waypoint_t::ProduceFrame() const
{
    iol::FrameStream_t out;
    Write(out);
    glo::Assert(out.good(), __FILE__, __LINE__);
    return iol::Frame_t(PacketId(), out);
}

void Waypoint_t::ReadPosition(bin::istream& in)
{
    in >> mLatitude >> mLongitude;
}

void Waypoint_t::WritePosition(bin::ostream& out) const
{
    out << mLatitude << mLongitude;
}
} // namespace iog
