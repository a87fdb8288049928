#include "PRO/pro_ProfileManager.h"

#include "PRO/pro_Profile.h"
#include "PRO/pro_Utilities.h"
#include "WIN/tests/win_TestResources.h"

#include "pro_TestListener.h"
#include "pro_TestSettings.h"

namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;
using Calls_t = std::vector<std::string>;

class ProfileMigrationTest : public pro::test::ProfileSettingsTest
{
protected:
    pro::ProfileManager_t& Start()
    {
        mManager.reset();
        mManager = std::make_unique<pro::ProfileManager_t>(mSettings, mData);
        mManager->AddListener(&mListener);
        return *mManager;
    }
    win::RegKey_t Routing(const win::RegKey_t& profiles, int id) const
    {
        return Key(Key(profiles, std::to_wstring(id)), L"Routing");
    }

    win::test::TestResources_t mEnglish{"C"};
    pro::test::RecordingListener_t mListener;
    std::unique_ptr<pro::ProfileManager_t> mManager;
};

TEST_F(ProfileMigrationTest, CustomProfilesOfTheEarlierLayoutMoveToTheDataKey)
{
    Start();
    mManager.reset();
    const win::RegKey_t old(mSettingsProfiles, L"20");
    Store<bool>(old, L"IsHidden", true);
    Store<std::wstring>(old, L"ProfileName", L"Trails");
    Store<std::wstring>(old, L"ImageName", L"Hiking");
    Store<int>(old, L"TransportationMethod", 7);
    Store<bool>(Routing(mSettingsProfiles, 20), L"AvoidFerries", false);
    Store<bool>(Routing(mSettingsProfiles, 20), L"AvoidStateHighways", true);
    Store<double>(Routing(mSettingsProfiles, 20), L"Height", 3.0);
    Store<int>(Key(mSettingsProfiles, L"14"), L"TransportationMethod", 3);

    pro::ProfileManager_t& manager = Start();
    EXPECT_FALSE(mSettingsProfiles.SubKeyExists(L"20"));
    EXPECT_TRUE(mSettingsProfiles.SubKeyExists(L"14"));
    EXPECT_TRUE(mSettingsProfiles.SubKeyExists(L"CurrentProfile"));
    for (int id = 1; id <= pro::gcWaysOfTravel; ++id)
        EXPECT_TRUE(mSettingsProfiles.SubKeyExists(std::to_wstring(id))) << id;
    EXPECT_FALSE(manager.ProfileExists(14));

    const win::RegKey_t moved(mDataProfiles, L"20");
    EXPECT_TRUE(Stored<bool>(moved, L"IsHidden"));
    EXPECT_FALSE(Stored<bool>(moved, L"IsCustom"));
    EXPECT_EQ(Stored<std::wstring>(moved, L"ProfileName"), L"Trails");
    EXPECT_EQ(Stored<std::wstring>(moved, L"ImageName"), L"Hiking Template");
    EXPECT_EQ(Stored<int>(moved, L"TransportationMethod"), 7);
    const Prefs_t& preferences = manager.StoredPreferences(20);
    EXPECT_FALSE(preferences.AvoidFerries());
    EXPECT_TRUE(preferences.AvoidStateHighways());
    EXPECT_EQ(preferences.VehicleType(), Prefs_t::VehicleHiking);
    EXPECT_FALSE(Stored<bool>(Routing(mDataProfiles, 20), L"AvoidFerries"));
    // The truck values are not moved.
    EXPECT_EQ(preferences.Height(), 0.0);

    // Nothing is left to move at the next start.
    EXPECT_TRUE(Start().ProfileExists(20));
    EXPECT_EQ(Stored<std::wstring>(moved, L"ImageName"), L"Hiking Template");
}

TEST_F(ProfileMigrationTest, PreferencesTheWayOfTravelFixesAreRepairedAtStart)
{
    Start();
    mManager.reset();
    // An unused vehicle class; automotive may change the toll roads but not the cable cars.
    Store<unsigned char>(Routing(mSettingsProfiles, 1), L"VehicleType", 2);
    Store<bool>(Routing(mSettingsProfiles, 1), L"AvoidTollRoads", true);
    Store<bool>(Routing(mSettingsProfiles, 1), L"AvoidCableCars", false);
    // A pedestrian's speeds are fixed; a NaN differs from the default.
    Store<double>(Routing(mSettingsProfiles, 3), L"CustomSpeed2",
                  std::numeric_limits<double>::quiet_NaN());
    Store<double>(Routing(mSettingsProfiles, 3), L"CustomSpeed4", 12.0);
    Store<bool>(Routing(mSettingsProfiles, 3), L"AvoidNarrowRoads", true);
    // Profile 6 is direct whatever its way of travel says.
    Store<int>(Key(mSettingsProfiles, L"6"), L"TransportationMethod", 1);
    Store<bool>(Routing(mSettingsProfiles, 6), L"UseAutoroute", true);
    Store<bool>(Routing(mSettingsProfiles, 6), L"AvoidFerries", true);

    pro::ProfileManager_t& manager = Start();
    const Prefs_t& driving = manager.StoredPreferences(1);
    EXPECT_EQ(driving.VehicleType(), Prefs_t::VehicleCar);
    EXPECT_EQ(Stored<unsigned char>(Routing(mSettingsProfiles, 1), L"VehicleType"), 0);
    EXPECT_TRUE(driving.AvoidTollRoads());
    EXPECT_TRUE(driving.AvoidCableCars());

    const Prefs_t& walking = manager.StoredPreferences(3);
    const auto speed = [](int c) { return static_cast<Prefs_t::CustomSpeedCat_t>(c); };
    EXPECT_EQ(walking.CustomSpeed(speed(1)), pro::DefaultProfileSpeed(speed(1)));
    EXPECT_EQ(walking.CustomSpeed(speed(3)), pro::DefaultProfileSpeed(speed(3)));
    EXPECT_FALSE(walking.AvoidNarrowRoads());

    const Prefs_t& direct = manager.StoredPreferences(6);
    EXPECT_FALSE(direct.UseAutoroute());
    EXPECT_FALSE(direct.AvoidFerries());
    EXPECT_EQ(manager.Profile(6).VehicleType(), pro::eAutomotive);
}

TEST_F(ProfileMigrationTest, PreferencesOfAnotherWayOfTravelMoveIntoNewCustomProfiles)
{
    pro::ProfileManager_t& manager = Start();
    manager.StoredPreferences(1).VehicleType(Prefs_t::VehiclePedestrian);
    manager.StoredPreferences(1).AvoidTollRoads(true);
    manager.StoredPreferences(2).VehicleType(Prefs_t::VehiclePedestrian);
    manager.StoredPreferences(2).AvoidUTurns(false);
    mListener.calls.clear();

    manager.MigrateCustomPreferencesOfProfiles();
    EXPECT_EQ(mListener.calls,
              (Calls_t{"added 1000", "added 1001", "migrated 1>1000", "migrated 2>1001"}));
    const struct
    {
        int id;
        const wchar_t* name;
    } created[] = {{1000, L"Custom Walking"}, {1001, L"Custom Walking 1"}};
    for (const auto& c : created)
    {
        const pro::Profile_t& profile = manager.Profile(c.id);
        EXPECT_EQ(profile.ProfileName(), c.name);
        EXPECT_EQ(Stored<std::wstring>(Key(mDataProfiles, std::to_wstring(c.id)), L"ImageName"),
                  L"Walking");
        EXPECT_EQ(profile.VehicleType(), pro::eWalking);
        EXPECT_EQ(manager.StoredPreferences(c.id).VehicleType(), Prefs_t::VehiclePedestrian);
    }
    EXPECT_TRUE(manager.StoredPreferences(1000).AvoidTollRoads());
    EXPECT_FALSE(manager.StoredPreferences(1001).AvoidUTurns());
    // The profiles they came from have their defaults again.
    EXPECT_EQ(manager.StoredPreferences(1).VehicleType(), Prefs_t::VehicleCar);
    EXPECT_FALSE(manager.StoredPreferences(1).AvoidTollRoads());
    EXPECT_EQ(manager.StoredPreferences(2).VehicleType(), Prefs_t::VehicleMotorcycle);
    EXPECT_TRUE(manager.StoredPreferences(2).AvoidUTurns());
}

TEST_F(ProfileMigrationTest, WithNothingToMoveNothingIsWrittenOrTold)
{
    pro::ProfileManager_t& manager = Start();
    mListener.calls.clear();
    const win::RegKey_t routing = Routing(mSettingsProfiles, 1);
    routing.Delete(L"AvoidTollRoads");
    manager.MigrateCustomPreferencesOfProfiles();
    EXPECT_TRUE(mListener.calls.empty());
    EXPECT_FALSE(routing.ValueExists(L"AvoidTollRoads"));
    EXPECT_EQ(mDataProfiles.SubKeyCount(), 0u);
}
} // namespace
