#include "PRO/pro_ProfileManager.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "PRO/pro_ProfileListener.h"
#include "PRO/pro_ProfileStore.h"
#include "PRO/pro_Utilities.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_ResourceString.h"

#include <climits>
#include <cwctype>

namespace pro
{
namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;

constexpr wchar_t gcProfilesKeyName[] = L"Profiles";
constexpr wchar_t gcRoutingKeyName[] = L"Routing";
constexpr wchar_t gcProfileTable[] = L"PRO";
// New ids start here, and RemoveProfile leaves every smaller id alone.
constexpr int gcFirstCreatedProfileId = 1000;
constexpr int gcFirstOldCustomProfileId = 15;

// By way of travel 0 to 13: the English names (the keys of the table "PRO") and the neutral
// names.
constexpr std::array<const wchar_t*, gcWaysOfTravel + 1> gcProfileNameKeys = {
    L"Unknown",     L"Driving", L"Motorcycling",   L"Walking",      L"Bicycling",       L"Trucking",
    L"Direct",      L"Hiking",  L"Mountaineering", L"Tour Cycling", L"Mountain Biking", L"ATV",
    L"Dirt Biking", L"RV"};
// Both tables are indexed by way of travel, so their order must match the enumeration's values.
// They differ only at way 1: the name key is "Driving", the neutral name "Automotive".
constexpr std::array<const wchar_t*, gcWaysOfTravel + 1> gcProfileNeutralNames = {
    L"Unknown",         L"Automotive",
    L"Motorcycling",    L"Walking",
    L"Bicycling",       L"Trucking",
    L"Direct",          L"Hiking",
    L"Mountaineering",  L"Tour Cycling",
    L"Mountain Biking", L"ATV",
    L"Dirt Biking",     L"RV"};

// The stand-in until a manager is installed.
class DefaultProfileManager_t : public ProfileManager_t
{
public:
    int CurrentProfileId() const override
    {
        // Read once: the installed manager owns later changes.
        static const win::ConstRegValue_t<int> current(win::SettingsKey(), L"CurrentProfileId");
        return current.IsKnown() ? current.Get() : 0;
    }
    bool ProfileExists(int) const override { return true; }
    odb::RoutePreferences_t Preferences(int) const override { return odb::RoutePreferences_t(); }
};

DefaultProfileManager_t gDefaultManager;
ProfileManager_t* gInstalled = nullptr;

// The unsigned cast lets one comparison catch both ends: a way of -1 becomes 4294967295 and fails
// the assertion like 14 does.
std::size_t ProfileWayIndex(ProfileVehicleType_t way)
{
    const auto index = static_cast<std::uint32_t>(way);
    glo::Assert(index <= static_cast<std::uint32_t>(gcWaysOfTravel), __FILE__, __LINE__);
    return index;
}
} // namespace

std::optional<int> ProfileIdOfKeyName(const std::wstring& name)
{
    // Ten characters are the length of INT_MAX, 2147483647. A leading zero is refused so that each
    // id has one spelling: were "007" taken as 7, binding the profile would write to another key,
    // "7". It also keeps out "0", which is no profile.
    if (name.empty() || name.size() > 10 || name[0] == L'0')
        return std::nullopt;
    // Ten digits reach at most 9999999999, which fits long long, so the sum cannot overflow before
    // the check against INT_MAX; "2147483648" gets that far and is refused there.
    long long id = 0;
    for (const wchar_t c : name)
    {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        id = id * 10 + (c - L'0');
    }
    if (id > INT_MAX)
        return std::nullopt;
    return static_cast<int>(id);
}

// The key of mCurrent is opened below mSettingsProfilesKey, so that member has to be initialised
// first. The current id defaults to 0.
ProfileManager_t::Store_t::Store_t(const win::RegKey_t& settingsKey, const win::RegKey_t& dataKey)
    : mSettingsKey(settingsKey), mSettingsProfilesKey(settingsKey, gcProfilesKeyName),
      mDataProfilesKey(dataKey, gcProfilesKeyName),
      mCurrent(win::RegKey_t(mSettingsProfilesKey, gcCurrentProfileKeyName), L"", 0)
{
    // The names are looked up once and kept, so ProfileString can hand out references, and a
    // change of language shows only in a manager made later.
    for (std::size_t way = 0; way <= static_cast<std::size_t>(gcWaysOfTravel); ++way)
    {
        mNames[way] =
            win::WResourceString_t(win::ResourceId_t(gcProfileNameKeys[way], gcProfileTable),
                                   __FILE__, __LINE__)
                .Str();
        mNeutralNames[way] = gcProfileNeutralNames[way];
    }
}

ProfileManager_t::ProfileManager_t() = default;

// The order matters: built-in profiles first, then those found below the data key, then the
// migration and repair, and last the check of the current id, which has to see the map the earlier
// steps leave.
ProfileManager_t::ProfileManager_t(const win::RegKey_t& settingsKey, const win::RegKey_t& dataKey)
    : mStore(std::make_unique<Store_t>(settingsKey, dataKey))
{
    Store_t& store = *mStore;
    for (int id = 1; id <= gcWaysOfTravel; ++id)
    {
        // Profile_t cannot be copied, so it is built inside the map. Map nodes do not move, so a
        // reference to a profile holds until that profile is erased.
        Profile_t& profile =
            store.mProfiles.try_emplace(id, store.mSettingsProfilesKey, id).first->second;
        const auto way = static_cast<ProfileVehicleType_t>(id);
        // A new profile, or one whose way of travel was repaired: made afresh. Otherwise only
        // the name follows the language of this start.
        if (profile.VehicleType() == eUnknownWay)
        {
            profile.ProfileName(ProfileString(way));
            profile.ImageName(ProfileStringNeutral(way));
            // Written last on purpose of order: if the start is cut short before this line, the
            // way is still 0 and the next start makes the profile afresh.
            profile.VehicleType(way);
        }
        else
            profile.ProfileName(ProfileString(way));
    }
    const std::uint32_t count = store.mDataProfilesKey.SubKeyCount();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::wstring name = store.mDataProfilesKey.SubKeyName(i);
        if (name == gcCurrentProfileKeyName)
            continue;
        if (const std::optional<int> id = ProfileIdOfKeyName(name))
        {
            // A key named "5" below the data key does not displace built-in profile 5, which is
            // already in the map from the settings key.
            if (!store.mProfiles.contains(*id))
                store.mProfiles.try_emplace(*id, store.mDataProfilesKey, *id);
        }
    }
    MigrateOldCustomProfiles();
    FixInvalidProfiles();

    const int current = store.mCurrent.Get();
    const auto found = store.mProfiles.find(current);
    if (found == store.mProfiles.end())
    {
        // Written straight to the stored value, not through CurrentProfile(int), so nothing is
        // broadcast. A current id of 0 is not in the map either and needs no write.
        if (current != 0)
        {
            store.mCurrent.Set(0);
            store.mCurrent.Flush();
        }
        return;
    }
    if (!found->second.IsHidden())
        return;
    // A hidden current profile is left as it is while any other profile is visible; only when all
    // are hidden is it shown again, so that one visible profile remains.
    for (const auto& [id, profile] : store.mProfiles)
    {
        if (id != current && !profile.IsHidden())
            return;
    }
    RestoreProfile(current);
}

ProfileManager_t::~ProfileManager_t() = default;

ProfileManager_t::Store_t& ProfileManager_t::Store() const
{
    glo::Assert(mStore != nullptr, __FILE__, __LINE__);
    return *mStore;
}

Profile_t& ProfileManager_t::KnownProfile(int id, const wchar_t* reason) const
{
    const auto found = Store().mProfiles.find(id);
    if (found == Store().mProfiles.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, reason);
    return found->second;
}

int ProfileManager_t::CurrentProfileId() const
{
    return CurrentProfile();
}

bool ProfileManager_t::ProfileExists(int id) const
{
    return Store().mProfiles.contains(id);
}

ProfileVehicleType_t ProfileManager_t::VehicleType(int id) const
{
    if (!mStore)
        return static_cast<ProfileVehicleType_t>(id);
    const auto found = mStore->mProfiles.find(id);
    return found != mStore->mProfiles.end() ? found->second.VehicleType() : eUnknownWay;
}

// An unknown id is turned into 0 first, since BoundPreferences would throw for it: a route that
// still names removed profile 1003 gets the application's own preferences. The result is a copy,
// so later edits of the stored preferences do not reach it.
odb::RoutePreferences_t ProfileManager_t::Preferences(int id) const
{
    // Made on the manager's thread, like every use of its cache.
    return odb::RoutePreferences_t(BoundPreferences(ProfileExists(id) ? id : 0));
}

int ProfileManager_t::CurrentProfile() const
{
    return Store().mCurrent.Get();
}

void ProfileManager_t::CurrentProfile(int id)
{
    Store_t& store = Store();
    if (id == store.mCurrent.Get())
        return;
    // Stored before the broadcast, so a listener that asks for the current profile gets the new
    // id. The id is not checked against the map; RemoveProfile relies on that when it passes 0.
    store.mCurrent.Set(id);
    store.mCurrent.Flush();
    Broadcast();
}

Profile_t& ProfileManager_t::Profile(int id)
{
    return KnownProfile(id, L"Profile does not exist");
}

const Profile_t& ProfileManager_t::Profile(int id) const
{
    return KnownProfile(id, L"Profile does not exist");
}

odb::RoutePreferencesIntf_t& ProfileManager_t::StoredPreferences(int id)
{
    return BoundPreferences(id);
}

odb::RoutePreferencesIntf_t& ProfileManager_t::BoundPreferences(int id) const
{
    Store_t& store = Store();
    if (const auto found = store.mPreferences.find(id); found != store.mPreferences.end())
        return found->second;
    // Id 0 has no entry in the profile map, so it must be handled before Profile(id), which would
    // throw.
    if (id == 0)
        return store.mPreferences
            .try_emplace(0, win::RegKey_t(store.mSettingsKey, gcRoutingKeyName), eUnknownWay)
            .first->second;
    // The way of travel is read once, at binding, and goes into the cached object with the key.
    const Profile_t& profile = Profile(id);
    return store.mPreferences
        .try_emplace(id, profile.SubKey(gcRoutingKeyName), profile.VehicleType())
        .first->second;
}

int ProfileManager_t::CreateProfile(const std::wstring& name, const std::wstring& imageName,
                                    ProfileVehicleType_t way)
{
    Store_t& store = Store();
    // The map always holds the built-in profiles.
    const long long largest = store.mProfiles.rbegin()->first;
    // With only ids 1 to 13 the result is 1000; with 1000 and 1004 it is 1005, so gaps are not
    // filled. The id of a removed highest profile is given out again. In long long, INT_MAX + 1 is
    // 2147483648 instead of an overflow, and the check below throws before any key is made.
    long long candidate =
        largest + 1 >= gcFirstCreatedProfileId ? largest + 1 : gcFirstCreatedProfileId;
    while (store.mProfiles.contains(static_cast<int>(candidate)))
        ++candidate;
    if (candidate > INT_MAX)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"No profile id is left");
    const int id = static_cast<int>(candidate);
    Profile_t& profile = store.mProfiles.try_emplace(id, store.mDataProfilesKey, id).first->second;
    profile.ProfileName(name);
    profile.ImageName(imageName);
    profile.VehicleType(way);
    // Told only after name, image and way of travel are stored, so a listener finds the profile
    // complete.
    BroadcastProfileAdded(id);
    return id;
}

void ProfileManager_t::RenameProfile(int id, const std::wstring& name)
{
    KnownProfile(id, L"Renaming invalid profile id").ProfileName(name);
    BroadcastProfileUpdated(id);
}

void ProfileManager_t::ChangeProfileImage(int id, const std::wstring& imageName)
{
    KnownProfile(id, L"Changing the image of an invalid profile id").ImageName(imageName);
    BroadcastProfileUpdated(id);
}

void ProfileManager_t::HideProfile(int id)
{
    // The flag is set before a new current profile is sought, otherwise the search could return
    // this same profile. Listeners hear CurrentProfileChanged first, then ProfileRemoved. If no
    // other profile is visible, the hidden one stays current.
    KnownProfile(id, L"Hiding invalid profile id").IsHidden(true);
    if (id == CurrentProfile())
        MakeFirstValidProfileCurrent();
    BroadcastProfileRemoved(id);
}

void ProfileManager_t::RestoreProfile(int id)
{
    KnownProfile(id, L"Restoring invalid profile id.").IsHidden(false);
    BroadcastProfileAdded(id);
}

void ProfileManager_t::ProfileIsCustom(int id)
{
    // The profile stays in the map and ProfileExists still answers true; from here on its
    // ImageName() comes without the " Template" suffix.
    KnownProfile(id, L"Making a Custom out of an invalid profile id").IsCustom(true);
    BroadcastProfileRemoved(id);
}

void ProfileManager_t::ResetProfile(int id)
{
    const Profile_t& profile = KnownProfile(id, L"Resetting invalid profile id.");
    // The defaults are copied into the bound object instead of replacing it, so references handed
    // out by StoredPreferences stay valid and show the new values.
    MigratePreferences(DefaultRoutePreferences(profile.VehicleType()), StoredPreferences(id));
}

void ProfileManager_t::RemoveProfile(int id)
{
    // Called only for its exception: an unknown id 500 throws, while a known 500 gets past this
    // line and returns quietly below.
    KnownProfile(id, L"Removing invalid profile id");
    // The built-in profiles and those kept from the earlier layout stay: removing one of them
    // changes nothing, so nothing is told (docs/profiles.md).
    if (id < gcFirstCreatedProfileId)
        return;
    Store_t& store = Store();
    store.mDataProfilesKey.DeleteSubKey(std::to_wstring(id));
    // Erased before the current id is looked at, so GetFirstValidProfile cannot pick it.
    // References to the profile end here.
    store.mProfiles.erase(id);
    if (id == CurrentProfile())
    {
        MakeFirstValidProfileCurrent();
        // The removed profile cannot stay current.
        if (id == CurrentProfile())
            CurrentProfile(0);
    }
    // CreateProfile may give this id out again, and a cached entry left behind would then serve
    // the new profile with preferences bound for the old one. It goes after the change of current
    // profile, so the entry still exists while listeners hear of that.
    store.mPreferences.erase(id);
    BroadcastProfileRemoved(id);
}

void ProfileManager_t::MakeFirstValidProfileCurrent()
{
    const int first = GetFirstValidProfile();
    // When nothing is visible, first is -1, which is not in the map, and the current id stays as
    // it was.
    const auto found = Store().mProfiles.find(first);
    if (found != Store().mProfiles.end() && !found->second.IsHidden())
        CurrentProfile(first);
}

int ProfileManager_t::GetFirstValidProfile() const
{
    const std::map<int, Profile_t>& profiles = Store().mProfiles;
    for (const int id : ProfileSortOrder())
    {
        if (const auto found = profiles.find(id);
            found != profiles.end() && !found->second.IsHidden())
            return id;
    }
    // The sort order has already covered ids 1 to 13, so the search goes on from 15 upwards in
    // ascending order. With all built-in profiles hidden and 20 and 1000 visible, the answer is
    // 20.
    for (auto it = profiles.lower_bound(gcFirstOldCustomProfileId); it != profiles.end(); ++it)
    {
        if (!it->second.IsHidden())
            return it->first;
    }
    return -1;
}

const std::vector<int>& ProfileManager_t::ProfileSortOrder() const
{
    // Ways of travel serve as ids here, because built-in profile n travels by way n. The unknown
    // way, 0, is left out as it is no profile.
    static const std::vector<int> order = {
        eAutomotive, eMotorcycling, eWalking,        eHiking,  eMountaineering,
        eBicycling,  eTourCycling,  eMountainBiking, eOffRoad, eDirtBiking,
        eTrucking,   eRV,           eDirect};
    return order;
}

const std::wstring& ProfileManager_t::ProfileString(ProfileVehicleType_t way) const
{
    return Store().mNames[ProfileWayIndex(way)];
}

const std::wstring& ProfileManager_t::ProfileStringNeutral(ProfileVehicleType_t way) const
{
    return Store().mNeutralNames[ProfileWayIndex(way)];
}

void ProfileManager_t::AddListener(ProfileListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    Store().mListeners.insert(listener);
}

void ProfileManager_t::RemoveListener(ProfileListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    // Erasing a listener that was never added does nothing.
    Store().mListeners.erase(listener);
}

namespace
{
// Calls every listener of the set as it is now; one removed meanwhile is skipped.
template <class Call_t>
void TellProfileListeners(const std::set<ProfileListener_t*>& listeners, const Call_t& call)
{
    // The calls may change the set, which could invalidate an iterator over it, so the loop runs
    // over a copy. The live set is asked again before each call: if the first listener removes the
    // second, the second's pointer is not used any more. A listener added during the calls is
    // first told at the next broadcast.
    const std::vector<ProfileListener_t*> snapshot(listeners.begin(), listeners.end());
    for (ProfileListener_t* listener : snapshot)
    {
        if (listeners.contains(listener))
            call(*listener);
    }
}
} // namespace

void ProfileManager_t::Broadcast() const
{
    TellProfileListeners(Store().mListeners,
                         [](ProfileListener_t& listener) { listener.CurrentProfileChanged(); });
}

void ProfileManager_t::BroadcastProfileAdded(int id) const
{
    TellProfileListeners(Store().mListeners,
                         [id](ProfileListener_t& listener) { listener.ProfileAdded(id); });
}

void ProfileManager_t::BroadcastProfileRemoved(int id) const
{
    TellProfileListeners(Store().mListeners,
                         [id](ProfileListener_t& listener) { listener.ProfileRemoved(id); });
}

void ProfileManager_t::BroadcastProfileUpdated(int id) const
{
    TellProfileListeners(Store().mListeners,
                         [id](ProfileListener_t& listener) { listener.ProfileUpdated(id); });
}

void ProfileManager_t::BroadcastProfileMigrated(const int& oldId, const int& newId) const
{
    // The ids are captured by value, so every listener gets the same pair even if a call changes
    // the variables the caller passed by reference.
    TellProfileListeners(Store().mListeners, [oldId, newId](ProfileListener_t& listener)
                         { listener.ProfileMigrated(oldId, newId); });
}

// Works on the interface at both ends, so defaults can be copied into stored preferences, as
// ResetProfile does. The fields are named one by one: a preference not listed here is not carried
// over.
void ProfileManager_t::MigratePreferences(const Prefs_t& from, Prefs_t& to)
{
    to.AvoidTollRoads(from.AvoidTollRoads());
    to.AvoidUnpavedRoads(from.AvoidUnpavedRoads());
    to.AvoidUTurns(from.AvoidUTurns());
    to.AvoidCarpoolLanes(from.AvoidCarpoolLanes());
    to.AvoidFerries(from.AvoidFerries());
    to.AvoidSeasonalClosures(from.AvoidSeasonalClosures());
    to.UseAutoroute(from.UseAutoroute());
    to.CalcType(from.CalcType());
    for (int c = 0; c < static_cast<int>(odb::RoutePreferences_t::gcSpeedCategories); ++c)
    {
        const auto category = static_cast<Prefs_t::CustomSpeedCat_t>(c);
        to.CustomSpeed(category, from.CustomSpeed(category));
    }
    to.VehicleType(from.VehicleType());
    to.AvoidInterstates(from.AvoidInterstates());
    to.AvoidMajorHighways(from.AvoidMajorHighways());
    to.AvoidStateHighways(from.AvoidStateHighways());
    to.AvoidResidentialRoads(from.AvoidResidentialRoads());
    to.AvoidClimbingPaths(from.AvoidClimbingPaths());
    to.AvoidCableCars(from.AvoidCableCars());
    to.AvoidRoundabouts(from.AvoidRoundabouts());
    to.AvoidNarrowRoads(from.AvoidNarrowRoads());
    to.ElevationType(from.ElevationType());
}

ProfileManager_t& ProfileManager()
{
    return gInstalled != nullptr ? *gInstalled : gDefaultManager;
}

ProfileManager_t* InstallProfileManager(ProfileManager_t* manager)
{
    ProfileManager_t* const before = gInstalled;
    gInstalled = manager;
    return before;
}
} // namespace pro
