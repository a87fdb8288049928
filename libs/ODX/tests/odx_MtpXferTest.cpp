/*
 * Tests the file interface of a single MTP storage against a fake responder: path resolution,
 * searches, transfers, removal and the naming of the local mirror folder. Objects go into the
 * responder first, then the transfer object is built on the storage, and the checks compare its
 * answers with the responder's objects and recorded commands. Tests that need another tree or
 * product name build their own device instead of using the fixture. The last tests check that
 * mirror paths stay below the temporary folder, whatever the device calls itself.
 */
#include "ODX/odx_MtpXfer.h"
#include "FIL/fil_File.h"
#include "FIL/fil_FileIntf.h"
#include "GLO/glo_String.h"
#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
using namespace odx;
using namespace odx::test;

const std::wstring gcMtpXferDrive = L"usb:1-2";

// Holds a tree in which nearly every entry is a trap for some test: names differing in case, a
// longer extension, a folder whose name starts like its neighbour's, and folders a recursive
// search passes over.
class MtpXfer : public ::testing::Test
{
protected:
    MtpXfer() : device(fake.AddDevice(gcMtpXferDrive, L"Trail 500"))
    {
        FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/a.opf", "opf-a");
        // The upper-case extension shows that patterns ignore case, while b.opfx below shows that
        // *.opf does not match a mere beginning.
        FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/C.OPF", "opf-C");
        FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/b.opfx", "x");
        FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/Sub/c.opf", "opf-c");
        // "POI2" begins with "POI", so a search or removal that compared bare prefixes would
        // wrongly reach this file.
        FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI2/d.opf", "opf-d");
        FakeMtp_t::Put(device, gcInternalStorage, L"Help/e.opf", "help");
        FakeMtp_t::Put(device, gcInternalStorage, L".Trashes/f.opf", "trash");
        FakeMtp_t::Put(device, gcInternalStorage, L".Spotlight-V100/g.opf", "spotlight");
        // Built after the objects are in place, so the storage is complete when the transfer
        // object first sees it.
        xfer = std::make_unique<MtpXfer_t>(gcMtpXferDrive, L"Trail 500",
                                           FakeMtp_t::Storages(gcMtpXferDrive).at(0));
    }

    std::vector<std::wstring> Found(const std::wstring& pattern, bool recursive)
    {
        std::vector<std::wstring> found;
        if (recursive)
            xfer->RecursiveFindFiles(pattern, found);
        else
            xfer->FindFiles(pattern, found);
        return found;
    }

    // Has to precede device, which is a reference into it, and outlives xfer, which is destroyed
    // earlier.
    FakeMtp_t fake;
    mtp::test::FakeMtpResponder_t& device;
    std::unique_ptr<MtpXfer_t> xfer;
    PhaseLog_t progress;
    thr::CancelRequestedFunctor_t never{nullptr};
};

TEST_F(MtpXfer, MirrorsTheStorageBelowTheTemporaryFolder)
{
    // The drive's colon is left out of the folder name: "usb:1-2" becomes "usb1-2".
    EXPECT_EQ(xfer->VolumePrefix(), win::AppTempPath() + L"usb1-2/Trail 500/Internal Storage/");
    EXPECT_TRUE(xfer->FileExists(L"Orvelt/POI/a.opf"));
    // The folder exists on disk although no file has been received yet.
    EXPECT_TRUE(std::filesystem::is_directory(glo::Utf8(xfer->VolumePrefix() + L"Orvelt/POI")));
}

TEST_F(MtpXfer, ResolvesPathsBelowTheVolumePrefix)
{
    const std::wstring prefix = xfer->VolumePrefix();
    EXPECT_EQ(xfer->AbsolutePath(L"Orvelt/POI/a.opf"), prefix + L"Orvelt/POI/a.opf");
    EXPECT_EQ(xfer->AbsolutePath(L"/Orvelt/POI/a.opf"), prefix + L"Orvelt/POI/a.opf");
    // The detour through x is resolved in the text alone, since there is no such folder on the
    // device. The unknown new.opf keeps the caller's spelling.
    EXPECT_EQ(xfer->AbsolutePath(L"Orvelt/x/../POI/new.opf"), prefix + L"Orvelt/POI/new.opf");
    // A known object comes back as the device spells it: the mirror's name.
    EXPECT_EQ(xfer->AbsolutePath(L"orvelt/poi/sub/C.opf"), prefix + L"Orvelt/POI/Sub/c.opf");
    // An absolute path is recognised even when the prefix differs in case; otherwise the prefix
    // would be put in front a second time.
    std::wstring upper = prefix;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(xfer->AbsolutePath(upper + L"Orvelt/new.opf"), upper + L"Orvelt/new.opf");
    EXPECT_EQ(xfer->RelativePath(prefix + L"Orvelt/POI/a.opf"), L"Orvelt/POI/a.opf");
    // A path outside the mirror is not made relative; just its doubled slash is reduced to one.
    EXPECT_EQ(xfer->RelativePath(L"/elsewhere//x.opf"), L"/elsewhere/x.opf");
    // The first ".." cancels Orvelt and the second climbs above the storage's root, which is an
    // error and not clipped to the root.
    EXPECT_THROW(xfer->AbsolutePath(L"Orvelt/../../x"), CommunicationsError_t);
    // Climbs two folders up to the drive's folder and comes back down to an existing file. It is
    // refused all the same, because leaving the prefix counts, not where the path ends.
    EXPECT_THROW(xfer->RemoveFile(L"../../Trail 500/Internal Storage/Orvelt/POI/a.opf"),
                 CommunicationsError_t);
}

TEST_F(MtpXfer, FindsFilesAndFoldersWithoutRegardToCase)
{
    EXPECT_TRUE(xfer->FileExists(L"orvelt/poi/SUB/C.OPF"));
    // FileExists() answers for folders too; use IsDirectory() to tell them apart.
    EXPECT_TRUE(xfer->FileExists(L"ORVELT/POI2"));
    EXPECT_TRUE(xfer->IsDirectory(L"orvelt/poi"));
    EXPECT_FALSE(xfer->IsDirectory(L"Orvelt/POI/a.opf"));
    EXPECT_FALSE(xfer->FileExists(L"Orvelt/POI/missing.opf"));
    // For a missing path this throws instead of returning false, so callers check FileExists()
    // first when unsure.
    EXPECT_THROW(xfer->IsDirectory(L"Orvelt/POI/missing.opf"), CommunicationsError_t);
    EXPECT_THROW(xfer->FileSize(L"Orvelt/missing"), CommunicationsError_t);
    // The five bytes of "opf-c".
    EXPECT_EQ(xfer->FileSize(L"Orvelt/POI/Sub/c.opf"), 5U);
}

TEST_F(MtpXfer, FindFilesListsOneFolder)
{
    struct Case_t
    {
        std::wstring pattern;
        std::vector<std::wstring> found;
    };
    // The subfolder Sub is absent from the *.* result, since files alone are listed, and the order
    // ignores case: a, b, C. A missing folder gives an empty list, not an exception. A pattern
    // without wildcards returns the caller's spelling, unlike AbsolutePath(), which returns the
    // device's.
    const Case_t cases[] = {
        {L"Orvelt/POI/*.*", {L"Orvelt/POI/a.opf", L"Orvelt/POI/b.opfx", L"Orvelt/POI/C.OPF"}},
        {L"Orvelt/POI/*.opf", {L"Orvelt/POI/a.opf", L"Orvelt/POI/C.OPF"}},
        {L"Orvelt/Nothing/*.opf", {}},
        {L"orvelt/poi/sub/c.opf", {L"orvelt/poi/sub/c.opf"}},
        {L"Orvelt/POI/none.opf", {}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(Found(c.pattern, false), c.found) << c.pattern;
}

TEST_F(MtpXfer, RecursiveFindFilesSkipsSystemFoldersAndStopsOnCancel)
{
    // Help, .Trashes and .Spotlight-V100 each hold a matching file that must not turn up. The
    // files of POI come before those of its subfolder.
    EXPECT_EQ(Found(L"*.opf", true),
              (std::vector<std::wstring>{L"Orvelt/POI/a.opf", L"Orvelt/POI/C.OPF",
                                         L"Orvelt/POI/Sub/c.opf", L"Orvelt/POI2/d.opf"}));
    EXPECT_EQ(Found(L"Orvelt/POI/*.opf", true),
              (std::vector<std::wstring>{L"Orvelt/POI/a.opf", L"Orvelt/POI/C.OPF",
                                         L"Orvelt/POI/Sub/c.opf"}));
    std::vector<std::wstring> found;
    // With a count of 0 the search is cancelled at once, and it returns with an empty list instead
    // of throwing.
    xfer->RecursiveFindFiles(L"*.opf", CancelAfter_t(0), found);
    EXPECT_TRUE(found.empty());
}

// A folder that lists itself, one listed in two folders and a tree deeper than a search
// goes: each folder is listed once, and what lies within reach is found.
TEST(MtpXferWalk, FoldersMetAgainOrTooDeepAreSkippedAndTheRestOfTheFindStands)
{
    FakeMtp_t fake;
    auto& device = fake.AddDevice(gcMtpXferDrive, L"Trail 500");
    // The trailing slash makes Put() create a folder and return its handle.
    const std::uint32_t loop = FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/Loop/");
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/Loop/l.opf");
    const std::uint32_t sub = FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/Sub/");
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/Sub/c.opf");
    const std::uint32_t poi2 = FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI2/");
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI2/d.opf");
    // Loop now lists itself as its own child, and the next line makes Sub appear in POI2 as well.
    // Without a record of visited folders the first would recurse until the depth limit and the
    // second would report c.opf twice.
    device.ListAlso(loop, loop);
    device.ListAlso(poi2, sub);
    // Folders 1 to 50 levels below the root: the 49th is the last listed.
    std::wstring deep = L"Deep";
    // "Deep" is level 1 and the loop appends 2 to 49, so deep names the 49th folder. in.opf lies
    // in it and is found; out.opf lies in the 50th, which is not listed.
    for (int level = 2; level <= 49; ++level)
        deep += L"/" + std::to_wstring(level);
    FakeMtp_t::Put(device, gcInternalStorage, deep + L"/in.opf");
    FakeMtp_t::Put(device, gcInternalStorage, deep + L"/50/out.opf");
    const MtpXfer_t xfer(gcMtpXferDrive, L"Trail 500", FakeMtp_t::Storages(gcMtpXferDrive).at(0));

    std::vector<std::wstring> found;
    xfer.RecursiveFindFiles(L"*.opf", found);
    // c.opf appears under POI alone, the first of the two folders through which Sub is reached.
    EXPECT_EQ(found, (std::vector<std::wstring>{deep + L"/in.opf", L"Orvelt/Loop/l.opf",
                                                L"Orvelt/POI/Sub/c.opf", L"Orvelt/POI2/d.opf"}));
    // The result list alone could hide repeated listings, so the recorded commands are counted.
    // The third parameter of GetObjectHandles is the folder whose children are asked for.
    for (const std::uint32_t folder : {loop, sub})
    {
        const auto& commands = device.Commands();
        EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                                [&](const auto& command) {
                                    return command.code == mtp::gcMtpOpGetObjectHandles &&
                                           command.parameters[2] == folder;
                                }),
                  1)
            << folder;
    }
}

TEST(MtpXferNames, SearchesDoNotDependOnTheProductName)
{
    FakeMtp_t fake;
    // The name starts with "Help", like the folder a recursive search skips, and it becomes part
    // of the mirror path. The skipping therefore has to look at the path below the volume prefix.
    auto& device = fake.AddDevice(gcMtpXferDrive, L"Helper Trail");
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/POI/Sub/c.opf");
    const MtpXfer_t xfer(gcMtpXferDrive, L"Helper Trail",
                         FakeMtp_t::Storages(gcMtpXferDrive).at(0));
    std::vector<std::wstring> found;
    xfer.RecursiveFindFiles(L"*.opf", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/Sub/c.opf"});
}

TEST_F(MtpXfer, FreeSpaceCountsTheFileAPathWouldReplace)
{
    const std::uint64_t free = xfer->FreeSpace();
    EXPECT_EQ(free, 1U << 20);
    // Overwriting a.opf would release its five bytes, so they count as available. A folder or a
    // missing file, as in the next two checks, adds nothing.
    EXPECT_EQ(xfer->FreeSpace(L"Orvelt/POI/a.opf"), free + 5);
    EXPECT_EQ(xfer->FreeSpace(L"Orvelt/POI"), free);
    EXPECT_EQ(xfer->FreeSpace(L"Orvelt/POI/missing.opf"), free);
    EXPECT_EQ(xfer->TotalDiskSpace(), 1U << 30);
    EXPECT_FALSE(xfer->CreationDate(L"Orvelt/POI/a.opf", glo::Time_t(1000)));
}

TEST_F(MtpXfer, SendsReceivesReadsAndRemovesFiles)
{
    win::test::ScratchFolder_t local;
    const std::wstring source = local.Write("new.opf", "new POI file");
    fil::File_t file(source, fil::File_t::eRead, fil::File_t::eShareRead);
    // Orvelt/New does not exist on the device, so the send has to create the folder before the
    // file.
    xfer->SendFile(file, L"Orvelt/New/new.opf", progress, never);
    const std::uint32_t folder = device.HandleOf(0, L"Orvelt");
    const std::uint32_t created = device.HandleOf(folder, L"New");
    ASSERT_NE(device.Find(created, L"new.opf"), nullptr);
    // The new file is known at once, without building the transfer object again.
    EXPECT_TRUE(xfer->FileExists(L"orvelt/new/NEW.OPF"));

    // The local folder "in" has not been created; receiving has to make it.
    const std::wstring received = local.W("in/c.opf");
    xfer->ReceiveFile(L"Orvelt/POI/Sub/c.opf", received, progress, never);
    std::ifstream in(glo::Utf8(received));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "opf-c");

    const glo::SmartPtr_t<fil::FileIntf_t> opened = xfer->OpenReadOnlyFile(L"Orvelt/POI/a.opf");
    EXPECT_EQ(opened.Get(), nullptr) << "no storage of the registry knows this interface";

    // Takes a path inside the mirror and fetches the file to that place, which gives the removal
    // below a local copy to delete.
    xfer->ReceiveFileIfNeeded(xfer->AbsolutePath(L"Orvelt/POI/a.opf"), progress, never);
    EXPECT_TRUE(win::FileExists(xfer->VolumePrefix() + L"Orvelt/POI/a.opf"));
    // One removal, spelled in another case, has to clear three places: the object on the device,
    // the copy in the mirror and the entry in the known listing.
    xfer->RemoveFile(L"orvelt/poi/A.opf");
    EXPECT_EQ(device.Find(device.HandleOf(folder, L"POI"), L"a.opf"), nullptr);
    EXPECT_FALSE(win::FileExists(xfer->VolumePrefix() + L"Orvelt/POI/a.opf"));
    EXPECT_FALSE(xfer->FileExists(L"Orvelt/POI/a.opf"));
    EXPECT_TRUE(xfer->FileExists(L"Orvelt/POI/C.OPF"));
}

TEST_F(MtpXfer, RemovesAFolderDeepestFirst)
{
    // Handles are looked up beforehand, since the objects cannot be found by name once they are
    // gone.
    const std::uint32_t poi = device.HandleOf(device.HandleOf(0, L"Orvelt"), L"POI");
    const std::uint32_t sub = device.HandleOf(poi, L"Sub");
    const std::uint32_t c = device.HandleOf(sub, L"c.opf");
    xfer->RemoveFolderAndContents(L"Orvelt/POI");
    std::vector<std::uint32_t> deleted;
    for (const auto& command : device.Commands())
        if (command.code == mtp::gcMtpOpDeleteObject)
            deleted.push_back(command.parameters[0]);
    // Three files in POI, the file in Sub, then Sub and POI themselves make six. Each object gets
    // its own delete command, children before their folder.
    ASSERT_EQ(deleted.size(), 6U);
    EXPECT_LT(std::find(deleted.begin(), deleted.end(), c),
              std::find(deleted.begin(), deleted.end(), sub));
    EXPECT_EQ(deleted.back(), poi);
    EXPECT_FALSE(xfer->FileExists(L"Orvelt/POI"));
    EXPECT_TRUE(xfer->FileExists(L"Orvelt/POI2/d.opf"));
}

TEST_F(MtpXfer, AFailedReceiveForgetsOnlyThatObject)
{
    device.Refuse(mtp::gcMtpOpGetObject, mtp::gcMtpRespGeneralError);
    win::test::ScratchFolder_t local;
    EXPECT_THROW(xfer->ReceiveFile(L"Orvelt/POI/a.opf", local.W("a.opf"), progress, never),
                 glo::CommunicationsError_t);
    // The object is no longer listed after the failure, though the device was never told to delete
    // it; its neighbours remain known.
    EXPECT_FALSE(xfer->FileExists(L"Orvelt/POI/a.opf"));
    EXPECT_TRUE(xfer->FileExists(L"Orvelt/POI/C.OPF"));
    EXPECT_TRUE(xfer->FileExists(L"Orvelt/POI2/d.opf"));
}

TEST(MtpMirrorNames, HostileNamesStayInsideTheTemporaryFolder)
{
    struct Case_t
    {
        std::wstring drive;
        std::wstring product;
        std::wstring storage;
        std::wstring folder;
    };
    // Separators and reserved characters are dropped: "../../.." becomes "......", an ordinary
    // name. A product of dots or nothing falls back to "MTP device", and the storage folder is
    // then 65537 alone, even for "a/b". With a usable product, an unusable storage name gives
    // "Storage 65537".
    const Case_t cases[] = {
        {L"usb:1-3", L"..", L"..", L"usb1-3/MTP device/65537/"},
        {L"usb:1-3", L"../../..", L":", L"usb1-3/....../Storage 65537/"},
        {L":/", L".", L"a/b", L"MTP drive/MTP device/65537/"},
        {L"usb:1-3", L"", L"", L"usb1-3/MTP device/65537/"},
        {L"usb:1-3", L"A<b>|c?*\"", L"x:y*z", L"usb1-3/Abc/xyz/"},
    };
    for (const Case_t& c : cases)
    {
        FakeMtp_t fake;
        fake.AddDevice(c.drive, c.product, c.storage);
        const MtpXfer_t xfer(c.drive, c.product, FakeMtp_t::Storages(c.drive).at(0));
        EXPECT_EQ(xfer.VolumePrefix(), win::AppTempPath() + c.folder) << c.product;
        EXPECT_TRUE(LiesInsideTempFolder(xfer.VolumePrefix()));
        // The first and fourth cases lead to the same folder, so each case clears up before the
        // next one begins.
        xfer.RemoveFileSystem();
    }
}

TEST(MtpMirrorNames, NothingOutsideTheTemporaryFolderIsDeleted)
{
    const std::wstring temp = win::AppTempPath();
    win::test::ScratchFolder_t outside;
    const std::filesystem::path link = glo::Utf8(temp + L"escape");
    // Clears a link left by an aborted run, which would make the creation below throw. Removing a
    // link leaves its target alone.
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(outside.Path(), link);
    // The temporary folder does not count as inside itself, or a deletion could take all of it.
    EXPECT_FALSE(LiesInsideTempFolder(temp));
    EXPECT_FALSE(LiesInsideTempFolder(temp + L"x/../.."));
    // The text of this path lies below the folder, but the link leads out of it, so the check has
    // to follow links and not merely compare prefixes.
    EXPECT_FALSE(LiesInsideTempFolder(temp + L"escape/"));
    EXPECT_TRUE(LiesInsideTempFolder(temp + L"x/"));
    std::filesystem::remove(link);
}
} // namespace
