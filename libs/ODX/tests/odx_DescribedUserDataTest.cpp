// User data, fitness history and photos on a described volume: the format the description
// names, the newer file read back, the failures as the user is told of them, and the links
// of photos sent.

#include "ODX/odx_GpxFile.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FitFixture.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_UserDataFixture.h"
#include "XIF/tests/xif_TestPhoto.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "OFI/ofi_Database.h"
#include "TST/tst_Mount.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileTimes.h"
#include "XIF/xif_Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace odx
{
namespace described_user_data
{
namespace
{
using test::Contents;
using test::Kinds;

// One file entry of a description. Without a base name the BaseName element is left out, and a
// file sent through such an entry is called Temp, as in Orvelt/NewFiles/Temp.gpx.
std::string FileEntry(const std::string& identifier, const std::string& folder,
                      const std::string& extension, bool toUnit,
                      const std::string& baseName = std::string())
{
    return "<File><Specification><Identifier>" + identifier +
           "</Identifier></Specification><Location><Path>" + folder + "</Path>" +
           (baseName.empty() ? std::string() : "<BaseName>" + baseName + "</BaseName>") +
           "<FileExtension>" + extension + "</FileExtension></Location><TransferDirection>" +
           (toUnit ? "InputToUnit" : "OutputFromUnit") + "</TransferDirection></File>\n";
}

const std::string gcGpxId = "http://www.topografix.com/GPX/1/1";
const std::string gcAdmId = "ADM 1.1 Default";

// GPX both ways ("Orvelt/GPX/Current.gpx" given back), ADM as asked.
std::string GpsData(bool admToUnit, bool admFromUnit, bool gpx = true)
{
    std::string files;
    if (admToUnit)
        files += FileEntry(gcAdmId, "Orvelt/userdata", "adm", true, "userdata");
    if (admFromUnit)
        files += FileEntry(gcAdmId, "Orvelt/userdata", "adm", false, "userdata");
    // GPX goes in and comes out through different folders, so a file just sent is not what a
    // receive reads. A test that wants it back has to copy it to Orvelt/GPX/Current.gpx itself.
    if (gpx)
        files += FileEntry(gcGpxId, "Orvelt/NewFiles", "gpx", true) +
                 FileEntry(gcGpxId, "Orvelt/GPX", "gpx", false, "Current");
    // The activities entry is present whatever the arguments, so a device that takes neither GPX
    // nor ADM still has a valid description with one data type for user data and one for fitness.
    return "<MassStorageMode><DataType><Name>GPSData</Name>" + files +
           "</DataType><DataType><Name>FIT_TYPE_4</Name>" +
           FileEntry("FIT", "Orvelt/Activities", "fit", false) + "</DataType></MassStorageMode>\n";
}

// Each test opens a device on the "unit" subfolder, transfers to or from it, and then looks at the
// files, the logged phases and the logged questions. Those two logs run on through a test, so a
// check made after several transfers covers them all.
class DescribedUserData : public ::testing::Test
{
protected:
    DescribedUserData()
    {
        const std::wstring gpx = scratch.Write("fixture.gpx", test::gcUserDataGpx);
        // The sample data is read through the same GPX reader that the device uses, with all three
        // kinds wanted. Comparing Contents of a received database with it therefore tests a full
        // round trip.
        ReadGpxFile(progress, gpx, Kinds(true, true, true), fixture, never);
    }

    glo::AutoPtr<OrveltMassStorage_t> Open(const std::string& children)
    {
        // Rewrites the description each time, so the folder must already be what the test wants it
        // to be; the small-volume test has to mount first and open afterwards.
        const std::wstring description =
            scratch.Write("unit/Orvelt/OrveltDevice.xml", test::Description(children));
        return glo::AutoPtr<OrveltMassStorage_t>(
            new OrveltMassStorage_t(scratch.W("unit/"), description, OrveltDeviceFileFactory_t()));
    }
    bool OnUnit(const std::string& path) const
    {
        return std::filesystem::exists(scratch.Path("unit/" + path));
    }
    // True when the last phase logged is completion with 0. The empty check has to come first,
    // since back() on an empty vector is undefined.
    bool Ended() const
    {
        return !progress.phases.empty() &&
               progress.phases.back() == std::make_pair(thr::TransferPhase_t::eComplete, 0u);
    }

    // Declared first and so destroyed last, after the databases and logs that the tests fill from
    // its files.
    win::test::ScratchFolder_t scratch;
    odb::Database_t fixture{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    // A limit set high enough that the transfers here run to their end; a limit of 0, as in the
    // activities test, cancels from the start.
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(DescribedUserData, SendsGpxAndReadsTheFileTheDeviceGivesBack)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
    unit->SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    ASSERT_TRUE(OnUnit("Orvelt/NewFiles/Temp.gpx"));
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(answers.asked.empty());

    std::filesystem::create_directories(scratch.Path("unit/Orvelt/GPX"));
    // Plays the device's part by putting the sent file where the description says it is given
    // back.
    std::filesystem::copy_file(scratch.Path("unit/Orvelt/NewFiles/Temp.gpx"),
                               scratch.Path("unit/Orvelt/GPX/Current.gpx"));
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    unit->ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
    EXPECT_EQ(Contents(received), Contents(fixture));
}

// On a small volume the file fits when the free space with the blocks of the file it replaces
// holds it; the same old file with a hole for its block gives nothing back, and the new file is
// refused, the old file kept.
TEST_F(DescribedUserData, TheBlocksOfTheFileItReplacesCountAsFreeSpace)
{
    // The work is passed as a lambda because mounting may be possible only in a suitable
    // environment. A skip inside it returns from the lambda alone.
    tst::WhereItMayMount(
        [&]
        {
            constexpr std::uint64_t page = 4096;
            for (const bool sparse : {false, true})
            {
                SCOPED_TRACE(sparse);
                // 64 pages are 262144 bytes. A new volume for each round means that the filler and
                // the old file of the first round cannot upset the second.
                const test::SmallVolume_t volume(scratch.Path("unit"), 64 * page);
                if (!volume.Mounted())
                    GTEST_SKIP() << "no small volume can be mounted here";
                // Opened only after mounting, so that the description is written onto the small
                // volume and not into the folder beneath it.
                glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
                unit->SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
                // The first send only measures the file. Take a size of 5000: it needs two pages,
                // 8192 bytes, and the filler will leave 4096 free. An old file with a real block
                // adds 4096 and the new one just fits; an old file with a hole adds nothing and it
                // does not.
                const std::uint64_t size =
                    std::filesystem::file_size(scratch.Path("unit/Orvelt/NewFiles/Temp.gpx"));
                // An old file of one page, and a filler that leaves whole pages free, one page less
                // than the new file takes.
                const std::uint64_t free = (size + page - 1) / page * page - page;
                scratch.Write("unit/Orvelt/NewFiles/Temp.gpx",
                              sparse ? "" : std::string(page, 'o'));
                // Both old files end with the same length of one page. The written one already has
                // it; the other is extended without data, which leaves a hole with no block behind
                // it.
                std::filesystem::resize_file(scratch.Path("unit/Orvelt/NewFiles/Temp.gpx"), page);
                // The free space is measured after the old file is in place, so the filler's
                // length already accounts for the block that file does or does not hold.
                scratch.Write("unit/filler", std::string(volume.Free() - free, 'f'));
                // The case is decided by a single page, so the test stops here if the filler took
                // more or less than planned.
                ASSERT_EQ(volume.Free(), free);
                // Drops anything logged by the measuring send, so that the count below belongs to
                // the second send alone.
                answers.asked.clear();
                bool sent = true;
                try
                {
                    unit->SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
                }
                catch (const glo::ExitThread_t&)
                {
                    // A refused send tells the user once and then leaves by this exception, hence
                    // the one question expected below.
                    sent = false;
                }
                EXPECT_EQ(sent, !sparse);
                // After a refusal the old file still has its one page, which shows that space is
                // checked before the old file is given up.
                EXPECT_EQ(std::filesystem::file_size(scratch.Path("unit/Orvelt/NewFiles/Temp.gpx")),
                          sent ? size : page);
                EXPECT_EQ(answers.asked.size(), sent ? 0u : 1u);
            }
        });
}

TEST_F(DescribedUserData, ADeviceTakingBothGetsAnAdmFileOnly)
{
    // The description accepts GPX as well, so the missing Temp.gpx shows a choice of ADM and not a
    // lack of support. The ADM file takes the base name its entry gives.
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(true, false));
    unit->SendDatabase(fixture, Kinds(true, true, true), never, progress, answers);
    EXPECT_TRUE(OnUnit("Orvelt/userdata/userdata.adm"));
    EXPECT_FALSE(OnUnit("Orvelt/NewFiles/Temp.gpx"));
}

TEST_F(DescribedUserData, ADeviceTakingNeitherFormatSaysSo)
{
    // Only the activities entry is left, so neither direction finds a format it knows.
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false, false));
    for (const bool send : {true, false})
    {
        try
        {
            if (send)
                unit->SendDatabase(fixture, Kinds(true, false, false), never, progress, answers);
            else
                unit->ReceiveDatabase(fixture, Kinds(true, false, false), never, progress, answers);
            // Reached only if the call returned without throwing; the streamed value tells which
            // direction it was.
            ADD_FAILURE() << send;
        }
        catch (const glo::CommunicationsError_t& error)
        {
            // This failure reaches the caller as a CommunicationsError_t carrying the reason,
            // unlike an unreadable file, which is told to the user and ends in ExitThread_t.
            EXPECT_EQ(error.Reason(), L"Device does not support any known file formats");
        }
    }
    // Without user data nothing is asked of the description.
    unit->SendDatabase(fixture, XferTypes_t(true, false, false, false, false), never, progress,
                       answers);
}

TEST_F(DescribedUserData, TheNewerFileIsReadAndNeitherIsNoError)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(true, true));
    odb::Database_t none(odb::Name_t(L"Test"), 32);
    // Neither file exists yet. The receive returns quietly and reports no phase, not even
    // completion.
    unit->ReceiveDatabase(none, Kinds(true, true, true), never, progress, answers);
    EXPECT_TRUE(progress.phases.empty());

    // Holds the tracks alone, so its contents differ from the full sample and the comparison below
    // reveals which file was read.
    odb::Database_t tracks(odb::Name_t(L"Test"), 32);
    ReadGpxFile(progress, scratch.Write("t.gpx", test::gcUserDataGpx), Kinds(false, false, true),
                tracks, never);
    // Both files are written straight to the places the description reads from, the tracks as ADM
    // and the full sample as GPX.
    unit->SendDatabaseFile(tracks, Kinds(true, true, true), never, progress, answers,
                           scratch.W("unit/Orvelt/userdata/userdata.adm"));
    unit->SendDatabaseFile(fixture, Kinds(true, true, true), never, progress, answers,
                           scratch.W("unit/Orvelt/GPX/Current.gpx"));
    const glo::Time_t time(2024, 5, 1);
    // With 0 both files carry the same time and the GPX file is read; with 1 the ADM file is later
    // and is read instead. A tie therefore goes to GPX.
    for (const long admLater : {0L, 1L})
    {
        // Both times are set explicitly, because the order in which the files were written would
        // otherwise decide the outcome.
        win::SetFileWriteTimeStamp(scratch.W("unit/Orvelt/GPX/Current.gpx"), time);
        win::SetFileWriteTimeStamp(scratch.W("unit/Orvelt/userdata/userdata.adm"),
                                   glo::Time_t(time.Get() + admLater));
        odb::Database_t received(odb::Name_t(L"Test"), 32);
        unit->ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers);
        EXPECT_EQ(Contents(received), Contents(admLater ? tracks : fixture)) << admLater;
    }
}

TEST_F(DescribedUserData, AnUnreadableGpxFileIsToldWithTheFileAndTheReason)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
    // Cut off inside the first tag, so the file exists and is chosen but cannot be parsed.
    scratch.Write("unit/Orvelt/GPX/Current.gpx", "<gpx");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    EXPECT_THROW(unit->ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers),
                 glo::ExitThread_t);
    ASSERT_EQ(answers.asked.size(), 1u);
    const std::wstring expected = L"There was a problem communicating with the Orvelt "
                                  L"device.\n\nParsing File: " +
                                  scratch.W("unit/Orvelt/GPX/Current.gpx") + L" on ";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the expected text. What follows " on " is left open.
    EXPECT_EQ(answers.asked[0].first.rfind(expected, 0), 0u) << answers.asked[0].first;
}

TEST_F(DescribedUserData, ALibraryRoundTripsThroughGpx)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
    ofi::Database_t library(fixture);
    const std::wstring path = scratch.W("unit/Orvelt/GPX/Library.gpx");
    // A path given by the caller takes the place of the description's: the file becomes
    // Orvelt/GPX/Library.gpx, not Orvelt/NewFiles/Temp.gpx. The receive below is given the same
    // path for the same reason.
    unit->SendDatabase(library, Kinds(true, true, true), never, progress, answers, path);
    ofi::Database_t received;
    unit->ReceiveDatabase(received, Kinds(true, true, true), never, progress, answers, path);
    EXPECT_EQ(Contents(received.AllData()), Contents(fixture));
    // Equal contents alone would not show that the library has any tracks.
    ASSERT_NE(received.AllData().trk_begin(), received.AllData().trk_end());
    EXPECT_TRUE(Ended());
}

TEST_F(DescribedUserData, ActivitiesBecomeTracksUntilCancelled)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
    // Two positions 60 apart in time make up one activity.
    const std::string activity = test::FitRecords(
        {test::FitRecordAt(test::Semicircles(46.5), test::Semicircles(7.5), 1000000000),
         test::FitRecordAt(test::Semicircles(46.6), test::Semicircles(7.6), 1000000060)});
    scratch.Write("unit/Orvelt/Activities/a.fit", activity);
    // The same activity under a second name still gives a track of its own, so two are expected
    // below and nothing is merged.
    scratch.Write("unit/Orvelt/Activities/b.fit", activity);
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    unit->ReceiveFitnessDatabase(received, Kinds(true, false, true), never, progress, answers);
    EXPECT_EQ(received.trk_size(), 2u);

    odb::Database_t cancelled(odb::Name_t(L"Test"), 32);
    // Cancelling is no failure: the receive returns without an exception or a question, and no
    // track is kept.
    test::CancelAfter_t cancel(0);
    unit->ReceiveFitnessDatabase(cancelled, Kinds(true, false, true), cancel, progress, answers);
    EXPECT_EQ(cancelled.trk_size(), 0u);
    EXPECT_TRUE(answers.asked.empty());
}
TEST_F(DescribedUserData, AnActivityThatGivesNothingIsToldWithItsName)
{
    glo::AutoPtr<OrveltMassStorage_t> unit = Open(GpsData(false, false));
    // The extension gets the file picked up, and only its contents fail. The message has to carry
    // the file's name, since a folder may hold many activities.
    scratch.Write("unit/Orvelt/Activities/a.fit", "not a FIT file");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    EXPECT_THROW(
        unit->ReceiveFitnessDatabase(received, Kinds(false, false, true), never, progress, answers),
        glo::ExitThread_t);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_NE(answers.asked[0].first.find(L"a.fit gave nothing"), std::wstring::npos);
}

TEST_F(DescribedUserData, LinkedPhotosKeepLocalFilesAndVideoLinksButDropWebPages)
{
    glo::AutoPtr<OrveltMassStorage_t> unit =
        Open("<MassStorageMode><DataType><Name>LinkedPhotos</Name>" +
             FileEntry("JPG", "Orvelt/Linked", "jpg", true) + "</DataType></MassStorageMode>\n");
    xif::test::MakeJpeg(scratch.Path("a.JPG"));
    // Kept to show at the end that sending writes the position into the copy and leaves the local
    // photo byte for byte as it was.
    const std::string original = scratch.Read("a.JPG");
    const std::wstring notes = scratch.Write("notes.txt", "notes");
    const std::wstring video = L"https://www.youtube.com/watch?v=x";
    const std::wstring page = L"https://example.com/page";
    odb::Waypoint_t waypoint;
    // One link of each sort: a photo, another local file, a video and a web page. The expected
    // result keeps this order, less the page.
    waypoint.Links(odb::Links_t({scratch.W("a.JPG"), notes, video, page}));
    const odb::WaypointId_t linked(odb::Name_t(L"Linked"), odb::WaypointType_t::UserWaypoint);
    const odb::WaypointId_t web(odb::Name_t(L"Web"), odb::WaypointType_t::UserWaypoint);
    fixture.wpt_insert(linked, waypoint);
    // The same object is changed and inserted under a second id, this time with the web page
    // alone.
    waypoint.Links(odb::Links_t({page}));
    fixture.wpt_insert(web, waypoint);

    // The database passed in is changed: the photo's link is replaced by the path of its copy on
    // the unit.
    unit->SendLinkedPhotos(fixture, never, progress, answers);
    // The copy takes its extension from the description, so a.JPG arrives as a.jpg.
    const std::wstring sent = scratch.W("unit/Orvelt/Linked/a.jpg");
    EXPECT_EQ(fixture.wpt_find(linked)->second.Links().Vector(),
              (std::vector<std::wstring>{sent, notes, video}));
    // The page is dropped only next to the other links; a waypoint that has nothing but the page
    // keeps it.
    EXPECT_EQ(fixture.wpt_find(web)->second.Links().Vector(), std::vector<std::wstring>{page});
    EXPECT_TRUE(xif::Image_t(sent).Position().IsKnown());
    EXPECT_EQ(scratch.Read("a.JPG"), original);
}

TEST_F(DescribedUserData, ADeviceWithoutGeotaggedPhotosGivesNone)
{
    // The description names a DCIM folder that the test never creates, as on a unit that has taken
    // no photo.
    glo::AutoPtr<OrveltMassStorage_t> unit =
        Open("<MassStorageMode><DataType><Name>GeotaggedPhotos</Name>" +
             FileEntry("JPG", "DCIM", "JPG", false) + "</DataType></MassStorageMode>\n");
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    unit->ReceiveGeotaggedPhotos(received, never, progress, answers);
    EXPECT_EQ(received.wpt_size(), 0u);
    // Finding no photos still ends with the completion phase, whereas receiving user data with no
    // file present logs no phase.
    EXPECT_TRUE(Ended());
}
} // namespace
} // namespace described_user_data
} // namespace odx
