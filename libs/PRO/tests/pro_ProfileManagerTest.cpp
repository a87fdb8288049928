#include "PRO/pro_ProfileManager.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "PRO/pro_Profile.h"
#include "PRO/pro_Utilities.h"
#include "WIN/tests/win_TestResources.h"

#include "pro_TestListener.h"
#include "pro_TestSettings.h"

#include <functional>

namespace
{
using Prefs_t = odb::RoutePreferencesIntf_t;
using Calls_t = std::vector<std::string>;

class ProfileManagerTest : public pro::test::ProfileSettingsTest
{
protected:
    pro::ProfileManager_t& Start()
    {
        mManager.reset();
        mManager = std::make_unique<pro::ProfileManager_t>(mSettings, mData);
        mManager->AddListener(&mListener);
        return *mManager;
    }
    win::RegKey_t Profile(int id) const
    {
        return Key(id < 1000 ? mSettingsProfiles : mDataProfiles, std::to_wstring(id));
    }
    void Hide(std::initializer_list<int> ids) const
    {
        for (const int id : ids)
            Store<bool>(Profile(id), L"IsHidden", true);
    }
    int StoredCurrent() const
    {
        return Stored<int>(Key(mSettingsProfiles, L"CurrentProfile"), L"");
    }

    win::test::TestResources_t mEnglish{"C"};
    pro::test::RecordingListener_t mListener;
    std::unique_ptr<pro::ProfileManager_t> mManager;
};

TEST_F(ProfileManagerTest, AFirstStartWritesTheBuiltInProfiles)
{
    pro::ProfileManager_t& manager = Start();
    EXPECT_EQ(mSettingsProfiles.SubKeyCount(), 14u);
    const struct
    {
        int id;
        const wchar_t* name;
        const wchar_t* image;
    } cases[] = {{1, L"Driving", L"Automotive"},
                 {3, L"Walking", L"Walking"},
                 {9, L"Tour Cycling", L"Tour Cycling"},
                 {11, L"ATV", L"ATV"},
                 {13, L"RV", L"RV"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Stored<std::wstring>(Profile(c.id), L"ProfileName"), c.name);
        EXPECT_EQ(Stored<std::wstring>(Profile(c.id), L"ImageName"), c.image);
        EXPECT_EQ(Stored<int>(Profile(c.id), L"TransportationMethod"), c.id);
        EXPECT_EQ(manager.Profile(c.id).ImageName(), std::wstring(c.image) + L" Template");
    }
    EXPECT_EQ(StoredSize(Key(mSettingsProfiles, L"CurrentProfile"), L""), 4);
    EXPECT_EQ(StoredCurrent(), 0);
    EXPECT_EQ(manager.CurrentProfile(), 0);
    EXPECT_EQ(manager.ProfileSortOrder(),
              (std::vector<int>{1, 2, 3, 7, 8, 4, 9, 10, 11, 12, 5, 13, 6}));
    EXPECT_EQ(manager.ProfileStringNeutral(pro::eAutomotive), L"Automotive");
    // The built-in profiles' preferences are bound with their ways' defaults.
    EXPECT_EQ(Stored<unsigned char>(Key(Profile(7), L"Routing"), L"VehicleType"), 11);
}

TEST_F(ProfileManagerTest, BuiltInNamesFollowTheLanguageOfEachStart)
{
    Start();
    Store<std::wstring>(Profile(3), L"ImageName", L"Mine");
    win::test::TestResources_t german("de");
    german.Write("strings/de/PRO.txt", "Walking\tZu Fuß\nDriving\tAuto\n");
    pro::ProfileManager_t& manager = Start();
    EXPECT_EQ(manager.Profile(3).ProfileName(), L"Zu Fuß");
    EXPECT_EQ(Stored<std::wstring>(Profile(3), L"ProfileName"), L"Zu Fuß");
    EXPECT_EQ(Stored<std::wstring>(Profile(1), L"ProfileName"), L"Auto");
    EXPECT_EQ(Stored<std::wstring>(Profile(3), L"ImageName"), L"Mine");
    EXPECT_EQ(manager.ProfileString(pro::eWalking), L"Zu Fuß");
}

TEST_F(ProfileManagerTest, AHiddenCurrentProfileIsShownOnlyWhenNothingElseIs)
{
    Start();
    Store<int>(Key(mSettingsProfiles, L"CurrentProfile"), L"", 7);
    Hide({7});
    EXPECT_TRUE(Start().Profile(7).IsHidden());
    EXPECT_EQ(StoredCurrent(), 7);

    Hide({1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13});
    pro::ProfileManager_t& manager = Start();
    EXPECT_FALSE(manager.Profile(7).IsHidden());
    EXPECT_FALSE(Stored<bool>(Profile(7), L"IsHidden"));
    EXPECT_EQ(manager.CurrentProfile(), 7);

    // A current id that is no profile becomes 0.
    Store<int>(Key(mSettingsProfiles, L"CurrentProfile"), L"", 1000);
    EXPECT_EQ(Start().CurrentProfile(), 0);
    EXPECT_EQ(StoredCurrent(), 0);
}

TEST_F(ProfileManagerTest, CreatedProfilesTakeIdsFromAThousandUpward)
{
    pro::ProfileManager_t& manager = Start();
    EXPECT_EQ(manager.CreateProfile(L"Mine", L"Walking", pro::eWalking), 1000);
    EXPECT_EQ(manager.CreateProfile(L"Yours", L"Hiking", pro::eHiking), 1001);
    EXPECT_EQ(mListener.calls, (Calls_t{"added 1000", "added 1001"}));
    EXPECT_EQ(Stored<std::wstring>(Profile(1001), L"ProfileName"), L"Yours");
    EXPECT_EQ(Stored<std::wstring>(Profile(1001), L"ImageName"), L"Hiking");
    EXPECT_EQ(Stored<int>(Profile(1001), L"TransportationMethod"), 7);
    EXPECT_FALSE(Stored<bool>(Profile(1001), L"IsCustom"));
    EXPECT_EQ(manager.VehicleType(1001), pro::eHiking);

    Store<int>(Profile(1500), L"TransportationMethod", 3);
    EXPECT_EQ(Start().CreateProfile(L"More", L"Walking", pro::eWalking), 1501);
}

TEST_F(ProfileManagerTest, KeysThatAreNoDecimalIdAreNoProfiles)
{
    for (const wchar_t* name : {L"abc", L"020", L"-5", L"0", L"20x", L"99999999999"})
        Store<int>(Key(mDataProfiles, name), L"TransportationMethod", 3);
    Store<int>(Profile(20), L"TransportationMethod", 3);
    pro::ProfileManager_t& manager = Start();
    EXPECT_FALSE(manager.ProfileExists(0));
    EXPECT_TRUE(manager.ProfileExists(20));
    EXPECT_FALSE(manager.ProfileExists(-5));
    EXPECT_EQ(manager.CreateProfile(L"New", L"Walking", pro::eWalking), 1000);
}

TEST_F(ProfileManagerTest, HidingTheCurrentProfileMakesTheFirstVisibleOneCurrent)
{
    pro::ProfileManager_t& manager = Start();
    manager.CurrentProfile(1);
    mListener.calls.clear();
    manager.HideProfile(1);
    EXPECT_EQ(manager.CurrentProfile(), 2);
    EXPECT_EQ(StoredCurrent(), 2);
    EXPECT_EQ(mListener.calls, (Calls_t{"current", "removed 1"}));

    mListener.calls.clear();
    manager.RestoreProfile(1);
    manager.RenameProfile(1, L"Car");
    manager.ChangeProfileImage(1, L"Red Car");
    manager.ProfileIsCustom(1);
    EXPECT_EQ(mListener.calls, (Calls_t{"added 1", "updated 1", "updated 1", "removed 1"}));
    EXPECT_EQ(manager.Profile(1).ImageName(), L"Red Car");
    EXPECT_TRUE(Stored<bool>(Profile(1), L"IsCustom"));
    EXPECT_EQ(Stored<std::wstring>(Profile(1), L"ProfileName"), L"Car");
}

TEST_F(ProfileManagerTest, TheFirstValidProfileFollowsTheSortOrderThenTheCustomOnes)
{
    pro::ProfileManager_t& manager = Start();
    EXPECT_EQ(manager.GetFirstValidProfile(), 1);
    for (const int id : {1, 2, 3, 7, 8})
        manager.HideProfile(id);
    EXPECT_EQ(manager.GetFirstValidProfile(), 4);
    for (const int id : {4, 5, 6, 9, 10, 11, 12, 13})
        manager.HideProfile(id);
    EXPECT_EQ(manager.GetFirstValidProfile(), -1);
    const int custom = manager.CreateProfile(L"Mine", L"Walking", pro::eWalking);
    EXPECT_EQ(manager.GetFirstValidProfile(), custom);
    manager.HideProfile(custom);
    EXPECT_EQ(manager.GetFirstValidProfile(), -1);

    // Hiding the last visible profile while it is current leaves it current.
    manager.RestoreProfile(5);
    manager.CurrentProfile(5);
    manager.HideProfile(5);
    EXPECT_EQ(manager.CurrentProfile(), 5);
}

TEST_F(ProfileManagerTest, PreferencesAreBoundOncePerProfile)
{
    pro::ProfileManager_t& manager = Start();
    Prefs_t& own = manager.StoredPreferences(0);
    own.AvoidTollRoads(true);
    EXPECT_TRUE(Stored<bool>(Key(mSettings, L"Routing"), L"AvoidTollRoads"));
    EXPECT_EQ(&manager.StoredPreferences(0), &own);

    Prefs_t& walking = manager.StoredPreferences(3);
    EXPECT_EQ(&manager.StoredPreferences(3), &walking);
    EXPECT_EQ(walking.VehicleType(), Prefs_t::VehiclePedestrian);
    walking.CalcType(Prefs_t::FasterTime);
    EXPECT_EQ(Stored<int>(Key(Profile(3), L"Routing"), L"CalcType"), 0);
    // The copy for other threads.
    EXPECT_EQ(manager.Preferences(3).CalcType(), Prefs_t::FasterTime);

    const int custom = manager.CreateProfile(L"Mine", L"Walking", pro::eWalking);
    const Prefs_t* first = &manager.StoredPreferences(custom);
    EXPECT_EQ(first->VehicleType(), Prefs_t::VehiclePedestrian);
    manager.RemoveProfile(custom);
    EXPECT_THROW(manager.StoredPreferences(custom), glo::OutOfRange_t);
    // The route records' copy of a profile that is gone is the application's own.
    EXPECT_TRUE(manager.Preferences(custom).AvoidTollRoads());
    EXPECT_EQ(manager.VehicleType(custom), pro::eUnknownWay);
}

TEST_F(ProfileManagerTest, MakingTheCurrentProfileCurrentAgainDoesNothing)
{
    pro::ProfileManager_t& manager = Start();
    manager.CurrentProfile(4);
    EXPECT_EQ(mListener.calls, (Calls_t{"current"}));
    const win::RegKey_t current(mSettingsProfiles, L"CurrentProfile");
    current.Delete(L"");
    manager.CurrentProfile(4);
    EXPECT_FALSE(current.ValueExists(L""));
    EXPECT_EQ(mListener.calls, (Calls_t{"current"}));
    EXPECT_EQ(manager.CurrentProfileId(), 4);
}

TEST_F(ProfileManagerTest, EditsOfAnUnknownIdThrowTheirReasonAndChangeNothing)
{
    pro::ProfileManager_t& manager = Start();
    const struct
    {
        std::function<void()> edit;
        const wchar_t* reason;
    } cases[] = {
        {[&] { manager.Profile(14); }, L"Profile does not exist"},
        {[&] { std::as_const(manager).Profile(14); }, L"Profile does not exist"},
        {[&] { manager.StoredPreferences(14); }, L"Profile does not exist"},
        {[&] { manager.RenameProfile(14, L"x"); }, L"Renaming invalid profile id"},
        {[&] { manager.ChangeProfileImage(14, L"x"); },
         L"Changing the image of an invalid profile id"},
        {[&] { manager.RemoveProfile(1000); }, L"Removing invalid profile id"},
        {[&] { manager.HideProfile(14); }, L"Hiding invalid profile id"},
        {[&] { manager.RestoreProfile(14); }, L"Restoring invalid profile id."},
        {[&] { manager.ProfileIsCustom(14); }, L"Making a Custom out of an invalid profile id"},
        {[&] { manager.ResetProfile(14); }, L"Resetting invalid profile id."},
    };
    for (const auto& c : cases)
    {
        try
        {
            c.edit();
            ADD_FAILURE() << glo::Utf8(c.reason);
        }
        catch (const glo::OutOfRange_t& error)
        {
            EXPECT_EQ(error.Reason(), c.reason);
        }
    }
    EXPECT_TRUE(mListener.calls.empty());
    EXPECT_FALSE(mSettingsProfiles.SubKeyExists(L"14"));
    EXPECT_FALSE(mDataProfiles.SubKeyExists(L"1000"));
}

TEST_F(ProfileManagerTest, OnlyCreatedProfilesCanBeRemoved)
{
    pro::ProfileManager_t& manager = Start();
    manager.CurrentProfile(5);
    Prefs_t& trucking = manager.StoredPreferences(5);
    mListener.calls.clear();
    manager.RemoveProfile(5);
    EXPECT_TRUE(manager.ProfileExists(5));
    EXPECT_TRUE(mSettingsProfiles.SubKeyExists(L"5"));
    EXPECT_EQ(&manager.StoredPreferences(5), &trucking);
    EXPECT_EQ(manager.CurrentProfile(), 5);
    EXPECT_TRUE(mListener.calls.empty());

    const int custom = manager.CreateProfile(L"Mine", L"Walking", pro::eWalking);
    manager.StoredPreferences(custom);
    manager.CurrentProfile(custom);
    mListener.calls.clear();
    manager.RemoveProfile(custom);
    EXPECT_FALSE(manager.ProfileExists(custom));
    EXPECT_FALSE(mDataProfiles.SubKeyExists(L"1000"));
    EXPECT_EQ(manager.CurrentProfile(), 1);
    EXPECT_EQ(mListener.calls, (Calls_t{"current", "removed 1000"}));

    // With nothing visible left, no profile is current.
    for (int id = 1; id <= pro::gcWaysOfTravel; ++id)
        manager.HideProfile(id);
    const int last = manager.CreateProfile(L"Last", L"Walking", pro::eWalking);
    manager.CurrentProfile(last);
    manager.HideProfile(last);
    manager.RemoveProfile(last);
    EXPECT_EQ(manager.CurrentProfile(), 0);
}

TEST_F(ProfileManagerTest, ResettingPutsBackTheWaysDefaultsButNotTheTruckValues)
{
    pro::ProfileManager_t& manager = Start();
    Prefs_t& trucking = manager.StoredPreferences(5);
    trucking.AvoidTollRoads(true);
    trucking.CustomSpeed(Prefs_t::CustomSpeedCat_t{0}, 90.0);
    trucking.Height(4.0);
    manager.ResetProfile(5);
    EXPECT_FALSE(trucking.AvoidTollRoads());
    EXPECT_EQ(trucking.CustomSpeed(Prefs_t::CustomSpeedCat_t{0}),
              pro::DefaultProfileSpeed(Prefs_t::CustomSpeedCat_t{0}));
    EXPECT_EQ(trucking.Height(), 4.0);
    EXPECT_TRUE(mListener.calls.empty());
}

TEST_F(ProfileManagerTest, ListenersAreKeptOnceAndMayLeaveDuringACall)
{
    pro::ProfileManager_t& manager = Start();
    manager.AddListener(&mListener);
    // It takes itself and the listener after it (a member lies above its object) out.
    struct Leaving_t : pro::test::RecordingListener_t
    {
        void CurrentProfileChanged() override
        {
            RecordingListener_t::CurrentProfileChanged();
            manager->RemoveListener(this);
            manager->RemoveListener(&after);
        }
        pro::ProfileManager_t* manager = nullptr;
        pro::test::RecordingListener_t after;
    } leaving;
    leaving.manager = &manager;
    manager.AddListener(&leaving.after);
    manager.AddListener(&leaving);
    manager.CurrentProfile(3);
    manager.CurrentProfile(4);
    EXPECT_EQ(mListener.calls, (Calls_t{"current", "current"}));
    EXPECT_EQ(leaving.calls, (Calls_t{"current"}));
    EXPECT_TRUE(leaving.after.calls.empty());
    manager.RemoveListener(&mListener);
    manager.CurrentProfile(5);
    EXPECT_EQ(mListener.calls.size(), 2u);
}

TEST_F(ProfileManagerTest, InstalledItAnswersTheRouteQuestions)
{
    pro::ProfileManager_t& manager = Start();
    manager.CurrentProfile(7);
    pro::ProfileManager_t* const before = pro::InstallProfileManager(&manager);
    EXPECT_EQ(pro::ProfileManager().CurrentProfileId(), 7);
    EXPECT_TRUE(pro::ProfileManager().ProfileExists(13));
    EXPECT_FALSE(pro::ProfileManager().ProfileExists(0));
    EXPECT_EQ(pro::ProfileManager().VehicleType(7), pro::eHiking);
    EXPECT_FALSE(std::as_const(pro::ProfileManager()).Preferences(6).UseAutoroute());
    // A profile's preferences are the manager's.
    EXPECT_EQ(&manager.Profile(8).Preferences(), &manager.StoredPreferences(8));
    pro::InstallProfileManager(before);
}
} // namespace
