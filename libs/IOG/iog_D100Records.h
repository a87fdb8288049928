#pragma once
// The D100 family of waypoint records: fixed-length texts, no map references. D101 to D104
// and D107 extend D100 by a few fields; D400 and D403 (iog_ProximityRecords.h) and the D151
// group (iog_D150Records.h) build on them too.

#include "IOG/iog_Colors.h"
#include "IOG/iog_Displays.h"
#include "IOG/iog_IoString.h"
#include "IOG/iog_Symbols.h"
#include "IOG/iog_Waypoint.h"

namespace iog
{
// 58 bytes: identifier (6), latitude, longitude, an unused 32-bit field, comment (40). When
// the record removes identifier spaces it does so at construction and after every Read.
class D100Wpt_t : public Waypoint_t
{
public:
    D100Wpt_t(std::uint16_t packetId, bool removeSpaces);

    IdentFixedIoString_t& Ident() { return mIdent; }
    const IdentFixedIoString_t& Ident() const { return mIdent; }
    FixedIoString_t& Comment() { return mComment; }
    const FixedIoString_t& Comment() const { return mComment; }
    std::uint32_t Unused() const { return mUnused; }
    void Unused(std::uint32_t value) { mUnused = value; }
    bool RemovesSpaces() const { return mRemoveSpaces; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    IdentFixedIoString_t mIdent{6};
    std::uint32_t mUnused = 0;
    FixedIoString_t mComment{40};
    bool mRemoveSpaces;
};

// D100 and a proximity distance (metres, 0 at construction). An unknown distance is sent as 0;
// a received one is always known.
class D101Base_t : public D100Wpt_t
{
public:
    float Proximity() const { return mProximity; }
    void Proximity(float metres) { mProximity = metres; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

protected:
    using D100Wpt_t::D100Wpt_t;

private:
    float mProximity = 0;
};

// 63 bytes: D101Base_t and a one-byte symbol.
class D101Wpt_t : public D101Base_t
{
public:
    D101Wpt_t(std::uint16_t packetId, bool removeSpaces) : D101Base_t(packetId, removeSpaces) {}

    Smbl101_t& Symbol() { return mSymbol; }
    const Smbl101_t& Symbol() const { return mSymbol; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Smbl101_t mSymbol;
};

// 64 bytes: D101Base_t and a 16-bit symbol.
class D102Wpt_t : public D101Base_t
{
public:
    D102Wpt_t(std::uint16_t packetId, bool removeSpaces) : D101Base_t(packetId, removeSpaces) {}

    Smbl102_t& Symbol() { return mSymbol; }
    const Smbl102_t& Symbol() const { return mSymbol; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Smbl102_t mSymbol;
};

// 65 bytes: D102 and a display byte, written as held.
class D104Wpt_t : public D102Wpt_t
{
public:
    D104Wpt_t(std::uint16_t packetId, bool removeSpaces) : D102Wpt_t(packetId, removeSpaces) {}

    Dspl104_t& Display() { return mDisplay; }
    const Dspl104_t& Display() const { return mDisplay; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Dspl104_t mDisplay;
};

// 60 bytes: D100, a symbol byte and a display byte.
class D103Wpt_t : public D100Wpt_t
{
public:
    D103Wpt_t(std::uint16_t packetId, bool removeSpaces) : D100Wpt_t(packetId, removeSpaces) {}

    Smbl103_t& Symbol() { return mSymbol; }
    const Smbl103_t& Symbol() const { return mSymbol; }
    Dspl103_t& Display() { return mDisplay; }
    const Dspl103_t& Display() const { return mDisplay; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    Smbl103_t mSymbol;
    Dspl103_t mDisplay;
};

// 65 bytes: D103, a proximity distance and a colour byte.
class D107Wpt_t : public D103Wpt_t
{
public:
    D107Wpt_t(std::uint16_t packetId, bool removeSpaces) : D103Wpt_t(packetId, removeSpaces) {}

    float Proximity() const { return mProximity; }
    void Proximity(float metres) { mProximity = metres; }
    Color107_t& Color() { return mColor; }
    const Color107_t& Color() const { return mColor; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mProximity = 0;
    Color107_t mColor;
};
} // namespace iog
