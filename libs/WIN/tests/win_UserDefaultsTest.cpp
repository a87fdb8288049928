/*
 * Follows text defaults from the free functions into the shared registry store, and from there
 * through its file into a second store that plays the next run. Overwriting, removal and an entry
 * of another type are covered on the way.
 */
#include "WIN/win_UserDefaults.h"

#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace
{
using namespace win;

TEST(UserDefaults, TextEntriesLieBesideTheSettingsTreeAndComeBackInTheNextRun)
{
    // Redirects HOME and the XDG folders into the temporary tree before the first default is
    // written.
    win::test::TestTree();
    SetUserDefaultString(L"UserDefaultsTestName", L"J\u00fcrgen \U0001F600");
    SetUserDefaultString(L"UserDefaultsTestGone", L"x");
    SetUserDefaultString(L"UserDefaultsTestGone", L"y");
    EXPECT_EQ(UserDefaultString(L"UserDefaultsTestGone"), L"y");
    RemoveUserDefault(L"UserDefaultsTestGone");
    // Removing a name that was never set must pass quietly.
    RemoveUserDefault(L"UserDefaultsTestNeverThere");
    LinuxRegistryStore().SetUserDefault(L"UserDefaultsTestFlag", true);

    EXPECT_EQ(UserDefaultString(L"UserDefaultsTestName"), L"J\u00fcrgen \U0001F600");
    EXPECT_EQ(UserDefaultString(L"UserDefaultsTestGone"), std::nullopt);
    // An entry that is no text reads as absent.
    EXPECT_EQ(UserDefaultString(L"UserDefaultsTestFlag"), std::nullopt);
    EXPECT_TRUE(LinuxRegistryStore().UserDefaultFlag("UserDefaultsTestFlag"));

    ASSERT_TRUE(LinuxRegistryStore().Synchronize());
    // Opened after Synchronize, because this store knows just what has reached the file.
    LinuxRegistryStore_t nextRun(LinuxRegistryStore().Path());
    EXPECT_EQ(nextRun.UserDefaultString(L"UserDefaultsTestName"), L"J\u00fcrgen \U0001F600");
    EXPECT_EQ(nextRun.UserDefaultString(L"UserDefaultsTestGone"), std::nullopt);
    const SmartMutex_t lock(LinuxRegistryStore().Mutex());
    EXPECT_EQ(nextRun.Tree(), LinuxRegistryStore().Tree());
}
} // namespace
