#pragma once
// The D105 and D106 waypoint records: a variable identifier of at most 64 bytes.

#include "IOG/iog_IoString.h"
#include "IOG/iog_Symbols.h"
#include "IOG/iog_Waypoint.h"

#include <string>

namespace iog
{
// Latitude, longitude, a 16-bit symbol and the identifier: 11 to 74 bytes.
class D105Wpt_t : public Waypoint_t
{
public:
    explicit D105Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) {}

    Smbl102_t& Symbol() { return mSymbol; }
    const Smbl102_t& Symbol() const { return mSymbol; }
    IdentVariableIoString_t& Ident() { return mIdent; }
    const IdentVariableIoString_t& Ident() const { return mIdent; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Smbl102_t mSymbol;
    IdentVariableIoString_t mIdent{64};
};

// A class byte and a 13-byte subclass block before the D105 layout, a link identifier after
// it. The block and the link identifier are carried as held. Reading refuses a class other
// than 0, 0x81 to 0x83 and 0x90 to 0x94, and a subclass part 3 other than 0xA0 to 0xA7 and
// 0xFF: the field keeps its value, the rest is still read, and the stream fails at the end.
// A map waypoint (types 8 to 12) is sent with class 255, which reading refuses: devices rely
// on it.
class D106Wpt_t : public D105Wpt_t
{
public:
    struct Subclass_t
    {
        std::uint32_t mPart1 = 0xFFFFFFFF;
        std::uint16_t mPart2 = 0;
        std::uint8_t mPart3 = 0xFF;
        std::uint32_t mPart4 = 0xFFFFFFFF;
        std::uint16_t mPart5 = 0;
    };

    explicit D106Wpt_t(std::uint16_t packetId) : D105Wpt_t(packetId) {}

    std::uint8_t Class() const { return mClass; }
    void Class(std::uint8_t value) { mClass = value; }
    const Subclass_t& Subclass() const { return mSubclass; }
    void Subclass(const Subclass_t& subclass) { mSubclass = subclass; }
    const std::wstring& LinkIdent() const { return mLinkIdent; }
    void LinkIdent(const std::wstring& text) { mLinkIdent = text; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    std::uint8_t mClass = 0;
    Subclass_t mSubclass;
    std::wstring mLinkIdent;
};
} // namespace iog
