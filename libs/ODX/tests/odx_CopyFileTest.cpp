// File copy onto a volume or into a folder: passes, progress, the space rule, refusals before
// anything is touched, and what a cancelled copy leaves.

#include "odx_CardTestSupport.h"
#include "odx_SmallVolume.h"
#include "odx_TestSupport.h"

#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_DeviceAdventures.h"
#include "ODX/odx_DeviceFileXfer.h"
#include "ODX/odx_DeviceMapImages.h"
#include "ODX/odx_DeviceXfer.h"
#include "THR/thr_TransferPhase.h"
#include "TST/tst_Child.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SmartTempFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace odx;

constexpr std::uint64_t gcMB = 1000000;
// Where removing a file frees nothing that counts, no old file is replaced in its place.
const char* const gcInPlaceSkipped = ": the rows that replace an old file in its place are skipped";

const std::wstring gcDeviceNotFound =
    L"The device could not be found.  Please confirm that the device is plugged in and turned "
    L"on and try again.";

class IncrementLog_t : public test::PhaseLog_t
{
public:
    void Increment(std::uint32_t n) override
    {
        increments.push_back(n);
        test::PhaseLog_t::Increment(n);
    }
    std::vector<std::uint32_t> increments;
};

// Free space and mount points as the test says, for the test's scope.
class CopyFileTest : public testing::Test
{
protected:
    CopyFileTest()
        : mOldSpace(SetFreeSpaceQuery([this](const std::wstring&) { return free; })),
          mOldMount(SetMountPointCheck([this](const std::wstring& folder)
                                       { return folder == scratch.W("volume"); }))
    {
    }
    ~CopyFileTest() override
    {
        SetFreeSpaceQuery(mOldSpace);
        SetMountPointCheck(mOldMount);
    }

    // The reason of the odx::Exception_t the copy throws.
    std::wstring Refusal(const std::wstring& source, const std::wstring& destination,
                         const std::optional<std::wstring>& root = std::nullopt)
    {
        try
        {
            CopyFile(source, destination, progress, cancel, root);
        }
        catch (const Exception_t& error)
        {
            return error.Reason();
        }
        return L"no refusal";
    }

    // The names in the folder.
    std::vector<std::string> Names(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path(folder)))
            names.push_back(entry.path().filename().string());
        return names;
    }

    tst::ScratchFolder_t scratch;
    std::uint64_t free = 100 * gcMB;
    IncrementLog_t progress;
    thr::CancelRequestedFunctor_t cancel{nullptr};

private:
    FreeSpaceQuery_t mOldSpace;
    MountPointCheck_t mOldMount;
};

TEST_F(CopyFileTest, CopiesInChunksUntilAShortReadIntoAFolderMadeOnTheWay)
{
    struct Case_t
    {
        std::size_t size;
        std::vector<std::uint32_t> increments;
    };
    const std::vector<Case_t> cases = {
        {0, {0}},
        {5, {5}},
        {gcCopyChunk, {gcCopyChunk, 0}},
        {gcCopyChunk + 1, {gcCopyChunk, 1}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.size);
        IncrementLog_t log;
        std::string bytes(c.size, 'x');
        for (std::size_t i = 0; i < bytes.size(); i += 4099)
            bytes[i] = static_cast<char>(i);
        const std::wstring source = scratch.Write("source.opf", bytes);
        const std::string target = "out/new/" + std::to_string(c.size) + ".opf";
        CopyFile(source, scratch.W(target), log, cancel);
        EXPECT_EQ(scratch.Read(target), bytes);
        EXPECT_EQ(log.phases, (std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>>{
                                  {thr::TransferPhase_t::eFileCopy, c.size}}));
        EXPECT_EQ(log.increments, c.increments);
    }
}

TEST_F(CopyFileTest, TheSourceIsFoundWithoutRegardToCase)
{
    scratch.Write("Built.OPF", "poi");
    CopyFile(scratch.W("built.opf"), scratch.W("out.opf"), progress, cancel);
    EXPECT_EQ(scratch.Read("out.opf"), "poi");
}

TEST_F(CopyFileTest, AnOldFileIsReplacedBesideItWhenBothFitAndInPlaceWhenOnlyOneDoes)
{
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why << gcInPlaceSkipped;
    const std::wstring source = scratch.Write("source.opf", std::string(12 * gcMB, 'n'));
    for (const std::uint64_t space : {100 * gcMB, 5 * gcMB})
    {
        SCOPED_TRACE(space);
        free = space;
        scratch.Write("volume/Orvelt/POI/poi.opf", std::string(10 * gcMB, 'o'));
        CopyFile(source, scratch.W("volume/Orvelt/POI/poi.opf"), progress, cancel,
                 scratch.W("volume"));
        EXPECT_EQ(scratch.Read("volume/Orvelt/POI/poi.opf"), std::string(12 * gcMB, 'n'));
        EXPECT_EQ(Names("volume/Orvelt/POI"), std::vector<std::string>{"poi.opf"});
    }
    // 1 MB free and 10 MB to be freed do not hold 12 MB: the old file stays.
    free = gcMB;
    scratch.Write("volume/Orvelt/POI/poi.opf", "old");
    EXPECT_EQ(Refusal(source, scratch.W("volume/Orvelt/POI/poi.opf"), scratch.W("volume")),
              L"There is not enough free space on the device to continue with the update.");
    EXPECT_EQ(Refusal(source, scratch.W("volume/Orvelt/POI/poi.opf")),
              L"There is not enough free space in the folder " + scratch.W("volume/Orvelt/POI") +
                  L" to save the file.");
    EXPECT_EQ(scratch.Read("volume/Orvelt/POI/poi.opf"), "old");
}

// Only what removing the old file surely gives back counts: none of a sparse file's hole,
// nothing of a file with a second name or of one held open (its blocks stay until it is
// closed). 5 MB free and such a 10 MB file do not hold 12 MB, on a volume or in a folder of
// the computer.
TEST_F(CopyFileTest, ASparseHardLinkedOrHeldOldFileFreesOnlyWhatItsRemovalGivesBack)
{
    const std::wstring source = scratch.Write("source.opf", std::string(12 * gcMB, 'n'));
    free = 5 * gcMB;
    std::string sparse(4096, 'o');
    sparse.resize(10 * gcMB);
    enum class Old_t
    {
        eSparse,
        eHardLinked,
        eHeldOpen
    };
    using enum Old_t;
    const struct
    {
        const char* what;
        Old_t old;
        std::optional<std::wstring> root;
    } cases[] = {
        {"a sparse file on a volume", eSparse, scratch.W("volume")},
        {"a hard-linked file on a volume", eHardLinked, scratch.W("volume")},
        {"a file held open on a volume", eHeldOpen, scratch.W("volume")},
        {"a sparse file in a folder", eSparse, std::nullopt},
        {"a hard-linked file in a folder", eHardLinked, std::nullopt},
        {"a file held open in a folder", eHeldOpen, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(scratch.Path("volume"));
        if (c.old == eSparse)
        {
            scratch.Write("volume/POI/poi.opf", std::string(4096, 'o'));
            std::filesystem::resize_file(scratch.Path("volume/POI/poi.opf"), 10 * gcMB);
        }
        else
            scratch.Write("volume/POI/poi.opf", std::string(10 * gcMB, 'o'));
        if (c.old == eHardLinked)
            std::filesystem::create_hard_link(scratch.Path("volume/POI/poi.opf"),
                                              scratch.Path("volume/POI/other.opf"));
        const win::Descriptor_t held(
            c.old == eHeldOpen ? ::open(scratch.Path("volume/POI/poi.opf").c_str(), O_RDONLY) : -1);
        EXPECT_EQ(Refusal(source, scratch.W("volume/POI/poi.opf"), c.root),
                  c.root ? L"There is not enough free space on the device to continue with the "
                           L"update."
                         : L"There is not enough free space in the folder " +
                               scratch.W("volume/POI") + L" to save the file.");
        EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") ==
                    (c.old == eSparse ? sparse : std::string(10 * gcMB, 'o')));
        EXPECT_TRUE(progress.phases.empty());
    }
}

// An old file that is a clone of another (on XFS, where a plain copy is one) frees nothing:
// 5 MB free and such a 10 MB file do not hold 12 MB, on a volume or in a folder of the
// computer, and both files stay.
TEST_F(CopyFileTest, AClonedOldFileFreesNothing)
{
    const tst::Mount_t volume(scratch.Path("volume"),
                              tst::XfsOnImage(scratch.Path("xfs.img"), scratch.Path("volume")));
    if (!volume.Mounted())
        GTEST_SKIP() << tst::NoVolumeOnAnImage("XFS") << ": the clone rows are skipped";
    const std::wstring source = scratch.Write("source.opf", std::string(12 * gcMB, 'n'));
    free = 5 * gcMB;
    const std::string old(10 * gcMB, 'o');
    scratch.Write("volume/POI/poi.opf", old);
    {
        const win::Descriptor_t original(
            ::open(scratch.Path("volume/POI/poi.opf").c_str(), O_RDONLY));
        const win::Descriptor_t clone(
            ::open(scratch.Path("volume/POI/copy.opf").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        ASSERT_EQ(::ioctl(clone.Get(), FICLONE, original.Get()), 0);
    }
    for (const std::optional<std::wstring>& root :
         {std::optional<std::wstring>(scratch.W("volume")), std::optional<std::wstring>()})
    {
        SCOPED_TRACE(root ? "on a volume" : "in a folder");
        EXPECT_EQ(Refusal(source, scratch.W("volume/POI/poi.opf"), root),
                  root ? L"There is not enough free space on the device to continue with the "
                         L"update."
                       : L"There is not enough free space in the folder " +
                             scratch.W("volume/POI") + L" to save the file.");
        EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") == old);
        EXPECT_TRUE(scratch.Read("volume/POI/copy.opf") == old);
        EXPECT_TRUE(progress.phases.empty());
    }
}

// An old file that a mount binds (mounted on another file, or another file mounted on it)
// keeps its blocks when its name is removed, so it frees nothing: 5 MB free and such a 10 MB
// file do not hold 12 MB, and the old file stays.
TEST_F(CopyFileTest, ABoundOldFileFreesNothing)
{
    tst::WhereItMayMount(
        [&]
        {
            if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
                GTEST_SKIP() << why << gcInPlaceSkipped;
            const std::wstring source = scratch.Write("source.opf", std::string(12 * gcMB, 'n'));
            free = 5 * gcMB;
            const std::string old(10 * gcMB, 'o');
            const struct
            {
                const char* what;
                const char* from;
                const char* onto;
            } binds[] = {
                {"the old file mounted on another", "volume/POI/poi.opf", "elsewhere.opf"},
                {"another file mounted on the old one", "other.opf", "volume/POI/poi.opf"},
            };
            for (const auto& bind : binds)
            {
                SCOPED_TRACE(bind.what);
                scratch.Write("volume/POI/poi.opf", old);
                scratch.Write("other.opf", old);
                scratch.Write("elsewhere.opf", "");
                const tst::Mount_t mount(scratch.Path(bind.onto),
                                         "mount --bind " + tst::Quoted(scratch.Path(bind.from)) +
                                             " " + tst::Quoted(scratch.Path(bind.onto)));
                if (!mount.Mounted())
                    GTEST_SKIP() << "no bind mount can be made here";
                EXPECT_EQ(Refusal(source, scratch.W("volume/POI/poi.opf")),
                          L"There is not enough free space in the folder " +
                              scratch.W("volume/POI") + L" to save the file.");
                EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") == old);
                EXPECT_TRUE(progress.phases.empty());
            }
        });
}

// Whether the file was opened from the start of the scope on, as inotify tells.
class Opens_t
{
public:
    explicit Opens_t(const std::filesystem::path& file)
        : mNotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(mNotify.Get(), file.c_str(), IN_OPEN), 0);
    }
    bool Seen() const
    {
        alignas(inotify_event) char events[4096];
        // The watch's end (the file removed) is told too.
        for (ssize_t count; (count = ::read(mNotify.Get(), events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < count;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if ((event->mask & IN_OPEN) != 0)
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return false;
    }

private:
    win::Descriptor_t mNotify;
};

// What removing the old file frees is asked, which opens it, only when the new file does not
// fit the free space alone, on every road that replaces a file: the save to a folder, the
// copy to a mounted volume, a described device's send, and the sends that check the room
// first (a photo, a map image, an adventure). Where it does not fit, the question is asked.
TEST_F(CopyFileTest, WhatRemovingTheOldFileFreesIsAskedOnlyWhenTheNewOneDoesNotFitBesideIt)
{
    const std::string bytes(64 * 1024, 'n');
    const std::wstring source = scratch.Write("source.opf", bytes);
    const win::SmartTempFile_t image(L"image", 0);
    std::ofstream(glo::Utf8(image.Path()), std::ios::binary) << bytes;
    adv::test::WritePackage(scratch, "trip", "g1");
    const adv::Adventure_t adventure(scratch.W("trip"));
    const DeviceXfer_t device(scratch.W("volume/"), L"CARD");
    test::AskLog_t answers;
    const struct
    {
        const char* road;
        std::function<void()> send;
    } roads[] = {
        {"the save to a folder",
         [&] { CopyFile(source, scratch.W("volume/POI/poi.opf"), progress, cancel); }},
        {"the copy to a volume",
         [&] {
             CopyFile(source, scratch.W("volume/POI/poi.opf"), progress, cancel,
                      scratch.W("volume"));
         }},
        {"a described device's send",
         [&]
         {
             fil::File_t file(source, fil::File_t::eRead, fil::File_t::eShareRead);
             device.SendFile(file, L"POI/poi.opf", progress, cancel);
         }},
        {"a photo's send",
         [&] { SendPhotoFile(device, source, L"POI/poi.opf", cancel, progress, answers); }},
        {"a map image's send",
         [&]
         {
             SendMapImageFile(device, image, L"POI/poi.opf", thr::TransferPhase_t::eFileCopy,
                              progress, cancel, answers);
         }},
        {"an adventure's send",
         [&] { SendAdvFile(device, adventure, L"POI/poi.opf", cancel, progress, answers); }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        const std::string old(16 * 1024, 'o');
        scratch.Write("volume/POI/poi.opf", old);
        const Opens_t opens(scratch.Path("volume/POI/poi.opf"));
        road.send();
        EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") != old);
        EXPECT_FALSE(opens.Seen());
    }
    EXPECT_TRUE(answers.asked.empty());

    free = 0;
    scratch.Write("volume/POI/poi.opf", std::string(16 * 1024, 'o'));
    const Opens_t opens(scratch.Path("volume/POI/poi.opf"));
    EXPECT_EQ(Refusal(source, scratch.W("volume/POI/poi.opf")),
              L"There is not enough free space in the folder " + scratch.W("volume/POI") +
                  L" to save the file.");
    EXPECT_TRUE(opens.Seen());
}

// A reader opening the old file again and again (a sync client, an indexer, a backup tool)
// while saves over it ask what removing it frees, the new file fitting only in its place,
// never ends the program: each save replaces the file whole or is refused for want of room,
// the old file staying whole.
TEST_F(CopyFileTest, AReaderOpeningTheOldFileNeverEndsASaveThatAsksItsRoom)
{
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why << gcInPlaceSkipped;
    const std::string bytes(64 * 1024, 'n');
    const std::string old(64 * 1024, 'o');
    const std::wstring source = scratch.Write("source.opf", bytes);
    scratch.Write("folder/poi.opf", old);
    const std::string path = scratch.Path("folder/poi.opf").string();
    const std::wstring noSpace = L"There is not enough free space in the folder " +
                                 scratch.W("folder") + L" to save the file.";
    free = 0;
    const tst::Child_t reader(
        [&]
        {
            for (unsigned i = 0;; ++i)
            {
                const int flags = O_RDONLY | O_CLOEXEC | (i % 2 == 0 ? O_NONBLOCK : 0);
                const win::Descriptor_t descriptor(::open(path.c_str(), flags));
            }
        });
    ASSERT_TRUE(reader.Started());
    int replaced = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const std::wstring told = Refusal(source, scratch.W("folder/poi.opf"));
        replaced += told == L"no refusal";
        EXPECT_TRUE(told == L"no refusal" || told == noSpace) << glo::Utf8(told);
        const std::string now = scratch.Read("folder/poi.opf");
        EXPECT_TRUE(now == (replaced > 0 ? bytes : old));
    }
}

TEST_F(CopyFileTest, EveryRefusalComesBeforeTheOldFileIsTouched)
{
    const std::wstring source = scratch.Write("source.opf", "new");
    const std::wstring old = scratch.Write("volume/POI/poi.opf", "old");
    scratch.Write("other/x", "");
    std::filesystem::create_directory_symlink(scratch.Path("other"), scratch.Path("volume/out"));
    const std::wstring root = scratch.W("volume");

    // A source of 4 GiB, sparse.
    const std::wstring huge = scratch.Write("huge.opf", "");
    std::filesystem::resize_file(scratch.Path("huge.opf"), gcCopyLimit);
    EXPECT_THROW(CopyFile(huge, old, progress, cancel), glo::OutOfRange_t);

    // In the words of the destination: a device with a volume root, else a folder.
    EXPECT_EQ(Refusal(scratch.W("missing.opf"), old, root),
              L"There was a problem opening the file to be transferred to the device.");
    EXPECT_EQ(Refusal(scratch.W("missing.opf"), old),
              L"There was a problem opening the file to be saved.");
    EXPECT_EQ(Refusal(source, scratch.W("volume/POI"), root),
              L"There was a problem creating a file on the device.  Please confirm that the "
              L"device is plugged in and turned on and try again.");
    EXPECT_EQ(Refusal(source, scratch.W("volume/POI")),
              L"There was a problem creating the file " + scratch.W("volume/POI") + L".");
    EXPECT_EQ(Refusal(source, L"poi.opf", root), gcDeviceNotFound);
    EXPECT_EQ(Refusal(source, L"poi.opf"), L"The folder for poi.opf could not be found.");
    // A file in the way of the folder.
    EXPECT_EQ(Refusal(source, old + L"/poi.opf", root), gcDeviceNotFound);
    EXPECT_EQ(Refusal(source, old + L"/poi.opf"),
              L"The folder for " + old + L"/poi.opf could not be found.");
    // The volume root must still be mounted.
    EXPECT_EQ(Refusal(source, scratch.W("other/poi.opf"), scratch.W("other")), gcDeviceNotFound);
    EXPECT_EQ(Refusal(source, scratch.W("gone/poi.opf"), scratch.W("gone")), gcDeviceNotFound);
    // Leaving the volume by "..", by a symbolic link, or naming the root itself.
    for (const std::string outside : {"volume/../other/poi.opf", "volume/out/poi.opf", "volume"})
    {
        SCOPED_TRACE(outside);
        EXPECT_EQ(Refusal(source, scratch.W(outside), root),
                  L"The file " + scratch.W(outside) + L" does not lie on the device.");
    }
    EXPECT_EQ(scratch.Read("volume/POI/poi.opf"), "old");
    EXPECT_TRUE(progress.phases.empty());
    EXPECT_EQ(Names("other"), std::vector<std::string>{"x"});
}

TEST_F(CopyFileTest, ASymbolicLinkAtTheDestinationIsNotFollowed)
{
    const std::wstring source = scratch.Write("source.opf", "new");
    scratch.Write("elsewhere.txt", "keep");
    std::filesystem::create_symlink(scratch.Path("elsewhere.txt"), scratch.Path("poi.opf"));
    EXPECT_THROW(CopyFile(source, scratch.W("poi.opf"), progress, cancel), win::FileError_t);
    EXPECT_EQ(scratch.Read("elsewhere.txt"), "keep");
}

// On a volume no link is followed, even one that stays on it, whichever way the copy goes.
TEST_F(CopyFileTest, ALinkOnAVolumeIsRefusedEvenWhenItStaysOnTheVolume)
{
    const std::wstring source = scratch.Write("source.opf", "new");
    scratch.Write("volume/POI/poi.opf", "old");
    std::filesystem::create_directory_symlink(scratch.Path("volume/POI"),
                                              scratch.Path("volume/Inner"));
    std::filesystem::create_symlink(scratch.Path("volume/POI/poi.opf"),
                                    scratch.Path("volume/POI/link.opf"));
    for (const std::uint64_t space : {100 * gcMB, std::uint64_t{0}})
    {
        free = space;
        for (const char* destination : {"volume/Inner/poi.opf", "volume/POI/link.opf"})
        {
            SCOPED_TRACE(destination);
            EXPECT_THROW(
                CopyFile(source, scratch.W(destination), progress, cancel, scratch.W("volume")),
                win::LinkRefused_t);
        }
    }
    EXPECT_EQ(scratch.Read("volume/POI/poi.opf"), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("volume/POI/link.opf")));
}

TEST_F(CopyFileTest, ACancelledCopyLeavesNoPartialFile)
{
    const std::wstring source = scratch.Write("source.opf", std::string(3 * gcCopyChunk, 's'));
    // Standing before the first pass: nothing is made, an old file stays.
    cancel.Set();
    EXPECT_THROW(CopyFile(source, scratch.W("a/poi.opf"), progress, cancel), glo::Terminate_t);
    scratch.Write("b/poi.opf", "old");
    EXPECT_THROW(CopyFile(source, scratch.W("b/poi.opf"), progress, cancel), glo::Terminate_t);
    EXPECT_EQ(Names("a"), std::vector<std::string>{});
    EXPECT_EQ(scratch.Read("b/poi.opf"), "old");

    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why << gcInPlaceSkipped;
    // In place (room only once the old file is gone): the partial file goes too, and the
    // cancel is told as the loss of the old file.
    free = 0;
    test::CancelAfter_t later(1);
    scratch.Write("c/poi.opf", std::string(3 * gcCopyChunk, 'o'));
    std::wstring told;
    try
    {
        CopyFile(source, scratch.W("c/poi.opf"), progress, later);
    }
    catch (const Exception_t& error)
    {
        told = error.Reason();
    }
    EXPECT_EQ(told,
              L"The file " + scratch.W("c/poi.opf") +
                  L" could not be written. There was room for it only in place of the file of "
                  L"that name, which had to be removed first: that file is gone.");
    EXPECT_EQ(Names("c"), std::vector<std::string>{});
}

// The program's quit comes after the first pass.
class QuitAfterFirstPass_t : public IncrementLog_t
{
public:
    void Increment(std::uint32_t n) override
    {
        IncrementLog_t::Increment(n);
        EndCopiesForQuit();
    }
};

// A quit of the program during a copy: beside the old file the copy is taken back, the old
// file whole and no temporary file left; in place, where the old file is already gone, the new
// file is finished. A copy in place that has yet to remove the old file then leaves it.
TEST_F(CopyFileTest, AQuitTakesACopyBesideBackAndFinishesOneInPlace)
{
    const std::string bytes(3 * gcCopyChunk, 'n');
    const std::string old(3 * gcCopyChunk, 'o');
    const std::wstring source = scratch.Write("source.opf", bytes);
    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace);
        if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path());
            inPlace && !why.empty())
            GTEST_SKIP() << why;
        // The quit is the process's for good.
        tst::InFreshProcess(
            [&]
            {
                free = inPlace ? 0 : 100 * gcMB;
                scratch.Write("a/poi.opf", old);
                QuitAfterFirstPass_t quitting;
                if (inPlace)
                {
                    CopyFile(source, scratch.W("a/poi.opf"), quitting, cancel);
                    EXPECT_EQ(scratch.Read("a/poi.opf"), bytes);
                    scratch.Write("b/poi.opf", old);
                    EXPECT_THROW(CopyFile(source, scratch.W("b/poi.opf"), progress, cancel),
                                 glo::Terminate_t);
                    EXPECT_EQ(scratch.Read("b/poi.opf"), old);
                }
                else
                {
                    EXPECT_THROW(CopyFile(source, scratch.W("a/poi.opf"), quitting, cancel),
                                 glo::Terminate_t);
                    EXPECT_EQ(quitting.increments.size(), 1u);
                    EXPECT_EQ(scratch.Read("a/poi.opf"), old);
                }
                EXPECT_EQ(Names("a"), std::vector<std::string>{"poi.opf"});
            });
    }
}

// Its first pass written, the copy halts there, telling the descriptor so.
class HaltAfterFirstPass_t : public IncrementLog_t
{
public:
    explicit HaltAfterFirstPass_t(int told) : mTold(told) {}
    void Increment(std::uint32_t n) override
    {
        IncrementLog_t::Increment(n);
        [[maybe_unused]] const ssize_t written = ::write(mTold, "h", 1);
        for (;;)
            ::pause();
    }

private:
    int mTold;
};

// A copy in a process forked from this one, halted after its first pass: alive until it is
// ended by SIGKILL at the end of the scope. Meant for a process of the test's own, which runs
// no other thread (InFreshProcess).
class HaltedCopy_t
{
public:
    explicit HaltedCopy_t(const std::function<void(XferProgress_t&)>& copy)
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(0, ::pipe2(ends, O_CLOEXEC));
        const win::Descriptor_t ready(ends[0]);
        win::Descriptor_t told(ends[1]);
        mCopy.emplace(
            [&]
            {
                HaltAfterFirstPass_t halting(told.Get());
                try
                {
                    copy(halting);
                }
                catch (...)
                {
                }
            });
        told.Close();
        char seen = 0;
        mHalted = ::read(ready.Get(), &seen, 1) == 1;
    }
    bool Halted() const { return mHalted; }

private:
    std::optional<tst::Child_t> mCopy;
    bool mHalted = false;
};

// Kills the copy after its first pass over the old file at volume/POI/poi.opf: the name then
// holds the old file whole, or nothing where the copy was in place, and the killed copy's hidden
// file lies beside it. False where the copy did not halt or left another listing.
bool KillOverTheOldFile(const std::function<void(XferProgress_t&)>& copy,
                        tst::ScratchFolder_t& scratch, const std::string& old, bool inPlace)
{
    scratch.Write("volume/POI/poi.opf", old);
    {
        const HaltedCopy_t killed(copy);
        if (!killed.Halted())
        {
            ADD_FAILURE() << "the copy did not halt after its first pass";
            return false;
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("volume/POI")))
        names.push_back(entry.path().filename().string());
    const bool kept = std::erase(names, "poi.opf") == 1;
    EXPECT_EQ(kept, !inPlace);
    EXPECT_TRUE(!kept || scratch.Read("volume/POI/poi.opf") == old);
    if (names.size() != 1)
    {
        ADD_FAILURE() << names.size() << " names beside poi.opf where the hidden file was awaited";
        return false;
    }
    EXPECT_TRUE(names.front().starts_with(".poi.opf.")) << names.front();
    return true;
}

// A copy ended by SIGKILL in its middle (as a crash or a power cut ends it), beside the old
// file or in its place, on a volume or in a folder of the computer: the name then holds the old
// file whole or nothing, never a part of the new one. The next copy of that name, in a process
// that never ran the killed one, leaves only the new file, also where what the killed copy
// left holds the room.
TEST_F(CopyFileTest, ACopyKilledInItsMiddleLeavesTheOldFileOrNothingAndTheNextCopyNoHiddenFile)
{
    const std::string bytes(3 * gcCopyChunk, 'n');
    // Room for the new file in place of the old one.
    const std::string old(4 * gcCopyChunk, 'o');
    const std::wstring source = scratch.Write("source.opf", bytes);
    const std::wstring destination = scratch.W("volume/POI/poi.opf");
    for (const bool inPlace : {false, true})
        for (const bool onVolume : {true, false})
        {
            SCOPED_TRACE(std::string(inPlace ? "in place" : "beside") +
                         (onVolume ? " on a volume" : " in a folder"));
            if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path());
                inPlace && !why.empty())
                GTEST_SKIP() << why << gcInPlaceSkipped;
            const std::optional<std::wstring> root =
                onVolume ? std::optional<std::wstring>(scratch.W("volume")) : std::nullopt;
            const auto copy = [&](XferProgress_t& told)
            { CopyFile(source, destination, told, cancel, root); };
            tst::InFreshProcess(
                [&]
                {
                    free = inPlace ? 0 : 100 * gcMB;
                    if (!KillOverTheOldFile(copy, scratch, old, inPlace))
                        return;

                    // Where the room was only in place, what the killed copy left holds it.
                    if (inPlace)
                        SetFreeSpaceQuery(
                            [&](const std::wstring&) -> std::uint64_t
                            { return Names("volume/POI").empty() ? bytes.size() : 0; });
                    copy(progress);
                    EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") == bytes);
                    EXPECT_EQ(Names("volume/POI"), std::vector<std::string>{"poi.opf"});
                });
        }
}

// A card whose free space the test tells.
class ToldFreeSpace_t : public DeviceXfer_t
{
public:
    ToldFreeSpace_t(const std::wstring& root, std::function<std::uint64_t()> free)
        : DeviceXfer_t(root, L"CARD"), mFree(std::move(free))
    {
    }
    using DeviceXfer_t::FreeSpace;
    std::uint64_t FreeSpace() const override { return mFree(); }

private:
    std::function<std::uint64_t()> mFree;
};

// The same for a file sent to a card through the device layer, beside the old file or in its
// place: the name holds the old file whole or nothing, and the next send of that name leaves
// only the new file.
TEST_F(CopyFileTest, ASendKilledInItsMiddleLeavesTheOldFileOrNothingAndTheNextSendNoHiddenFile)
{
    const std::string bytes(3 * DeviceXfer_t::gcBlockSize, 'n');
    const std::string old(4 * DeviceXfer_t::gcBlockSize, 'o');
    const std::wstring source = scratch.Write("source.opf", bytes);
    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "beside");
        if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path());
            inPlace && !why.empty())
            GTEST_SKIP() << why << gcInPlaceSkipped;
        std::function<std::uint64_t()> cardFree = [&] { return inPlace ? 0 : 100 * gcMB; };
        const ToldFreeSpace_t card(scratch.W("volume/"), [&] { return cardFree(); });
        const auto send = [&](XferProgress_t& told)
        {
            fil::File_t input(source, fil::File_t::eRead, fil::File_t::eShareRead);
            card.SendFile(input, L"POI/poi.opf", told, cancel);
        };
        tst::InFreshProcess(
            [&]
            {
                if (!KillOverTheOldFile(send, scratch, old, inPlace))
                    return;

                // Where the room was only in place, what the killed send left holds it.
                if (inPlace)
                    cardFree = [&]() -> std::uint64_t
                    { return Names("volume/POI").empty() ? bytes.size() : 0; };
                send(progress);
                EXPECT_TRUE(scratch.Read("volume/POI/poi.opf") == bytes);
                EXPECT_EQ(Names("volume/POI"), std::vector<std::string>{"poi.opf"});
            });
    }
}

// A write that runs out of room after the old file had to go for it: the loss is told in the
// words of the destination, with the cause, and no partial file stays.
TEST_F(CopyFileTest, AWriteFailingAfterTheOldFileWentTellsItsLossAndCause)
{
    tst::WhereItMayMount(
        [&]
        {
            const std::wstring source = scratch.Write("source.opf", std::string(256 * 1024, 'n'));
            const test::SmallVolume_t volume(scratch.Path("volume"), 64 * 1024);
            if (!volume.Mounted())
                GTEST_SKIP() << "no small volume can be mounted here";
            const std::wstring old = scratch.Write("volume/poi.opf", std::string(16 * 1024, 'o'));
            const std::wstring gone =
                L" There was room for it only in place of the file of that name, "
                L"which had to be removed first: that file is gone.\n\nThere is "
                L"not enough room on the disk for " +
                old + L".";
            // The space asked says the new file fits only once the old one is gone.
            free = 250 * 1024;
            EXPECT_EQ(Refusal(source, old, scratch.W("volume")),
                      L"The file " + old + L" could not be written to the device." + gone);
            EXPECT_FALSE(std::filesystem::exists(scratch.Path("volume/poi.opf")));
            scratch.Write("volume/poi.opf", std::string(16 * 1024, 'o'));
            EXPECT_EQ(Refusal(source, old), L"The file " + old + L" could not be written." + gone);
            EXPECT_EQ(Names("volume"), std::vector<std::string>{});
        });
}

TEST(MountPoint, TheRootIsOneAndAnOrdinaryFolderIsNot)
{
    tst::ScratchFolder_t scratch;
    EXPECT_TRUE(IsMountPoint(L"/"));
    EXPECT_FALSE(IsMountPoint(scratch.W()));
    EXPECT_FALSE(IsMountPoint(scratch.W("missing")));
}
} // namespace
