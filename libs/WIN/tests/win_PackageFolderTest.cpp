/*
 * Checks how entries of a package are reached by paths relative to its root, with folders made on
 * the way, and how links and steps out of the package are refused. The fixture sets up a package
 * and a folder beside it, and Plant puts links to that folder into the package, so a call that
 * followed one could change what lies outside.
 */
#include "WIN/win_PackageFolder.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A package in a scratch folder, with a folder outside it that planted links point to.
class PackageFolder : public ::testing::Test
{
protected:
    PackageFolder() : root(scratch.W("trip.adb/"))
    {
        scratch.Write("trip.adb/metadata.adv", "m");
        scratch.Write("outside/secret.txt", "keep");
    }

    void Plant(const std::string& path) const
    {
        // The folders above the link are real ones, so only the last name of the path is a link.
        fs::create_directories(scratch.Path("trip.adb/" + path).parent_path());
        fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("trip.adb/" + path));
    }

    // Must stay ahead of root, whose initializer uses it, because members are built in the order
    // declared.
    win::test::ScratchFolder_t scratch;
    std::wstring root;
};

TEST_F(PackageFolder, FoldersAreMadeOnTheWayAndKeptWhenThere)
{
    const win::VolumeEntry_t folder = win::PackageFolder(root, L"Publish/WebPreview");
    EXPECT_EQ(folder.Path(), root + L"Publish/WebPreview");
    EXPECT_TRUE(fs::is_directory(scratch.Path("trip.adb/Publish/WebPreview")));
    EXPECT_EQ(win::PackageFolder(root, L"Publish/WebPreview/").Kind(), win::EntryKind_t::eFolder);

    // Without the third argument a missing folder on the way is an error. With it KmlOverlays/a is
    // made, but b.kml itself stays missing until it is written.
    EXPECT_THROW(win::PackageEntry(root, L"KmlOverlays/a/b.kml"), win::FileNotFound_t);
    const win::VolumeEntry_t file = win::PackageEntry(root, L"KmlOverlays/a/b.kml", true);
    EXPECT_EQ(file.Kind(), win::EntryKind_t::eMissing);
    EXPECT_TRUE(fs::is_directory(scratch.Path("trip.adb/KmlOverlays/a")));
    win::ReplacePackageFile(root, L"KmlOverlays/a/b.kml", "k");
    EXPECT_EQ(scratch.Read("trip.adb/KmlOverlays/a/b.kml"), "k");
    EXPECT_TRUE(win::PackageEntry(root, L"").IsRoot());

    // Names are exact: another spelling is another entry.
    EXPECT_EQ(win::PackageEntry(root, L"METADATA.ADV").Kind(), win::EntryKind_t::eMissing);
}

TEST_F(PackageFolder, ALinkOnTheWayOrInTheFoldersPlaceIsRefusedAndNothingOutsideChanges)
{
    Plant("Publish");
    Plant("KmlOverlays/a");
    // The link stands in turn as the last name, as a folder on the way and below a real folder,
    // for reading, making and writing.
    const std::function<void()> refused[] = {
        [&] { win::PackageFolder(root, L"Publish"); },
        [&] { win::PackageFolder(root, L"Publish/WebPreview"); },
        [&] { win::PackageEntry(root, L"Publish/metadata.adv"); },
        [&] { win::PackageEntry(root, L"KmlOverlays/a"); },
        [&] { win::PackageEntry(root, L"KmlOverlays/a/a/", true); },
        [&] { win::ReplacePackageFile(root, L"Publish/metadata.adv", "m"); },
        [&] { win::ReplacePackageFile(root, L"KmlOverlays/a", "m"); },
    };
    for (const auto& call : refused)
        EXPECT_THROW(call(), win::LinkRefused_t);
    // Only secret.txt may be there. A followed link would have added a WebPreview folder or a
    // metadata.adv.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(scratch.Path("outside")), fs::directory_iterator()),
        1);
    EXPECT_EQ(scratch.Read("outside/secret.txt"), "keep");

    // No links here: a file where a folder is wanted, a file on the way, and a step above the
    // root.
    EXPECT_THROW(win::PackageFolder(root, L"metadata.adv"), win::FileError_t);
    EXPECT_THROW(win::PackageFolder(root, L"metadata.adv/x"), win::FileError_t);
    EXPECT_THROW(win::PackageFolder(root, L"../outside"), win::FileError_t);
}
} // namespace
