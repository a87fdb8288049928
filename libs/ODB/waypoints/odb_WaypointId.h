#pragma once
// The key of the waypoint table: a record name and a waypoint type. Identifiers compare and
// order by the name alone: "Home" of type 0 and "HOME" of type 14 are the same key.

#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"
#include "ODB/waypoints/odb_WaypointType.h"

namespace odb
{
class Waypoint100to143_t;
class WaypointId100to143_t;

class WaypointId_t : public Key_t
{
public:
    WaypointId_t(const Name_t& name, const WaypointType_t::Type_t& type) : mName(name), mType(type)
    {
    }
    // The name and type of a key of the old layout.
    WaypointId_t(const WaypointId100to143_t& id, const Waypoint100to143_t& waypoint);

    // The display text of the name.
    std::wstring Name() const override { return mName.Str(); }
    void Name(const Name_t& name) { mName = name; }
    const WaypointType_t& Type() const { return mType; }
    // "Waypoint: " and the name.
    std::wstring String() const override;

    bool equals(const WaypointId_t& other) const { return mName.Equals(other.mName); }
    bool less_than(const WaypointId_t& other) const { return mName.LessThan(other.mName); }
    bool operator==(const WaypointId_t& other) const { return equals(other); }
    bool operator!=(const WaypointId_t& other) const { return !equals(other); }
    bool operator<(const WaypointId_t& other) const { return less_than(other); }

    // The name, then the type; from data version 1.44 only (an assertion below). Reading
    // assigns both only when the stream has not failed after the type.
    void Read(doc::Input_t& in, NameTable_t* names = nullptr);
    void Write(doc::Output_t& out) const;

private:
    Name_t mName;
    WaypointType_t mType;
};
} // namespace odb
