#pragma once
// One waypoint record of an ADM list: a user or proximity waypoint, or a route point. It is
// made from a geographic waypoint or read by a descriptor table, writes itself by a table and
// turns back into a keyed geographic waypoint. ADM waypoints carry no altitude, and of an
// address only street and city, kept for waypoints of non-user types.

#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Lookups.h"
#include "FIL/fil_FileIntf.h"
#include "GEO/geo_Position.h"
#include "IOG/iog_Symbols.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <string>
#include <utility>

namespace adm
{
class Waypoint_t
{
public:
    // Map id, feature id and extended feature id: field 45, or fields 60 to 62.
    struct MapIdSet_t
    {
        std::uint32_t mapId = 0;
        std::uint32_t featureId = 0xFFFFFFFF;
        odb::ExtFeatureId_t extFeatureId;
    };

    Waypoint_t(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint);
    // Reads one record by the table. A field of a known id but another width throws
    // adm::InvalidFileFormat_t, a latitude beyond 90 degrees glo::OutOfRange_t.
    Waypoint_t(fil::FileIntf_t& file, const DescriptorTable_t& table);

    // Writes one record by the table; an id that no waypoint field has halts.
    void Write(fil::FileIntf_t& file, const DescriptorTable_t& table) const;
    std::pair<odb::WaypointId_t, odb::Waypoint_t> ProduceOdbWaypoint() const;
    // Widens the text fields 20, 21, 40, 41 and 42 of the table to this waypoint's texts.
    void UpdateDTableStringSizes(DescriptorTable_t& table) const;

private:
    std::uint8_t mKind = 0;
    WaypointClass_t mClass;
    geo::Position_t mPosition;
    std::wstring mName;
    std::wstring mComment;
    iog::Smbl102_t mSymbol;
    DisplayOption_t mDisplay;
    float mDepth;
    std::wstring mMapName;
    std::wstring mStreetAddress;
    std::wstring mCity;
    std::uint16_t mFeatureClass = 0;
    std::uint8_t mFeatureSubClass = 0;
    MapIdSet_t mFirstIds;
    MapIdSet_t mSecondIds;
    float mProximity;
    float mTemperature;
    std::uint32_t mCreationTime = 0xFFFFFFFF;
};
} // namespace adm
