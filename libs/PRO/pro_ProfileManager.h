#pragma once
// The route profiles as the route records see them: the current profile, whether a profile
// is stored, and a profile's routing preferences. Automatic routing installs the manager that
// owns the profile store; until then the default one answers.

#include "ODB/odb_RoutePreferences.h"

#include <cstdint>

namespace pro
{
// The way of travel of a profile; the profile store names its values.
enum ProfileVehicleType_t : std::int32_t
{
};

class ProfileManager_t
{
public:
    virtual ~ProfileManager_t() = default;

    // The setting "CurrentProfileId" (a signed integer), 0 when it is not set.
    virtual int CurrentProfileId() const = 0;
    virtual bool ProfileExists(int id) const = 0;
    // The vehicle type stored with the profile. The built-in profiles 1 to 13 are made with
    // the vehicle type of their id; this default answers the id for every profile.
    virtual ProfileVehicleType_t VehicleType(int id) const;
    // Id 0 gives the application's own routing preferences.
    virtual odb::RoutePreferences_t Preferences(int id) const = 0;

protected:
    ProfileManager_t() = default;
    ProfileManager_t(const ProfileManager_t&) = default;
    ProfileManager_t& operator=(const ProfileManager_t&) = default;
};

// The installed manager, else the default one: the current-profile setting, every id taken
// as stored (without a store no route loses its profile), the id as vehicle type, new
// preferences for every id.
ProfileManager_t& ProfileManager();
// Installs the manager (not owned; it must outlive its use) and returns the one installed
// before; null puts the default back. Install at start-up, before other threads ask.
ProfileManager_t* InstallProfileManager(ProfileManager_t* manager);
} // namespace pro
