#pragma once
// One route profile as the settings tree keeps it: the key named by its id in decimal below
// a profiles key, with its hidden and custom flags, image name, profile name and way of
// travel. Binding writes the missing values with their defaults (false, false, empty, empty,
// 0) and repairs a flag byte other than 0 or 1 (to false) and a way of travel outside 0 to 13
// (to 0). Every change is written at once; reads answer the value held in memory, so the
// profile manager makes every change through its one object per profile.
//
// Other parts keep settings of their own below the profile's key (SubKey, DeleteSubKey);
// "Routing" holds the profile's route preferences.

#include "ODB/settings/odb_RoutePreferencesIntf.h"
#include "PRO/pro_ProfileVehicleType.h"
#include "WIN/win_RegValue.h"

#include <string>

namespace pro
{
class Profile_t
{
public:
    // Errors of the settings store pass through.
    Profile_t(const win::RegKey_t& parent, int id);
    Profile_t(const Profile_t&) = delete;
    Profile_t& operator=(const Profile_t&) = delete;

    int Id() const { return mId; }

    bool IsHidden() const { return mIsHidden.Get(); }
    void IsHidden(bool hidden);
    // A custom profile names its image exactly as stored.
    bool IsCustom() const { return mIsCustom.Get(); }
    void IsCustom(bool custom);
    // The stored image name, followed by " Template" unless the profile is custom: built-in
    // profiles store the neutral name of their way of travel.
    std::wstring ImageName() const;
    void ImageName(const std::wstring& name);
    std::wstring ProfileName() const { return mProfileName.Get(); }
    void ProfileName(const std::wstring& name);
    ProfileVehicleType_t VehicleType() const { return mVehicleType.Get(); }
    void VehicleType(ProfileVehicleType_t way);

    // The key of that name below the profile's key; nothing is made until a value is written.
    win::RegKey_t SubKey(const std::wstring& name) const;
    // Removes that key below the profile's key with everything below it.
    void DeleteSubKey(const std::wstring& name) const;

    // The profile's stored route preferences, through pro::ProfileManager().
    odb::RoutePreferencesIntf_t& Preferences();
    const odb::RoutePreferencesIntf_t& Preferences() const;

private:
    win::RegKey_t mKey;
    int mId;
    win::RegValue_t<bool> mIsHidden;
    win::RegValue_t<bool> mIsCustom;
    win::RegValue_t<std::wstring> mImageName;
    win::RegValue_t<std::wstring> mProfileName;
    win::RegValue_t<ProfileVehicleType_t> mVehicleType;
};
} // namespace pro
