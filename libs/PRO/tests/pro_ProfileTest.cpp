#include "PRO/pro_Profile.h"

#include "pro_TestSettings.h"

namespace
{
class ProfileTest : public pro::test::ProfileSettingsTest
{
};

TEST_F(ProfileTest, BindingWritesTheDefaults)
{
    const pro::Profile_t profile(mSettingsProfiles, 12);
    const win::RegKey_t key(mSettingsProfiles, L"12");
    EXPECT_FALSE(Stored<bool>(key, L"IsHidden"));
    EXPECT_FALSE(Stored<bool>(key, L"IsCustom"));
    EXPECT_EQ(Stored<std::wstring>(key, L"ImageName"), L"");
    EXPECT_EQ(Stored<std::wstring>(key, L"ProfileName"), L"");
    EXPECT_EQ(StoredSize(key, L"TransportationMethod"), 4);
    EXPECT_EQ(Stored<int>(key, L"TransportationMethod"), 0);
    EXPECT_EQ(profile.Id(), 12);
    EXPECT_EQ(profile.VehicleType(), pro::eUnknownWay);
}

TEST_F(ProfileTest, InvalidValuesAreRepairedAndWrittenBack)
{
    const win::RegKey_t key(mSettingsProfiles, L"3");
    const struct
    {
        std::uint8_t hidden;
        std::int32_t way;
        std::int32_t repairedWay;
    } cases[] = {{2, 14, 0}, {1, -1, 0}, {0, 13, 13}};
    for (const auto& c : cases)
    {
        StoreBytes(key, L"IsHidden", {c.hidden});
        Store<int>(key, L"TransportationMethod", c.way);
        const pro::Profile_t profile(mSettingsProfiles, 3);
        const bool hidden = c.hidden == 1;
        EXPECT_EQ(profile.IsHidden(), hidden) << c.way;
        std::uint8_t byte = 9;
        key.GetBinaryValue(L"IsHidden", &byte, 1);
        EXPECT_EQ(byte, hidden ? 1 : 0) << c.way;
        EXPECT_EQ(profile.VehicleType(), c.repairedWay) << c.way;
        EXPECT_EQ(Stored<int>(key, L"TransportationMethod"), c.repairedWay) << c.way;
    }
}

TEST_F(ProfileTest, TheImageNameOfANonCustomProfileIsATemplate)
{
    const struct
    {
        bool custom;
        const wchar_t* stored;
        const wchar_t* image;
    } cases[] = {
        {false, L"Walking", L"Walking Template"},
        {false, L"", L" Template"},
        {true, L"Walking", L"Walking"},
    };
    for (const auto& c : cases)
    {
        pro::Profile_t profile(mDataProfiles, 1000);
        profile.IsCustom(c.custom);
        profile.ImageName(c.stored);
        EXPECT_EQ(profile.ImageName(), c.image);
        EXPECT_EQ(Stored<std::wstring>(Key(mDataProfiles, L"1000"), L"ImageName"), c.stored);
    }
}

TEST_F(ProfileTest, SubKeysLieBelowTheProfilesKey)
{
    pro::Profile_t profile(mDataProfiles, 1000);
    const win::RegKey_t routing = profile.SubKey(L"Routing");
    EXPECT_EQ(routing.Path(), mDataProfiles.Path() + L"\\1000\\Routing");
    EXPECT_FALSE(mDataProfiles.SubKeyExists(L"1000\\Routing"));
    Store<int>(routing, L"Zoom", 3);
    EXPECT_TRUE(mDataProfiles.SubKeyExists(L"1000\\Routing"));
    profile.DeleteSubKey(L"Routing");
    EXPECT_FALSE(mDataProfiles.SubKeyExists(L"1000\\Routing"));
    EXPECT_TRUE(mDataProfiles.SubKeyExists(L"1000"));
}
} // namespace
