#pragma once
// The way of travel of a route profile, stored as a 4-byte integer. Each built-in profile's
// id is its way of travel.

#include <cstdint>

namespace pro
{
enum ProfileVehicleType_t : std::int32_t
{
    // Takes the defaults of driving.
    eUnknownWay = 0,
    eAutomotive = 1,
    eMotorcycling = 2,
    eWalking = 3,
    eBicycling = 4,
    eTrucking = 5,
    // Straight legs, no routing along roads.
    eDirect = 6,
    eHiking = 7,
    eMountaineering = 8,
    eTourCycling = 9,
    eMountainBiking = 10,
    eOffRoad = 11,
    eDirtBiking = 12,
    eRV = 13
};

// The ways of travel 1 to 13, each with a built-in profile.
inline constexpr int gcWaysOfTravel = 13;
} // namespace pro
