/*
 * Constructs, compares, dumps and streams the points that routing lays between via points. Read
 * and Write walk the same fields in the same order and both take the data version from the stream,
 * so a change to one must be matched in the other. Read fills a separate node and copies it over
 * this one at the end. The travel time loses its fraction on the way through a document, because
 * the record holds whole seconds.
 */
#include "ODB/routes/odb_RouteNode.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "WIN/win_DebugServer.h"

#include <cmath>
#include <limits>

namespace odb
{
namespace
{
// Version 1.51 as a number; records from 1.44 to 1.50 end after the leg path, and reading an
// altitude from them would consume the bytes that follow.
constexpr std::uint16_t gcAltitudeDataVersion = 151;

// Whole seconds, halves away from zero; what does not fit a uint32 is clamped.
std::uint32_t WholeSeconds(const glo::TimeSpan_t& span)
{
    // Rounding comes before the range checks: 0.4 gives 0, 89.5 gives 90.
    const double seconds = std::round(span.Seconds());
    // Written as a negation so that NaN, for which each comparison is false, also gives 0 instead
    // of reaching the cast.
    if (!(seconds > 0))
        return 0;
    // Converting a double beyond the target's range is undefined in C++, so the clamp has to come
    // before the cast.
    if (seconds >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(seconds);
}
} // namespace

RouteNode_t::RouteNode_t(const geo::Position_t& position, const glo::Optional_t<double>& altitude,
                         const WaypointType_t::Type_t& type, const unsigned& mapId,
                         const unsigned& linkId, unsigned nodeId,
                         const odb::ExtFeatureId_t& extFeatureId, const unsigned short& linkType,
                         const glo::TimeSpan_t& travelTime, const std::wstring& turnDirections,
                         const Maneuver_t& maneuver)
    : mTravelTime(travelTime), mTurnDirections(turnDirections), mPosition(position), mType(type),
      mMapId(mapId), mLinkId(linkId), mExtFeatureId(extFeatureId), mLinkType(linkType),
      mManeuver(maneuver), mNodeId(nodeId), mAltitude(altitude)
{
}

bool RouteNode_t::Equal(const RouteNode_t& other) const
{
    // Coordinates are compared exactly, with no tolerance. Nodes that differ only in travel time,
    // turn directions, maneuver, path, altitude or node id still count as equal.
    return mPosition.Lat().Value() == other.mPosition.Lat().Value() &&
           mPosition.Lon().Value() == other.mPosition.Lon().Value() && mType.Equals(other.mType) &&
           mMapId == other.mMapId && mLinkId == other.mLinkId &&
           mExtFeatureId == other.mExtFeatureId && mLinkType == other.mLinkType;
}

const RouteWaypoint_t& RouteNode_t::RouteWaypoint() const
{
    // Throws unconditionally, so a caller holding a RoutePointIntf_t must test IsRouteNode()
    // first.
    throw glo::Assert_t(__FILE__, __LINE__);
}

void RouteNode_t::DebugPrint() const
{
    std::wstring type;
    try
    {
        type = mType.String();
    }
    catch (const glo::OutOfRange_t&)
    {
        // Kinds without a display text show their number.
        type = std::to_wstring(static_cast<int>(mType.Value()));
    }
    const std::wstring text = L"\n\t\t\tRouteNode_t Debug Info:\n\t\t\t\tType String: " + type +
                              L"\n\t\t\t\t" + DebugPositionText(mPosition);
    win::DebugServer().PrintStr(text.c_str());
}

void RouteNode_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    // Starting from a default node means that a field the record lacks, such as the altitude
    // before 1.51, ends up at its default and not at this node's former value.
    RouteNode_t read;
    in >> read.mPosition;
    read.mType.Read(in);
    stream >> read.mMapId >> read.mLinkId;
    read.mExtFeatureId.Read(stream);
    std::uint32_t seconds = 0;
    stream >> read.mLinkType >> seconds;
    read.mTravelTime = glo::TimeSpan_t(seconds);
    String_t turnDirections;
    turnDirections.Read(in);
    read.mTurnDirections = turnDirections.Str();
    read.mManeuver.Read(in);
    read.mPath.Read(in);
    if (version >= gcAltitudeDataVersion)
        in >> read.mAltitude;
    if (!stream.fail())
        *this = read;
}

void RouteNode_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    out << mPosition;
    mType.Write(out);
    stream << mMapId << mLinkId;
    mExtFeatureId.Write(stream);
    stream << mLinkType << WholeSeconds(mTravelTime);
    String_t(mTurnDirections).Write(out);
    mManeuver.Write(out);
    mPath.Write(out);
    if (version >= gcAltitudeDataVersion)
        out << mAltitude;
}
} // namespace odb
