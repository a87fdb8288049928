/*
 * Chooses a leg's preferences from the copies and tells whether automatic routing is needed.
 */
#include "ART/art_LegPreferences.h"

namespace art
{
const odb::RoutePreferences_t& LegPreferences_t::Of(const odb::RouteWaypoint_t& via) const
{
    if (via.ProfileId().IsKnown())
    {
        const auto found = profiles.find(via.ProfileId().Value());
        if (found != profiles.end())
            return found->second;
    }
    // Also reached when the via names a profile that has no copy in the map.
    return route;
}

bool LegPreferences_t::RequiresAutoRouting() const
{
    if (route.UseAutoroute())
        return true;
    for (const auto& [profile, preferences] : profiles)
        if (profile != 0 && preferences.UseAutoroute())
            return true;
    return false;
}
} // namespace art
