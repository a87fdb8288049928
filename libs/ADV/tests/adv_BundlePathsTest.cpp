// The adventure id rule and the bundle folders built on it: the root adventures folder made
// once from the version folder, and "<id>.adb/" under it or under a parent folder.
#include "ADV/adv_BundlePaths.h"
#include "ADV/adv_AdventureId.h"
#include "ADV/adv_VersionFolder.h"
#include "ADV/tests/adv_TestRecords.h"
#include "GLO/glo_Exception.h"
#include "TST/tst_FreshProcess.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using adv::test::UseTestVersionFolder;

const std::wstring gcTestRoot = L"/nonexistent/kelvane/1.0/Adventures/";

TEST(AdventureId, OneSafeComponentOfAtMost128Characters)
{
    const struct
    {
        std::string id;
        bool valid;
    } cases[] = {
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", true},
        {"a", true},
        {"trail_2.v-3", true},
        {"...", true},
        {std::string(128, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"a\nb", false},
        {"a\x7f", false},
        {" a", false},
        {"a:b", false},
        {"caf\xc3\xa9", false},
        {std::string(129, 'x'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::IsValidAdventureId(c.id), c.valid) << '"' << c.id << '"';
}

TEST(AdventureId, RefusalNamesTheIdSafely)
{
    const struct
    {
        std::string id;
        std::wstring message;
    } cases[] = {
        {"../x", L"Invalid adventure id \"../x\""},
        {"a\nb\\", L"Invalid adventure id \"a\\x0Ab\\x5C\""},
        {std::string(129, 'x'), L"Invalid adventure id \"" + std::wstring(128, L'x') + L"...\""},
    };
    for (const auto& c : cases)
    {
        try
        {
            adv::CheckAdventureId(c.id, "here.cpp", 7);
            ADD_FAILURE() << c.id;
        }
        catch (const glo::InvalidInput_t& e)
        {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.File(), "here.cpp");
            EXPECT_EQ(e.Line(), 7);
        }
    }
    EXPECT_NO_THROW(adv::CheckAdventureId("abc", __FILE__, __LINE__));
}

TEST(AdventureFolders, RootIsMadeOnceFromTheVersionFolder)
{
    tst::InFreshProcess(
        []
        {
            // Without a version folder nothing is kept, and a later call tries again.
            adv::SetVersionFolderHook(nullptr);
            EXPECT_THROW(adv::RootAdventuresFolderPath(), glo::Exception_t);
            adv::SetVersionFolderHook([] { return std::wstring(L"/srv\\kelvane//1.0/"); });
            const std::wstring& root = adv::RootAdventuresFolderPath();
            EXPECT_EQ(root, L"/srv/kelvane/1.0/Adventures/");
            adv::SetVersionFolderHook([] { return std::wstring(L"/elsewhere/"); });
            EXPECT_EQ(&adv::RootAdventuresFolderPath(), &root);
            EXPECT_EQ(adv::RootAdventuresFolderPath(), L"/srv/kelvane/1.0/Adventures/");
        });
}

TEST(AdventureFolders, BundleUnderTheRootOrAnExistingParent)
{
    UseTestVersionFolder();
    const win::test::ScratchFolder_t scratch;
    std::filesystem::create_directories(scratch.Path("parent"));
    scratch.Write("file", "x");
    const std::wstring parent = scratch.W("parent");

    EXPECT_EQ(adv::HollowmereAdventureBundlePath("abc"), gcTestRoot + L"abc.adb/");
    const struct
    {
        std::wstring parent;
        std::wstring expected;
    } cases[] = {
        {parent, parent + L"/abc.adb/"},
        {parent + L"/", parent + L"/abc.adb/"},
        {parent + L"//", parent + L"/abc.adb/"},
        {scratch.W("missing"), gcTestRoot + L"abc.adb/"},
        {scratch.W("file"), gcTestRoot + L"abc.adb/"},
        {L"", gcTestRoot + L"abc.adb/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::HollowmereAdventureBundlePath(c.parent, "abc"), c.expected) << c.parent;
    // Only paths: nothing is made on disk.
    EXPECT_EQ(scratch.Listing(), "file parent ");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path("parent")));
}

TEST(AdventureFolders, UnsafeIdsAreRefusedInBothForms)
{
    UseTestVersionFolder();
    const win::test::ScratchFolder_t scratch;
    for (const std::string id : {"../x", "a/b", "", ".", ".."})
    {
        EXPECT_THROW(adv::HollowmereAdventureBundlePath(id), glo::InvalidInput_t) << id;
        EXPECT_THROW(adv::HollowmereAdventureBundlePath(scratch.W(), id), glo::InvalidInput_t)
            << id;
    }
}
} // namespace
