/*
 * Checks which values the first use of the usage settings writes, what deleting the analytics key
 * removes, and how the database path and the privacy URL are built. Each test calls
 * win::test::TestTree() before it touches a setting. Settings outlive a single test within the
 * process, so the first test runs in a process of its own and the last puts back the prefix it
 * changed.
 */
#include "USG/usg_Settings.h"

#include "TST/tst_FreshProcess.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Locale.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The settings are written on their first use in the program.
TEST(UsageSettingsDeathTest, DefaultsAreWrittenOnFirstUse)
{
    // Another test in the same process may already have used the settings, and the first use could
    // then no longer be observed.
    tst::InFreshProcess(
        []
        {
            win::test::TestTree();
            EXPECT_FALSE(usg::AppAnalyticsReg().Get()) << "no consent before an answer";
            EXPECT_EQ(usg::AppAnalyticsAppVersion().Get(), L"");
            EXPECT_TRUE(usg::AppAnalyticsPromptUser().Get());
            EXPECT_EQ(usg::AppAnalyticsMuidReg().Get(), L"");
            EXPECT_TRUE(win::SettingsKey().ValueExists(L"AllowAppAnalytics"));
            EXPECT_TRUE(win::SettingsKey().ValueExists(L"AppAnalyticsAppVersion"));
            EXPECT_TRUE(win::SharedSettingsKey().ValueExists(L"AppAnalyticsMuid"));
            EXPECT_EQ(usg::AnalyticsKey().Path(), win::SettingsKey().Path() + L"\\Analytics");
        });
}

TEST(UsageSettings, DeleteAnalyticsKeyRemovesTheFlag)
{
    win::test::TestTree();
    // Both values are written first, so that the checks after the deletion can tell a removed
    // value from one that never existed.
    usg::AppAnalyticsReg().Flush();
    usg::AppAnalyticsPromptUser().Flush();
    ASSERT_TRUE(win::SettingsKey().ValueExists(L"AllowAppAnalytics"));
    usg::DeleteAnalyticsKey();
    EXPECT_FALSE(win::SettingsKey().ValueExists(L"AllowAppAnalytics"));
    EXPECT_TRUE(win::SettingsKey().ValueExists(L"AppAnalyticsPrompt"));
}

TEST(UsageSettings, DatabasePathIsInTheCacheFolderWhateverTheCurrentDirectory)
{
    const auto& tree = win::test::TestTree();
    const auto before = std::filesystem::current_path();
    // The path is computed while the current directory is elsewhere; a path relative to that
    // directory would differ from the expected one.
    std::filesystem::current_path(tree.Root() / "work");
    const std::wstring path = usg::DatabaseFilePath();
    std::filesystem::current_path(before);
    EXPECT_EQ(path,
              win::WidePath(tree.Root() / "cache") + L"/com.orvelt.Kelvane/Analytics/AppUsage.db");
}

TEST(UsageSettings, PrivacyUrlCarriesTheLanguageBetweenPrefixAndPath)
{
    win::test::TestTree();
    EXPECT_EQ(usg::LocalizedPrivacyPolicyUrl(),
              L"https://www.orvelt.example/" + win::AppWinDotNetLangID() +
                  L"/site/products/home/products-and-applications-privacy-statement");
    usg::PrivacyPolicyUrlPrefixReg().Set(L"https://privacy.orvelt.example/");
    // Searching backwards from position 0 can match at the start only, so a result of 0 means the
    // URL begins with the new prefix.
    EXPECT_EQ(usg::LocalizedPrivacyPolicyUrl().rfind(L"https://privacy.orvelt.example/", 0), 0u);
    usg::PrivacyPolicyUrlPrefixReg().SetToDefault();
}
} // namespace
