#pragma once
// The leg path along which a route leaves one route point for the next: the line of
// positions in travel order, the map link it follows, and the climb along it.
//
// One record form serves every data version of the database file: text, type, link id,
// map id, link type (one byte up to 1.00), direction; the line and its box (with altitudes,
// dropped on reading, up to 1.43); from 1.08 the extended feature id; from 1.12 to 1.43 an
// empty second line and box; from 1.51 ascent and descent.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GEO/geo_Polyline.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Optional.h"
#include "ODB/core/odb_ExtFeatureId.h"

#include <cstdint>
#include <string>

namespace odb
{
class Database_t;
class WaypointId_t;

class Path_t
{
public:
    // How the leg was made.
    enum Type_t : std::int32_t
    {
        // Drawn through given positions.
        Drawn = 0,
        // Along map links, laid by automatic routing.
        Routed = 1,
        // A further link kind, exchanged with devices.
        Link = 2,
        // The great-circle line between two points.
        Direct = 3
    };
    // The direction of travel along the link.
    enum Direction_t : std::int32_t
    {
        NoDirection = 0,
        Forward = 1,
        Backward = 2
    };

    static constexpr std::uint32_t gcNoLink = 0xFFFFFFFF;

    // A direct leg with no positions, no link, no map and unknown climb.
    Path_t() = default;
    // The box is computed from the polyline; ascent and descent are unknown.
    Path_t(Type_t type, std::uint32_t linkId, const ExtFeatureId_t& extFeatureId,
           std::uint32_t mapId, std::uint16_t linkType, Direction_t direction,
           const geo::Polyline_t& polyline);
    // A new path, then BuildFromDirect(from, to).
    Path_t(const geo::Position_t& from, const geo::Position_t& to);
    // The direct leg between two waypoints of the database; a missing one halts (glo::Assert).
    // Defined with the database (database/odb_DatabasePath.cpp).
    Path_t(const WaypointId_t& from, const WaypointId_t& to, const Database_t& database);
    // A drawn leg, forward: from, the positions of through, then to.
    Path_t(const geo::Position_t& from, const geo::Position_t& to, const geo::Polyline_t& through);

    const std::wstring& Text() const { return mText; }
    void Text(const std::wstring& text) { mText = text; }
    Type_t Type() const { return mType; }
    std::uint32_t LinkId() const { return mLinkId; }
    const ExtFeatureId_t& ExtFeatureId() const { return mExtFeatureId; }
    std::uint32_t MapId() const { return mMapId; }
    std::uint16_t LinkType() const { return mLinkType; }
    Direction_t Direction() const { return mDirection; }
    const geo::Polyline_t& Polyline() const { return mPolyline; }
    // Replaces the positions and recomputes the box.
    void Polyline(const geo::Polyline_t& polyline);
    const geo::Box_t& Box() const { return mBox; }
    // Metres climbed and descended along the leg.
    const glo::Optional_t<double>& Ascent() const { return mAscent; }
    void Ascent(const glo::Optional_t<double>& ascent) { mAscent = ascent; }
    const glo::Optional_t<double>& Descent() const { return mDescent; }
    void Descent(const glo::Optional_t<double>& descent) { mDescent = descent; }

    // The positions become the great-circle line from from to to; the other fields stay.
    void BuildFromDirect(const geo::Position_t& from, const geo::Position_t& to);
    // Metres: for a direct leg the great-circle distance from the first to the last position
    // (0 without positions), else the length of the polyline.
    double Length() const;
    // The great-circle leg from the first to the last position; unknown without positions.
    glo::Optional_t<geo::Vector_t> Vector() const;
    // Reverses the positions and swaps the directions 1 and 2.
    void Reverse();

    // Reading builds a new path; fields missing in older data versions keep their new
    // values. A type above 3 or a direction above 2 fails the stream, and the path is
    // assigned only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    // The polyline first, so that releasing a route node finds its storage in the cache line
    // of the node's other released members (RouteNode_t).
    geo::Polyline_t mPolyline;
    std::wstring mText;
    Type_t mType = Direct;
    std::uint32_t mLinkId = gcNoLink;
    ExtFeatureId_t mExtFeatureId;
    std::uint32_t mMapId = 0;
    std::uint16_t mLinkType = 0;
    Direction_t mDirection = NoDirection;
    geo::Box_t mBox;
    glo::Optional_t<double> mAscent;
    glo::Optional_t<double> mDescent;
};
} // namespace odb
