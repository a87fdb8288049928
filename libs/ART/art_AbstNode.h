#pragma once
// One route node of a calculated leg, as the directions and the route assembly see it: at a
// routing node of a map (art::Node_t) or at a point on a link that is no routing node, the
// leg's ends and its changes of map (art::Goal_t). Lengths are 32-bit distances in semicircle
// units (a metre is 1 / 0.009330691929342794 of them); travel times are seconds.

#include "ART/art_Maneuver.h"

#include "GEO/geo_MapEngineTypes.h"
#include "GEO/geo_Position.h"
#include "MPL/factory/mpl_Link.h"
#include "MPL/map/mpl_Map.h"

#include <cstdint>
#include <string>

namespace art
{
class AbstNode_t
{
public:
    virtual ~AbstNode_t() = default;
    // A heap copy that the caller owns.
    virtual AbstNode_t* Clone() const = 0;
    // The road label of the node's link.
    virtual std::wstring Label() const = 0;
    // The link on which the node lies and along which the route leaves it; 0xFFFFFFFF none.
    virtual std::uint32_t LinkId() const = 0;
    // The link id with its attribute bits (art_Node.h).
    virtual std::uint32_t OmapLinkId() const = 0;
    virtual std::uint16_t LinkType() const = 0;
    virtual std::uint32_t NodeId() const = 0;
    // The node's place on `link`; map data that puts it outside the link throws
    // mpl::MapException_t.
    virtual mpl::Link_t::iterator PointOn(const mpl::Link_t& link) const = 0;
    virtual geo::Position_t Position() const = 0;
    virtual std::uint32_t MapId() const = 0;
    virtual Maneuver_t Maneuver() const = 0;
    // The length of the link part that the node stands for.
    virtual std::uint32_t SublinkLength() const = 0;
    virtual std::uint32_t AlongLinkDistance() const = 0;
    virtual double TravelTime() const = 0;
    // The engine's extended feature id of the node: kind 33 for map jumps and goals (turn kinds
    // 20 to 23), else 31, with every flag 0. Throws mpl::MdbException_t when the engine refuses.
    virtual MDB_omap_id_type OmapId() const;

    // Written by the leg's directions, handed on to the route node.
    std::wstring turnDirections;

protected:
    AbstNode_t() = default;
    AbstNode_t(const AbstNode_t&) = default;
    AbstNode_t& operator=(const AbstNode_t&) = default;

    // The flags of the id, in the engine's order.
    struct OmapFlags_t
    {
        bool wholeLink = false, reverse = false, inProcess = false, controlledAccess = false,
             advancedLaneGuidance = false, tollRoad = false, junctionView = false;
        std::uint8_t laneInfo = 0;
    };
    MDB_omap_id_type BuildOmapId(const OmapFlags_t& flags, const char* file,
                                 std::uint16_t line) const;
};

// Semicircle units of a length in metres, rounded half away from zero.
std::uint32_t SemicircleUnits(double metres);

// The road label of a line of the map (options 2156); empty for a road without a name, which
// the engine answers with "nothing found". Other engine failures throw mpl::MdbException_t.
std::wstring RoadLabel(const mpl::Map_t& map, mpl::Line_t& line);
} // namespace art
