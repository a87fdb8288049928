#include "ODB/routes/odb_RouteWaypoint.h"

#include "DOC/doc_Optional.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/routes/odb_RoutePointPositionIntf.h"
#include "WIN/win_DebugServer.h"

#include <cmath>

namespace odb
{
namespace
{
constexpr std::uint16_t gcViaTypeDataVersion = 153;
constexpr std::uint16_t gcViaProfileIdDataVersion = 167;
constexpr std::uint16_t gcPlannedStopDataVersion = 178;
constexpr double gcSpanTolerance = 0.0001;

bool SpansEqual(const glo::Optional_t<glo::TimeSpan_t>& a,
                const glo::Optional_t<glo::TimeSpan_t>& b)
{
    if (a.IsKnown() != b.IsKnown())
        return false;
    return !a.IsKnown() || std::fabs(a.Value().Seconds() - b.Value().Seconds()) < gcSpanTolerance;
}

std::wstring LocalText(const glo::Time_t& time)
{
    return time.ToStringLocal(1, 2);
}

} // namespace

std::wstring DebugPositionText(const geo::Position_t& position)
{
    return L"Lat: " + std::to_wstring(position.Lat().Value()) + L"\tLon: " +
           std::to_wstring(position.Lon().Value()) + L"\n";
}

RouteWaypoint_t::RouteWaypoint_t() : mWaypointId(Name_t(), WaypointType_t::UserWaypoint) {}

RouteWaypoint_t::RouteWaypoint_t(const odb::WaypointId_t& id, const odb::Path_t& path)
    : mWaypointId(id), mPath(path)
{
}

bool RouteWaypoint_t::Equal(const RouteWaypoint_t& other) const
{
    return mWaypointId.equals(other.mWaypointId) && mViaType == other.mViaType &&
           mArrivalTime.Equal(other.mArrivalTime) && mDepartureTime.Equal(other.mDepartureTime) &&
           SpansEqual(mLayover, other.mLayover) && mStoredValue1.Equal(other.mStoredValue1) &&
           mStoredValue2.Equal(other.mStoredValue2) && mStoredFlag.Equal(other.mStoredFlag) &&
           SpansEqual(mPlannedStopDuration, other.mPlannedStopDuration) &&
           mProfileId.Equal(other.mProfileId);
}

const RouteNode_t& RouteWaypoint_t::RouteNode() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

Maneuver_t RouteWaypoint_t::Maneuver() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

geo::Position_t RouteWaypoint_t::Position(const RoutePointPositionIntf_t& resolver) const
{
    return resolver.Position(mWaypointId);
}

glo::TimeSpan_t RouteWaypoint_t::TravelTime() const
{
    return mTravelTime.IsKnown() ? mTravelTime.Value() : glo::TimeSpan_t(0);
}

glo::Optional_t<glo::Time_t> RouteWaypoint_t::ArrivalTimeForDisplay() const
{
    return mArrivalTime.IsKnown() ? mArrivalTime : mCalculatedArrival;
}

glo::Optional_t<glo::Time_t> RouteWaypoint_t::DepartureTimeForDisplay() const
{
    return mDepartureTime.IsKnown() ? mDepartureTime : mCalculatedDeparture;
}

glo::TimeSpan_t RouteWaypoint_t::LayoverTimeForDisplay() const
{
    if (mLayover.IsKnown())
        return mLayover.Value();
    if (mPlannedStopDuration.IsKnown() && !IsAnchor())
        return mPlannedStopDuration.Value();
    const glo::Optional_t<glo::Time_t> departure = DepartureTimeForDisplay();
    const glo::Optional_t<glo::Time_t> arrival = ArrivalTimeForDisplay();
    // A schedule never computed has nothing to show.
    if (!departure.IsKnown() || !arrival.IsKnown())
        return glo::TimeSpan_t(0);
    return departure.Value() - arrival.Value();
}

void RouteWaypoint_t::DebugPrint() const
{
    std::wstring text = L"\t\t\tRouteWayPoint_t Debug Info\n";
    const std::wstring indent = L"\t\t\t\t";
    text += indent + L"Name: " + mWaypointId.Name() + L"\n";
    if (mCalculatedArrival.IsKnown())
        text += indent + L"Calculated ArivalTime: " + LocalText(mCalculatedArrival.Value()) + L"\n";
    if (mArrivalTime.IsKnown())
        text += indent + L"ArivalTime: " + LocalText(mArrivalTime.Value()) + L"\n";
    if (mDepartureTime.IsKnown())
        text += indent + L"DepartureTime: " + LocalText(mDepartureTime.Value()) + L"\n";
    if (mProfileId.IsKnown())
        text += indent + L"ProfileId : " + std::to_wstring(mProfileId.Value()) + L"\n";
    const geo::Polyline_t& line = mPath.Polyline();
    if (line.empty())
    {
        text += indent + L"no polyline\n";
    }
    else
    {
        text += indent + L"Path front " + DebugPositionText(*line.begin());
        text += indent + L"Path back " + DebugPositionText(*std::prev(line.end()));
    }
    win::DebugServer().PrintStr(text.c_str());
}

void RouteWaypoint_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    RouteWaypoint_t read;
    read.mWaypointId.Read(in);
    read.mPath.Read(in);
    ReadTime(in, read.mArrivalTime);
    ReadTime(in, read.mDepartureTime);
    ReadTimeSpan(in, read.mLayover);
    in >> read.mStoredValue1 >> read.mStoredValue2 >> read.mStoredFlag;
    if (version >= gcViaTypeDataVersion)
    {
        std::int32_t type = 0;
        stream >> type;
        read.mViaType = static_cast<Type_t>(type);
    }
    if (version >= gcViaProfileIdDataVersion)
        in >> read.mProfileId;
    if (version >= gcPlannedStopDataVersion)
        ReadTimeSpan(in, read.mPlannedStopDuration);
    if (!stream.fail())
        *this = read;
}

void RouteWaypoint_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    mWaypointId.Write(out);
    mPath.Write(out);
    WriteTime(out, mArrivalTime);
    WriteTime(out, mDepartureTime);
    WriteTimeSpan(out, mLayover);
    out << mStoredValue1 << mStoredValue2 << mStoredFlag;
    if (version >= gcViaTypeDataVersion)
        out.Stream() << static_cast<std::int32_t>(mViaType);
    if (version >= gcViaProfileIdDataVersion)
        out << mProfileId;
    if (version >= gcPlannedStopDataVersion)
        WriteTimeSpan(out, mPlannedStopDuration);
}
} // namespace odb
