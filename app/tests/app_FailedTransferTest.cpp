// The load and remove roads with the real builder and sender where the disk refuses: the last
// page opens with what failed, then says why; a removal names what it took and what it left.

#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_RealVolumes.h"
#include "app_WizardFixture.h"

#include "GLO/glo_String.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_WriteAccess.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "WIN/win_FsPath.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace app::test
{
namespace
{
// The bytes of the file, or empty.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the body where it may mount (tst::WhereItMayMount). Where that is a child forked from the
// test, it is forked from a fresh process of the program: a copy of a program whose widgets
// are shown shares its connection to the display, which the copy must not leave changed for
// the tests that follow.
void WhereItMayMount(const std::function<void()>& body)
{
    if (tst::OwnMountNamespace())
        body();
    else
        tst::InFreshProcess([&] { tst::WhereItMayMount(body); });
}
} // namespace

class FailedTransfer : public Wizard
{
protected:
    FailedTransfer()
    {
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
    }

    // The saved file's path, and the folder as the last page names it.
    std::wstring Saved(const std::wstring& name) const { return mSave.W() + name + L".opf"; }
    std::wstring Folder() const { return win::WidePath(mSave.Path()); }
    std::wstring RemoveFrom(const std::wstring& device, bool shown = true);
};

// Every refusal of the disk on a save to the computer: nothing is saved, what was there stays,
// and the last page (titled "Finished" whatever the end) opens by saying so.
TEST_F(FailedTransfer, AFailedSaveSaysFirstThatNothingWasSavedAndWhy)
{
    const std::wstring notSaved = L"The POI file could not be saved.\n\n";
    struct Case_t
    {
        const char* what;
        // Sets the refusal up; false (with the reason in skip) where it cannot be had here.
        std::function<bool(std::string& skip)> refuse;
        // The whole text; empty where the text is the refusal's cause, naming the folder,
        // which is worded by the way the refusal was had.
        std::wstring told;
        // Whether the refusal is had by a mount.
        bool mounts = false;
    };
    std::optional<tst::Immutable_t> pinned;
    std::optional<odx::test::SmallVolume_t> small;
    odx::FreeSpaceQuery_t oldQuery;
    const std::vector<Case_t> cases = {
        {"a folder that may not be written",
         [&](std::string& skip)
         {
             // The immutable flag, else a folder of mode 0555, which refuses its owner too, but
             // not root. A save run as the ordinary user could not reach the program's
             // temporary folder, which is root's.
             pinned.emplace(mSave.Path());
             if (pinned->Held())
                 return true;
             skip = "neither the immutable flag nor a folder that refuses root can be had here";
             if (::geteuid() == 0)
                 return false;
             std::filesystem::permissions(mSave.Path(), std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::remove);
             return true;
         },
         L""},
        {"a link at the target",
         [&](std::string&)
         {
             mSave.Write("elsewhere.opf", "kept");
             std::filesystem::create_symlink(mSave.Path("elsewhere.opf"),
                                             mSave.Path("Cameras.opf"));
             mDialogs.mAnswers = {L"Overwrite"};
             return true;
         },
         notSaved + Saved(L"Cameras") + L" is a link, which is neither followed nor replaced."},
        {"no room",
         [&](std::string& skip)
         {
             skip = "no small volume can be mounted here";
             small.emplace(mSave.Path(), 16384);
             if (!small->Mounted())
                 return false;
             // Filled up to the last byte the volume takes.
             std::ofstream filler(mSave.Path("filler"), std::ios::binary);
             const std::string block(4096, 'f');
             while (filler.write(block.data(), block.size()))
                 filler.flush();
             return true;
         },
         notSaved + L"There is not enough free space in the folder " + Folder() +
             L" to save the file.",
         true},
        {"a failure from outside the program's family",
         [&](std::string&)
         {
             oldQuery = odx::SetFreeSpaceQuery([](const std::wstring&) -> std::uint64_t
                                               { throw std::runtime_error("statfs went away"); });
             return true;
         },
         notSaved + L"statfs went away"},
    };
    std::vector<std::string> skipped;
    const auto once = [&](const Case_t& c, std::vector<std::string>& skips)
    {
        mController.reset();
        std::string skip;
        if (c.refuse(skip))
        {
            EXPECT_TRUE(SaveToFolder(mSourceFile));
            const std::wstring told = TextOf("mFinishMsg");
            if (c.told.empty())
            {
                EXPECT_TRUE(told.starts_with(notSaved)) << glo::Utf8(told);
                EXPECT_NE(told.find(Folder(), notSaved.size()), std::wstring::npos)
                    << glo::Utf8(told);
            }
            else
                EXPECT_EQ(told, c.told);
            std::error_code error;
            EXPECT_FALSE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(win::FsPath(Saved(L"Cameras")), error)));
        }
        else
            skips.push_back(std::string(c.what) + ": " + skip);
        pinned.reset();
        small.reset();
        odx::SetFreeSpaceQuery(oldQuery);
        std::filesystem::permissions(mSave.Path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove(mSave.Path("Cameras.opf"));
    };
    // The cases that mount first: where their body runs in a child forked from a fresh process,
    // that process has then run nothing else, and no worker of an earlier case, which the child
    // would lack, is running there.
    for (const Case_t& c : cases)
        if (c.mounts)
        {
            SCOPED_TRACE(c.what);
            WhereItMayMount(
                [&]
                {
                    std::vector<std::string> skips;
                    once(c, skips);
                    if (!skips.empty())
                        GTEST_SKIP() << skips[0];
                });
        }
    for (const Case_t& c : cases)
        if (!c.mounts)
        {
            SCOPED_TRACE(c.what);
            once(c, skipped);
        }
    EXPECT_EQ(mSave.Read("elsewhere.opf"), "kept");
    EXPECT_TRUE(mReported.empty());
    mController.reset();
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

namespace
{
// A description of a device named so that takes custom POI files in "Orvelt/POI".
std::string DescriptionNamed(const std::string& name)
{
    std::string children = odx::test::gcCustomPoi;
    const std::string from = "My Trail";
    children.replace(children.find(from), from.size(), name);
    return odx::test::Description(children);
}

// The last page of a removal whose device was no longer there by its end: the files could not
// be removed, then what went from the folders listed, each named where it was.
void ExpectToldGoneWithWhatWent(const std::wstring& text, const std::wstring& name,
                                const std::vector<std::wstring>& went)
{
    EXPECT_TRUE(text.starts_with(
        L"The following errors occurred:\nThe custom POI files could not be removed.\n\n"))
        << glo::Utf8(text);
    std::wstring named;
    for (const std::wstring& file : went)
        named += L"\n" + file;
    EXPECT_TRUE(text.ends_with(L"\n\n" + std::to_wstring(went.size()) +
                               L" custom POI files were removed from " + name + L":" + named))
        << glo::Utf8(text);
}

// Where the device of a row lies: a mounted volume named "My Trail" (in the tests' temporary
// folder), or a device folder kept on disk named "Cafe Trail"; null when the user has no data
// folder for kept devices.
std::unique_ptr<tst::ScratchFolder_t> DeviceFolder(bool kept, RealVolumes_t& volumes)
{
    if (!kept)
    {
        auto volume = std::make_unique<tst::ScratchFolder_t>();
        volume->Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
        volumes.Mount(volume->Path());
        return volume;
    }
    if (odx::ProxyDevicePath().empty())
        return nullptr;
    auto folder = std::make_unique<tst::ScratchFolder_t>(win::FsPath(odx::ProxyDevicePath()));
    folder->Write("OrveltDevice.xml", DescriptionNamed("Cafe Trail"));
    return folder;
}

// The descriptors of the process open on the folder or below it, as their links tell (which
// name the folder with its links resolved).
std::size_t DescriptorsIn(const std::filesystem::path& path)
{
    const std::filesystem::path folder = std::filesystem::canonical(path);
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        const auto [end, inside] =
            std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
        count += !error && end == folder.end();
    }
    return count;
}
} // namespace

// The remove road in a window of its own with the program's finders, from the device of that
// name: the last page's text.
std::wstring FailedTransfer::RemoveFrom(const std::wstring& device, bool shown)
{
    mRealFinders = true;
    mController.reset();
    mMakeBuilder = PoiBuilderMaker();
    mMakeSender = PoiSenderMaker();
    // A child forked from the tests lacks the painting threads Qt started in the parent, and
    // would wait for them for good: there the window is never drawn.
    if (!shown)
        Controller().Window().hide();
    Click("mLoadRadioRemove");
    Click("mForward");
    if (Page() != L"Remove")
        return L"no Remove page but " + Page();
    Choose("mRemoveDeviceSelection", device);
    if (W(Find<QComboBox>("mRemoveDeviceSelection")->currentText()) != device)
        return device + L" is not offered";
    mDialogs.mAnswers = {L"Remove"};
    Click("mForward");
    if (!QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000))
        return L"no Finish page";
    return TextOf("mFinishMsg");
}

// A removal that takes one file and leaves others says both: what it could not remove, or
// found but could not name, each with why, and what it removed; on a mounted volume and on a
// device folder kept on disk, each row on a device of its own.
TEST_F(FailedTransfer, APartialRemovalNamesWhatItRemovedBesideWhatItLeft)
{
    RealVolumes_t volumes;
    const std::string ours = OurOpfBytes();
    struct Case_t
    {
        const char* what;
        bool kept;
        // Below the POI folder, named by its bytes, which need not be UTF-8; one of ours.
        std::string stays;
        // Whether the stays' folder refuses its removal.
        bool refused;
        // The line telling what stays, after the POI folder's path; a refusal's ends with its
        // cause, which is not compared.
        std::wstring told;
    };
    const std::vector<Case_t> cases = {
        {"one that may not be removed", false, "locked/Pinned.opf", true,
         L"/locked/Pinned.opf could not be removed. "},
        {"one whose name is not UTF-8 text", false, "Caf\xE9.opf", false,
         L"/Caf\\xE9.opf was left on the device: its name is not UTF-8 text; remove it by hand "
         L"or rename it."},
        {"a folder whose name is not UTF-8 text, where custom POI files are looked for", false,
         "Caf\xE9/Inner.opf", false,
         L"/Caf\\xE9/ may hold custom POI files, which were left on the device: the folder's "
         L"name is not UTF-8 text, so it was not searched; rename it, or remove them by hand."},
        {"one whose name is not UTF-8 text on a device folder kept on disk", true, "Caf\xE9.opf",
         false,
         L"/Caf\\xE9.opf was left on the device: its name is not UTF-8 text; remove it by hand "
         L"or rename it."},
    };
    std::vector<std::string> skipped;
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<tst::ScratchFolder_t> device = DeviceFolder(c.kept, volumes);
        if (!device)
        {
            skipped.push_back(std::string(c.what) + ": no data folder for kept devices");
            continue;
        }
        const std::wstring name = c.kept ? L"Cafe Trail" : L"My Trail";
        const std::wstring poi = win::WidePath(device->Path("Orvelt/POI"));
        device->Write("Orvelt/POI/Plain.opf", ours);
        const std::filesystem::path stays = device->Path("Orvelt/POI") / c.stays;
        std::filesystem::create_directories(stays.parent_path());
        std::ofstream(stays, std::ios::binary) << ours;
        // The file's folder refuses its removal; as the ordinary user, the folder that holds
        // it may still be written.
        std::optional<tst::RefusedWrite_t> refusal;
        if (c.refused)
        {
            refusal.emplace(device->Path(), stays.parent_path(), stays);
            if (refusal->AsOrdinaryUser())
                std::filesystem::permissions(stays.parent_path().parent_path(),
                                             std::filesystem::perms::all);
        }
        const std::wstring opening = L"The following errors occurred:\n" + poi + c.told;
        const std::wstring closing =
            L"\n\n1 custom POI file was removed from " + name + L":\n" + poi + L"/Plain.opf";
        const bool asOrdinaryUser = refusal && refusal->AsOrdinaryUser();
        const auto remove = [&]
        {
            const std::wstring text = RemoveFrom(name, !asOrdinaryUser);
            if (c.refused)
            {
                EXPECT_TRUE(text.starts_with(opening)) << glo::Utf8(text);
                EXPECT_TRUE(text.ends_with(closing)) << glo::Utf8(text);
                // The cause, on the line of the file it refused.
                EXPECT_GT(text.size(), opening.size() + closing.size()) << glo::Utf8(text);
                EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 4) << glo::Utf8(text);
            }
            else
                EXPECT_EQ(text, opening + closing);
            EXPECT_FALSE(std::filesystem::exists(device->Path("Orvelt/POI/Plain.opf")));
            EXPECT_EQ(Bytes(stays), ours);
        };
        if (refusal)
            refusal->Run(remove);
        else
            remove();
    }
    EXPECT_TRUE(mReported.empty());
    mController.reset();
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

// A volume that goes during the removal (its folder moved away between its second file's check
// and its unlink, as a card pulled) had that file removed from the folder listed, which the
// removal holds: the last page says that the device is no longer there, and names what went
// from the folders listed; on a mounted volume and on a device folder kept on disk.
TEST_F(FailedTransfer, AVolumeThatGoesDuringTheRemovalIsToldWithWhatWentFromTheFoldersListed)
{
    RealVolumes_t volumes;
    const std::string ours = OurOpfBytes();
    for (const bool kept : {false, true})
    {
        SCOPED_TRACE(kept ? "a device folder kept on disk" : "a mounted volume");
        const std::unique_ptr<tst::ScratchFolder_t> device = DeviceFolder(kept, volumes);
        if (!device)
            GTEST_SKIP() << "no data folder for kept devices";
        const std::wstring name = kept ? L"Cafe Trail" : L"My Trail";
        const std::wstring poi = win::WidePath(device->Path("Orvelt/POI"));
        // Files of sub-folders are removed first.
        device->Write("Orvelt/POI/a/First.opf", ours);
        device->Write("Orvelt/POI/Second.opf", ours);
        // Moved aside into a scratch folder, which goes with the test however it ends.
        const tst::ScratchFolder_t aside;
        const std::filesystem::path away = aside.Path("device");
        // Asked before each write, as the volume's read-only state is.
        const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
            [&](const std::wstring& path)
            {
                if (path.ends_with(L"/Second.opf") && std::filesystem::exists(device->Path()))
                    std::filesystem::rename(device->Path(), away);
                return true;
            });
        const std::wstring text = RemoveFrom(name);
        odx::SetWriteAccessCheck(oldCheck);
        const bool moved = std::filesystem::exists(away);
        if (moved)
            std::filesystem::rename(away, device->Path());
        EXPECT_TRUE(moved);
        ExpectToldGoneWithWhatWent(text, name, {poi + L"/a/First.opf", poi + L"/Second.opf"});
        EXPECT_FALSE(std::filesystem::exists(device->Path("Orvelt/POI/a/First.opf")));
        EXPECT_FALSE(std::filesystem::exists(device->Path("Orvelt/POI/Second.opf")));
    }
    EXPECT_TRUE(mReported.empty());
    mController.reset();
}

// A device is the folder the removal listed, never its path: where another folder comes to
// stand at the device's place during the removal (its own moved away between its second
// file's check and its unlink, and another, holding the same description and a file of ours
// of the second's name, made at its name), or another volume is mounted at its point, the
// other keeps its file, and the last page says that the device is no longer there and names
// what went from the folders listed; on a mounted volume, on a device folder kept on disk,
// and with another volume mounted where that can be had.
TEST_F(FailedTransfer, AnotherFolderOrVolumeAtTheDevicesPlaceIsToldAsTheDeviceNoLongerThere)
{
    RealVolumes_t volumes;
    const std::string ours = OurOpfBytes();
    struct Case_t
    {
        const char* what;
        bool kept;
        bool volume;
    };
    const std::vector<Case_t> cases = {
        {"another folder at a mounted volume's place", false, false},
        {"another folder at a device folder's place", true, false},
        {"another volume mounted at the volume's point", false, true},
    };
    std::vector<std::string> skipped;
    const auto once = [&](const Case_t& c)
    {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<tst::ScratchFolder_t> device = DeviceFolder(c.kept, volumes);
        if (!device)
        {
            skipped.push_back(std::string(c.what) + ": no data folder for kept devices");
            return;
        }
        const std::wstring name = c.kept ? L"Cafe Trail" : L"My Trail";
        const std::wstring poi = win::WidePath(device->Path("Orvelt/POI"));
        // Files of sub-folders are removed first.
        device->Write("Orvelt/POI/a/First.opf", ours);
        device->Write("Orvelt/POI/Second.opf", ours);
        // Moved aside into a scratch folder, which goes with the test however it ends.
        const tst::ScratchFolder_t aside;
        const std::filesystem::path away = aside.Path("device");
        const std::filesystem::path description =
            c.kept ? "OrveltDevice.xml" : "Orvelt/OrveltDevice.xml";
        const std::string described = Bytes(device->Path() / description);
        std::optional<odx::test::SmallVolume_t> other;
        // Asked before each write, as the volume's read-only state is.
        const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
            [&](const std::wstring& path)
            {
                if (!path.ends_with(L"/Second.opf") || std::filesystem::exists(away) || other)
                    return true;
                if (c.volume)
                    other.emplace(device->Path(), 1 << 20);
                else
                    std::filesystem::rename(device->Path(), away);
                device->Write(description.string(), described);
                device->Write("Orvelt/POI/Second.opf", ours);
                return true;
            });
        const std::wstring text = RemoveFrom(name);
        odx::SetWriteAccessCheck(oldCheck);
        if (c.volume && other && !other->Mounted())
        {
            skipped.push_back(std::string(c.what) + ": no volume can be mounted here");
            return;
        }
        EXPECT_TRUE(std::filesystem::exists(away) || other);
        EXPECT_EQ(Bytes(device->Path("Orvelt/POI/Second.opf")), ours);
        other.reset();
        if (std::filesystem::exists(away))
        {
            std::filesystem::remove_all(device->Path());
            std::filesystem::rename(away, device->Path());
        }
        ExpectToldGoneWithWhatWent(text, name, {poi + L"/a/First.opf", poi + L"/Second.opf"});
        EXPECT_FALSE(std::filesystem::exists(device->Path("Orvelt/POI/a/First.opf")));
        EXPECT_FALSE(std::filesystem::exists(device->Path("Orvelt/POI/Second.opf")));
    };
    // The case that mounts first (as in the failed save's table), where it may mount.
    for (const Case_t& c : cases)
        if (c.volume)
            WhereItMayMount(
                [&]
                {
                    once(c);
                    EXPECT_TRUE(mReported.empty());
                    mController.reset();
                    if (!skipped.empty())
                        GTEST_SKIP() << skipped[0];
                });
    for (const Case_t& c : cases)
        if (!c.volume)
            once(c);
    EXPECT_TRUE(mReported.empty());
    mController.reset();
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

// The wizard's removal and the sender's, joined: where the POI folder is renamed away and
// another made at its name (holding a foreign file and one of ours at the listed names)
// between the first file's check and its unlink, the removal takes that file from the folder
// listed, touches nothing in the other, and stops at the next; the last page says that the
// folder is no longer there and names what went from the folder listed. The folders are held
// during the removal and let go once its count has ended.
TEST_F(FailedTransfer, APoiFolderRenamedDuringTheRemovalKeepsTheOtherUntouchedAndUncounted)
{
    RealVolumes_t volumes;
    const std::string ours = OurOpfBytes();
    const std::string foreign = "not a POI file of ours";
    const std::unique_ptr<tst::ScratchFolder_t> device = DeviceFolder(false, volumes);
    const std::filesystem::path poi = device->Path("Orvelt/POI");
    device->Write("Orvelt/POI/a/First.opf", ours);
    device->Write("Orvelt/POI/Second.opf", ours);
    const std::filesystem::path away = device->Path("Orvelt/POI-away");
    std::size_t held = 0;
    const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
        [&](const std::wstring& path)
        {
            if (path.ends_with(L"/First.opf") && !std::filesystem::exists(away))
            {
                held = DescriptorsIn(device->Path());
                std::filesystem::rename(poi, away);
                device->Write("Orvelt/POI/a/First.opf", foreign);
                device->Write("Orvelt/POI/Second.opf", ours);
            }
            return true;
        });
    const std::wstring text = RemoveFrom(L"My Trail");
    odx::SetWriteAccessCheck(oldCheck);
    const std::wstring listed = win::WidePath(poi);
    EXPECT_EQ(text, L"The following errors occurred:\nThe custom POI files could not be "
                    L"removed.\n\nThe folder " +
                        listed +
                        L" of My Trail is no longer there.\n\n1 custom POI file was "
                        L"removed from My Trail:\n" +
                        listed + L"/a/First.opf");
    EXPECT_EQ(Bytes(poi / "a/First.opf"), foreign);
    EXPECT_EQ(Bytes(poi / "Second.opf"), ours);
    EXPECT_FALSE(std::filesystem::exists(away / "a/First.opf"));
    EXPECT_EQ(Bytes(away / "Second.opf"), ours);
    // The root, the POI folder and its sub-folder.
    EXPECT_GE(held, 3u);
    EXPECT_EQ(DescriptorsIn(device->Path()), 0u);
    EXPECT_TRUE(mReported.empty());
    mController.reset();
}

// A removal is sure of its device only by the folder its listing saw: where another folder
// stands at the volume's place by the listing's end, nothing is removed from it, and the last
// page says that the files could not be removed, why, and that nothing was, where it once
// told a success over the untouched device.
TEST_F(FailedTransfer, AnotherFolderAtTheDevicesPlaceDuringTheListingHasNothingRemoved)
{
    RealVolumes_t volumes;
    const std::unique_ptr<tst::ScratchFolder_t> device = DeviceFolder(false, volumes);
    device->Write("Orvelt/POI/First.opf", OurOpfBytes());
    // Moved aside into a scratch folder, which goes with the test however it ends.
    const tst::ScratchFolder_t aside;
    const std::filesystem::path away = aside.Path("device");
    const std::string described = Bytes(device->Path("Orvelt/OrveltDevice.xml"));
    bool moved = false;
    odx::MountPointCheck_t played;
    played = odx::SetMountPointCheck(
        [&](const std::wstring& folder)
        {
            // Once the removal is confirmed, the next look at the volume is its listing's.
            if (!moved && !mDialogs.mAlerts.empty())
            {
                moved = true;
                std::filesystem::rename(device->Path(), away);
                device->Write("Orvelt/OrveltDevice.xml", described);
                std::filesystem::create_directories(device->Path("Orvelt/POI"));
            }
            return played(folder);
        });
    const std::wstring text = RemoveFrom(L"My Trail");
    odx::SetMountPointCheck(played);
    EXPECT_TRUE(moved);
    const bool kept = std::filesystem::exists(away / "Orvelt/POI/First.opf");
    if (std::filesystem::exists(away))
    {
        std::filesystem::remove_all(device->Path());
        std::filesystem::rename(away, device->Path());
    }
    EXPECT_TRUE(kept);
    EXPECT_TRUE(text.starts_with(
        L"The following errors occurred:\nThe custom POI files could not be removed.\n\n"))
        << glo::Utf8(text);
    EXPECT_TRUE(text.ends_with(L"\n\nNothing was removed from My Trail.")) << glo::Utf8(text);
    EXPECT_TRUE(mReported.empty());
    mController.reset();
}

// Where a volume may be mounted, one truly mounted, which a plain unmount cannot take while the
// removal holds it, and lazily unmounted between its second file's check and its unlink, as a
// card pulled: the system's mount table tells it gone, and the page says so and names what
// went from it.
TEST_F(FailedTransfer, AVolumeUnmountedDuringTheRemovalIsToldWithWhatWentFromIt)
{
    WhereItMayMount(
        [&]
        {
            const tst::ScratchFolder_t holder;
            const std::filesystem::path mounted = holder.Path("volume");
            std::optional<odx::test::SmallVolume_t> volume;
            volume.emplace(mounted, 1 << 20);
            if (!volume->Mounted())
                GTEST_SKIP() << "no volume can be mounted here";
            RealVolumes_t volumes;
            const std::string ours = OurOpfBytes();
            holder.Write("volume/Orvelt/OrveltDevice.xml",
                         odx::test::Description(odx::test::gcCustomPoi));
            holder.Write("volume/Orvelt/POI/a/First.opf", ours);
            holder.Write("volume/Orvelt/POI/Second.opf", ours);
            volumes.Mount(mounted, false);
            // Asked before each write, as the volume's read-only state is.
            bool busy = false;
            const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
                [&](const std::wstring& path)
                {
                    if (path.ends_with(L"/Second.opf") && volume)
                    {
                        busy = ::umount2(mounted.c_str(), 0) != 0 && errno == EBUSY;
                        volume.reset();
                    }
                    return true;
                });
            const std::wstring text = RemoveFrom(L"My Trail");
            odx::SetWriteAccessCheck(oldCheck);
            EXPECT_FALSE(volume.has_value());
            EXPECT_TRUE(busy);
            const std::wstring poi = win::WidePath(mounted / "Orvelt/POI");
            ExpectToldGoneWithWhatWent(text, L"My Trail",
                                       {poi + L"/a/First.opf", poi + L"/Second.opf"});
            EXPECT_TRUE(mReported.empty());
            mController.reset();
        });
}
} // namespace app::test
