#pragma once
// The aviation waypoint records: D150 on its own, and the D151 group (D151, D152, D154, D155)
// on a common layout that extends D101Base_t. Altitudes are whole metres in 16 bits. After
// every successful Read the type rule runs for the type the class code reads as.

#include "IOG/iog_D100Records.h"
#include "IOG/iog_WaypointClasses.h"

namespace iog
{
// 115 bytes. Identifier spaces are never removed. Sending applies no type rule.
class D150Wpt_t : public Waypoint_t
{
public:
    explicit D150Wpt_t(std::uint16_t packetId) : Waypoint_t(packetId) {}

    IdentFixedIoString_t& Ident() { return mIdent; }
    const IdentFixedIoString_t& Ident() const { return mIdent; }
    FixedIoString_t& Country() { return mCountry; }
    const FixedIoString_t& Country() const { return mCountry; }
    Type150_t& Class() { return mClass; }
    const Type150_t& Class() const { return mClass; }
    std::int16_t Altitude() const { return mAltitude; }
    void Altitude(std::int16_t metres) { mAltitude = metres; }
    FixedIoString_t& City() { return mCity; }
    const FixedIoString_t& City() const { return mCity; }
    FixedIoString_t& State() { return mState; }
    const FixedIoString_t& State() const { return mState; }
    FixedIoString_t& Facility() { return mFacility; }
    const FixedIoString_t& Facility() const { return mFacility; }
    FixedIoString_t& Comment() { return mComment; }
    const FixedIoString_t& Comment() const { return mComment; }

    // The type rule: altitude 0 unless an airport; no city, state, facility name or country
    // code for a user waypoint.
    void Type(const WaypointKind_t& type);

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    IdentFixedIoString_t mIdent{6};
    FixedIoString_t mCountry{2};
    Type150_t mClass;
    std::int16_t mAltitude = 0;
    FixedIoString_t mCity{24};
    FixedIoString_t mState{2};
    FixedIoString_t mFacility{30};
    FixedIoString_t mComment{40};
};

// 123 bytes: D101Base_t (58 + 4), facility name (30), city (24), state (2), altitude, country
// code (2), an unused byte. The group's classes add their class code and more after it.
// Sending ends with the type rule of the class sent.
class D151Base_t : public D101Base_t
{
public:
    FixedIoString_t& Facility() { return mFacility; }
    const FixedIoString_t& Facility() const { return mFacility; }
    FixedIoString_t& City() { return mCity; }
    const FixedIoString_t& City() const { return mCity; }
    FixedIoString_t& State() { return mState; }
    const FixedIoString_t& State() const { return mState; }
    std::int16_t Altitude() const { return mAltitude; }
    void Altitude(std::int16_t metres) { mAltitude = metres; }
    FixedIoString_t& Country() { return mCountry; }
    const FixedIoString_t& Country() const { return mCountry; }
    std::uint8_t UnusedByte() const { return mUnusedByte; }
    void UnusedByte(std::uint8_t value) { mUnusedByte = value; }

    // The waypoint type the class code reads as, and the code for a waypoint type.
    virtual WaypointKind_t ClassType() const = 0;
    virtual void ClassType(const WaypointKind_t& type) = 0;
    // The type rule: altitude 0 unless an airport; no facility name, city, state or country
    // code for a user type.
    void Type(const WaypointKind_t& type);

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

protected:
    using D101Base_t::D101Base_t;

    // The fields after the common layout.
    virtual void ReadAdded(bin::istream& in) = 0;
    virtual void WriteAdded(bin::ostream& out) const = 0;

private:
    FixedIoString_t mFacility{30};
    FixedIoString_t mCity{24};
    FixedIoString_t mState{2};
    std::int16_t mAltitude = 0;
    FixedIoString_t mCountry{2};
    std::uint8_t mUnusedByte = 0;
};

// 124 bytes: the class code.
class D151Wpt_t : public D151Base_t
{
public:
    D151Wpt_t(std::uint16_t packetId, bool removeSpaces) : D151Base_t(packetId, removeSpaces) {}

    Type151_t& Class() { return mClass; }
    const Type151_t& Class() const { return mClass; }
    WaypointKind_t ClassType() const override { return mClass.Value(); }
    void ClassType(const WaypointKind_t& type) override { mClass.Value(type); }

protected:
    void ReadAdded(bin::istream& in) override { mClass.Read(in); }
    void WriteAdded(bin::ostream& out) const override { mClass.Write(out); }

private:
    Type151_t mClass;
};

// 124 bytes: the class code.
class D152Wpt_t : public D151Base_t
{
public:
    D152Wpt_t(std::uint16_t packetId, bool removeSpaces) : D151Base_t(packetId, removeSpaces) {}

    Type152_t& Class() { return mClass; }
    const Type152_t& Class() const { return mClass; }
    WaypointKind_t ClassType() const override { return mClass.Value(); }
    void ClassType(const WaypointKind_t& type) override { mClass.Value(type); }

protected:
    void ReadAdded(bin::istream& in) override { mClass.Read(in); }
    void WriteAdded(bin::ostream& out) const override { mClass.Write(out); }

private:
    Type152_t mClass;
};

// 126 bytes: the class code and a 16-bit symbol. Identifiers of class codes 5 to 8 are not
// kept unique by the device.
class D154Wpt_t : public D151Base_t
{
public:
    D154Wpt_t(std::uint16_t packetId, bool removeSpaces) : D151Base_t(packetId, removeSpaces) {}

    Type154_t& Class() { return mClass; }
    const Type154_t& Class() const { return mClass; }
    Smbl102_t& Symbol() { return mSymbol; }
    const Smbl102_t& Symbol() const { return mSymbol; }
    WaypointKind_t ClassType() const override { return mClass.Value(); }
    void ClassType(const WaypointKind_t& type) override { mClass.Value(type); }
    bool IsUniquenessGuaranteed() const override;
    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

protected:
    void ReadAdded(bin::istream& in) override;
    void WriteAdded(bin::ostream& out) const override;

private:
    Type154_t mClass;
    Smbl102_t mSymbol;
};

// 127 bytes: the class code (codes of D152), a 16-bit symbol and a display byte.
class D155Wpt_t : public D151Base_t
{
public:
    D155Wpt_t(std::uint16_t packetId, bool removeSpaces) : D151Base_t(packetId, removeSpaces) {}

    Type152_t& Class() { return mClass; }
    const Type152_t& Class() const { return mClass; }
    Smbl102_t& Symbol() { return mSymbol; }
    const Smbl102_t& Symbol() const { return mSymbol; }
    Dspl104_t& Display() { return mDisplay; }
    const Dspl104_t& Display() const { return mDisplay; }
    WaypointKind_t ClassType() const override { return mClass.Value(); }
    void ClassType(const WaypointKind_t& type) override { mClass.Value(type); }
    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

protected:
    void ReadAdded(bin::istream& in) override;
    void WriteAdded(bin::ostream& out) const override;

private:
    Type152_t mClass;
    Smbl102_t mSymbol;
    Dspl104_t mDisplay;
};
} // namespace iog
