#pragma once
// Route preferences stored under one key of the settings tree, one typed value per
// preference. Reading answers the value held in memory; every change is written at once.
//
// Binding writes each missing value with the default of the given way of travel and repairs
// what cannot be valid: a flag byte other than 0 or 1, a calculation type outside 0 to 2
// (which also turns automatic routing off), a vehicle type above 17 and a custom speed or
// vehicle dimension that is not a finite, non-negative number take the default; an elevation
// type below 0 becomes 0 and one above 1 becomes 1. The retired value "RoadsPref" is turned
// into the five avoidance flags it stands for and removed (docs/profiles.md).
//
// Threads: made and changed on the thread that owns the profile manager; other threads get
// value copies (odb::RoutePreferences_t).

#include "ODB/settings/odb_RoutePreferencesIntf.h"
#include "PRO/pro_ProfileVehicleType.h"
#include "WIN/win_RegValue.h"

#include <array>
#include <cstdint>

namespace pro
{
class RegistryRoutePreferences_t : public odb::RoutePreferencesIntf_t
{
public:
    // The way of travel only chooses the defaults. Errors of the settings store pass
    // through.
    RegistryRoutePreferences_t(const win::RegKey_t& key, ProfileVehicleType_t way);
    RegistryRoutePreferences_t(const RegistryRoutePreferences_t&) = delete;
    RegistryRoutePreferences_t& operator=(const RegistryRoutePreferences_t&) = delete;

    bool AvoidTollRoads() const override;
    void AvoidTollRoads(bool avoid) override;
    bool AvoidUnpavedRoads() const override;
    void AvoidUnpavedRoads(bool avoid) override;
    bool AvoidUTurns() const override;
    void AvoidUTurns(bool avoid) override;
    bool AvoidCarpoolLanes() const override;
    void AvoidCarpoolLanes(bool avoid) override;
    bool AvoidFerries() const override;
    void AvoidFerries(bool avoid) override;
    bool AvoidSeasonalClosures() const override;
    void AvoidSeasonalClosures(bool avoid) override;
    bool AvoidInterstates() const override;
    void AvoidInterstates(bool avoid) override;
    bool AvoidMajorHighways() const override;
    void AvoidMajorHighways(bool avoid) override;
    bool AvoidStateHighways() const override;
    void AvoidStateHighways(bool avoid) override;
    bool AvoidResidentialRoads() const override;
    void AvoidResidentialRoads(bool avoid) override;
    bool AvoidClimbingPaths() const override;
    void AvoidClimbingPaths(bool avoid) override;
    bool AvoidCableCars() const override;
    void AvoidCableCars(bool avoid) override;
    bool AvoidRoundabouts() const override;
    void AvoidRoundabouts(bool avoid) override;
    bool AvoidNarrowRoads() const override;
    void AvoidNarrowRoads(bool avoid) override;
    bool UseAutoroute() const override;
    void UseAutoroute(bool use) override;
    CalcType_t CalcType() const override;
    void CalcType(CalcType_t type) override;
    // Categories 0 to 4 are "CustomSpeed1" to "CustomSpeed5"; another is an assertion.
    double CustomSpeed(CustomSpeedCat_t category) const override;
    void CustomSpeed(CustomSpeedCat_t category, double speed) override;
    // Stored in one byte.
    VehicleType_t VehicleType() const override;
    void VehicleType(VehicleType_t type) override;
    ElevationType_t ElevationType() const override;
    void ElevationType(ElevationType_t type) override;
    double Height() const override;
    void Height(const double& height) override;
    double Length() const override;
    void Length(const double& length) override;
    double Width() const override;
    void Width(const double& width) override;
    // Stored as "WeightTons".
    double Weight() const override;
    void Weight(const double& weight) override;
    double WeightPerAxle() const override;
    void WeightPerAxle(const double& weight) override;
    std::uint8_t NumberOfTrailers() const override;
    void NumberOfTrailers(std::uint8_t count) override;
    // Stored as "HazardType".
    HazmatType_t HazmatType() const override;
    void HazmatType(HazmatType_t type) override;
    TruckType_t TruckType() const override;
    void TruckType(TruckType_t type) override;

    // As odb::RoutePreferences_t compares and migrates, each change written at once.
    bool Equals(const odb::RoutePreferencesIntf_t& other) const override;
    void MigrateAvoidsFromRoadPrefs(RoadPref_t preference) override;

private:
    static constexpr std::size_t gcFlagCount = 15;
    RegistryRoutePreferences_t(const win::RegKey_t& key,
                               const odb::RoutePreferencesIntf_t& defaults);

    static constexpr std::size_t gcSpeedCount = 5;

    std::array<win::RegValue_t<bool>*, gcFlagCount> Flags();
    std::array<win::RegValue_t<double>*, gcSpeedCount + 5> Measures();
    void RepairEnumerations();
    void MigrateRoadsPref(const win::RegKey_t& key);

    win::RegValue_t<bool> mAvoidTollRoads;
    win::RegValue_t<bool> mAvoidUnpavedRoads;
    win::RegValue_t<bool> mAvoidUTurns;
    win::RegValue_t<bool> mAvoidCarpoolLanes;
    win::RegValue_t<bool> mAvoidFerries;
    win::RegValue_t<bool> mAvoidSeasonalClosures;
    win::RegValue_t<bool> mAvoidInterstates;
    win::RegValue_t<bool> mAvoidMajorHighways;
    win::RegValue_t<bool> mAvoidStateHighways;
    win::RegValue_t<bool> mAvoidResidentialRoads;
    win::RegValue_t<bool> mAvoidClimbingPaths;
    win::RegValue_t<bool> mAvoidCableCars;
    win::RegValue_t<bool> mAvoidRoundabouts;
    win::RegValue_t<bool> mAvoidNarrowRoads;
    win::RegValue_t<bool> mUseAutoroute;
    win::RegValue_t<CalcType_t> mCalcType;
    win::RegValue_t<unsigned char> mVehicleType;
    std::array<win::RegValue_t<double>, gcSpeedCount> mCustomSpeeds;
    win::RegValue_t<ElevationType_t> mElevationType;
    win::RegValue_t<double> mHeight;
    win::RegValue_t<double> mLength;
    win::RegValue_t<double> mWidth;
    win::RegValue_t<double> mWeight;
    win::RegValue_t<double> mWeightPerAxle;
    win::RegValue_t<unsigned char> mNumberOfTrailers;
    win::RegValue_t<HazmatType_t> mHazmatType;
    win::RegValue_t<TruckType_t> mTruckType;
};
} // namespace pro
