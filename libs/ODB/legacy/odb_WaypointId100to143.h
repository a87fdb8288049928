#pragma once
// The waypoint key of documents of data versions 1.00 to 1.43: the name, the waypoint type,
// a country text and the map feature the waypoint came from.
//
// Stream form: name, type (int32), country (texts in the encoding of the data version), map
// id, feature id, the 8-byte extended feature id, the feature class (one byte at 1.00, two
// bytes from 1.01), from 1.03 the link id. In 1.02 documents a routing node keeps its link id
// in the feature-id slot. Reading or writing at data version 1.44 or above is an assertion.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/core/odb_Name.h"
#include "ODB/waypoints/odb_WaypointType.h"

#include <cstdint>
#include <string>

namespace odb
{
class RouteNode_t;
class Waypoint_t;
class WaypointId_t;

class WaypointId100to143_t
{
public:
    static constexpr std::uint32_t gcNoId = 0xFFFFFFFF;

    // No type, country or map feature.
    explicit WaypointId100to143_t(const Name_t& name);
    // The waypoint's preferred map ids travel in the key; its country is the address's.
    WaypointId100to143_t(const WaypointId_t& id, const Waypoint_t& waypoint);
    // An unnamed key on the node's map link.
    explicit WaypointId100to143_t(const RouteNode_t& node);

    // The extended feature id marks a routing node.
    bool IsRouteNode() const { return extFeatureId.IsRouteNode(); }

    // The old order: name (without regard to case), type, country (exact, character codes),
    // map id, feature id, extended feature id, feature class, link id.
    bool OldStyleless_than(const WaypointId100to143_t& other) const;
    bool OldStyleEquals(const WaypointId100to143_t& other) const;

    // Reads into a fresh key and assigns it only when the stream has not failed.
    void Read(doc::Input_t& in);
    // Writes the form the reader of the data version expects.
    void Write(doc::Output_t& out) const;

    Name_t name;
    WaypointType_t type;
    std::wstring country;
    std::uint32_t mapId = 0;
    std::uint32_t featureId = gcNoId;
    ExtFeatureId_t extFeatureId;
    std::uint16_t featureClass = 0;
    std::uint32_t linkId = gcNoId;
};

// Orders keys by OldStyleless_than.
struct OldStyleLessThan_t
{
    bool operator()(const WaypointId100to143_t& a, const WaypointId100to143_t& b) const
    {
        return a.OldStyleless_than(b);
    }
};
} // namespace odb
