#include "app_UnsavedSettings.h"

#include "app_Fakes.h"

#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace app::test
{
namespace
{
TEST(UnsavedSettings, AFolderThatRefusesTheSettingsIsToldOnceInABoxNamingIt)
{
    const tst::ScratchFolder_t scratch;
    std::filesystem::create_directory(scratch.Path("Orvelt"));
    const tst::Immutable_t locked(scratch.Path("Orvelt"));
    if (!locked.Held())
        GTEST_SKIP() << "the immutable flag cannot be set here: a settings folder that refuses "
                        "writing is not tried";
    win::LinuxRegistryStore_t store(scratch.W("Orvelt/app.plist"));
    FakeDialogs_t dialogs;
    {
        const UnsavedSettingsBox_t box(store, dialogs);
        store.SetUserDefault(L"AskedAboutUsage", true);
        EXPECT_FALSE(store.Synchronize());
        store.SetUserDefault(L"Directory", std::wstring(L"/home/me/POI"));
        EXPECT_FALSE(store.Synchronize());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialogs.mTold,
              std::vector<std::wstring>{
                  L"Your settings cannot be saved in " + scratch.W("Orvelt") +
                  L" (you may not write there).\n\nKelvane goes on with the settings it has, "
                  L"but what you change now is lost when it quits, and the questions you "
                  L"answered are asked again at the next start."});
    // The run goes on with what it has.
    EXPECT_TRUE(store.UserDefaultFlag("AskedAboutUsage"));
}

TEST(UnsavedSettings, TheReasonIsSaidInTheUsersWords)
{
    EXPECT_NE(UnsavedSettingsText(L"/f", EROFS).find(L"/f (the disk is read-only)."),
              std::wstring::npos);
    EXPECT_NE(UnsavedSettingsText(L"/f", ENOSPC).find(L"/f (No space left on device)."),
              std::wstring::npos);
    EXPECT_NE(UnsavedSettingsText(L"/f", 0).find(L"saved in /f.\n"), std::wstring::npos);
}
} // namespace
} // namespace app::test
