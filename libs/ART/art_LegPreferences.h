#pragma once
// The route preferences of one calculation as value copies, made on the owner's thread so that
// the routing worker never reads the profiles: the route's (its profile's, its own, or those
// of profile 1) and, by profile number, those of every profile a via of the range names.

#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/settings/odb_RoutePreferences.h"

#include <cstdint>
#include <map>

namespace art
{
struct LegPreferences_t
{
    // The preferences of the leg that starts at the via: its profile's when it names one.
    const odb::RoutePreferences_t& Of(const odb::RouteWaypoint_t& via) const;
    // The route's preferences route automatically, or a via's non-zero profile does.
    bool RequiresAutoRouting() const;

    odb::RoutePreferences_t route;
    std::map<std::int32_t, odb::RoutePreferences_t> profiles;
};
} // namespace art
