/*
 * Turns the engine's calculated leg into a list of route nodes and writes the driving directions
 * into them. The constructor adds the start goal, one node or goal for each engine record and the
 * end goal, and only then builds the texts, since these look ahead in the list.
 * BuildRouteDirections picks the nodes that get an instruction, TurnText chooses the wording by
 * turn kind, and GetNodeStreetName finds the road to name. Maps come from the caller's cache,
 * which must already hold every map of the leg.
 */
#include "ART/art_AutoRoute.h"

#include "ART/art_AutoRoutingMapException.h"
#include "ART/art_RouteWorkArea.h"

#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceString.h"

#include <array>
#include <memory>

namespace art
{
namespace
{
// The 32-bit mark that nodes use for no link. Engine records have a 24-bit mark of their own, so
// the two must not be compared with each other.
constexpr std::uint32_t gcNoLink = 0xFFFFFFFF;
// A 24-bit link or node id of an engine route record that names none.
constexpr std::uint32_t gcNoRecordId = 0xFFFFFF;
// Semicircle units (about 2 m) of link parts at the start of a leg that get no instruction.
constexpr std::uint32_t gcLeadingStub = 214;

// The English text is itself the resource key, so a change of wording here or in the forms below
// also changes the key that is looked up.
win::ResourceId_t MplText(const std::wstring& key)
{
    return win::ResourceId_t(key, L"MPL");
}

std::wstring Localized(const win::ResourceId_t& id)
{
    return win::WResourceString_t(id, __FILE__, __LINE__).Str();
}

std::wstring Filled(const win::ResourceId_t& id, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(id, __FILE__, __LINE__).Replace(values, __FILE__, __LINE__);
}

// Throws when the cache does not hold the map; the line passed in makes the exception name the
// place of the call. The result refers to an object of the cache and must not outlive it.
const mpl::MapReference_t& CachedMap(const mpl::MapCachingIntf_t& maps, std::uint32_t mapId,
                                     std::uint16_t line)
{
    const auto found = maps.find_map(mapId);
    if (found == maps.end())
        throw AutoRoutingMapException_t(__FILE__, line);
    return **found;
}

// Links whose records the map left out entirely (damaged data) are no ramps and have no name.
bool HasRecord(const mpl::Link_t& link)
{
    return link.lines_begin() != link.lines_end();
}
bool IsRampLink(const mpl::Link_t& link)
{
    return HasRecord(link) && link.IsRamp();
}
// The record test comes first, so a link without records is never asked for its attributes.
std::wstring LinkLabel(const mpl::Link_t& link)
{
    return HasRecord(link) && !link.IsUnnamed() ? link.Label() : std::wstring();
}

// The off-road nodes of a route made from a track: arrivals at a position with no map, link
// or routing node.
bool IsOffRoad(const MDB_rte_node_id_type& record)
{
    return record.map_id == 0 && mdb_rte_node_link_id(&record) == gcNoRecordId &&
           mdb_rte_node_ofs(&record) == gcNoRecordId &&
           Maneuver_t(odb::Maneuver_t(record.spare_a)).Turn() == Maneuver_t::LeaveRoad;
}

std::unique_ptr<mpl::Link_t> LinkOn(const mpl::MapReference_t& map, std::uint32_t linkId)
{
    return std::make_unique<mpl::Link_t>(map, linkId, 24, mpl::Link_t::Forward);
}

// The three forms of a turn onto a road: unnamed ramp, named ramp, named road.
struct TurnForms_t
{
    std::wstring unnamedRamp, namedRamp, named;
};

// For "Turn left onto" this gives "Turn left onto ramp", "Turn left onto %1$@ ramp" and "Turn left
// onto %1$@".
TurnForms_t Forms(const std::wstring& verbOnto)
{
    return {verbOnto + L" ramp", verbOnto + L" %1$@ ramp", verbOnto + L" %1$@"};
}

TurnForms_t RoundaboutForms(bool right, unsigned exit)
{
    // The exit is an index from 0 to 7 and is not checked here. Index 5 to the right gives "Take
    // the 6th right onto".
    static const std::array<const wchar_t*, 8> ordinals = {L"1st", L"2nd", L"3rd", L"4th",
                                                           L"5th", L"6th", L"7th", L"8th"};
    return Forms(std::wstring(L"Take the ") + ordinals[exit] + (right ? L" right" : L" left") +
                 L" onto");
}

// The compass text of a bearing in degrees; one that compares with no bound is north.
const wchar_t* CompassText(double bearing)
{
    struct Bound_t
    {
        double upTo;
        const wchar_t* text;
    };
    static const Bound_t bounds[] = {
        {22.5, L"Get on %1$@ and %2$@ north"},  {67.5, L"Get on %1$@ and %2$@ northeast"},
        {112.5, L"Get on %1$@ and %2$@ east"},  {157.5, L"Get on %1$@ and %2$@ southeast"},
        {202.5, L"Get on %1$@ and %2$@ south"}, {247.5, L"Get on %1$@ and %2$@ southwest"},
        {292.5, L"Get on %1$@ and %2$@ west"},  {337.5, L"Get on %1$@ and %2$@ northwest"}};
    // The first bound that is not exceeded wins, so 22.5 is still north and 22.6 is northeast. A
    // bearing above 337.5 passes every bound and is north again. Bearings are expected from 0 to
    // 360.
    for (const Bound_t& b : bounds)
        if (bearing <= b.upTo)
            return b.text;
    return L"Get on %1$@ and %2$@ north";
}
} // namespace

AutoRoute_t::AutoRoute_t(bool firstLeg_, const MDB_rte_type& route, std::uint8_t& vehicle_,
                         MDB_rte_goal_type& start, const mpl::MapCachingIntf_t& maps,
                         MDB_rte_goal_type& end)
    : firstLeg(firstLeg_), vehicle(vehicle_)
{
    const bool hasRecords = route.node_count > 0;
    const MDB_rte_node_id_type* records = route.nodes;
    // A leg without records has only its two goals, so the node comes from the goal itself.
    const std::uint32_t startNode = hasRecords ? mdb_rte_node_ofs(&records[0]) : start.node1;
    const mpl::MapReference_t* map = &CachedMap(maps, start.map_id, __LINE__);
    nodeList.AddGoal(start, startNode, true, map->Map(), glo::TimeSpan_t(route.first_time));

    RouteNodeWorkArea_t area;
    // One block is handed to every AddNode call of this leg, so it must live as long as the loop.
    MDB_rte_node_block_type block{};
    std::uint32_t mapId = start.map_id;
    // The map whose routing graph the work area holds (0: none yet).
    std::uint32_t graphMapId = 0;
    for (std::uint32_t i = 0; i < route.node_count; ++i)
    {
        const MDB_rte_node_id_type& record = records[i];
        // Tested before the change of map below, because such a record has map id 0, which would
        // otherwise be looked up in the cache.
        if (IsOffRoad(record))
        {
            // A position on no map: a goal on the map and link of the node before it.
            MDB_rte_node_id_type placed = record;
            placed.map_id = mapId;
            nodeList.AddGoal(placed, nodeList.BackNode().LinkId(), map->Map(), route);
            continue;
        }
        // The map must be switched before the link is used, since link ids count only within their
        // own map.
        if (record.map_id != mapId)
        {
            map = &CachedMap(maps, record.map_id, __LINE__);
            mapId = record.map_id;
        }
        const std::uint32_t recordLink = mdb_rte_node_link_id(&record);
        // A record without a link takes over the link of the node before it. There is one even for
        // the first record, because the start goal was added above.
        const std::uint32_t link =
            recordLink == gcNoRecordId ? nodeList.BackNode().LinkId() : recordLink;
        if (mdb_rte_node_ofs(&record) == gcNoRecordId)
            nodeList.AddGoal(record, link, map->Map(), route);
        else
        {
            // The graph is opened only when a node record needs it. Goals can change the map
            // without opening one: nodes on map 7, a goal on map 8 and more nodes on map 7 open it
            // once.
            if (graphMapId != mapId)
            {
                OpenRteNodWorkArea(map->Map(), area.wa, false);
                graphMapId = mapId;
            }
            nodeList.AddNode(record, link, *map, area.wa, block);
        }
    }

    const std::uint32_t endNode =
        hasRecords ? mdb_rte_node_ofs(&records[route.node_count - 1]) : end.node1;
    // The end may lie on another map than the last record.
    if (end.map_id != mapId)
        map = &CachedMap(maps, end.map_id, __LINE__);
    nodeList.AddGoal(end, endNode, false, map->Map(), glo::TimeSpan_t(0));

    // Needs both goals in place, as it asserts that the list begins by joining a road and ends by
    // leaving one.
    BuildRouteDirections(maps);
    AddRoadSignDirections(maps);
}

void AutoRoute_t::BuildRouteDirections(const mpl::MapCachingIntf_t& maps)
{
    glo::Assert(!nodeList.Empty(), __FILE__, __LINE__);
    glo::Assert(nodeList.FrontNode().Maneuver().Turn() == Maneuver_t::JoinRoad, __FILE__, __LINE__);
    glo::Assert(nodeList.BackNode().Maneuver().Turn() == Maneuver_t::LeaveRoad, __FILE__, __LINE__);
    const unsigned long count = nodeList.Size();
    unsigned long i = 0;
    // Skips leading nodes while their lengths together fit the budget. Lengths of 100, 100 and 50
    // leave 114, then 14, and stop at the third node. The comparison comes before the subtraction,
    // so the unsigned budget cannot wrap.
    for (std::uint32_t budget = gcLeadingStub; i < count && budget >= nodeList[i].SublinkLength();
         ++i)
        budget -= nodeList[i].SublinkLength();
    if (firstLeg)
    {
        // When the short parts reach to the last node, no node is left after i, which the join
        // text needs for its direction.
        if (i >= count - 1)
            return;
        // The direction is taken at the first node past the short parts, but the text is stored in
        // the front node, where the leg begins.
        nodeList.FrontNode().turnDirections = GetJoinRoadGuidance(i, maps);
        ++i;
    }
    // The last node gets no text here, and every other node has a successor to look at. Written as
    // i + 1 < count, the test also holds when all nodes were skipped.
    for (; i + 1 < count; ++i)
    {
        if (nodeList[i].Maneuver().IsMapJump())
            continue;
        const std::wstring text = TurnText(i, maps);
        // An empty text means that the turn kind has no instruction; the node then keeps what it
        // had.
        if (!text.empty())
            nodeList[i].turnDirections = text;
    }
}

std::wstring AutoRoute_t::TurnText(unsigned long i, const mpl::MapCachingIntf_t& maps) const
{
    const AbstNode_t& node = nodeList[i];
    const Maneuver_t maneuver = node.Maneuver();
    // Looks up the road name and lets GetManeuverString choose among the three forms. As a lambda
    // it does this work only for the turn kinds that call it.
    const auto three = [&](const TurnForms_t& forms)
    {
        return GetManeuverString(GetNodeStreetName(i, maps), maps, node, MplText(forms.unnamedRamp),
                                 MplText(forms.namedRamp), MplText(forms.named));
    };
    switch (maneuver.Turn())
    {
    case Maneuver_t::BearRight:
        return three(Forms(L"Bear right onto"));
    case Maneuver_t::TurnRight:
    case Maneuver_t::SharpRight:
        return three(Forms(L"Turn right onto"));
    case Maneuver_t::UTurn:
        return three(Forms(L"Perform a U-Turn back onto"));
    case Maneuver_t::SharpLeft:
    case Maneuver_t::TurnLeft:
        return three(Forms(L"Turn left onto"));
    case Maneuver_t::BearLeft:
        return three(Forms(L"Bear left onto"));
    case Maneuver_t::Straight:
        return three(Forms(L"Continue on"));
    case Maneuver_t::FerryLeave:
        return three(Forms(L"Get off of ferry onto"));
    case Maneuver_t::RoundaboutExitRight:
        return three(RoundaboutForms(true, maneuver.RoundaboutExitIndex()));
    case Maneuver_t::RoundaboutExitLeft:
        return three(RoundaboutForms(false, maneuver.RoundaboutExitIndex()));
    case Maneuver_t::RoundaboutExitRightFar:
        // The far kinds continue the count after the first four exits: index 1 becomes 5 and reads
        // "6th".
        return three(RoundaboutForms(true, 4 + maneuver.RoundaboutExitIndex()));
    case Maneuver_t::RoundaboutExitLeftFar:
        return three(RoundaboutForms(false, 4 + maneuver.RoundaboutExitIndex()));
    case Maneuver_t::BasemapTurn:
        return three(Forms(maneuver.IsBasemapTurnExit() ? L"Exit onto" : L"Turn onto"));
    case Maneuver_t::KeepLeft:
        return three(Forms(L"Keep left onto"));
    case Maneuver_t::KeepRight:
        return three(Forms(L"Keep right onto"));
    case Maneuver_t::FerryBoard:
        // From here on the text has a single form, so it does not matter whether the link is a
        // ramp.
        return GetManeuverString(GetNodeStreetName(i, maps), MplText(L"Board ferry %1$@"));
    case Maneuver_t::RoundaboutEnter:
        return GetManeuverString(GetNodeStreetName(i, maps), MplText(L"Enter roundabout %1$@"));
    case Maneuver_t::LeaveRoad:
        return GetManeuverString(GetNodeStreetName(i, maps), MplText(L"Leave road %1$@"));
    case Maneuver_t::JoinRoad:
        return GetJoinRoadGuidance(i, maps);
    case Maneuver_t::Ramp:
    {
        const std::wstring name = GetNodeStreetName(i, maps);
        const bool left = maneuver.RampIsLeft();
        std::wstring text = maneuver.RampIsExit()
                                ? (left ? L"Exit left onto ramp" : L"Exit right onto ramp")
                                : (left ? L"Take left ramp" : L"Take right ramp");
        // Without a name the text stands alone, as in "Take left ramp"; with one it becomes "Take
        // left ramp onto %1$@".
        if (name.empty())
            return Localized(MplText(text));
        return GetManeuverString(name, MplText(text + L" onto %1$@"));
    }
    default:
        return std::wstring();
    }
}

// Finds the road that an instruction should name; an empty result means none. A node marked
// SkipName is named by the link of the next node. For other nodes the search follows the route
// past ramps to the first link that is none, so that the text names the road the ramp leads to.
std::wstring AutoRoute_t::GetNodeStreetName(unsigned long index,
                                            const mpl::MapCachingIntf_t& maps) const
{
    const unsigned long count = nodeList.Size();
    glo::Assert(index < count, __FILE__, __LINE__);
    const AbstNode_t& node = nodeList[index];
    const mpl::MapReference_t* cached = &CachedMap(maps, node.MapId(), __LINE__);
    std::unique_ptr<mpl::Link_t> candidate;
    if (node.Maneuver().SkipName())
    {
        // Such a node must have a successor, so it cannot be the last one.
        glo::Assert(index + 1 < count, __FILE__, __LINE__);
        const AbstNode_t& next = nodeList[index + 1];
        // A next node on another map or without a link gives no road to name: the node's own
        // link names it then.
        const bool usable = next.MapId() == node.MapId() && next.LinkId() != gcNoLink;
        const std::uint32_t link = usable ? next.LinkId() : node.LinkId();
        if (link == gcNoLink)
            return std::wstring();
        candidate = LinkOn(*cached, link);
    }
    else
    {
        if (node.LinkId() == gcNoLink)
            return std::wstring();
        candidate = LinkOn(*cached, node.LinkId());
        // If the node's link and the next one are ramps and the third is a road, the road is the
        // result. If only ramps follow, the last of them remains and gives its own name.
        for (unsigned long j = index + 1; j < count && (!candidate || IsRampLink(*candidate)); ++j)
        {
            const AbstNode_t& later = nodeList[j];
            if (later.MapId() != cached->MapId())
            {
                cached = &CachedMap(maps, later.MapId(), __LINE__);
                // The old link belongs to the map just left. Dropping it keeps the loop going
                // until a link on the new map is found, and keeps equal ids of two maps from being
                // mixed up.
                candidate.reset();
            }
            if (later.LinkId() == gcNoLink)
                continue;
            // Successive nodes often lie on the same link, which then need not be loaded again.
            if (!candidate || later.LinkId() != candidate->Id())
                candidate = LinkOn(*cached, later.LinkId());
        }
        // Reached when the route changed to another map and no later node there has a link.
        if (!candidate)
            return std::wstring();
    }
    if (node.Maneuver().Turn() == Maneuver_t::Ramp && candidate->IsUnnamed())
        return std::wstring();
    return LinkLabel(*candidate);
}

// Builds the text for getting on the road, with the compass direction taken from the first stretch
// that the route really covers. The node must have a successor, since that stretch runs from one
// to the other.
std::wstring AutoRoute_t::GetJoinRoadGuidance(unsigned long index,
                                              const mpl::MapCachingIntf_t& maps) const
{
    glo::Assert(index + 1 < nodeList.Size(), __FILE__, __LINE__);
    const AbstNode_t& node = nodeList[index];
    const AbstNode_t& next = nodeList[index + 1];
    const glo::AutoPtr<mpl::Link_t> link = GetLink(node, maps);
    geo::Polyline_t points;
    points.push_back(node.Position());
    // A next node without a routing node on another link has no place on this one.
    const bool offLink = next.NodeId() == gcNoLink && next.LinkId() != link->Id();
    // A leg of two goals only, or a next node off this link, uses the straight line between the
    // positions. Otherwise the shape of the link between the two nodes is taken, which gives the
    // direction at its start even where the road bends later.
    if ((index == 0 && nodeList.Size() == 2) || offLink)
        points.push_back(next.Position());
    else
        points += link->polyline(node.PointOn(*link), next.PointOn(*link));
    geo::Position_t to = points.begin()[0];
    // Looks for the first point that differs from the start, because two equal points have no
    // direction. If all are equal, the line has no length.
    for (const geo::Position_t& p : points)
        if (!(p == to))
        {
            to = p;
            break;
        }
    const double bearing = geo::Vector_t(geo::Line_t(points.begin()[0], to)).Bearing();
    const wchar_t* verb = vehicle == 5 || vehicle == 10 || vehicle == 11 ? L"ride"
                          : vehicle == 4                                 ? L"walk"
                                                                         : L"drive";
    // The verb is translated on its own before it is filled into the sentence as the second value.
    return Filled(MplText(CompassText(bearing)), {LinkLabel(*link), Localized(MplText(verb))});
}

// The caller owns the link, which refers to a map of the cache. A map that is not there is an
// assertion failure here, while CachedMap throws an exception.
glo::AutoPtr<mpl::Link_t> AutoRoute_t::GetLink(const AbstNode_t& node,
                                               const mpl::MapCachingIntf_t& maps) const
{
    const auto found = maps.find_map(node.MapId());
    glo::Assert(found != maps.end(), __FILE__, __LINE__);
    return glo::AutoPtr<mpl::Link_t>(
        new mpl::Link_t(**found, node.LinkId(), 24, mpl::Link_t::Forward));
}

std::wstring AutoRoute_t::GetManeuverString(const std::wstring& name,
                                            const mpl::MapCachingIntf_t& maps,
                                            const AbstNode_t& node,
                                            const win::ResourceId_t& unnamedRamp,
                                            const win::ResourceId_t& namedRamp,
                                            const win::ResourceId_t& named) const
{
    const glo::AutoPtr<mpl::Link_t> link = GetLink(node, maps);
    // With SkipName the name belongs to the next node's link, so the ramp forms, which describe
    // this node's own link, would not match it.
    if (IsRampLink(*link) && !node.Maneuver().SkipName())
        return name.empty() ? Localized(unnamedRamp) : GetManeuverString(name, namedRamp);
    return GetManeuverString(name, named);
}

std::wstring AutoRoute_t::GetManeuverString(const std::wstring& name,
                                            const win::ResourceId_t& text) const
{
    // Fills the name into the text's single placeholder.
    return Filled(text, {name});
}
} // namespace art
