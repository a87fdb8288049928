#pragma once
// The waypoint record of documents of data versions 1.00 to 1.43. It also carries what old
// routes knew of their route nodes (travel time, turn directions, maneuver), since they
// stored their nodes as waypoints.
//
// Stream form, texts in the encoding of the data version: position with optional altitude,
// description, proximity (optional double), display mode, colour, symbol (int32 each), city,
// state, alternate address, feature subclass (u8), depth (optional double), street address,
// alternate city; from 1.02 travel time (u32 seconds) and turn directions; links; from 1.06
// categories (u16), temperature (optional double) and creation time (optional int32); from
// 1.09 contact entries (u32 count), country and postal code; from 1.10 the maneuver (optional
// byte); from 1.11 the geocache data (optional); from 1.12 the thumbnail; from 1.19 samples
// (optional int32) and expiration (optional int32). Reading or writing at data version 1.44
// or above is an assertion.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_PositionWithAlt.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_Links.h"
#include "ODB/legacy/odb_GeocacheData100to143.h"
#include "ODB/routes/odb_Maneuver.h"
#include "ODB/symbols/odb_Symbol.h"
#include "ODB/waypoints/odb_ContactInfo.h"
#include "ODB/workspace/odb_Thumbnail.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
class RouteNode_t;
class Waypoint_t;

class Waypoint100to143_t
{
public:
    // The symbol of route nodes, and of symbols a target version does not know.
    static constexpr Symbol_t gcRouteNodeSymbol = 18;
    static constexpr std::int32_t gcDefaultColor = 9;
    static constexpr std::int32_t gcLastColor = 17;

    Waypoint100to143_t() = default;
    // Colour 9, no route-node values; the preferred map ids but the subclass go to the key.
    explicit Waypoint100to143_t(const Waypoint_t& waypoint);
    // Display mode 0, colour 9, symbol 18 and the node's travel values.
    explicit Waypoint100to143_t(const RouteNode_t& node);

    // Reads into a fresh record and assigns it only when the stream has not failed. Up to
    // 1.09 a display mode 3 reads as 0 and 4 as 1; a display mode outside 0..5, a colour
    // outside 0..17 or an unknown symbol fails the stream; a colour 0 reads as 9.
    void Read(doc::Input_t& in);
    // Writes what a reader of the data version knows: display modes 3 and 4 as 0 and 1 up to
    // 1.09; colour 0, and below 1.06 colour 17, as 9; symbols above 139 below 1.06, and above
    // 220 up to 1.08, as 18; the travel time rounded to whole seconds, halves away from zero.
    void Write(doc::Output_t& out) const;

    geo::PositionWithAlt_t position;
    std::wstring description;
    glo::Optional_t<double> proximity;
    std::int32_t displayMode = 1;
    std::int32_t color = gcDefaultColor;
    Symbol_t symbol = gcDefaultSymbol;
    std::wstring city;
    std::wstring state;
    std::wstring alternateAddress;
    std::uint8_t featureSubClass = 0;
    glo::Optional_t<double> depth;
    std::wstring streetAddress;
    std::wstring alternateCity;
    glo::TimeSpan_t travelTime;
    std::wstring turnDirections;
    Links_t links;
    // Bit n: category n + 1; 16 categories are stored.
    std::uint32_t categories = 0;
    glo::Optional_t<double> temperature;
    glo::Optional_t<glo::Time_t> creationTime;
    std::vector<ContactInfo_t> contactInfos;
    std::wstring country;
    std::wstring postalCode;
    glo::Optional_t<Maneuver_t> maneuver;
    Thumbnail_t thumbnail;
    glo::Optional_t<GeocacheData100to143_t> geocacheData;
    glo::Optional_t<std::int32_t> samples;
    glo::Optional_t<glo::Time_t> expiration;
};
} // namespace odb
