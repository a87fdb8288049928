#include "PRO/pro_RegistryRoutePreferences.h"

#include "GLO/glo_Assert.h"
#include "ODB/settings/odb_RoutePreferences.h"
#include "PRO/pro_Utilities.h"

#include <cmath>

namespace pro
{
namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

constexpr wchar_t gcRoadsPrefName[] = L"RoadsPref";
constexpr unsigned char gcMaxVehicleType = 17;

template <class T> glo::Optional_t<T> RegistryDefault(const T& value)
{
    return glo::Optional_t<T>(value);
}

win::RegValue_t<double> BindRegistrySpeed(const win::RegKey_t& key, const Prefs_t& defaults,
                                          int category)
{
    return {
        key, L"CustomSpeed" + std::to_wstring(category + 1),
        RegistryDefault(defaults.CustomSpeed(static_cast<Prefs_t::CustomSpeedCat_t>(category)))};
}

// True when a known flag's stored byte is other than 0 or 1 (the value reads as true).
bool HasBadRegistryFlagByte(const win::RegValue_t<bool>& flag)
{
    if (!flag.IsKnown())
        return false;
    std::uint8_t byte = 0;
    try
    {
        flag.Key().GetBinaryValue(flag.Name(), &byte, 1);
    }
    catch (const win::RegException_t&)
    {
        return true;
    }
    return byte > 1;
}

template <class T> void StoreRegistryValue(win::RegValue_t<T>& value, const T& stored)
{
    value.Set(stored);
    value.Flush();
}

// The stored road preference, unknown when the entry holds no readable 4-byte number.
glo::Optional_t<Prefs_t::RoadPref_t> ReadRoadsPref(const win::RegKey_t& key)
{
    try
    {
        const win::RegValue_t<Prefs_t::RoadPref_t> stored(key, gcRoadsPrefName);
        return stored.Get();
    }
    catch (const win::RegException_t&)
    {
        return {};
    }
}
} // namespace

RegistryRoutePreferences_t::RegistryRoutePreferences_t(const win::RegKey_t& key,
                                                       ProfileVehicleType_t way)
    : RegistryRoutePreferences_t(key, DefaultRoutePreferences(way))
{
}

RegistryRoutePreferences_t::RegistryRoutePreferences_t(const win::RegKey_t& key,
                                                       const odb::RoutePreferencesIntf_t& defaults)
    : mAvoidTollRoads(key, L"AvoidTollRoads", RegistryDefault(defaults.AvoidTollRoads())),
      mAvoidUnpavedRoads(key, L"AvoidUnpavedRoads", RegistryDefault(defaults.AvoidUnpavedRoads())),
      mAvoidUTurns(key, L"AvoidUTurns", RegistryDefault(defaults.AvoidUTurns())),
      mAvoidCarpoolLanes(key, L"AvoidCarpoolLanes", RegistryDefault(defaults.AvoidCarpoolLanes())),
      mAvoidFerries(key, L"AvoidFerries", RegistryDefault(defaults.AvoidFerries())),
      mAvoidSeasonalClosures(key, L"AvoidSeasonalClosures",
                             RegistryDefault(defaults.AvoidSeasonalClosures())),
      mAvoidInterstates(key, L"AvoidInterstates", RegistryDefault(defaults.AvoidInterstates())),
      mAvoidMajorHighways(key, L"AvoidMajorHighways",
                          RegistryDefault(defaults.AvoidMajorHighways())),
      mAvoidStateHighways(key, L"AvoidStateHighways",
                          RegistryDefault(defaults.AvoidStateHighways())),
      mAvoidResidentialRoads(key, L"AvoidResidentialRoads",
                             RegistryDefault(defaults.AvoidResidentialRoads())),
      mAvoidClimbingPaths(key, L"AvoidClimbingPaths",
                          RegistryDefault(defaults.AvoidClimbingPaths())),
      mAvoidCableCars(key, L"AvoidCableCars", RegistryDefault(defaults.AvoidCableCars())),
      mAvoidRoundabouts(key, L"AvoidRoundabouts", RegistryDefault(defaults.AvoidRoundabouts())),
      mAvoidNarrowRoads(key, L"AvoidNarrowRoads", RegistryDefault(defaults.AvoidNarrowRoads())),
      mUseAutoroute(key, L"UseAutoroute", RegistryDefault(defaults.UseAutoroute())),
      mCalcType(key, L"CalcType", RegistryDefault(defaults.CalcType())),
      mVehicleType(key, L"VehicleType",
                   RegistryDefault(static_cast<unsigned char>(defaults.VehicleType()))),
      mCustomSpeeds{BindRegistrySpeed(key, defaults, 0), BindRegistrySpeed(key, defaults, 1),
                    BindRegistrySpeed(key, defaults, 2), BindRegistrySpeed(key, defaults, 3),
                    BindRegistrySpeed(key, defaults, 4)},
      mElevationType(key, L"ElevationType", RegistryDefault(defaults.ElevationType())),
      mHeight(key, L"Height", RegistryDefault(defaults.Height())),
      mLength(key, L"Length", RegistryDefault(defaults.Length())),
      mWidth(key, L"Width", RegistryDefault(defaults.Width())),
      mWeight(key, L"WeightTons", RegistryDefault(defaults.Weight())),
      mWeightPerAxle(key, L"WeightPerAxle", RegistryDefault(defaults.WeightPerAxle())),
      mNumberOfTrailers(key, L"NumberOfTrailers", RegistryDefault(defaults.NumberOfTrailers())),
      mHazmatType(key, L"HazardType", RegistryDefault(defaults.HazmatType())),
      mTruckType(key, L"TruckType", RegistryDefault(defaults.TruckType()))
{
    for (win::RegValue_t<bool>* flag : Flags())
    {
        if (HasBadRegistryFlagByte(*flag))
            flag->SetToDefault();
    }
    RepairEnumerations();
    // The routing configuration turns speeds and dimensions into 16-bit numbers: a NaN, an
    // infinity or a negative value must not reach it.
    for (win::RegValue_t<double>* measure : Measures())
    {
        const double value = measure->Get();
        if (!std::isfinite(value) || value < 0)
            measure->SetToDefault();
    }
    MigrateRoadsPref(key);
}

std::array<win::RegValue_t<bool>*, RegistryRoutePreferences_t::gcFlagCount>
RegistryRoutePreferences_t::Flags()
{
    return {&mAvoidTollRoads,        &mAvoidUnpavedRoads,  &mAvoidUTurns,
            &mAvoidCarpoolLanes,     &mAvoidFerries,       &mAvoidSeasonalClosures,
            &mAvoidInterstates,      &mAvoidMajorHighways, &mAvoidStateHighways,
            &mAvoidResidentialRoads, &mAvoidClimbingPaths, &mAvoidCableCars,
            &mAvoidRoundabouts,      &mAvoidNarrowRoads,   &mUseAutoroute};
}

std::array<win::RegValue_t<double>*, RegistryRoutePreferences_t::gcSpeedCount + 5>
RegistryRoutePreferences_t::Measures()
{
    return {&mCustomSpeeds[0], &mCustomSpeeds[1], &mCustomSpeeds[2], &mCustomSpeeds[3],
            &mCustomSpeeds[4], &mHeight,          &mLength,          &mWidth,
            &mWeight,          &mWeightPerAxle};
}

void RegistryRoutePreferences_t::RepairEnumerations()
{
    const CalcType_t calcType = mCalcType.Get();
    if (calcType < FasterTime || calcType > CurvyRoads)
    {
        glo::Assert(mCalcType.Default().IsKnown(), __FILE__, __LINE__);
        mCalcType.SetToDefault();
        StoreRegistryValue(mUseAutoroute, false);
    }
    if (mVehicleType.Get() > gcMaxVehicleType)
    {
        glo::Assert(mVehicleType.Default().IsKnown(), __FILE__, __LINE__);
        mVehicleType.SetToDefault();
    }
    if (mElevationType.Get() < Standard)
        StoreRegistryValue(mElevationType, Standard);
    if (mElevationType.Get() > MinimizeAscent)
        StoreRegistryValue(mElevationType, MinimizeAscent);
}

void RegistryRoutePreferences_t::MigrateRoadsPref(const win::RegKey_t& key)
{
    // Earlier versions kept a number under this name; a key of the name is removed as well.
    if (key.SubKeyExists(gcRoadsPrefName))
    {
        key.DeleteSubKey(gcRoadsPrefName);
        return;
    }
    if (!key.ValueExists(gcRoadsPrefName))
        return;
    // An unreadable value stands for no road preference: it is removed and the flags stay.
    if (const glo::Optional_t<RoadPref_t> stored = ReadRoadsPref(key); stored.IsKnown())
        MigrateAvoidsFromRoadPrefs(stored.Value());
    key.Delete(gcRoadsPrefName);
}

bool RegistryRoutePreferences_t::AvoidTollRoads() const
{
    return mAvoidTollRoads.Get();
}
void RegistryRoutePreferences_t::AvoidTollRoads(bool avoid)
{
    StoreRegistryValue(mAvoidTollRoads, avoid);
}
bool RegistryRoutePreferences_t::AvoidUnpavedRoads() const
{
    return mAvoidUnpavedRoads.Get();
}
void RegistryRoutePreferences_t::AvoidUnpavedRoads(bool avoid)
{
    StoreRegistryValue(mAvoidUnpavedRoads, avoid);
}
bool RegistryRoutePreferences_t::AvoidUTurns() const
{
    return mAvoidUTurns.Get();
}
void RegistryRoutePreferences_t::AvoidUTurns(bool avoid)
{
    StoreRegistryValue(mAvoidUTurns, avoid);
}
bool RegistryRoutePreferences_t::AvoidCarpoolLanes() const
{
    return mAvoidCarpoolLanes.Get();
}
void RegistryRoutePreferences_t::AvoidCarpoolLanes(bool avoid)
{
    StoreRegistryValue(mAvoidCarpoolLanes, avoid);
}
bool RegistryRoutePreferences_t::AvoidFerries() const
{
    return mAvoidFerries.Get();
}
void RegistryRoutePreferences_t::AvoidFerries(bool avoid)
{
    StoreRegistryValue(mAvoidFerries, avoid);
}
bool RegistryRoutePreferences_t::AvoidSeasonalClosures() const
{
    return mAvoidSeasonalClosures.Get();
}
void RegistryRoutePreferences_t::AvoidSeasonalClosures(bool avoid)
{
    StoreRegistryValue(mAvoidSeasonalClosures, avoid);
}
bool RegistryRoutePreferences_t::AvoidInterstates() const
{
    return mAvoidInterstates.Get();
}
void RegistryRoutePreferences_t::AvoidInterstates(bool avoid)
{
    StoreRegistryValue(mAvoidInterstates, avoid);
}
bool RegistryRoutePreferences_t::AvoidMajorHighways() const
{
    return mAvoidMajorHighways.Get();
}
void RegistryRoutePreferences_t::AvoidMajorHighways(bool avoid)
{
    StoreRegistryValue(mAvoidMajorHighways, avoid);
}
bool RegistryRoutePreferences_t::AvoidStateHighways() const
{
    return mAvoidStateHighways.Get();
}
void RegistryRoutePreferences_t::AvoidStateHighways(bool avoid)
{
    StoreRegistryValue(mAvoidStateHighways, avoid);
}
bool RegistryRoutePreferences_t::AvoidResidentialRoads() const
{
    return mAvoidResidentialRoads.Get();
}
void RegistryRoutePreferences_t::AvoidResidentialRoads(bool avoid)
{
    StoreRegistryValue(mAvoidResidentialRoads, avoid);
}
bool RegistryRoutePreferences_t::AvoidClimbingPaths() const
{
    return mAvoidClimbingPaths.Get();
}
void RegistryRoutePreferences_t::AvoidClimbingPaths(bool avoid)
{
    StoreRegistryValue(mAvoidClimbingPaths, avoid);
}
bool RegistryRoutePreferences_t::AvoidCableCars() const
{
    return mAvoidCableCars.Get();
}
void RegistryRoutePreferences_t::AvoidCableCars(bool avoid)
{
    StoreRegistryValue(mAvoidCableCars, avoid);
}
bool RegistryRoutePreferences_t::AvoidRoundabouts() const
{
    return mAvoidRoundabouts.Get();
}
void RegistryRoutePreferences_t::AvoidRoundabouts(bool avoid)
{
    StoreRegistryValue(mAvoidRoundabouts, avoid);
}
bool RegistryRoutePreferences_t::AvoidNarrowRoads() const
{
    return mAvoidNarrowRoads.Get();
}
void RegistryRoutePreferences_t::AvoidNarrowRoads(bool avoid)
{
    StoreRegistryValue(mAvoidNarrowRoads, avoid);
}
bool RegistryRoutePreferences_t::UseAutoroute() const
{
    return mUseAutoroute.Get();
}
void RegistryRoutePreferences_t::UseAutoroute(bool use)
{
    StoreRegistryValue(mUseAutoroute, use);
}
Prefs_t::CalcType_t RegistryRoutePreferences_t::CalcType() const
{
    return mCalcType.Get();
}
void RegistryRoutePreferences_t::CalcType(CalcType_t type)
{
    StoreRegistryValue(mCalcType, type);
}

double RegistryRoutePreferences_t::CustomSpeed(CustomSpeedCat_t category) const
{
    const auto index = static_cast<std::uint32_t>(category);
    if (index >= gcSpeedCount)
        throw glo::Assert_t(__FILE__, __LINE__);
    return mCustomSpeeds[index].Get();
}

void RegistryRoutePreferences_t::CustomSpeed(CustomSpeedCat_t category, double speed)
{
    const auto index = static_cast<std::uint32_t>(category);
    glo::Assert(index < gcSpeedCount, __FILE__, __LINE__);
    StoreRegistryValue(mCustomSpeeds[index], speed);
}

Prefs_t::VehicleType_t RegistryRoutePreferences_t::VehicleType() const
{
    return static_cast<VehicleType_t>(mVehicleType.Get());
}
void RegistryRoutePreferences_t::VehicleType(VehicleType_t type)
{
    StoreRegistryValue(mVehicleType, static_cast<unsigned char>(type));
}
Prefs_t::ElevationType_t RegistryRoutePreferences_t::ElevationType() const
{
    return mElevationType.Get();
}
void RegistryRoutePreferences_t::ElevationType(ElevationType_t type)
{
    StoreRegistryValue(mElevationType, type);
}
double RegistryRoutePreferences_t::Height() const
{
    return mHeight.Get();
}
void RegistryRoutePreferences_t::Height(const double& height)
{
    StoreRegistryValue(mHeight, height);
}
double RegistryRoutePreferences_t::Length() const
{
    return mLength.Get();
}
void RegistryRoutePreferences_t::Length(const double& length)
{
    StoreRegistryValue(mLength, length);
}
double RegistryRoutePreferences_t::Width() const
{
    return mWidth.Get();
}
void RegistryRoutePreferences_t::Width(const double& width)
{
    StoreRegistryValue(mWidth, width);
}
double RegistryRoutePreferences_t::Weight() const
{
    return mWeight.Get();
}
void RegistryRoutePreferences_t::Weight(const double& weight)
{
    StoreRegistryValue(mWeight, weight);
}
double RegistryRoutePreferences_t::WeightPerAxle() const
{
    return mWeightPerAxle.Get();
}
void RegistryRoutePreferences_t::WeightPerAxle(const double& weight)
{
    StoreRegistryValue(mWeightPerAxle, weight);
}
std::uint8_t RegistryRoutePreferences_t::NumberOfTrailers() const
{
    return mNumberOfTrailers.Get();
}
void RegistryRoutePreferences_t::NumberOfTrailers(std::uint8_t count)
{
    StoreRegistryValue(mNumberOfTrailers, static_cast<unsigned char>(count));
}
Prefs_t::HazmatType_t RegistryRoutePreferences_t::HazmatType() const
{
    return mHazmatType.Get();
}
void RegistryRoutePreferences_t::HazmatType(HazmatType_t type)
{
    StoreRegistryValue(mHazmatType, type);
}
Prefs_t::TruckType_t RegistryRoutePreferences_t::TruckType() const
{
    return mTruckType.Get();
}
void RegistryRoutePreferences_t::TruckType(TruckType_t type)
{
    StoreRegistryValue(mTruckType, type);
}

bool RegistryRoutePreferences_t::Equals(const odb::RoutePreferencesIntf_t& other) const
{
    return odb::RoutePreferences_t(*this).Equals(other);
}

void RegistryRoutePreferences_t::MigrateAvoidsFromRoadPrefs(RoadPref_t preference)
{
    odb::RoutePreferences_t row;
    row.MigrateAvoidsFromRoadPrefs(preference);
    AvoidInterstates(row.AvoidInterstates());
    AvoidMajorHighways(row.AvoidMajorHighways());
    AvoidStateHighways(row.AvoidStateHighways());
    AvoidResidentialRoads(row.AvoidResidentialRoads());
    AvoidUnpavedRoads(row.AvoidUnpavedRoads());
}
} // namespace pro
