// The profile manager's migrations: custom profiles of the earlier settings layout, the
// preferences a profile's way of travel does not let differ from its defaults, and
// preferences whose vehicle type belongs to another way of travel.

#include "PRO/pro_ProfileManager.h"

#include "GLO/glo_Assert.h"
#include "PRO/pro_ProfileStore.h"
#include "PRO/pro_Utilities.h"
#include "WIN/win_ResourceString.h"

#include <utility>

namespace pro
{
namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

constexpr wchar_t gcMigrationRoutingKeyName[] = L"Routing";
constexpr int gcFirstOldLayoutCustomId = 15;

// The fixed properties FixInvalidProfiles checks, in its order (custom speeds come last).
constexpr std::array<Prefs_t::Property_t, 17> gcCheckedProperties = {
    Prefs_t::PropertyVehicleType,
    Prefs_t::PropertyElevationType,
    Prefs_t::PropertyCalcType,
    Prefs_t::PropertyAvoidInterstates,
    Prefs_t::PropertyAvoidMajorHighways,
    Prefs_t::PropertyAvoidStateHighways,
    Prefs_t::PropertyAvoidResidentialRoads,
    Prefs_t::PropertyAvoidUnpavedRoads,
    Prefs_t::PropertyAvoidTollRoads,
    Prefs_t::PropertyAvoidSeasonalClosures,
    Prefs_t::PropertyAvoidFerries,
    Prefs_t::PropertyAvoidCarpoolLanes,
    Prefs_t::PropertyAvoidUTurns,
    Prefs_t::PropertyAvoidClimbingPaths,
    Prefs_t::PropertyAvoidCableCars,
    Prefs_t::PropertyAvoidRoundabouts,
    Prefs_t::PropertyAvoidNarrowRoads};

// The vehicle classes of no way of travel.
bool IsUnusedVehicleClass(Prefs_t::VehicleType_t type)
{
    return (type >= 1 && type <= 3) || (type >= 7 && type <= 9);
}

// Reads one of the checked properties as a number.
int CheckedPropertyValue(const Prefs_t& preferences, Prefs_t::Property_t property)
{
    switch (property)
    {
    case Prefs_t::PropertyAvoidTollRoads:
        return preferences.AvoidTollRoads();
    case Prefs_t::PropertyAvoidUnpavedRoads:
        return preferences.AvoidUnpavedRoads();
    case Prefs_t::PropertyAvoidUTurns:
        return preferences.AvoidUTurns();
    case Prefs_t::PropertyAvoidCarpoolLanes:
        return preferences.AvoidCarpoolLanes();
    case Prefs_t::PropertyAvoidFerries:
        return preferences.AvoidFerries();
    case Prefs_t::PropertyAvoidSeasonalClosures:
        return preferences.AvoidSeasonalClosures();
    case Prefs_t::PropertyAvoidInterstates:
        return preferences.AvoidInterstates();
    case Prefs_t::PropertyAvoidMajorHighways:
        return preferences.AvoidMajorHighways();
    case Prefs_t::PropertyAvoidStateHighways:
        return preferences.AvoidStateHighways();
    case Prefs_t::PropertyAvoidResidentialRoads:
        return preferences.AvoidResidentialRoads();
    case Prefs_t::PropertyAvoidClimbingPaths:
        return preferences.AvoidClimbingPaths();
    case Prefs_t::PropertyAvoidCableCars:
        return preferences.AvoidCableCars();
    case Prefs_t::PropertyAvoidRoundabouts:
        return preferences.AvoidRoundabouts();
    case Prefs_t::PropertyAvoidNarrowRoads:
        return preferences.AvoidNarrowRoads();
    case Prefs_t::PropertyCalcType:
        return preferences.CalcType();
    case Prefs_t::PropertyVehicleType:
        return preferences.VehicleType();
    case Prefs_t::PropertyElevationType:
        return preferences.ElevationType();
    default:
        throw glo::Assert_t(__FILE__, __LINE__);
    }
}

// Sets one of the checked properties from a number read by CheckedPropertyValue.
void SetCheckedProperty(Prefs_t& preferences, Prefs_t::Property_t property, int value)
{
    const bool flag = value != 0;
    switch (property)
    {
    case Prefs_t::PropertyAvoidTollRoads:
        preferences.AvoidTollRoads(flag);
        break;
    case Prefs_t::PropertyAvoidUnpavedRoads:
        preferences.AvoidUnpavedRoads(flag);
        break;
    case Prefs_t::PropertyAvoidUTurns:
        preferences.AvoidUTurns(flag);
        break;
    case Prefs_t::PropertyAvoidCarpoolLanes:
        preferences.AvoidCarpoolLanes(flag);
        break;
    case Prefs_t::PropertyAvoidFerries:
        preferences.AvoidFerries(flag);
        break;
    case Prefs_t::PropertyAvoidSeasonalClosures:
        preferences.AvoidSeasonalClosures(flag);
        break;
    case Prefs_t::PropertyAvoidInterstates:
        preferences.AvoidInterstates(flag);
        break;
    case Prefs_t::PropertyAvoidMajorHighways:
        preferences.AvoidMajorHighways(flag);
        break;
    case Prefs_t::PropertyAvoidStateHighways:
        preferences.AvoidStateHighways(flag);
        break;
    case Prefs_t::PropertyAvoidResidentialRoads:
        preferences.AvoidResidentialRoads(flag);
        break;
    case Prefs_t::PropertyAvoidClimbingPaths:
        preferences.AvoidClimbingPaths(flag);
        break;
    case Prefs_t::PropertyAvoidCableCars:
        preferences.AvoidCableCars(flag);
        break;
    case Prefs_t::PropertyAvoidRoundabouts:
        preferences.AvoidRoundabouts(flag);
        break;
    case Prefs_t::PropertyAvoidNarrowRoads:
        preferences.AvoidNarrowRoads(flag);
        break;
    case Prefs_t::PropertyCalcType:
        preferences.CalcType(static_cast<Prefs_t::CalcType_t>(value));
        break;
    case Prefs_t::PropertyVehicleType:
        preferences.VehicleType(static_cast<Prefs_t::VehicleType_t>(value));
        break;
    case Prefs_t::PropertyElevationType:
        preferences.ElevationType(static_cast<Prefs_t::ElevationType_t>(value));
        break;
    default:
        glo::Assert_t(__FILE__, __LINE__);
    }
}
} // namespace

void ProfileManager_t::MigrateOldCustomProfiles()
{
    Store_t& store = Store();
    std::vector<std::wstring> moved;
    for (std::uint32_t i = 0; i < store.mSettingsProfilesKey.SubKeyCount(); ++i)
    {
        const std::wstring name = store.mSettingsProfilesKey.SubKeyName(i);
        if (name == gcCurrentProfileKeyName)
            continue;
        const std::optional<int> id = ProfileIdOfKeyName(name);
        if (!id || *id < gcFirstOldLayoutCustomId)
            continue;
        Profile_t& profile =
            store.mProfiles.try_emplace(*id, store.mDataProfilesKey, *id).first->second;
        const Profile_t old(store.mSettingsProfilesKey, *id);
        profile.IsHidden(old.IsHidden());
        profile.ImageName(old.ImageName());
        profile.ProfileName(old.ProfileName());
        profile.VehicleType(old.VehicleType());
        const RegistryRoutePreferences_t oldPreferences(old.SubKey(gcMigrationRoutingKeyName),
                                                        old.VehicleType());
        MigratePreferences(oldPreferences, StoredPreferences(*id));
        moved.push_back(name);
    }
    // Only once every profile is copied.
    for (const std::wstring& name : moved)
        store.mSettingsProfilesKey.DeleteSubKey(name);
}

void ProfileManager_t::FixInvalidProfiles()
{
    for (const auto& [id, profile] : Store().mProfiles)
    {
        Prefs_t& stored = StoredPreferences(id);
        // Profile 6 is the direct one whatever its stored way of travel.
        const ProfileVehicleType_t way = id == eDirect ? eDirect : profile.VehicleType();
        const Prefs_t& defaults = DefaultRoutePreferences(way);
        if (IsUnusedVehicleClass(stored.VehicleType()))
            stored.VehicleType(defaults.VehicleType());
        if (stored.UseAutoroute() != defaults.UseAutoroute())
            stored.UseAutoroute(defaults.UseAutoroute());
        for (const Prefs_t::Property_t property : gcCheckedProperties)
        {
            const int wanted = CheckedPropertyValue(defaults, property);
            if (!CanChangeRoutePreferenceProperty(stored, property) &&
                CheckedPropertyValue(stored, property) != wanted)
                SetCheckedProperty(stored, property, wanted);
        }
        if (CanChangeRoutePreferenceProperty(stored, Prefs_t::PropertyCustomSpeed))
            continue;
        for (int c = 0; c < static_cast<int>(odb::RoutePreferences_t::gcSpeedCategories); ++c)
        {
            const auto category = static_cast<Prefs_t::CustomSpeedCat_t>(c);
            // A NaN on either side differs.
            if (!(stored.CustomSpeed(category) == defaults.CustomSpeed(category)))
                stored.CustomSpeed(category, defaults.CustomSpeed(category));
        }
    }
}

void ProfileManager_t::MigrateCustomPreferencesOfProfiles()
{
    Store_t& store = Store();
    // The detected profiles, by ascending id.
    std::vector<int> detected;
    for (const auto& [id, profile] : store.mProfiles)
    {
        if (StoredPreferences(id).VehicleType() !=
            DefaultRoutePreferences(profile.VehicleType()).VehicleType())
            detected.push_back(id);
    }

    std::set<std::pair<int, int>> created;
    std::array<int, gcWaysOfTravel + 1> made{};
    for (const int id : detected)
    {
        ProfileVehicleType_t way = eAutomotive;
        GetProfileVehicleType(StoredPreferences(id).VehicleType(), way);
        std::wstring name =
            win::WResourceString_t(win::ResourceId_t(L"Custom %1$@", L"PRO"), __FILE__, __LINE__)
                .Replace(ProfileString(way), __FILE__, __LINE__);
        int& count = made[static_cast<std::size_t>(way)];
        if (count != 0)
            name += L" " + std::to_wstring(count);
        ++count;
        const int newId = CreateProfile(name, ProfileStringNeutral(way), way);
        MigratePreferences(StoredPreferences(id), StoredPreferences(newId));
        created.emplace(id, newId);
    }

    for (const auto& [oldId, newId] : created)
        BroadcastProfileMigrated(oldId, newId);

    for (const int id : detected)
        MigratePreferences(DefaultRoutePreferences(Profile(id).VehicleType()),
                           StoredPreferences(id));
}
} // namespace pro
