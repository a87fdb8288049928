#pragma once
// The old waypoints of one import or export, keyed by their old keys in the order of the
// names alone: keys with equal names are the same entry, whatever their other fields.

#include "ODB/legacy/odb_Waypoint100to143.h"
#include "ODB/legacy/odb_WaypointId100to143.h"

#include <cstdint>
#include <map>

namespace odb
{
class WaypointTable100to143_t
{
public:
    struct NameOrder_t
    {
        bool operator()(const WaypointId100to143_t& a, const WaypointId100to143_t& b) const
        {
            return a.name.LessThan(b.name);
        }
    };
    using Waypoints_t = std::map<WaypointId100to143_t, Waypoint100to143_t, NameOrder_t>;

    Waypoints_t& Waypoints() { return mWaypoints; }
    const Waypoints_t& Waypoints() const { return mWaypoints; }

    // Renames the key until its name is not in the table: a named key becomes "<name>-1",
    // "<name>-2", ...; an unnamed one takes the counter in at least four digits ("0001"),
    // which advances on every attempt and is never reset. Only the name changes. Numbering
    // of a name resumes at the number it gave last, all below being taken: so it holds as
    // long as entries are only added, which the import and export do.
    void UniqueKey(WaypointId100to143_t& id) const;

private:
    Waypoints_t mWaypoints;
    mutable std::uint32_t mUnnamedCounter = 1;
    mutable std::map<Name_t, std::uint32_t> mNextNumber;
};
} // namespace odb
