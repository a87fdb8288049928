// Photos, overlays, adventures and sonar recordings on the card storage of an MTP device:
// sent as objects and received through the storage's mirror folder, each with a transfer the
// device refuses or cuts short.

#include "ODX/odx_DeviceAdventures.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"

#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Exception.h"
#include "JNX/tests/jnx_TestSupport.h"
#include "KML/tests/kml_TestSupport.h"
#include "MTP/mtp_Codes.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "SNR/tests/snr_TestRecording.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"
#include "XIF/tests/xif_TestPhoto.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace odx
{
namespace mtp_storage_files
{
namespace
{
const std::wstring gcDrive = L"usb:1-7";

// Converts degrees to 32-bit semicircles, in which 180 degrees is 2^31: 45.0 becomes 536870912,
// and 6.0 becomes 71582788 because the cast drops the fraction. Keep the arguments below 180.0,
// since 180.0 itself gives 2147483648, one more than an int32 holds.
geo::Position_t At(double lat, double lon)
{
    return geo::Position_t(
        geo::Semicircle_t(static_cast<std::int32_t>(lat / 180.0 * 2147483648.0)),
        geo::Semicircle_t(static_cast<std::int32_t>(lon / 180.0 * 2147483648.0)));
}

// Gives each test a fake device with a card storage. A test puts objects straight into the
// responder, calls Card() to get the storage under test, and then checks either the databases or,
// through Sent() and Content(), what the responder holds.
class MtpStorageFiles : public ::testing::Test
{
protected:
    MtpStorageFiles() : device(fake.AddDevice(gcDrive, L"Trail 500"))
    {
        device.AddStorage(test::gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card",
                          1 << 30, 1 << 28);
    }

    // The card storage as the finder lists it, its objects scanned afresh.
    MtpRemovableMedia_t& Card()
    {
        // Destroys the devices of the last scan, so a reference from an earlier Card() call
        // dangles from here on. Objects put on the device by hand belong before the call.
        devices.clear();
        AppendAvailableSmartMtpDevices(devices, tui::DummyMessageBox());
        // The finder's list may hold other storages of the device, so the card is picked by its
        // type. The list keeps ownership; the caller gets a plain reference.
        for (const auto& found : devices)
            if (auto* card = dynamic_cast<MtpRemovableMedia_t*>(found.Get()))
                return *card;
        throw std::runtime_error("no card storage");
    }
    // The object's path in the storage's mirror folder, as the device operations take it.
    std::wstring OnCard(MtpRemovableMedia_t& card, const std::wstring& path)
    {
        // This works for a target that does not exist yet as well, which is how the send tests
        // name the object they are about to create.
        return card.GetFileXferIntf().AbsolutePath(path);
    }
    // Writes into the responder directly, bypassing the code under test. The returned handle is
    // what CutTransfer() needs to single out this object.
    std::uint32_t Put(const std::wstring& path, const std::string& content)
    {
        return test::FakeMtp_t::Put(device, test::gcCardStorage, path, content);
    }
    // Looks the path up in the responder's own object table, not through the card, so a send is
    // judged by what arrived. Names are compared with case. Returns null when a part of the path
    // is missing.
    const mtp::test::FakeMtpResponder_t::Object_t* Sent(const std::wstring& path) const
    {
        std::uint32_t parent = 0;
        const mtp::test::FakeMtpResponder_t::Object_t* object = nullptr;
        // Takes one path component per pass. For "DCIM/P1.jpg" the first pass covers 0 to 4 and
        // finds "DCIM" below parent 0, the second covers 5 to 11 and finds "P1.jpg" below that
        // folder, and start = 12 ends the loop.
        for (std::size_t start = 0; start <= path.size();)
        {
            // The last component has no slash after it; without the cap at the path's size, npos +
            // 1 would wrap round to 0 and the walk would start again.
            const std::size_t slash = std::min(path.find(L'/', start), path.size());
            // Reset per component, or a missing file would be reported as the folder found just
            // before it.
            object = nullptr;
            for (const auto& [handle, known] : device.Objects())
                if (known.storage == test::gcCardStorage && known.parent == parent &&
                    known.name == path.substr(start, slash - start))
                {
                    object = &known;
                    parent = handle;
                }
            if (object == nullptr)
                return nullptr;
            start = slash + 1;
        }
        return object;
    }
    std::string Content(const std::wstring& path) const
    {
        const auto* object = Sent(path);
        // A missing object reads as an empty string, so this cannot tell it from an empty one;
        // compare with non-empty content or check Sent() first.
        return object ? std::string(object->content.begin(), object->content.end()) : "";
    }

    // Declared first because device is a reference obtained from it, and destroyed last, after the
    // devices list that was built from it.
    test::FakeMtp_t fake;
    mtp::test::FakeMtpResponder_t& device;
    win::test::ScratchFolder_t scratch;
    SmartDevices_t devices;
    odb::Database_t database{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    // A count far beyond what these transfers use up, so no operation here ends by cancellation.
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(MtpStorageFiles, PhotosGoAsObjectsAndComeBackAsPhotoWaypoints)
{
    std::filesystem::create_directories(scratch.Path("photos"));
    xif::test::MakeJpeg(scratch.Path("photos/View.jpg"));
    xif::test::MakeJpeg(scratch.Path("photos/P1.jpg"));
    // The position is what lets the photo come back as a waypoint, so the test stops here if it
    // could not be written.
    ASSERT_TRUE(xif::UpdatePhotoExifData(At(45.0, 6.0), {}, L"Lake", scratch.W("photos/P1.jpg")));
    Put(L"DCIM/P1.jpg", scratch.Read("photos/P1.jpg"));
    // The same bytes as P1, so the later failure can come from the cut transfer alone and not from
    // the photo.
    const std::uint32_t cut = Put(L"DCIM/P2.jpg", scratch.Read("photos/P1.jpg"));
    odb::Waypoint_t waypoint(At(46.5, 7.5));
    waypoint.ResetPhotoImage(scratch.W("photos/View.jpg"));
    database.wpt_insert(
        odb::WaypointId_t(odb::Name_t(L"View"), odb::WaypointType_t::GeotaggedPhoto), waypoint);

    MtpRemovableMedia_t& card = Card();
    card.SendGeotaggedPhotos(database, never, progress, answers);
    ASSERT_NE(Sent(L"Orvelt/JPEG/View.jpg"), nullptr);

    // A photo with a position becomes a photo waypoint.
    std::filesystem::create_directories(scratch.Path("received"));
    // A second database, so the waypoint that was sent is not counted among those received.
    odb::Database_t received(odb::Name_t(L"Test"), 32);
    card.ReceiveGeotaggedPhoto(received, never, progress, answers, OnCard(card, L"DCIM/P1.jpg"),
                               scratch.W("received/"));
    ASSERT_EQ(received.wpt_size(), 1u);
    EXPECT_EQ(received.wpt_begin()->first.Type(), odb::WaypointType_t::GeotaggedPhoto);

    // The device gives the other only in part: a failure, and no waypoint.
    device.CutTransfer(cut, 100);
    EXPECT_THROW(card.ReceiveGeotaggedPhoto(received, never, progress, answers,
                                            OnCard(card, L"DCIM/P2.jpg"), scratch.W("received/")),
                 glo::CommunicationsError_t);
    // Still the one waypoint from P1: the failed receive neither adds one nor drops the one
    // already there.
    EXPECT_EQ(received.wpt_size(), 1u);
    // The first 100 bytes must not stay behind as a file that looks like a received photo.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("received/P2.jpg")));

    // The device refuses the object: the send fails.
    device.Refuse(mtp::gcMtpOpSendObject, mtp::gcMtpRespGeneralError);
    // SendObject carries the data and follows SendObjectInfo, so the refusal comes after the
    // device has accepted the object's description.
    EXPECT_THROW(card.SendGeotaggedPhotos(database, never, progress, answers), glo::Exception_t);
}

TEST_F(MtpStorageFiles, OverlaysComeFromTheDeviceAndGoBack)
{
    using namespace kml::test;
    jnx::test::Workspace();
    Kmz(scratch, "map.kmz",
        {{"doc.kml", Kml(Overlay("<name>A</name>" + gcBox + "<Icon><href>a.png</href></Icon>"))},
         {"a.png", Png()}});
    Put(L"Orvelt/CustomMaps/map.kmz", scratch.Read("map.kmz"));
    jnx::test::Built()->WriteDemo(scratch.W("Alps.jnx"));
    Put(L"Orvelt/Corvaine/Alps.jnx", scratch.Read("Alps.jnx"));
    // An exact copy of the good overlay file, so that only the cut makes the difference.
    const std::uint32_t cut = Put(L"Orvelt/CustomMaps/cut.kmz", scratch.Read("map.kmz"));
    std::filesystem::create_directories(scratch.Path("local"));

    MtpRemovableMedia_t& card = Card();
    card.ReceiveKmlOverlay(database, never, progress, answers,
                           OnCard(card, L"Orvelt/CustomMaps/map.kmz"), scratch.W("local/"));
    EXPECT_EQ(database.kovl_size(), 1u);
    card.ReceiveJnxOverlay(database, never, progress, answers,
                           OnCard(card, L"Orvelt/Corvaine/Alps.jnx"), scratch.W("local"));
    ASSERT_EQ(database.jovl_size(), 1u);
    // The database holds a single JNX overlay at this point, the one just received, so that is
    // what goes back under a new name.
    card.SendJnxOverlay(database, never, progress, answers,
                        OnCard(card, L"Orvelt/Corvaine/Back.jnx"));
    // Compared byte for byte with the file first put on the device, so the trip there and back
    // must not alter the overlay.
    EXPECT_EQ(Content(L"Orvelt/Corvaine/Back.jnx"), scratch.Read("Alps.jnx"));

    // An object the device gives only in part adds no overlay.
    device.CutTransfer(cut, 40);
    EXPECT_THROW(card.ReceiveKmlOverlay(database, never, progress, answers,
                                        OnCard(card, L"Orvelt/CustomMaps/cut.kmz"),
                                        scratch.W("local/")),
                 glo::Exception_t);
    // The one overlay from map.kmz remains, and the partial file has added nothing.
    EXPECT_EQ(database.kovl_size(), 1u);
}

TEST_F(MtpStorageFiles, AnAdventureSentIsFoundAgainUnlessTheDeviceRefusesIt)
{
    adv::test::WritePackage(scratch, "trip", "g1");
    const adv::Adventure_t adventure(scratch.W("trip"));
    MtpRemovableMedia_t& card = Card();
    card.SendAdventure(adventure, OnCard(card, L"Orvelt/Adventures/Trip.adv"), never, progress,
                       answers);
    Adventures_t found;
    // A new scan reads the adventure back from the device, not from anything the sending object
    // remembers. It also invalidates card, which is why the second half of the test takes a new
    // reference.
    DiscoverAdventures(Card().GetFileXferIntf(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Id(), adventure.Id());

    // SendObjectInfo comes before the data, so refusing it means the object is never created; the
    // last check relies on that.
    device.Refuse(mtp::gcMtpOpSendObjectInfo, mtp::gcMtpRespGeneralError);
    MtpRemovableMedia_t& refusing = Card();
    EXPECT_THROW(refusing.SendAdventure(adventure, OnCard(refusing, L"Orvelt/Adventures/Two.adv"),
                                        never, progress, answers),
                 glo::Exception_t);
    EXPECT_EQ(Sent(L"Orvelt/Adventures/Two.adv"), nullptr);
}

TEST_F(MtpStorageFiles, ASonarRecordingBecomesATrackUnlessItIsCutShort)
{
    const auto bytes = snrtest::RecordingBytes(snrtest::Pings(5));
    const std::string recording(bytes.begin(), bytes.end());
    Put(L"Orvelt/Sonar_Recordings/Lake.RSD", recording);
    // The same recording under a second name; its handle is kept for the cut below.
    const std::uint32_t cut = Put(L"Orvelt/Sonar_Recordings/Cut.RSD", recording);
    MtpRemovableMedia_t& card = Card();
    card.ReceiveSonarRecording(database, never, progress, answers,
                               OnCard(card, L"Orvelt/Sonar_Recordings/Lake.RSD"));
    EXPECT_EQ(database.trk_size(), 1u);

    // The transfer is cut off after 100 bytes.
    device.CutTransfer(cut, 100);
    // A recording cut short has to fail as a whole and not yield a track from the pings that did
    // arrive.
    EXPECT_THROW(card.ReceiveSonarRecording(database, never, progress, answers,
                                            OnCard(card, L"Orvelt/Sonar_Recordings/Cut.RSD")),
                 glo::Exception_t);
    // The count stays at the one track made from Lake.RSD.
    EXPECT_EQ(database.trk_size(), 1u);
}
} // namespace
} // namespace mtp_storage_files
} // namespace odx
