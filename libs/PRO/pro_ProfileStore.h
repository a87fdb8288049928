#pragma once
// What a profile manager with a store keeps (pro_ProfileManager.h); shared by the manager's
// own sources only.

#include "PRO/pro_Profile.h"
#include "PRO/pro_ProfileManager.h"
#include "PRO/pro_RegistryRoutePreferences.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace pro
{
struct ProfileManager_t::Store_t
{
    Store_t(const win::RegKey_t& settingsKey, const win::RegKey_t& dataKey);

    // The application's own preferences are below "Routing" of this key.
    win::RegKey_t mSettingsKey;
    // The current profile and the built-in profiles (and in the earlier layout the custom
    // ones).
    win::RegKey_t mSettingsProfilesKey;
    // The custom profiles.
    win::RegKey_t mDataProfilesKey;
    // The unnamed value of "CurrentProfile" below the settings profiles key.
    win::RegValue_t<int> mCurrent;
    std::set<ProfileListener_t*> mListeners;
    // Every known profile, hidden ones included, by ascending id.
    std::map<int, Profile_t> mProfiles;
    std::map<int, RegistryRoutePreferences_t> mPreferences;
    std::array<std::wstring, gcWaysOfTravel + 1> mNames;
    std::array<std::wstring, gcWaysOfTravel + 1> mNeutralNames;
};

// The name of the current profile's key below the settings profiles key.
inline constexpr wchar_t gcCurrentProfileKeyName[] = L"CurrentProfile";

// The profile id a key's name stands for: a positive number written in decimal as a
// profile's key is named (no sign, no leading zero, nothing after it); otherwise none, and
// the key is no profile.
std::optional<int> ProfileIdOfKeyName(const std::wstring& name);
} // namespace pro
