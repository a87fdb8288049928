#pragma once
// One leg that the routing engine has calculated, as objects: the route nodes of the leg (a
// start goal, a node or map-jump goal per record of the engine route, an end goal) with the
// turn directions written into them, first from their maneuvers, then from the road signs
// along the leg, which win. Everything is done by the constructor; the object copies what it
// needs of the engine route, which may go as soon as the constructor returns.
//
// Maps are looked up in the map cache (find_map, end); a map the cache lacks throws
// art::AutoRoutingMapException_t, and map reads throw mpl::MdbException_t. Either leaves the
// constructor, and nothing of the leg remains. Texts come from the string table "MPL".

#include "ART/art_NodeList.h"

#include "GLO/glo_AutoPtr.h"
#include "MPL/factory/mpl_Link.h"
#include "MPL/factory/mpl_MapCachingIntf.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"
#include "WIN/win_ResourceId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art
{
class AutoRoute_t
{
public:
    // One stretch of the leg along one link, from node nodeIndex to the next node.
    struct RouteSeg_t
    {
        // Segment-point indexes of the two nodes on the first node's link.
        std::uint16_t startIndex;
        std::uint16_t endIndex;
        std::uint32_t linkId;
        const mpl::MapReference_t* mapRef;
        std::uint32_t nodeIndex;
    };

    // The empty leg (no route): not a first leg, no nodes, vehicle 0.
    AutoRoute_t() : firstLeg(false), vehicle(0) {}
    // vehicle: the vehicle class or activity of the configuration that calculated the leg;
    // firstLeg asks for the join-road text at the leg's start.
    AutoRoute_t(bool firstLeg, const MDB_rte_type& route, std::uint8_t& vehicle,
                MDB_rte_goal_type& start, const mpl::MapCachingIntf_t& maps,
                MDB_rte_goal_type& end);

    bool FirstLeg() const { return firstLeg; }
    const NodeList_t& Nodes() const { return nodeList; }
    std::uint8_t Vehicle() const { return vehicle; }

    // The plain turn directions of the nodes, from their maneuvers.
    void BuildRouteDirections(const mpl::MapCachingIntf_t& maps);
    // The texts of the road signs that stand on the leg and point to the road it takes next.
    void AddRoadSignDirections(const mpl::MapCachingIntf_t& maps);
    // The name of the road that the maneuver at node `index` leads onto (may be empty).
    std::wstring GetNodeStreetName(unsigned long index, const mpl::MapCachingIntf_t& maps) const;
    // "Get on <road> and <verb> <compass direction>" for node `index` (it needs a next node).
    std::wstring GetJoinRoadGuidance(unsigned long index, const mpl::MapCachingIntf_t& maps) const;
    // The node's link on its map (which must be in the cache: halts otherwise).
    glo::AutoPtr<mpl::Link_t> GetLink(const AbstNode_t& node,
                                      const mpl::MapCachingIntf_t& maps) const;
    // On a ramp link whose name is not skipped: namedRamp with the name, or unnamedRamp when
    // the name is empty; otherwise named with the name (also an empty one).
    std::wstring GetManeuverString(const std::wstring& name, const mpl::MapCachingIntf_t& maps,
                                   const AbstNode_t& node, const win::ResourceId_t& unnamedRamp,
                                   const win::ResourceId_t& namedRamp,
                                   const win::ResourceId_t& named) const;
    // The text with "%1$@" filled by the name.
    std::wstring GetManeuverString(const std::wstring& name, const win::ResourceId_t& text) const;

private:
    // The text of node i by its turn kind; empty for kinds without one.
    std::wstring TurnText(unsigned long i, const mpl::MapCachingIntf_t& maps) const;

    bool firstLeg;
    NodeList_t nodeList;
    std::uint8_t vehicle;
};
} // namespace art
