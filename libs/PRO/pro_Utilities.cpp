#include "PRO/pro_Utilities.h"

#include "GLO/glo_Assert.h"
#include "ODB/settings/odb_RoutePreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace pro
{
namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

// The flags of each way of travel's defaults, in the preferences' order (the fourteen
// avoidances, then automatic routing); column n - 1 holds way of travel n.
constexpr std::array<const char*, 15> gcDefaultFlagColumns = {
    "0000000000000", // AvoidTollRoads
    "1101100000001", // AvoidUnpavedRoads
    "1100100000111", // AvoidUTurns
    "1111101111111", // AvoidCarpoolLanes
    "1111101111111", // AvoidFerries
    "1101100011111", // AvoidSeasonalClosures
    "0111001111110", // AvoidInterstates
    "0101001111100", // AvoidMajorHighways
    "0000000000000", // AvoidStateHighways
    "0000000000000", // AvoidResidentialRoads
    "1111101111111", // AvoidClimbingPaths
    "1111101111111", // AvoidCableCars
    "0000000000000", // AvoidRoundabouts
    "1101100010111", // AvoidNarrowRoads
    "1111101111111", // UseAutoroute
};
constexpr std::array<Prefs_t::CalcType_t, gcWaysOfTravel> gcDefaultCalcTypes = {
    Prefs_t::FasterTime, Prefs_t::FasterTime, Prefs_t::ShorterDistance, Prefs_t::FasterTime,
    Prefs_t::FasterTime, Prefs_t::FasterTime, Prefs_t::ShorterDistance, Prefs_t::ShorterDistance,
    Prefs_t::FasterTime, Prefs_t::FasterTime, Prefs_t::FasterTime,      Prefs_t::FasterTime,
    Prefs_t::FasterTime};
constexpr std::array<Prefs_t::VehicleType_t, gcWaysOfTravel> gcDefaultVehicleTypes = {
    Prefs_t::VehicleCar,         Prefs_t::VehicleMotorcycle,
    Prefs_t::VehiclePedestrian,  Prefs_t::VehicleBicycle,
    Prefs_t::VehicleTruck,       Prefs_t::VehicleCar,
    Prefs_t::VehicleHiking,      Prefs_t::VehicleMountaineering,
    Prefs_t::VehicleTourBicycle, Prefs_t::VehicleMountainBike,
    Prefs_t::VehicleOffRoad,     Prefs_t::VehicleDirtBike,
    Prefs_t::VehicleRV};

// The way of travel of each vehicle type 0 to 17.
constexpr std::array<ProfileVehicleType_t, 18> gcWayOfVehicleType = {
    eAutomotive,     eAutomotive,  eAutomotive,     eAutomotive, eWalking,      eBicycling,
    eTrucking,       eAutomotive,  eAutomotive,     eAutomotive, eMotorcycling, eHiking,
    eMountaineering, eTourCycling, eMountainBiking, eOffRoad,    eDirtBiking,   eRV};

odb::RoutePreferences_t MakeDefaultPreferences(int way)
{
    const auto column = static_cast<std::size_t>(way - 1);
    std::array<bool, 15> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = gcDefaultFlagColumns[i][column] == '1';
    odb::RoutePreferences_t::Speeds_t speeds{};
    for (std::size_t c = 0; c < speeds.size(); ++c)
        speeds[c] = DefaultProfileSpeed(static_cast<Prefs_t::CustomSpeedCat_t>(c));
    return odb::RoutePreferences_t(
        flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8],
        flags[9], flags[10], flags[11], flags[12], flags[13], flags[14], gcDefaultCalcTypes[column],
        gcDefaultVehicleTypes[column], speeds, Prefs_t::Standard, 0.0, 0.0, 0.0, 0.0, 0.0, 0,
        Prefs_t::HazmatType_t{}, Prefs_t::TruckType_t{});
}

// The vehicle types that fix a property, one bit per type 0 to 17, for properties 0 to 26.
constexpr std::uint32_t VehicleTypeMask(std::initializer_list<int> types)
{
    std::uint32_t mask = 0;
    for (const int type : types)
        mask |= std::uint32_t{1} << type;
    return mask;
}
constexpr std::uint32_t gcTruckValuesFixed = VehicleTypeMask({0, 4, 5, 10, 11, 12, 13, 14, 15, 16});
constexpr std::array<std::uint32_t, 27> gcFixedForVehicleTypes = {
    VehicleTypeMask({4, 5, 11, 12, 13, 14}),                   // AvoidTollRoads
    0,                                                         // AvoidUnpavedRoads
    VehicleTypeMask({4, 11, 12}),                              // AvoidUTurns
    VehicleTypeMask({4, 5, 11, 12, 13, 14, 15, 16}),           // AvoidCarpoolLanes
    0,                                                         // AvoidFerries
    0,                                                         // AvoidSeasonalClosures
    VehicleTypeMask({11, 12, 14}),                             // AvoidInterstates
    VehicleTypeMask({11, 12, 14}),                             // AvoidMajorHighways
    0,                                                         // AvoidStateHighways
    0,                                                         // AvoidResidentialRoads
    VehicleTypeMask({0, 4, 5, 6, 10, 11, 13, 14, 15, 16, 17}), // AvoidClimbingPaths
    VehicleTypeMask({0, 6, 10, 15, 16, 17}),                   // AvoidCableCars
    VehicleTypeMask({4, 5, 11, 12, 13, 14, 15, 16}),           // AvoidRoundabouts
    VehicleTypeMask({4}),                                      // AvoidNarrowRoads
    VehicleTypeMask({4, 11, 12}),                              // CalcType
    VehicleTypeMask({4, 11, 12}),                              // CustomSpeed
    0,                                                         // VehicleType
    VehicleTypeMask({0, 10}),                                  // ElevationType
    gcTruckValuesFixed,
    gcTruckValuesFixed,
    gcTruckValuesFixed,
    gcTruckValuesFixed, // Height to Weight
    gcTruckValuesFixed,
    gcTruckValuesFixed,
    gcTruckValuesFixed,
    gcTruckValuesFixed,                                        // WeightPerAxle to TruckType
    VehicleTypeMask({0, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17}), // the unnamed property
};
} // namespace

double DefaultProfileSpeed(Prefs_t::CustomSpeedCat_t category)
{
    static constexpr std::array<double, 5> milesPerHour = {25, 35, 45, 58, 67};
    const auto index = static_cast<std::uint32_t>(category);
    if (index >= milesPerHour.size())
        throw glo::Assert_t(__FILE__, __LINE__);
    // In this order, so that the values are those stored by earlier versions bit for bit.
    return milesPerHour[index] * 1609.344 / 3600 * 10;
}

const Prefs_t& DefaultRoutePreferences(ProfileVehicleType_t way)
{
    static const std::array<odb::RoutePreferences_t, gcWaysOfTravel> defaults = []
    {
        std::array<odb::RoutePreferences_t, gcWaysOfTravel> made;
        for (int w = 1; w <= gcWaysOfTravel; ++w)
            made[static_cast<std::size_t>(w - 1)] = MakeDefaultPreferences(w);
        return made;
    }();
    const int index = way >= 1 && way <= gcWaysOfTravel ? way - 1 : eAutomotive - 1;
    return defaults[static_cast<std::size_t>(index)];
}

void GetProfileVehicleType(const Prefs_t::VehicleType_t& vehicleType, ProfileVehicleType_t& way)
{
    const auto index = static_cast<std::uint32_t>(vehicleType);
    if (index < gcWayOfVehicleType.size())
        way = gcWayOfVehicleType[index];
}

void GetProfileIdFromVehicleType(const Prefs_t::VehicleType_t& vehicleType, int& id)
{
    const auto index = static_cast<std::uint32_t>(vehicleType);
    id = index < gcWayOfVehicleType.size() ? gcWayOfVehicleType[index] : 0;
}

bool CanChangeRoutePreferenceProperty(const Prefs_t& preferences,
                                      const Prefs_t::Property_t& property)
{
    const auto index = static_cast<std::uint32_t>(property);
    if (index >= gcFixedForVehicleTypes.size() || !preferences.UseAutoroute())
        return false;
    const auto type = static_cast<std::uint32_t>(preferences.VehicleType());
    return type >= 32 || (gcFixedForVehicleTypes[index] & (std::uint32_t{1} << type)) == 0;
}
} // namespace pro
