/*
 * Checks the writing and reading of user-data card images by round trips through real files in a
 * scratch folder. The fixture loads a small database, Written makes an image of it and Read loads
 * an image into an empty database, whose contents are then compared as one line of text. Open,
 * Replace and FileBytes reach below that level, to the partitions and files inside an image, for
 * the tests that lay out their own disks or damage single files. Messages to the user are
 * collected in a log instead of being shown.
 */
#include "ODX/odx_AdmFile.h"

#include "ADM/tests/adm_TestSupport.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_AppMetaData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace odx
{
namespace adm_file
{
namespace
{
using test::Contents;
using test::Kinds;

// 8 MiB, or 8388608 bytes. It lies far below the 4 GiB limit, so this number and not the limit
// decides the size of the images made with it.
constexpr std::uint64_t gcCardSpace = 8 << 20;

// Names each phase as it is told.
class PhaseNames_t : public AdmImagePhaseChangeIntf_t
{
public:
    // Each phase adds its word and a space, so the string shows order and repetition as well as
    // presence. It keeps growing until a test clears it.
    void TransferringWaypoints() override { names += "wpt "; }
    void TransferringProximityWaypoints() override { names += "prx "; }
    void TransferringRoutes() override { names += "rte "; }
    void TransferringTracks() override { names += "trk "; }
    std::string names;
};

// Every test gets its own folder, message log and user data, so changes made by one do not reach
// another.
class AdmFile : public ::testing::Test
{
protected:
    AdmFile()
    {
        gpxex::ReadDatabaseFromDocument(mScratch.Write("in.gpx", test::gcUserDataGpx), mNever,
                                        mUserData);
        // Bravo alerts within 100 m: a proximity waypoint too.
        const odb::WaypointId_t bravo(odb::Name_t(L"Bravo"), odb::WaypointType_t::UserWaypoint);
        // A copy is changed and handed back through wpt_update, so the change goes through the
        // database instead of altering the stored waypoint behind its back.
        odb::Waypoint_t alerting = mUserData.wpt_find(bravo)->second;
        alerting.Proximity(100.0);
        mUserData.wpt_update(bravo, alerting, false);
    }

    // An empty file, as the callers' temporary files are.
    std::wstring NewFile(const std::string& name) { return mScratch.Write(name, ""); }

    std::wstring Written(const odb::Database_t& database, const XferTypes_t& types,
                         glo::Optional_t<std::uint64_t> space = gcCardSpace,
                         const std::string& name = "userdata.adm")
    {
        // The file has to be there before the write, because WriteAdmFile refuses a missing path.
        // A test that still needs its first image passes another name for the second.
        const std::wstring path = NewFile(name);
        WriteAdmFile(mBox, mNever, database, types, L"CARD", space, path);
        return path;
    }

    odb::Database_t Read(const std::wstring& path, const XferTypes_t& types)
    {
        // Starts from an empty database each time, so the contents compared afterwards come from
        // the image alone.
        odb::Database_t database(odb::Name_t(L"Card"), 32);
        ReadAdmFile(mProgress, mNever, path, types, database);
        return database;
    }

    glo::SmartPtr_t<dsk::Disk_t> Open(const std::wstring& path)
    {
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, false, mNever));
        return glo::SmartPtr_t<dsk::Disk_t>(new dsk::Disk_t(medium, 8));
    }

    // Writes the bytes over a file of the user-data partition (the last one).
    void Replace(const std::wstring& path, const std::wstring& name,
                 const std::vector<unsigned char>& bytes)
    {
        const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
        // Needs at least one partition: with a count of 0 the unsigned subtraction would wrap to a
        // huge index.
        dsk::Partition_t& partition = disk->GetPartition(disk->PartitionCount() - 1);
        dsk::File_t file(name, partition.RootDirectory(), dsk::File_t::eWrite, disk);
        file.Write(bytes.data(), bytes.size());
        // Cuts off what the old file had beyond the new bytes; a shorter replacement would
        // otherwise keep the old tail.
        file.Truncate();
        // The file is closed before the disk it was opened on.
        file.Close();
        disk->Close();
    }

    std::vector<unsigned char> FileBytes(const std::wstring& path, const std::wstring& name)
    {
        const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
        dsk::Partition_t& partition = disk->GetPartition(disk->PartitionCount() - 1);
        dsk::File_t file(name, partition.RootDirectory(), dsk::File_t::eRead, disk);
        std::vector<unsigned char> bytes(file.Size());
        file.Read(bytes.data(), bytes.size());
        return bytes;
    }

    tst::ScratchFolder_t mScratch;
    const thr::CancelRequestedFunctor_t mNever{nullptr};
    thr::Progress_t mProgress;
    test::AskLog_t mBox;
    odb::Database_t mUserData{odb::Name_t(L"Test"), 32};
};

TEST_F(AdmFile, AnImageReadsBackWithTheChosenKinds)
{
    const std::wstring image = Written(mUserData, XferTypes_t(true));
    EXPECT_EQ(Contents(Read(image, XferTypes_t(true))), L"Alpha Bravo Charlie | Way | Walk");
    // The image holds all kinds, so the narrowing here is done by the reader.
    EXPECT_EQ(Contents(Read(image, Kinds(false, false, true))), L"| | Walk");
    // Charlie is missing although the full read lists it: it arrives with the route, not with the
    // waypoints alone.
    EXPECT_EQ(Contents(Read(image, Kinds(true, false, false))), L"Alpha Bravo | |");
    EXPECT_TRUE(mBox.asked.empty());

    // The files in the order they are read, those of kinds not chosen passed over.
    odb::Database_t database(odb::Name_t(L"Card"), 32);
    PhaseNames_t phases;
    ReadAdmImage(mProgress, phases, Open(image), XferTypes_t(true), database);
    EXPECT_EQ(phases.names, "prx wpt rte trk ");
    // The recorder appends, so without this the second result would follow the first.
    phases.names.clear();
    // All kinds are asked for, but the image was written with routes alone; a file that is not
    // there is passed over without announcing its phase.
    ReadAdmImage(mProgress, phases,
                 Open(Written(mUserData, Kinds(false, true, false), gcCardSpace, "routes.adm")),
                 XferTypes_t(true), database);
    EXPECT_EQ(phases.names, "rte ");
}

TEST_F(AdmFile, ProximityWaypointsAreWrittenOnlyWhenTheDatabaseHasSome)
{
    PhaseNames_t phases;
    // The image is first made with no kinds chosen and then written again with all of them.
    // Writing announces waypoints before proximity waypoints, the reverse of the reading order.
    WriteAdmImage(mProgress, phases, mUserData, XferTypes_t(true),
                  Open(Written(mUserData, Kinds(false, false, false))));
    EXPECT_EQ(phases.names, "wpt prx rte trk ");

    // Works on a copy, in which Bravo loses its distance and no proximity waypoint is left. All
    // kinds are still requested, so the missing file below is due to the data and not to the
    // selection.
    odb::Database_t plain(mUserData);
    const odb::WaypointId_t bravo(odb::Name_t(L"Bravo"), odb::WaypointType_t::UserWaypoint);
    odb::Waypoint_t quiet = plain.wpt_find(bravo)->second;
    quiet.Proximity({});
    plain.wpt_update(bravo, quiet, false);
    const glo::SmartPtr_t<dsk::Disk_t> disk = Open(Written(plain, XferTypes_t(true)));
    const dsk::Directory_t root = disk->GetPartition(0).RootDirectory();
    EXPECT_TRUE(root.FileExists(L"USERDATA.WPT"));
    EXPECT_FALSE(root.FileExists(L"USERDATA.PRX"));
}

TEST_F(AdmFile, TheImageIsSizedToTheFreeSpaceUpTo4GiB)
{
    // FFFFFFFF is one byte less than 4 GiB. Exactly 4 GiB, 5 GiB and an unknown free space must
    // all end at the same geometry, while 8 MiB gets one of its own.
    const std::uint64_t largest = dsk::LargestGeometryFittingIn(0xFFFFFFFF).Sectors();
    const struct
    {
        glo::Optional_t<std::uint64_t> space;
        std::uint64_t sectors;
    } cases[] = {
        {std::uint64_t{0xFFFFFFFF}, largest},
        {std::uint64_t{1} << 32, largest},
        {std::uint64_t{5} << 30, largest},
        {{}, largest},
        {gcCardSpace, dsk::LargestGeometryFittingIn(gcCardSpace).Sectors()},
    };
    for (const auto& c : cases)
    {
        const glo::SmartPtr_t<dsk::Disk_t> disk =
            Open(Written(mUserData, XferTypes_t(true), c.space));
        // The size of the disk is counted in sectors, not bytes.
        EXPECT_EQ(disk->Size(), c.sectors);
        EXPECT_EQ(disk->PartitionCount(), 1u);
        EXPECT_EQ(disk->GetPartition(0).Label(), L"USERDATA");
    }
}

TEST_F(AdmFile, ACardWithoutRoomIsToldAndEndsTheTransfer)
{
    // No geometry fits 100 bytes; 8 KiB leaves no room for a root directory.
    for (const std::uint64_t space : {std::uint64_t{100}, std::uint64_t{8192}})
    {
        // Both rounds share one log, and each has to find exactly one message in it.
        mBox.asked.clear();
        const std::wstring path = NewFile("small.adm");
        // The user has been told by then, so the transfer ends with the exception that leaves the
        // thread and not with an error someone would report again.
        EXPECT_THROW(WriteAdmFile(mBox, mNever, mUserData, XferTypes_t(true), L"CARD",
                                  glo::Optional_t<std::uint64_t>(space), path),
                     glo::ExitThread_t);
        ASSERT_EQ(mBox.asked.size(), 1u) << space;
        EXPECT_EQ(mBox.asked[0].first, L"There is not enough free disk space on CARD.\nPlease "
                                       L"free up some space and try again.");
        EXPECT_EQ(mBox.asked[0].second, 48u);
        // With 100 bytes there is no geometry to begin with, so the file must still be empty. The
        // 8 KiB case makes no claim about what the file holds afterwards.
        if (space == 100)
        {
            EXPECT_EQ(mScratch.Read("small.adm"), "");
        }
    }
}

TEST_F(AdmFile, AnImageIsWrittenOnlyIntoARegularFileReachedThroughNoLink)
{
    const std::wstring target = mScratch.Write("target.adm", "old");
    const std::wstring link = mScratch.W("link.adm");
    ASSERT_EQ(::symlink(glo::Utf8(target).c_str(), glo::Utf8(link).c_str()), 0);
    EXPECT_THROW(
        WriteAdmFile(mBox, mNever, mUserData, XferTypes_t(true), L"CARD", gcCardSpace, link),
        fil::BadFile_t);
    // The old text proves that the link was refused before its target was opened for writing and
    // emptied.
    EXPECT_EQ(mScratch.Read("target.adm"), "old");
    // A missing file is an error and is not created. Neither refusal shows a message, unlike a
    // card without room.
    EXPECT_THROW(WriteAdmFile(mBox, mNever, mUserData, XferTypes_t(true), L"CARD", gcCardSpace,
                              mScratch.W("missing.adm")),
                 fil::FileNotFound_t);
    EXPECT_TRUE(mBox.asked.empty());
}

TEST_F(AdmFile, AMapPartitionReadsAsEmptyAndGetsTheUserDataBehindIt)
{
    // Builds a card that holds a map set and no user data, with the file closed before the disk.
    // The block ends the use of the medium before the path is opened again.
    const std::wstring path = NewFile("maps.img");
    {
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, false, mNever));
        const dsk::Geometry_t geometry = dsk::LargestGeometryFittingIn(gcCardSpace);
        const glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, 8, geometry, false));
        dsk::Partition_t& maps = disk->CreatePartition(
            L"MAPS", dsk::PartitionParams_t(static_cast<std::uint32_t>(geometry.Sectors())), true);
        maps.Format(16);
        dsk::File_t set(L"VANTRELL.VTL", maps.RootDirectory(), dsk::File_t::eWrite, disk);
        set.Write("map set", 7);
        set.Close();
        disk->Close();
    }
    // A card without user data is an ordinary case: the read succeeds and adds nothing.
    EXPECT_EQ(Contents(Read(path, XferTypes_t(true))), L"| |");

    {
        PhaseNames_t phases;
        const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
        WriteAdmImage(mProgress, phases, mUserData, XferTypes_t(true), disk);
        disk->Close();
    }
    const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
    ASSERT_EQ(disk->PartitionCount(), 2u);
    // The map partition must come through the write with its file, the user data going into a
    // second partition that the next read then finds.
    EXPECT_TRUE(disk->GetPartition(0).RootDirectory().FileExists(L"VANTRELL.VTL"));
    EXPECT_EQ(disk->GetPartition(1).Label(), L"USERDATA");
    EXPECT_EQ(Contents(Read(path, XferTypes_t(true))), L"Alpha Bravo Charlie | Way | Walk");
}

TEST_F(AdmFile, AnImageOfThreePartitionsReadsAsEmptyAndIsNotWritten)
{
    const std::wstring path = NewFile("three.img");
    {
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, false, mNever));
        const dsk::Geometry_t geometry = dsk::LargestGeometryFittingIn(gcCardSpace);
        const glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, 8, geometry, false));
        // The division rounds down, so the three shares never add up to more than the disk: 100
        // sectors would give 33 each, 99 in all.
        const auto third = static_cast<std::uint32_t>(geometry.Sectors() / 3);
        for (const wchar_t* label : {L"ONE", L"TWO", L"USERDATA"})
            disk->CreatePartition(label, dsk::PartitionParams_t(third), true).Format(16);
        {
            // The third partition carries the user-data label and a waypoint file whose four bytes
            // are no waypoint list. An empty result without an error therefore shows that the file
            // was not even read.
            dsk::File_t waypoints(L"USERDATA.WPT", disk->GetPartition(2).RootDirectory(),
                                  dsk::File_t::eWrite, disk);
            waypoints.Write("kept", 4);
            waypoints.Close();
        }
        disk->Close();
    }
    const std::vector<unsigned char> before = FileBytes(path, L"USERDATA.WPT");
    EXPECT_EQ(Contents(Read(path, XferTypes_t(true))), L"| |");

    PhaseNames_t phases;
    const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
    // The refusal has to come before the first phase is announced and before anything is changed;
    // the partition count and the file bytes are compared below to prove it.
    EXPECT_THROW(WriteAdmImage(mProgress, phases, mUserData, XferTypes_t(true), disk), Exception_t);
    EXPECT_EQ(phases.names, "");
    disk->Close();
    EXPECT_EQ(Open(path)->PartitionCount(), 3u);
    EXPECT_EQ(FileBytes(path, L"USERDATA.WPT"), before);
}

TEST_F(AdmFile, AUserDataPartitionIsFormattedAnew)
{
    const std::wstring path = Written(mUserData, XferTypes_t(true));
    odb::Database_t other(odb::Name_t(L"Test"), 32);
    other.wpt_insert(odb::WaypointId_t(odb::Name_t(L"Zulu"), odb::WaypointType_t::UserWaypoint),
                     odb::Waypoint_t());
    {
        PhaseNames_t phases;
        const glo::SmartPtr_t<dsk::Disk_t> disk = Open(path);
        // Writes waypoints alone over an image that held every kind. Reading all kinds back must
        // give Zulu and nothing else, so the old route and track files may not survive next to the
        // new list.
        WriteAdmImage(mProgress, phases, other, Kinds(true, false, false), disk);
        disk->Close();
    }
    EXPECT_EQ(Open(path)->PartitionCount(), 1u);
    EXPECT_EQ(Contents(Read(path, XferTypes_t(true))), L"Zulu | |");
}

TEST_F(AdmFile, ADamagedCardIsToldAndLeavesTheDatabaseAsItWas)
{
    // Taken from the same metadata at run time, so the expected message follows the name the
    // program goes by.
    const std::wstring product = win::AppMetaData().ProductName();
    const std::wstring unreadable =
        L"There was a problem reading from the card.  Please try re-writing it.";
    const std::wstring newer = L"Some or all of the data on this card cannot be read by this "
                               L"version of " +
                               product + L".";
    const std::wstring good = Written(mUserData, XferTypes_t(true), gcCardSpace, "good.adm");

    // The route list's byte sum no longer holds: the waypoints read before it go too.
    const std::wstring route = Written(mUserData, XferTypes_t(true), gcCardSpace, "route.adm");
    std::vector<unsigned char> routeBytes = FileBytes(route, L"USERDATA.RTE");
    // An exclusive or with a value other than zero changes the byte whatever it was (00 becomes
    // 5A), and one changed byte is enough to alter the sum.
    routeBytes[20] ^= 0x5A;
    Replace(route, L"USERDATA.RTE", routeBytes);
    // A waypoint list of a newer version.
    const std::wstring version = Written(mUserData, XferTypes_t(true), gcCardSpace, "version.adm");
    Replace(version, L"USERDATA.WPT",
            adm::test::WaypointFile({}, adm::test::AdmBuilder(), 0, 0, 200));
    // No image at all, no regular file, and a link to a good image.
    const std::wstring noImage = mScratch.Write("garbage.adm", std::string(4096, 'x'));
    // A plain open of a pipe for reading waits until someone writes to it, so this case would hang
    // if the reader opened the path without looking at its type first.
    const std::wstring pipe = mScratch.W("pipe.adm");
    ASSERT_EQ(::mkfifo(glo::Utf8(pipe).c_str(), 0600), 0);
    const std::wstring link = mScratch.W("link.adm");
    ASSERT_EQ(::symlink(glo::Utf8(good).c_str(), glo::Utf8(link).c_str()), 0);

    const struct
    {
        std::wstring path;
        std::wstring told;
    } cases[] = {{route, unreadable},
                 {version, newer},
                 {noImage, unreadable},
                 {pipe, unreadable},
                 {link, unreadable}};
    for (const auto& c : cases)
    {
        odb::Database_t database(odb::Name_t(L"Card"), 32);
        // Puts a track into the database beforehand. With an empty one, a rollback could not be
        // told from wiping everything; here the track has to survive while the waypoints of the
        // failed read vanish.
        ReadAdmFile(mProgress, mNever, good, Kinds(false, false, true), database);
        mBox.asked.clear();
        // The overload with the message box tells the user once and still throws, so the caller
        // learns of the failure too.
        EXPECT_THROW(ReadAdmFile(mBox, mProgress, mNever, c.path, XferTypes_t(true), database),
                     glo::Exception_t);
        EXPECT_EQ(Contents(database), L"| | Walk");
        ASSERT_EQ(mBox.asked.size(), 1u);
        // The link leads to an image that reads well, yet it must get the same message as a
        // damaged card: it is refused for being a link.
        EXPECT_EQ(mBox.asked[0].first, c.told) << glo::Utf8(c.path);
        EXPECT_EQ(mBox.asked[0].second, 48u);
    }
}
} // namespace
} // namespace adm_file
} // namespace odx
