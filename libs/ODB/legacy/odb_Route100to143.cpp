/*
 * Converts routes between the current form, segments of a via point and its nodes, and the flat
 * old list in which via points and nodes both stand as named waypoint records, and streams that
 * list. To write, the constructor from Route_t adds the route's nodes to the waypoint table, then
 * Write puts out the list. To read, Read fills the list, then the Route_t constructor looks each
 * name up in the table, which has to hold the waypoint records by then. A name that the table
 * lacks ends the conversion with an exception.
 */
#include "ODB/legacy/odb_Route100to143.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteUtilities.h"
#include "PRO/pro_ProfileManager.h"

namespace odb
{
namespace
{
// Data versions count in hundredths: 109 stands for 1.09. Read and Write test the same constants,
// so both agree on which fields the stream holds.
constexpr std::uint16_t gcColorDataVersion = 109;
constexpr std::uint16_t gcProfileFlagDataVersion = 113;
constexpr std::uint16_t gcOldTrailDataVersion = 115;
constexpr std::uint16_t gcExtraNumberDataVersion = 118;
// A via point is at least its key (23 bytes at 1.00) and its path (23 bytes).
constexpr std::uint32_t gcOldMinViaBytes = 46;

// The table's entry of the waypoint of that name; throws odb::KeyNotFound_t when missing.
WaypointTable100to143_t::Waypoints_t::const_iterator
FindWaypoint(const WaypointTable100to143_t& table, const std::wstring& name)
{
    // The search key holds just the name, so the find relies on the table comparing keys by name
    // alone.
    const auto found = table.Waypoints().find(WaypointId100to143_t(Name_t(name)));
    if (found == table.Waypoints().end())
        throw KeyNotFound_t(name, __FILE__, __LINE__);
    return found;
}

// 64-bit numbers go through long long: the streams store long in 4 bytes.
glo::Optional_t<long long> Wide(const glo::Optional_t<std::int64_t>& number)
{
    return number.IsKnown() ? glo::Optional_t<long long>(number.Value())
                            : glo::Optional_t<long long>();
}
} // namespace

Route100to143_t::Route100to143_t(const Route_t& route, WaypointTable100to143_t& table)
    : boundingBox(route.Box()), links(route.Links()), color(route.Color()),
      preferences(route.OwnPreferences()), notes(route.Notes()), extraNumber(route.VehicleId())
{
    for (auto point = route.begin(); point != route.end(); ++point)
    {
        if (point->IsRouteNode())
        {
            const RouteNode_t& node = point->RouteNode();
            // The key is made unique before the record is stored, and the list entry gets the same
            // key, so its name leads back to this node's record. The table grows by one entry per
            // route node.
            WaypointId100to143_t id(node);
            table.UniqueKey(id);
            table.Waypoints().emplace(id, Waypoint100to143_t(node));
            viaPoints.emplace_back(id, node.Path());
        }
        else
        {
            const RouteWaypoint_t& via = point->RouteWaypoint();
            // The key is taken from the table and not built from the via point, so the map ids
            // held in the old key come along with the name.
            viaPoints.emplace_back(via, FindWaypoint(table, via.WaypointId().Name())->first);
        }
    }
}

void Route100to143_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    // Fields that the stream's version lacks keep the defaults of this fresh route: a 1.08
    // document yields colour 14, empty notes and unknown preferences.
    Route100to143_t read;
    in >> read.boundingBox;
    ReadCounted(in, read.viaPoints, gcOldMinViaBytes,
                [](doc::Input_t& input, RouteWaypoint100to143_t& via) { via.Read(input); });
    read.links.Read(in);
    if (version >= gcColorDataVersion)
    {
        // The range test lets 0 pass, and only then is it replaced. A colour 18 fails the stream,
        // and the test at the end drops the whole route.
        if (ReadInRange(stream, read.color, gcLastColor) && read.color == 0)
            read.color = gcDefaultColor;
        in >> read.preferences;
        String_t text;
        text.Read(in);
        read.notes = text.Str();
    }
    if (version >= gcProfileFlagDataVersion)
        stream >> read.profileFlag;
    if (version >= gcOldTrailDataVersion)
        in >> read.trail >> read.trailBox;
    if (version >= gcExtraNumberDataVersion)
    {
        glo::Optional_t<long long> number;
        in >> number;
        if (number.IsKnown())
            read.extraNumber = number.Value();
    }
    if (!stream.fail())
        *this = read;
}

void Route100to143_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    out << boundingBox;
    WriteCounted(out, viaPoints,
                 [](doc::Output_t& output, const RouteWaypoint100to143_t& via)
                 { via.Write(output); });
    links.Write(out);
    // Fields newer than the target version are left out silently: at 1.08 neither colour,
    // preferences nor notes reach the stream.
    if (version >= gcColorDataVersion)
    {
        stream << (color == 0 ? gcDefaultColor : color);
        out << preferences;
        String_t(notes).Write(out);
    }
    if (version >= gcProfileFlagDataVersion)
        stream << profileFlag;
    if (version >= gcOldTrailDataVersion)
        out << trail << trailBox;
    if (version >= gcExtraNumberDataVersion)
        out << Wide(extraNumber);
}

Route_t::Route_t(const Route100to143_t& old, const WaypointTable100to143_t& table)
    : mBox(old.boundingBox), mLinks(old.links), mColor(old.color), mNotes(old.notes),
      mPreferences(old.preferences), mVehicleId(old.extraNumber)
{
    for (const RouteWaypoint100to143_t& point : old.viaPoints)
    {
        // Just the name of the stored key is used for the lookup; map ids and feature class come
        // from the key of the table's entry.
        const auto entry = FindWaypoint(table, point.waypointId.name.Str());
        const WaypointId100to143_t& id = entry->first;
        // A node joins the segment of the via point before it: A, 0001, 0002, B gives a segment A
        // with two nodes and a segment B with none. A node at the head of the list has no segment
        // to join, so it becomes a via point.
        if (point.waypointId.IsRouteNode() && !mSegments.empty())
        {
            const Waypoint100to143_t& waypoint = entry->second;
            RouteNode_t node(
                waypoint.position.Position(), waypoint.position.Altitude(), id.type.Value(),
                id.mapId, id.linkId, RouteNode_t::gcNoId, id.extFeatureId, id.featureClass,
                waypoint.travelTime, waypoint.turnDirections,
                waypoint.maneuver.IsKnown() ? waypoint.maneuver.Value() : Maneuver_t());
            // A node takes nothing but the path from its list entry; times, layover, numbers and
            // flag are carried over for via points alone.
            node.Path(point.path);
            mSegments.back().nodes.push_back(node);
            continue;
        }
        RouteWaypoint_t via(WaypointId_t(id, entry->second), point.path);
        via.ArrivalTime(point.arrivalTime);
        via.DepartureTime(point.departureTime);
        via.Layover(point.layover);
        via.StoredValue1(point.firstNumber);
        via.StoredValue2(point.secondNumber);
        via.StoredFlag(point.flag);
        mSegments.push_back(Segment_t{via, {}});
    }
    if (old.profileFlag)
    {
        // The initialiser list has already copied the old preferences, so they are cleared again
        // for a direct route.
        mProfileId = gcDirectProfileId;
        mPreferences.MakeUnknown();
    }
    else
    {
        EnsureValidProfile(*this, pro::ProfileManager().CurrentProfileId());
    }
    // These updates need the finished segments, so they come last. The old trail and trailBox are
    // not taken over.
    UpdateViaTimesToEnd(via_begin());
    UpdateDrawnPath();
}
} // namespace odb
