#pragma once
// The D108 family of waypoint records: map references, an address and NUL-ended texts. D110
// is the fullest member; D109 lacks its temperature, time and categories; D108 has no format
// byte, unpacked feature codes and no leg time.

#include "IOG/iog_Colors.h"
#include "IOG/iog_Displays.h"
#include "IOG/iog_IoString.h"
#include "IOG/iog_Symbols.h"
#include "IOG/iog_Waypoint.h"
#include "IOG/iog_WaypointClasses.h"
#include "ODB/odb_ExtFeatureId.h"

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
};

// At least 54 bytes. The attribute byte is read and ignored, and written as 0x60.
class D108Wpt_t : public Waypoint_t
{
public:
    explicit D108Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) {}

    Type108_t& Class() { return mClass; }
    const Type108_t& Class() const { return mClass; }
    Color108_t& Color() { return mColor; }
    const Color108_t& Color() const { return mColor; }
    Dspl103_t& Display() { return mDisplay; }
    const Dspl103_t& Display() const { return mDisplay; }
    MapWaypointFields_t& Fields() { return mFields; }
    const MapWaypointFields_t& Fields() const { return mFields; }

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
    explicit D109Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) {}

    Type108_t& Class() { return mClass; }
    const Type108_t& Class() const { return mClass; }
    DsplColor109_t& DisplayColor() { return mDisplayColor; }
    const DsplColor109_t& DisplayColor() const { return mDisplayColor; }
    MapWaypointFields_t& Fields() { return mFields; }
    const MapWaypointFields_t& Fields() const { return mFields; }
    // Seconds; 0xFFFFFFFF unknown.
    std::uint32_t LegTime() const { return mLegTime; }
    void LegTime(std::uint32_t seconds) { mLegTime = seconds; }

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Type108_t mClass;
    DsplColor109_t mDisplayColor;
    MapWaypointFields_t mFields;
    std::uint32_t mLegTime = 0xFFFFFFFF;
};

// D109 on a device with automatic routing: the feature id carries the map link id.
class D109BWpt_t : public D109Wpt_t
{
public:
    explicit D109BWpt_t(std::uint16_t packetId) : D109Wpt_t(packetId) {}
};

// At least 68 bytes. A format byte other than 1, or an attribute byte other than 0x80, throws
// glo::CommunicationsError_t with an empty reason from Read.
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
