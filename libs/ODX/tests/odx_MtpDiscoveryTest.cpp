/*
 * Puts fake USB devices on a fake bus, runs the MTP search over them, and checks what each storage
 * is listed as and how files travel to and from it. Tests fill the fake first, then search,
 * because a storage is listed from what the device holds at that moment. The results are then
 * picked by index and downcast, which works because the card sorts before the internal storage.
 * Later tests count the requests the fake received, to show which work was skipped, and fail or
 * unplug the bus to see what outlives a refresh.
 */
#include "FIL/fil_File.h"
#include "FIL/fil_FileIntf.h"
#include "GLO/glo_String.h"
#include "MTP/mtp_Text.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODX/odx_AllFinders.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDeviceManager.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_MtpXfer.h"
#include "ODX/odx_ParentDevice.h"
#include "ODX/odx_XferTypes.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace odx;
using namespace odx::test;

// Serves as the device key. A storage's unique id is this key, a slash and the storage id in
// decimal, as in "usb:1-2/131073".
const std::wstring gcDrive = L"usb:1-2";
// Not accepted as a description, yet it carries a part number, which is enough for the storage to
// be listed as an invalid device instead of being dropped.
const std::string gcRejected = "<Device><Model><PartNumber>006-B1234-00</PartNumber></Model>"
                               "<Id>1</Id></Device>\n";

// GoogleTest builds a new fixture for each test, so no device carries over through the fake.
// Search results are locals of the test bodies and are therefore destroyed before the fake.
class MtpDiscovery : public ::testing::Test
{
protected:
    // A device of the maker with the description (none when empty) and, if asked, a card.
    mtp::test::FakeMtpResponder_t& AddTrail(const std::string& description, bool card = true)
    {
        // The internal storage comes with the device itself; only the card has to be added.
        auto& device = fake.AddDevice(gcDrive, L"Trail 500");
        // An empty text means that there is no description file at all, which is a different case
        // from a file that cannot be used.
        if (!description.empty())
            FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/OrveltDevice.xml", description);
        if (card)
            device.AddStorage(gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card");
        // The reference lets a test refuse operations, count requests or change objects on the
        // device after it has been set up.
        return device;
    }

    // No fake is passed in: the search reaches the bus by itself, so the devices must be added
    // before this call.
    static SmartDevices_t Smart()
    {
        SmartDevices_t devices;
        AppendAvailableSmartMtpDevices(devices, tui::DummyMessageBox());
        return devices;
    }

    // Turns the list into labels, so that one comparison checks the number, the order and the type
    // of the entries. The first cast that succeeds decides the label; an entry that fits none
    // becomes "other".
    static std::vector<std::wstring> Kinds(const SmartDevices_t& devices)
    {
        std::vector<std::wstring> kinds;
        for (const auto& device : devices)
            kinds.push_back(dynamic_cast<const OrveltMtpDevice_t*>(device.Get()) ? L"described"
                            : dynamic_cast<const InvalidOrveltMtpDevice_t*>(device.Get())
                                ? L"invalid"
                            : dynamic_cast<const MtpRemovableMedia_t*>(device.Get()) ? L"card"
                                                                                     : L"other");
        return kinds;
    }

    FakeMtp_t fake;
    PhaseLog_t progress;
    // Holds no callback, for transfers that are meant to run to their end.
    thr::CancelRequestedFunctor_t never{nullptr};
};

TEST_F(MtpDiscovery, StorageKindsFollowTheDescription)
{
    struct Case_t
    {
        // Printed with a failed check, to tell which row it came from.
        const char* what;
        std::string description;
        std::vector<std::wstring> smart;
        // Display names in the same order as the kinds above.
        std::vector<std::wstring> names;
        // Number of devices the finder appends. It is lower than the number of smart devices when
        // one of them is invalid: the third row lists two but appends one.
        std::size_t appended;
    };
    // Only the internal storage changes its kind from row to row; the card is always found.
    // Without a description the internal storage is treated as a card too, named after the
    // storage. Rejected with a part number it is invalid and has the bare model name, and rejected
    // without one it is not listed.
    const Case_t cases[] = {
        {"readable",
         Description(gcCustomPoi),
         {L"card", L"described"},
         {L"Trail 500 SD Card", L"My Trail"},
         2},
        {"none", "", {L"card", L"card"}, {L"Trail 500 SD Card", L"Trail 500 Internal Storage"}, 2},
        {"rejected with a part number",
         gcRejected,
         {L"card", L"invalid"},
         {L"Trail 500 SD Card", L"Trail 500"},
         1},
        {"rejected without a part number",
         "<Device>no description at all, none at all</Device>",
         {L"card"},
         {L"Trail 500 SD Card"},
         1},
    };
    for (const Case_t& c : cases)
    {
        // The rows share one drive key, so each needs a fake of its own; otherwise the device of
        // the row before would still be there.
        FakeMtp_t own;
        // AddTrail would fill the fixture's fake, so its steps are repeated here on the row's own.
        auto& device = own.AddDevice(gcDrive, L"Trail 500");
        if (!c.description.empty())
            FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/OrveltDevice.xml", c.description);
        device.AddStorage(gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card");
        const SmartDevices_t smart = Smart();
        EXPECT_EQ(Kinds(smart), c.smart) << c.what;
        std::vector<std::wstring> names;
        for (const auto& found : smart)
            names.push_back(found->DisplayName());
        EXPECT_EQ(names, c.names) << c.what;
        Devices_t appended;
        // Relies on the MTP finder being the last in the list. A finder added behind it would be
        // the one tested here.
        GetAllFinders(false)->Finders().back()->AppendDevices(appended, tui::DummyMessageBox());
        EXPECT_EQ(appended.size(), c.appended) << c.what;
    }
}

TEST_F(MtpDiscovery, EachKindKeepsItsCapabilitiesAndNames)
{
    AddTrail(gcRejected);
    const SmartDevices_t invalid = Smart();
    // In storage-key order: "usb:1-2/131073" (the card) before "usb:1-2/65537".
    ASSERT_EQ(Kinds(invalid), (std::vector<std::wstring>{L"card", L"invalid"}));
    // An invalid device offers this single capability and nothing else.
    EXPECT_EQ(invalid[1]->Capabilities(), Capabilities_t{Capability_t(26)});
    auto& card = dynamic_cast<MtpRemovableMedia_t&>(*invalid[0]);
    // Together with the size check below, this pins the set: a capability added or lost changes
    // the count of 21 even if it is not named here.
    for (const int absent : {18, 21, 22})
        EXPECT_EQ(card.Capabilities().count(Capability_t(absent)), 0U) << absent;
    EXPECT_EQ(card.Capabilities().count(Capability_t(27)), 1U);
    EXPECT_EQ(card.Capabilities().size(), 21U);
    EXPECT_EQ(card.UniqueId(), gcDrive + L"/131073");
    EXPECT_EQ(card.DeviceKey(), gcDrive);
    // An empty relative path resolves to the volume prefix itself.
    EXPECT_EQ(card.VolumePrefix(), card.GetFileXferIntf().AbsolutePath(L""));
    // The card id was written to the storage and is read back by the next sight.
    EXPECT_TRUE(card.GetFileXferIntf().FileExists(gcCardIdFileRelativePath));
    EXPECT_TRUE(card.UniqueDeviceId().mSecond.IsKnown());
    odb::Database_t database(odb::Name_t(L"Photos"), 32);
    // Nothing in the card's storage is fitness data, so the call has to come back without an
    // exception and without adding anything.
    card.ReceiveFitnessDatabase(database, XferTypes_t(true), never, progress,
                                tui::DummyMessageBox());
    EXPECT_TRUE(database.wpt_empty());
}

TEST_F(MtpDiscovery, ADescribedDeviceTakesPoiFilesAndFindsItsCard)
{
    AddTrail(Description(gcCustomPoi));
    const SmartDevices_t smart = Smart();
    ASSERT_EQ(Kinds(smart), (std::vector<std::wstring>{L"card", L"described"}));
    auto& unit = dynamic_cast<OrveltMtpDevice_t&>(*smart[1]);
    const auto& xfer = dynamic_cast<const MtpXfer_t&>(unit.GetFileXferIntf());
    // The description can be opened by a local path under the volume prefix, which is why the
    // plain file check on the next line finds it.
    EXPECT_EQ(unit.XmlFilePath(), xfer.VolumePrefix() + L"Orvelt/OrveltDevice.xml");
    EXPECT_TRUE(win::FileExists(unit.XmlFilePath()));
    // No such file was put on the device; a missing file still counts as success.
    EXPECT_TRUE(unit.EnsureFileIsMarkedUnread(L"Orvelt/GPX/none.gpx"));
    EXPECT_EQ(unit.UniqueDeviceId().mIdentifier.Value(), xfer.VolumePrefix());

    // The POI file's road: its place, the send, the listing and the removal.
    win::test::ScratchFolder_t local;
    fil::File_t file(local.Write("trip.opf", "POI"), fil::File_t::eRead, fil::File_t::eShareRead);
    // The base name goes in without an extension and comes back complete: prefix, "Orvelt/POI",
    // "trip" and ".opf".
    const std::wstring location = unit.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip",
                                                       XferDirection_t::eToDevice);
    EXPECT_EQ(location, xfer.VolumePrefix() + L"Orvelt/POI/trip.opf");
    unit.GetFileXferIntf().SendFile(file, location, progress, never);
    // Asked after the send, the same arguments give exactly the one location that was written.
    EXPECT_EQ(unit.LocationsForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip",
                                    XferDirection_t::eToDevice),
              std::vector<std::wstring>{location});
    // The pointer is checked before use; the size of 3 is that of the text "POI" written above.
    const glo::SmartPtr_t<fil::FileIntf_t> read = xfer.OpenReadOnlyFile(location);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->Size(), 3U);
    unit.GetFileXferIntf().RemoveFile(location);
    EXPECT_FALSE(unit.GetFileXferIntf().FileExists(location));

    const auto& card = dynamic_cast<const MtpRemovableMedia_t&>(*smart[0]);
    // Compares addresses: the parent is the very object in the list, not an equal copy.
    EXPECT_EQ(MtpParentDevice(card).Get(), &unit);
    EXPECT_EQ(ParentDevicePath(&card), gcDrive);
    EXPECT_TRUE(HasExactDevicePath(&unit, gcDrive));
    // The card at index 0 belongs to the described device at index 1, which has no parent itself.
    // Index 2 is past the end of the list and gives an unknown value, not an error.
    EXPECT_EQ(ParentDevice(smart, 0).Value(), 1U);
    EXPECT_FALSE(ParentDevice(smart, 1).IsKnown());
    EXPECT_FALSE(ParentDevice(smart, 2).IsKnown());
}

TEST_F(MtpDiscovery, ARefusedSendFails)
{
    // With neither description nor card, the internal storage is the only entry and is listed as
    // removable media.
    auto& device = AddTrail("", false);
    // MTP announces an object with SendObjectInfo before its data, so the refusal comes before any
    // content is sent.
    device.Refuse(mtp::gcMtpOpSendObjectInfo, mtp::gcMtpRespStoreFull);
    const SmartDevices_t smart = Smart();
    ASSERT_EQ(smart.size(), 1U);
    win::test::ScratchFolder_t local;
    fil::File_t file(local.Write("poi.opf", "POI"), fil::File_t::eRead, fil::File_t::eShareRead);
    auto& card = dynamic_cast<MtpRemovableMedia_t&>(*smart[0]);
    EXPECT_THROW(card.SendFile(file, L"Orvelt/POI/poi.opf", progress, never),
                 glo::CommunicationsError_t);
    // The failed send must not leave an entry behind that looks like a finished file.
    EXPECT_FALSE(card.GetFileXferIntf().FileExists(L"Orvelt/POI/poi.opf"));
}

TEST_F(MtpDiscovery, GeotaggedPhotosTheDeviceHasAreNotSentAgain)
{
    const std::string photos =
        "  <DisplayName>My Trail</DisplayName>\n"
        "  <MassStorageMode>\n"
        "    <DataType>\n"
        "      <Name>GeotaggedPhotos</Name>\n"
        "      <File>\n"
        "        <Specification><Identifier>JPG</Identifier></Specification>\n"
        "        <Location><Path>Orvelt/JPEG</Path>"
        "<FileExtension>jpg</FileExtension></Location>\n"
        "        <TransferDirection>InputOutput</TransferDirection>\n"
        "      </File>\n"
        "    </DataType>\n"
        "  </MassStorageMode>\n";
    auto& device = AddTrail(Description(photos), false);
    const glo::Time_t taken(2021, 1, 1);
    // One photo has the same time as the local file and the other is a day older. The third local
    // photo, "new", is not on the device.
    const std::pair<std::wstring, glo::Time_t> onDevice[] = {{L"same", taken},
                                                             {L"older", glo::Time_t(2020, 12, 31)}};
    for (const auto& [name, time] : onDevice)
    {
        const std::uint32_t handle =
            FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/JPEG/" + name + L".jpg", "jpg");
        // The fake hands out its objects as const and Put takes no time, so the date is set
        // through a cast.
        const_cast<mtp::test::FakeMtpResponder_t::Object_t&>(device.Objects().at(handle)).modified =
            mtp::MtpDateString(time);
    }
    win::test::ScratchFolder_t local;
    odb::Database_t database(odb::Name_t(L"Photos"), 32);
    for (const std::wstring name : {L"same", L"older", L"new"})
    {
        const std::wstring photo = local.Write(glo::Utf8(name) + ".jpg", "photo");
        // All local photos get the same time, so only the device's side differs. The contents
        // differ in length as well ("jpg" and "photo"), yet "same" is expected to be skipped.
        ASSERT_TRUE(win::SetFileWriteTimeStamp(photo, taken));
        odb::Waypoint_t waypoint;
        waypoint.PhotoPath(photo);
        database.wpt_insert(
            odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::GeotaggedPhoto), waypoint);
    }
    const SmartDevices_t smart = Smart();
    ASSERT_EQ(Kinds(smart), std::vector<std::wstring>{L"described"});
    // Counted after the search, because discovery can send objects of its own, such as a card id.
    const std::size_t sent = device.Count(mtp::gcMtpOpSendObject);
    smart[0]->SendGeotaggedPhotos(database, never, progress, tui::DummyMessageBox());
    EXPECT_EQ(device.Count(mtp::gcMtpOpSendObject), sent + 2) << "older and new";
    // front() and back() are undefined on an empty vector, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(progress.phases.empty());
    EXPECT_EQ(progress.phases.front().first, thr::TransferPhase_t::eFileCopy);
    EXPECT_EQ(progress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0U));
}

TEST_F(MtpDiscovery, CopiesOwnTheirFileInterface)
{
    AddTrail(Description(gcCustomPoi));
    const SmartDevices_t smart = Smart();
    Devices_t copies;
    // Unlike the smart list, this one gets device objects with file interfaces of their own. They
    // still describe the same storage, so key, prefix and file system size must agree.
    MtpDeviceFinder_t(false).AppendDevices(copies, tui::DummyMessageBox());
    ASSERT_EQ(copies.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto& original = dynamic_cast<const MtpXfer_t&>(smart[i]->GetFileXferIntf());
        const auto& copy = dynamic_cast<const MtpXfer_t&>(copies[i]->GetFileXferIntf());
        EXPECT_NE(&copy, &original);
        EXPECT_EQ(copy.DeviceKey(), original.DeviceKey());
        EXPECT_EQ(copy.VolumePrefix(), original.VolumePrefix());
        EXPECT_EQ(copy.FileSystem().size(), original.FileSystem().size());
    }
    EXPECT_EQ(copies[1]->DisplayName(), L"My Trail");
    EXPECT_EQ(copies.ParentDevice(0).Value(), 1U);
    EXPECT_FALSE(copies.ParentDevice(copies.size()).IsKnown());
}

TEST_F(MtpDiscovery, RefreshesKeepKnownStoragesUntilTheDeviceGoes)
{
    auto& device = AddTrail(Description(gcCustomPoi));
    const SmartDevices_t first = MtpDeviceManager().SearchDevices();
    ASSERT_EQ(first.size(), 2U);
    // Baseline for the second search, which must not list the objects again.
    const std::size_t listings = device.Count(mtp::gcMtpOpGetObjectHandles);
    const auto& xfer = dynamic_cast<const MtpXfer_t&>(first[0]->GetFileXferIntf());
    // The prefix already ends in a separator, so the name is simply appended. The file would
    // vanish if the storage's local folder were built anew.
    const std::wstring marker = xfer.VolumePrefix() + L"marker";
    ASSERT_TRUE(win::TouchFile(marker));

    const SmartDevices_t second = MtpDeviceManager().SearchDevices();
    ASSERT_EQ(second.size(), 2U);
    // Same pointers: a known storage keeps its device object across searches.
    EXPECT_EQ(second[0].Get(), first[0].Get());
    EXPECT_EQ(second[1].Get(), first[1].Get());
    EXPECT_EQ(device.Count(mtp::gcMtpOpGetObjectHandles), listings);
    EXPECT_TRUE(win::FileExists(marker));

    // A bus that fails is not the same as a device that is gone: the search returns nothing, but
    // both storages are there again afterwards.
    fake.Bus().failing = true;
    EXPECT_TRUE(MtpDeviceManager().SearchDevices().empty());
    fake.Bus().failing = false;
    EXPECT_EQ(MtpDeviceManager().GetDevices().size(), 2U);

    fake.Bus().Unplug(gcDrive);
    EXPECT_TRUE(MtpDeviceManager().SearchDevices().empty());
    // The local folder goes with the device. The reference to the file interface is still valid
    // because the first list holds the device object, whose name can also still be read.
    EXPECT_FALSE(std::filesystem::exists(glo::Utf8(xfer.VolumePrefix())));
    EXPECT_EQ(first[0]->DisplayName(), L"Trail 500 SD Card");
    EXPECT_THROW(MtpDeviceManager().Id(xfer.VolumePrefix() + L"Id.txt"),
                 glo::CommunicationsError_t);
}

} // namespace
