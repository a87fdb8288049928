/*
 * Answers questions about a whole route and translates between vehicle type numberings. Length and
 * Time walk the route's points, via points and nodes alike. EnsureValidProfile settles which
 * profile a route uses when its present one does not exist. Both GetMdbVehicleType overloads end
 * in one table lookup, the profile overload first turning its value into a route-preference type.
 */
#include "ODB/routes/odb_RouteUtilities.h"

#include <array>

namespace odb
{
namespace
{
constexpr std::int32_t gcNoAutorouteProfileId = 6;
constexpr int gcLastProfiledVehicleType = 9;
constexpr int gcLastVehicleType = 17;

void MapVehicleType(int vehicleType, std::uint8_t& type, std::uint8_t& subtype)
{
    static constexpr std::array<std::uint8_t, gcLastVehicleType + 1> types = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 4, 5, 5, 11, 11, 6};
    static constexpr std::array<std::uint8_t, gcLastVehicleType + 1> subtypes = {
        255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 1, 2, 1, 2, 0, 1, 255};
    // Out of range leaves both outputs as they were, so the caller sets them beforehand. In range,
    // 12 gives type 4 and subtype 2.
    if (vehicleType < 0 || vehicleType > gcLastVehicleType)
        return;
    type = types[static_cast<std::size_t>(vehicleType)];
    subtype = subtypes[static_cast<std::size_t>(vehicleType)];
}
} // namespace

double Length(const Route_t& route)
{
    // Each point holds the path that leaves it, so the sum covers each leg piece once; an empty
    // route gives 0.
    double length = 0;
    for (const RoutePointIntf_t& point : route)
        length += point.Path().Length();
    return length;
}

glo::Optional_t<glo::TimeSpan_t> Time(const Route_t& route)
{
    double seconds = 0;
    for (auto it = route.begin(); !it.IsEnd(); ++it)
    {
        if (it->IsRouteNode())
        {
            // Only nodes are added: a via point's travel time is itself the sum of the nodes
            // before it and would count the leg twice. Nodes of 30 and 45 seconds between two via
            // points give 75.
            seconds += it->TravelTime().Seconds();
            continue;
        }
        // Two via points in a row mean a leg without nodes, hence without times, so the total is
        // unknown. A via point that ends the route has no such leg.
        auto next = it;
        ++next;
        if (!next.IsEnd() && !next->IsRouteNode())
            return glo::Optional_t<glo::TimeSpan_t>();
    }
    return glo::TimeSpan_t(seconds);
}

void EnsureValidProfile(Route_t& route, int defaultProfile)
{
    // An existing profile wins, and the route's own preferences then stay untouched.
    if (pro::ProfileManager().ProfileExists(route.ProfileId()))
        return;
    const glo::Optional_t<RoutePreferences_t>& own = route.OwnPreferences();
    if (!own.IsKnown())
    {
        route.ProfileId(defaultProfile);
        return;
    }
    if (!own.Value().UseAutoroute())
    {
        route.ProfileId(gcNoAutorouteProfileId);
    }
    else
    {
        // Types 0 to 9 have a fixed profile, for example 4 gives profile 3; higher or negative
        // types fall to the default.
        const int vehicleType = own.Value().VehicleType();
        if (vehicleType >= 0 && vehicleType <= gcLastProfiledVehicleType)
        {
            static constexpr std::array<std::int32_t, gcLastProfiledVehicleType + 1> profiles = {
                1, 1, 1, 1, 3, 4, 5, 1, 1, 1};
            route.ProfileId(profiles[static_cast<std::size_t>(vehicleType)]);
        }
        else if (defaultProfile == 0)
        {
            // With no default to fall back on, the route keeps its own preferences and is only
            // marked as assigned.
            route.ProfileAssigned(true);
            return;
        }
        else
        {
            route.ProfileId(defaultProfile);
        }
    }
    // Reached only after a profile id was set above, which now takes the place of the route's own
    // preferences.
    route.OwnPreferences(glo::Optional_t<RoutePreferences_t>());
}

void GetMdbVehicleType(RoutePreferencesIntf_t::VehicleType_t vehicleType, std::uint8_t& type,
                       std::uint8_t& subtype)
{
    MapVehicleType(vehicleType, type, subtype);
}

void GetMdbVehicleType(pro::ProfileVehicleType_t vehicleType, std::uint8_t& type,
                       std::uint8_t& subtype)
{
    // Profile vehicle types 1 to 13 (6 has none) and their route-preference types.
    static constexpr std::array<int, 14> preferenceTypes = {-1, 0,  10, 4,  5,  6,  -1,
                                                            11, 12, 13, 14, 15, 16, 17};
    const int profileType = vehicleType;
    const int mapped = profileType >= 0 && profileType < static_cast<int>(preferenceTypes.size())
                           ? preferenceTypes[static_cast<std::size_t>(profileType)]
                           : -1;
    // Profile types 0, 6 and those outside the table get type 0 and subtype 255, so this overload
    // sets both outputs for any input. Profile type 8 maps to 12 and so to type 4, subtype 2.
    if (mapped < 0)
    {
        type = 0;
        subtype = 255;
        return;
    }
    MapVehicleType(mapped, type, subtype);
}

} // namespace odb
