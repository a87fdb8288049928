#pragma once
// The route profiles: thirteen built-in profiles, one per way of travel (id n travels by way
// n), and the user's custom profiles (ids 15 to 999 kept from the earlier settings layout,
// 1000 and above made here), each a named set of stored route preferences; which profile is
// current; and the listeners told of every change. Every change is stored at once.
// docs/profiles.md gives the settings layout, the migrations run at start and the choices
// made where the behaviour was open.
//
// Route records, GPX documents and devices reach the profiles through pro::ProfileManager()
// and ask it four things (CurrentProfileId, ProfileExists, VehicleType, Preferences as a
// copy). Those four stay virtual so that a test can install a stand-in made with the
// protected constructor; such a stand-in has no store, and every other operation halts on
// it.
//
// Threads: the manager, its profiles and its cached preferences belong to the thread that
// made it (the application's main thread) and nothing here locks. Other threads, such as a
// routing worker, get value copies of the preferences made on that thread.

#include "ODB/settings/odb_RoutePreferences.h"
#include "PRO/pro_ProfileVehicleType.h"

#include <memory>
#include <string>
#include <vector>

namespace win
{
class RegKey_t;
}

namespace pro
{
class Profile_t;
class ProfileListener_t;

class ProfileManager_t
{
public:
    // The profiles below "Profiles" of both keys: the current profile and the built-in
    // profiles below the settings key, custom profiles below the data key; the preferences
    // of id 0 below "Routing" of the settings key. The application passes win::SettingsKey()
    // and win::DataKey(). Built-in profiles are made or renamed in the user's language,
    // custom profiles of the earlier layout moved, every profile's preferences bound and
    // repaired, and a current profile that is gone replaced by 0. Errors of the settings
    // store pass through.
    ProfileManager_t(const win::RegKey_t& settingsKey, const win::RegKey_t& dataKey);
    virtual ~ProfileManager_t();
    ProfileManager_t(const ProfileManager_t&) = delete;
    ProfileManager_t& operator=(const ProfileManager_t&) = delete;

    // CurrentProfile().
    virtual int CurrentProfileId() const;
    // Whether the id is a known profile, hidden ones included; 0 is none.
    virtual bool ProfileExists(int id) const;
    // The profile's way of travel, 0 for an id that is no profile. A stand-in without a
    // store answers the id, which is the built-in profiles' way of travel.
    virtual ProfileVehicleType_t VehicleType(int id) const;
    // A copy of StoredPreferences(id); for an id that is no profile (a route may keep the id
    // of a removed one) a copy of the application's own, StoredPreferences(0).
    virtual odb::RoutePreferences_t Preferences(int id) const;

    // The stored current id; any id may be made current. Making another id current calls
    // Broadcast(); the current id again writes and tells nothing.
    int CurrentProfile() const;
    void CurrentProfile(int id);

    // The edits below throw glo::OutOfRange_t with a reason of their own for an id that is no
    // profile, before anything changes.
    Profile_t& Profile(int id);
    const Profile_t& Profile(int id) const;
    // The profile's stored preferences, bound on first use and kept; 0 gives the
    // application's own. The reference stays valid until the profile is removed; a later
    // change of the profile's way of travel does not bind them again.
    odb::RoutePreferencesIntf_t& StoredPreferences(int id);

    // A new custom profile (the smallest free id from 1000 above every other), announced as
    // added.
    int CreateProfile(const std::wstring& name, const std::wstring& imageName,
                      ProfileVehicleType_t way);
    // Each announced as updated.
    void RenameProfile(int id, const std::wstring& name);
    void ChangeProfileImage(int id, const std::wstring& imageName);
    // Announced as removed; when it was current, the first valid profile becomes current
    // first (when there is one).
    void HideProfile(int id);
    // Announced as added.
    void RestoreProfile(int id);
    // Sets the custom flag; announced as removed.
    void ProfileIsCustom(int id);
    // Puts back the defaults of the profile's way of travel (not the truck values); nothing
    // is announced.
    void ResetProfile(int id);
    // Removes a custom profile of id 1000 or more with its settings and cached preferences
    // and announces it as removed; when it was current the first valid profile, else 0,
    // becomes current. Smaller ids are never removed: nothing changes and nothing is told.
    void RemoveProfile(int id);

    // The first visible profile in ProfileSortOrder(), else the first visible one of id 15
    // or more, else -1.
    int GetFirstValidProfile() const;
    // The built-in ids in the order the user sees them.
    const std::vector<int>& ProfileSortOrder() const;
    // The name of a way of travel 0 to 13 in the user's language at the manager's start,
    // and its neutral name (the image name of the built-in profiles).
    const std::wstring& ProfileString(ProfileVehicleType_t way) const;
    const std::wstring& ProfileStringNeutral(ProfileVehicleType_t way) const;

    // Not owned; a listener is kept once. A listener may add or remove listeners from its
    // calls: one removed during a broadcast is not called after its removal.
    void AddListener(ProfileListener_t* listener) const;
    void RemoveListener(ProfileListener_t* listener) const;
    void Broadcast() const;
    void BroadcastProfileAdded(int id) const;
    void BroadcastProfileRemoved(int id) const;
    void BroadcastProfileUpdated(int id) const;
    void BroadcastProfileMigrated(const int& oldId, const int& newId) const;

    // Copies the avoidances, automatic routing, calculation type, custom speeds, vehicle type
    // and elevation type; the truck values stay.
    static void MigratePreferences(const odb::RoutePreferencesIntf_t& from,
                                   odb::RoutePreferencesIntf_t& to);
    // Moves the preferences of every profile whose vehicle type belongs to another way of
    // travel into a new custom profile ("Custom Walking", "Custom Walking 1", ...), tells the
    // listeners which profile replaces which, and resets the profiles they came from.
    void MigrateCustomPreferencesOfProfiles();

protected:
    // A stand-in without a store, for tests: it overrides the four questions above.
    ProfileManager_t();

private:
    struct Store_t;

    Store_t& Store() const;
    Profile_t& KnownProfile(int id, const wchar_t* reason) const;
    odb::RoutePreferencesIntf_t& BoundPreferences(int id) const;
    void MakeFirstValidProfileCurrent();
    void MigrateOldCustomProfiles();
    void FixInvalidProfiles();

    std::unique_ptr<Store_t> mStore;
};

// The installed manager, else a stand-in: the setting "CurrentProfileId" of the settings key,
// every id taken as a profile (without a store no route loses its profile), the id as way of
// travel and new preferences for every id.
ProfileManager_t& ProfileManager();
// Installs the manager (not owned; it must outlive its use) and returns the one installed
// before; null puts the stand-in back. Install at start-up, before other threads ask.
ProfileManager_t* InstallProfileManager(ProfileManager_t* manager);
} // namespace pro
