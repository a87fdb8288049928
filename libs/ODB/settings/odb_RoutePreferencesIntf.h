#pragma once
// The routing preferences that automatic routing reads: roads and crossings to avoid,
// whether to route automatically, what to optimise, the way of travel, the climb policy,
// the truck's dimensions and load, and a custom speed per road category.

#include <cstdint>

namespace odb
{
class RoutePreferencesIntf_t
{
public:
    // What to optimise.
    enum CalcType_t : std::int32_t
    {
        FasterTime = 0,
        ShorterDistance = 1,
        CurvyRoads = 2
    };
    // The climb policy.
    enum ElevationType_t : std::int32_t
    {
        Standard = 0,
        MinimizeAscent = 1
    };
    // The map engine's vehicle classes 0 to 17, stored in one byte. Classes 1, 2, 3, 7, 8 and
    // 9 belong to no way of travel.
    enum VehicleType_t : std::int32_t
    {
        VehicleCar = 0,
        VehiclePedestrian = 4,
        VehicleBicycle = 5,
        VehicleTruck = 6,
        VehicleMotorcycle = 10,
        VehicleHiking = 11,
        VehicleMountaineering = 12,
        VehicleTourBicycle = 13,
        VehicleMountainBike = 14,
        VehicleOffRoad = 15,
        VehicleDirtBike = 16,
        VehicleRV = 17
    };
    // The truck's load and kind, stored in one byte each.
    enum HazmatType_t : std::int32_t
    {
    };
    enum TruckType_t : std::int32_t
    {
    };
    // The road speed categories 0 to 4.
    enum CustomSpeedCat_t : std::int32_t
    {
    };
    // One preference a user may be allowed to change: the avoidance flags in getter order,
    // then the calculation type, the custom speeds (all five), the vehicle type, the
    // elevation type and the truck values in getter order; 26 has no getter of its own.
    // Values above 26 are no property.
    enum Property_t : std::int32_t
    {
        PropertyAvoidTollRoads = 0,
        PropertyAvoidUnpavedRoads = 1,
        PropertyAvoidUTurns = 2,
        PropertyAvoidCarpoolLanes = 3,
        PropertyAvoidFerries = 4,
        PropertyAvoidSeasonalClosures = 5,
        PropertyAvoidInterstates = 6,
        PropertyAvoidMajorHighways = 7,
        PropertyAvoidStateHighways = 8,
        PropertyAvoidResidentialRoads = 9,
        PropertyAvoidClimbingPaths = 10,
        PropertyAvoidCableCars = 11,
        PropertyAvoidRoundabouts = 12,
        PropertyAvoidNarrowRoads = 13,
        PropertyCalcType = 14,
        PropertyCustomSpeed = 15,
        PropertyVehicleType = 16,
        PropertyElevationType = 17,
        PropertyHeight = 18,
        PropertyLength = 19,
        PropertyWidth = 20,
        PropertyWeight = 21,
        PropertyWeightPerAxle = 22,
        PropertyNumberOfTrailers = 23,
        PropertyHazmatType = 24,
        PropertyTruckType = 25,
        PropertyUnnamed = 26
    };
    // The older single road preference, as the five avoidance flags of interstates, major
    // highways, state highways, residential roads and unpaved roads give it.
    enum RoadPref_t : std::int32_t
    {
        RoadPrefAvoidHighways = -2,
        RoadPrefAvoidInterstates = -1,
        RoadPrefNone = 0,
        RoadPrefAvoidUnpaved = 1,
        RoadPrefAvoidMinorRoads = 2
    };

    virtual ~RoutePreferencesIntf_t() = default;

    virtual bool AvoidTollRoads() const = 0;
    virtual void AvoidTollRoads(bool avoid) = 0;
    virtual bool AvoidUnpavedRoads() const = 0;
    virtual void AvoidUnpavedRoads(bool avoid) = 0;
    virtual bool AvoidUTurns() const = 0;
    virtual void AvoidUTurns(bool avoid) = 0;
    virtual bool AvoidCarpoolLanes() const = 0;
    virtual void AvoidCarpoolLanes(bool avoid) = 0;
    virtual bool AvoidFerries() const = 0;
    virtual void AvoidFerries(bool avoid) = 0;
    virtual bool AvoidSeasonalClosures() const = 0;
    virtual void AvoidSeasonalClosures(bool avoid) = 0;
    virtual bool AvoidInterstates() const = 0;
    virtual void AvoidInterstates(bool avoid) = 0;
    virtual bool AvoidMajorHighways() const = 0;
    virtual void AvoidMajorHighways(bool avoid) = 0;
    virtual bool AvoidStateHighways() const = 0;
    virtual void AvoidStateHighways(bool avoid) = 0;
    virtual bool AvoidResidentialRoads() const = 0;
    virtual void AvoidResidentialRoads(bool avoid) = 0;
    virtual bool AvoidClimbingPaths() const = 0;
    virtual void AvoidClimbingPaths(bool avoid) = 0;
    virtual bool AvoidCableCars() const = 0;
    virtual void AvoidCableCars(bool avoid) = 0;
    virtual bool AvoidRoundabouts() const = 0;
    virtual void AvoidRoundabouts(bool avoid) = 0;
    virtual bool AvoidNarrowRoads() const = 0;
    virtual void AvoidNarrowRoads(bool avoid) = 0;
    virtual bool UseAutoroute() const = 0;
    virtual void UseAutoroute(bool use) = 0;
    virtual CalcType_t CalcType() const = 0;
    virtual void CalcType(CalcType_t type) = 0;
    virtual double CustomSpeed(CustomSpeedCat_t category) const = 0;
    virtual void CustomSpeed(CustomSpeedCat_t category, double speed) = 0;
    virtual VehicleType_t VehicleType() const = 0;
    virtual void VehicleType(VehicleType_t type) = 0;
    virtual ElevationType_t ElevationType() const = 0;
    virtual void ElevationType(ElevationType_t type) = 0;
    virtual double Height() const = 0;
    virtual void Height(const double& height) = 0;
    virtual double Length() const = 0;
    virtual void Length(const double& length) = 0;
    virtual double Width() const = 0;
    virtual void Width(const double& width) = 0;
    virtual double Weight() const = 0;
    virtual void Weight(const double& weight) = 0;
    virtual double WeightPerAxle() const = 0;
    virtual void WeightPerAxle(const double& weight) = 0;
    virtual std::uint8_t NumberOfTrailers() const = 0;
    virtual void NumberOfTrailers(std::uint8_t count) = 0;
    virtual HazmatType_t HazmatType() const = 0;
    virtual void HazmatType(HazmatType_t type) = 0;
    virtual TruckType_t TruckType() const = 0;
    virtual void TruckType(TruckType_t type) = 0;

    // Every flag and type equal, each custom speed within 1.3 of the other's, and the
    // dimensions exactly equal (a NaN never is). Works through the other's getters.
    virtual bool Equals(const RoutePreferencesIntf_t& other) const = 0;
    // Sets the five flags of the road preference's row and clears the others of the five:
    // -2 interstates, major and state highways; -1 interstates; 1 unpaved roads; 2 residential
    // and unpaved roads; any other value none.
    virtual void MigrateAvoidsFromRoadPrefs(RoadPref_t preference) = 0;

protected:
    RoutePreferencesIntf_t() = default;
    RoutePreferencesIntf_t(const RoutePreferencesIntf_t&) = default;
    RoutePreferencesIntf_t& operator=(const RoutePreferencesIntf_t&) = default;
};
} // namespace odb
