#pragma once
// The D108 family of waypoint records: map references, an address and NUL-ended texts. D110
// is the fullest member; D109 lacks its temperature, time and categories; D108 has no format
// byte, unpacked feature codes and no leg time.

#include "GLO/glo_TimeSpan.h"
#include "IOG/iog_Colors.h"
#include "IOG/iog_Displays.h"
#include "IOG/iog_IoString.h"
#include "IOG/iog_Symbols.h"
#include "IOG/iog_Waypoint.h"
#include "IOG/iog_WaypointClasses.h"
#include "ODB/core/odb_ExtFeatureId.h"

#include <string>

namespace iog
{
// The fields the three layouts share, with their values at construction.
struct MapWaypointFields_t
{
    Smbl102_t mSymbol;
    // D109 and D110 pack them into 11 and 5 bits; larger values are clamped on writing.
    std::uint16_t mFeatureClass = 0;
    std::uint16_t mFeatureSubclass = 0;
    std::uint32_t mMapId = 0;
    // Or the map link id.
    std::uint32_t mFeatureId = 0xFFFFFFFF;
    odb::ExtFeatureId_t mExtFeatureId;
    float mAltitude = gcUnknownFloat;
    float mDepth = gcUnknownFloat;
    float mProximity = gcUnknownFloat;
    FixedIoString_t mState{2};
    FixedIoString_t mCountry{2};
    // Raw bytes.
    std::string mIdent;
    std::wstring mComment;
    std::wstring mFacility;
    std::wstring mCity;
    std::wstring mAddress;
    std::wstring mCrossroad;

    // The map id, feature id and extended feature id.
    void ReadMapRefs(bin::istream& in);
    void WriteMapRefs(bin::ostream& out) const;
    // Altitude, depth, proximity distance, state and country code.
    void ReadPlace(bin::istream& in);
    void WritePlace(bin::ostream& out) const;
    void ReadTexts(bin::istream& in);
    void WriteTexts(bin::ostream& out) const;
    // The feature class in bits 0 to 10, the subclass in bits 11 to 15.
    void ReadPackedFeature(bin::istream& in);
    void WritePackedFeature(bin::ostream& out) const;

    // The field rules for a record of the waypoint type: texts cut to their limits (the
    // identifier to 50 bytes, at a character boundary), map references only for map points
    // to map lines, the comment only for user types, facility and city only for aviation
    // types, the address only for map addresses, the intersection only for intersections.
    void Enforce(WaypointKind_t type);
    // Symbol, map references (the feature id is the waypoint's), altitude, depth, proximity
    // distance, state, country, identifier, comment, city and address of a waypoint.
    void AcceptWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint);
    // The same fields back; an empty city takes the intersection, an empty address the
    // facility. Every setter stamps the waypoint.
    void ProduceWaypoint(std::string& text, odb::Waypoint_t& waypoint) const;
    // The fields of a route node: symbol 18, its feature class, map id and extended id, no
    // feature id, every value unknown and every text empty.
    void AcceptNode(const odb::RouteNode_t& node);
    // A route node of the waypoint type at the position with these references.
    odb::RouteNode_t ProduceNode(const geo::Position_t& position, WaypointKind_t type,
                                 std::uint32_t linkId) const;
};

// Whole seconds of a route node's travel time, halves away from zero, within 32 bits.
std::uint32_t LegSeconds(const glo::TimeSpan_t& travelTime);

// At least 54 bytes. The attribute byte is read and ignored, and written as 0x60. A waypoint
// or route node whose feature class does not fit 8 bits is sent as a plain user waypoint.
class D108Wpt_t : public Waypoint_t
{
public:
    explicit D108Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) { EnforceConstraints(); }

    Type108_t& Class() { return mClass; }
    const Type108_t& Class() const { return mClass; }
    Color108_t& Color() { return mColor; }
    const Color108_t& Color() const { return mColor; }
    Dspl103_t& Display() { return mDisplay; }
    const Dspl103_t& Display() const { return mDisplay; }
    MapWaypointFields_t& Fields() { return mFields; }
    const MapWaypointFields_t& Fields() const { return mFields; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;
    void AcceptOdbRouteNode(const odb::RouteNode_t& node) override;
    void ProduceOdbRouteNode(odb::RouteNode_t& node) const override;
    bool IsRouteNode() const override { return mFields.mExtFeatureId.IsRouteNode(); }
    // The field rules for the type the class code reads as.
    void EnforceConstraints() { mFields.Enforce(mClass.Value()); }

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Type108_t mClass;
    Color108_t mColor;
    Dspl103_t mDisplay;
    MapWaypointFields_t mFields;
};

// At least 58 bytes. A format byte other than 1, or an attribute byte whose upper four bits are
// not 7, throws glo::CommunicationsError_t with an empty reason from Read.
class D109Wpt_t : public Waypoint_t
{
public:
    explicit D109Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) { EnforceConstraints(); }

    Type108_t& Class() { return mClass; }
    const Type108_t& Class() const { return mClass; }
    DsplColor109_t& DisplayColor() { return mDisplayColor; }
    const DsplColor109_t& DisplayColor() const { return mDisplayColor; }
    MapWaypointFields_t& Fields() { return mFields; }
    const MapWaypointFields_t& Fields() const { return mFields; }
    // Seconds; 0xFFFFFFFF unknown.
    std::uint32_t LegTime() const { return mLegTime; }
    void LegTime(std::uint32_t seconds) { mLegTime = seconds; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;
    void AcceptOdbRouteNode(const odb::RouteNode_t& node) override;
    void ProduceOdbRouteNode(odb::RouteNode_t& node) const override;
    bool IsRouteNode() const override { return mFields.mExtFeatureId.IsRouteNode(); }
    // The field rules for the type the class code reads as.
    void EnforceConstraints() { mFields.Enforce(mClass.Value()); }

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Type108_t mClass;
    DsplColor109_t mDisplayColor;
    MapWaypointFields_t mFields;
    std::uint32_t mLegTime = 0xFFFFFFFF;
};

// D109 on a device with automatic routing: the feature id carries the map link id, even where
// the field rules reset the other map references.
class D109BWpt_t : public D109Wpt_t
{
public:
    explicit D109BWpt_t(std::uint16_t packetId) : D109Wpt_t(packetId) {}

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;
    void AcceptOdbRouteNode(const odb::RouteNode_t& node) override;
    void ProduceOdbRouteNode(odb::RouteNode_t& node) const override;
};

// At least 68 bytes. A format byte other than 1, or an attribute byte other than 0x80, throws
// glo::CommunicationsError_t with an empty reason from Read. The feature id carries the map
// link id when there is one.
class D110Wpt_t : public Waypoint_t
{
public:
    explicit D110Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) {}

    Type110_t& Class() { return mClass; }
    const Type110_t& Class() const { return mClass; }
    DsplColor110_t& DisplayColor() { return mDisplayColor; }
    const DsplColor110_t& DisplayColor() const { return mDisplayColor; }
    MapWaypointFields_t& Fields() { return mFields; }
    const MapWaypointFields_t& Fields() const { return mFields; }
    std::uint32_t LegTime() const { return mLegTime; }
    void LegTime(std::uint32_t seconds) { mLegTime = seconds; }
    // Degrees Celsius.
    float Temperature() const { return mTemperature; }
    void Temperature(float celsius) { mTemperature = celsius; }
    // Seconds since 1989-12-31 00:00:00 UTC; 0xFFFFFFFF unknown.
    std::uint32_t Time() const { return mTime; }
    void Time(std::uint32_t seconds) { mTime = seconds; }
    // Bit n: the waypoint belongs to category n + 1.
    std::uint16_t Categories() const { return mCategories; }
    void Categories(std::uint16_t bits) { mCategories = bits; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;
    void AcceptOdbRouteNode(const odb::RouteNode_t& node) override;
    void ProduceOdbRouteNode(odb::RouteNode_t& node) const override;
    bool IsRouteNode() const override { return mFields.mExtFeatureId.IsRouteNode(); }
    // The field rules for the type the class code reads as.
    void EnforceConstraints() { mFields.Enforce(mClass.Value()); }

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Type110_t mClass;
    DsplColor110_t mDisplayColor;
    MapWaypointFields_t mFields;
    std::uint32_t mLegTime = 0xFFFFFFFF;
    float mTemperature = gcUnknownFloat;
    std::uint32_t mTime = 0xFFFFFFFF;
    std::uint16_t mCategories = 0;
};
} // namespace iog
