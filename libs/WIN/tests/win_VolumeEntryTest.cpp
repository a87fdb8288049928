/*
 * Exercises access to files on a volume by a path relative to its root, without ever following a
 * symbolic link. An entry is built first, which walks the folders and can make missing ones;
 * opening, replacing, renaming or removing then works on the last name in the folder that was
 * reached. The fixture plants links leading out of the volume, so a followed link shows up as a
 * change in the outside folder. Listings below an open folder are checked for depth, skipped names
 * and names that are not UTF-8.
 */
#include "WIN/win_VolumeEntry.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using win::EntryKind_t;
using win::VolumeEntry_t;

// A volume in a scratch folder, with a folder and a file beside it that links on the volume
// point to.
class VolumeEntry : public ::testing::Test
{
protected:
    VolumeEntry() : root(scratch.W("card/"))
    {
        scratch.Write("card/Orvelt/GPX/a.gpx", "a");
        scratch.Write("outside/o.txt", "keep");
        fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("card/Orvelt/Linked"));
        fs::create_symlink(scratch.Path("outside/o.txt"), scratch.Path("card/Orvelt/GPX/l.gpx"));
    }

    static void Write(int fd, const std::string& bytes) { win::WriteAll(fd, bytes, L"test"); }

    // Must stay declared before root, whose initialiser uses it: members are built in order of
    // declaration.
    win::test::ScratchFolder_t scratch;
    std::wstring root;
};

TEST_F(VolumeEntry, NamesAreLookedUpWithoutRegardToCaseAndFoldersMadeOnRequest)
{
    const VolumeEntry_t found(root, L"orvelt/gpx/A.GPX");
    // The path takes the spelling found on disk, not the one asked for.
    EXPECT_EQ(found.Path(), root + L"Orvelt/GPX/a.gpx");
    EXPECT_EQ(found.Kind(), EntryKind_t::eFile);
    std::uint64_t size = 0;
    EXPECT_GT(found.OpenFile(size).Get(), 0);
    EXPECT_EQ(size, 1U);

    // Only the last name may be missing. A missing folder before it throws unless the third
    // argument asks for it to be made.
    EXPECT_EQ(VolumeEntry_t(root, L"Orvelt/gpx/new.gpx").Kind(), EntryKind_t::eMissing);
    EXPECT_THROW(VolumeEntry_t(root, L"Orvelt/None/new.gpx"), win::FileNotFound_t);
    const VolumeEntry_t made(root, L"orvelt/New/Deeper/n.gpx", true);
    // "orvelt" matched the existing folder instead of making a second one; the new folders keep
    // the spelling given.
    EXPECT_EQ(made.Path(), root + L"Orvelt/New/Deeper/n.gpx");
    made.Replace([](int fd) { Write(fd, "n"); });
    EXPECT_EQ(scratch.Read("card/Orvelt/New/Deeper/n.gpx"), "n");

    for (const wchar_t* path : {L"Orvelt/../x", L"./Orvelt"})
        EXPECT_THROW(VolumeEntry_t(root, path), win::FileError_t) << path;
    // An empty path names the volume itself.
    const VolumeEntry_t volume(root, L"");
    EXPECT_TRUE(volume.IsRoot());
    EXPECT_EQ(volume.Kind(), EntryKind_t::eFolder);
}

TEST_F(VolumeEntry, ALinkOnTheWayOrAtTheEndIsRefusedAndNothingOutsideChanges)
{
    // A link on the way is refused while the entry is being built, even when folders may be made.
    // A link as the last name can still be built, and it is the operation on it that refuses.
    const std::function<void()> refused[] = {
        [&] { VolumeEntry_t(root, L"Orvelt/Linked/o.txt"); },
        [&] { VolumeEntry_t(root, L"Orvelt/linked/new/x.txt", true); },
        [&]
        {
            std::uint64_t size = 0;
            VolumeEntry_t(root, L"Orvelt/GPX/l.gpx").OpenFile(size);
        },
        [&] { VolumeEntry_t(root, L"Orvelt/GPX/l.gpx").Replace([](int fd) { Write(fd, "x"); }); },
        [&] { VolumeEntry_t(root, L"Orvelt/Linked").OpenFolder(); },
        [&] { VolumeEntry_t(root, L"Orvelt/Linked").MakeFolder(); },
        [&] { VolumeEntry_t(root, L"Orvelt/Linked").Replace([](int) {}); },
    };
    for (const auto& call : refused)
        EXPECT_THROW(call(), win::LinkRefused_t);
    // Asking for the kind reports the link and does not throw.
    EXPECT_EQ(VolumeEntry_t(root, L"Orvelt/GPX/l.gpx").Kind(), EntryKind_t::eLink);

    // Removing takes the links themselves.
    EXPECT_TRUE(VolumeEntry_t(root, L"Orvelt/GPX/L.gpx").Remove());
    // Orvelt still holds the link to the outside folder; removal must delete that link and not
    // descend through it.
    EXPECT_TRUE(VolumeEntry_t(root, L"Orvelt").RemoveWithContents());
    EXPECT_FALSE(fs::exists(scratch.Path("card/Orvelt")));
    // Nothing is left to remove, which is reported as false and not as an error.
    EXPECT_FALSE(VolumeEntry_t(root, L"Orvelt").RemoveWithContents());
    EXPECT_EQ(scratch.Read("outside/o.txt"), "keep");
}

TEST_F(VolumeEntry, TheFolderWalkedToIsTheOneWrittenEvenWhenItsNameIsSwappedForALink)
{
    // Built before the swap on purpose: the entry stays bound to the folder it reached, so the
    // later write lands in Moved, while looking the path up again would lead outside.
    const VolumeEntry_t entry(root, L"Orvelt/GPX/b.gpx");
    fs::rename(scratch.Path("card/Orvelt/GPX"), scratch.Path("card/Orvelt/Moved"));
    fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("card/Orvelt/GPX"));
    entry.Replace([](int fd) { Write(fd, "b"); });
    EXPECT_EQ(scratch.Read("card/Orvelt/Moved/b.gpx"), "b");
    EXPECT_FALSE(fs::exists(scratch.Path("outside/b.gpx")));
}

// A rename stays in the entry's folder and takes the place of what is there only when asked.
TEST_F(VolumeEntry, ARenameKeepsToItsFolderAndReplacesNothing)
{
    scratch.Write("card/Orvelt/GPX/b.gpx", "b");
    // Gives the error number of a FileError_t, or -1 if the call succeeded; other exceptions pass
    // through and fail the test.
    const auto errorOf = [](const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const win::FileError_t& error)
        {
            return error.Errno();
        }
        return -1;
    };
    const VolumeEntry_t a(root, L"Orvelt/GPX/a.gpx");
    EXPECT_EQ(errorOf([&] { a.Rename(L"b.gpx"); }), EEXIST);
    // The expected 0 means a refusal that carries no system error number, whereas -1 would mean
    // the name was accepted.
    for (const wchar_t* name : {L"", L".", L"..", L"../a.gpx", L"Sub/a.gpx"})
        EXPECT_EQ(errorOf([&] { a.Rename(name); }), 0) << name;
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/a.gpx"), "a");
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/b.gpx"), "b");
    a.Rename(L"c.gpx");
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/c.gpx"), "a");
    EXPECT_FALSE(fs::exists(scratch.Path("card/Orvelt/GPX/a.gpx")));
    // The entry keeps its old name after a rename, so it now looks for a.gpx, which is gone.
    EXPECT_THROW(a.Rename(L"d.gpx"), win::FileNotFound_t);
    // Asked to, it replaces.
    VolumeEntry_t(root, L"Orvelt/GPX/c.gpx").Rename(L"b.gpx", true);
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/b.gpx"), "a");
    EXPECT_FALSE(fs::exists(scratch.Path("card/Orvelt/GPX/c.gpx")));
}

TEST_F(VolumeEntry, ListingsSkipLinksAndKeepToTheirDepth)
{
    scratch.Write("card/Orvelt/GPX/sub/s.gpx", "s");
    scratch.Write("card/Orvelt/GPX/.Trashes/t.gpx", "t");
    const win::Descriptor_t folder = VolumeEntry_t(root, L"Orvelt/GPX").OpenFolder();
    // Depth 1 covers the folder's own files alone. The link l.gpx is left out at either depth.
    EXPECT_EQ(win::ListFilesBelow(folder.Get(), 1, {}), std::vector<std::wstring>{L"a.gpx"});
    std::vector<std::wstring> all = win::ListFilesBelow(folder.Get(), 50, {L".Trashes"});
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::wstring>{L"a.gpx", L"sub/s.gpx"}));
    // One byte each for a.gpx, s.gpx and t.gpx: no names are skipped here, so .Trashes counts, but
    // the link targets do not.
    EXPECT_EQ(win::SizeBelow(VolumeEntry_t(root, L"Orvelt").OpenFolder().Get()), 3U);
}

// A name that is not UTF-8 names nothing a wide path could reach: such a file is left out and
// such a folder not entered (its files would be listed under a path that leads elsewhere);
// each is told apart when asked for.
TEST_F(VolumeEntry, NamesThatAreNotUtf8AreToldApartFromTheListing)
{
    const fs::path gpx = scratch.Path("card/Orvelt/GPX");
    // In UTF-8 the byte E9 opens a three-byte sequence, so without two continuation bytes after it
    // the name is invalid.
    std::ofstream(gpx / std::string("Caf\xE9.gpx")) << "c";
    fs::create_directory(gpx / std::string("\xE9t\xE9"));
    std::ofstream(gpx / std::string("\xE9t\xE9") / "a.gpx") << "x";
    const win::Descriptor_t folder = VolumeEntry_t(root, L"Orvelt/GPX").OpenFolder();
    std::vector<std::wstring> notUtf8;
    EXPECT_EQ(win::ListFilesBelow(folder.Get(), 50, {}, &notUtf8),
              std::vector<std::wstring>{L"a.gpx"});
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(notUtf8.begin(), notUtf8.end());
    // Each bad byte is spelled out as a visible \xE9, and a folder is marked by a trailing slash.
    EXPECT_EQ(notUtf8, (std::vector<std::wstring>{L"Caf\\xE9.gpx", L"\\xE9t\\xE9/"}));
    EXPECT_EQ(win::ListFilesBelow(folder.Get(), 50, {}), std::vector<std::wstring>{L"a.gpx"});
}
} // namespace
