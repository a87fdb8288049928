// Map images on the storages of an MTP device: sent as objects, read back straight from the
// device as disk-image media.
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"
#include "ODB/database/odb_Database.h"
#include "ODB/maps/odb_Map.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_ExcessText.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_VtlFile.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_ImgFixture.h"
#include "ODX/tests/odx_NamedTrailsFixture.h"
#include "ODX/tests/odx_TestSupport.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SmartTempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace
{
using namespace odx;
using namespace odx::test;

// This drive gets a card one byte too small for the image, the next one a card with exactly enough
// room.
const std::wstring gcMapDrive = L"usb:1-4";
const std::wstring gcRoomyDrive = L"usb:1-5";
// The image, the installed product and the map in Maps() must all use this number to belong
// together.
constexpr std::uint32_t gcMtpMapProduct = 0x00E70001;

// Stands in for the user: gives the same answer to every question and keeps text and style, so
// that a test can check what was asked.
class MtpAnswers_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        asked.emplace_back(text, style);
        return 6;
    }
    std::vector<std::pair<std::wstring, std::uint32_t>> asked;
};

// Prepares one map image per test, both as a file to send and as bytes to compare with what
// arrives on the device.
class MtpMapImages : public ::testing::Test
{
protected:
    MtpMapImages()
    {
        // The image holds two tiles of the product, 5 and 6.
        WriteImg(scratch, "image.img", ImgVtl({{gcMtpMapProduct, 5}, {gcMtpMapProduct, 6}}));
        imageBytes = scratch.Read("image.img");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test sends it.
        std::ofstream(win::FsPath(image.Path()), std::ios::binary) << imageBytes;
    }

    // The storage of the drive as the search lists it.
    template <class Kind_t> Kind_t& Found(const std::wstring& drive, std::uint32_t storage)
    {
        // The returned reference points to an object held by this list, and each call refills it.
        // Finish with one result before asking for the next.
        devices.clear();
        AppendAvailableSmartMtpDevices(devices, tui::DummyMessageBox());
        // Type and id must both match. For the card on the first drive the id is "usb:1-4/131073";
        // a storage with that id but of another kind is passed over.
        for (const auto& device : devices)
            if (auto* kind = dynamic_cast<Kind_t*>(device.Get());
                kind != nullptr && kind->UniqueId() == drive + L"/" + std::to_wstring(storage))
                return *kind;
        // A reference cannot be null, so a storage that is missing ends the test here.
        throw std::runtime_error("no such storage");
    }

    odb::Database_t Maps() const
    {
        // A static local is initialised once, so the product is installed a single time however
        // often maps are asked for.
        static const bool installed = []
        {
            InstallTrailsProduct(gcMtpMapProduct, L"/nowhere", L"");
            return true;
        }();
        EXPECT_TRUE(installed);
        odb::Database_t maps(odb::Name_t(L"Maps"), 32);
        // Only tile 5, while the image also has 6. If 6 turns up after receiving, it was read from
        // the image.
        maps.map_insert(odb::Map_t(5, L"Tile", gcMtpMapProduct, L"Topo", L""));
        return maps;
    }

    // Returns the handle for a path on a storage; the tests use it with a trailing slash to get
    // the folder they look in.
    std::uint32_t Handle(mtp::test::FakeMtpResponder_t& device, std::uint32_t storage,
                         const std::wstring& path) const
    {
        return FakeMtp_t::Put(device, storage, path);
    }

    // Declared first and so destroyed last, after the device list that was found through it.
    FakeMtp_t fake;
    win::test::ScratchFolder_t scratch;
    std::string imageBytes;
    win::SmartTempFile_t image{L"img", 0};
    // Keeps the storages returned by Found alive.
    SmartDevices_t devices;
    PhaseLog_t progress;
    thr::CancelRequestedFunctor_t never{nullptr};
    MtpAnswers_t box;
};

TEST_F(MtpMapImages, ACardStorageTakesItsImageAndGivesItsMapsBackStraightFromTheDevice)
{
    auto& full = fake.AddDevice(gcMapDrive, L"Trail 500");
    // Large in capacity but one byte short in free space, so only a check of the free space can
    // refuse the image.
    full.AddStorage(gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card", 1 << 30,
                    imageBytes.size() - 1);
    auto& device = fake.AddDevice(gcRoomyDrive, L"Trail 500");
    device.AddStorage(gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card", 1 << 30,
                      imageBytes.size());
    MtpRemovableMedia_t& card = Found<MtpRemovableMedia_t>(gcMapDrive, gcCardStorage);

    // The storage's free space is the device's own.
    EXPECT_THROW(card.SendMapImage(image, Maps(), L"", never, progress, box), glo::ExitThread_t);
    // The user is asked once, and the answer does not let the transfer go on: it ends with an
    // exception.
    ASSERT_EQ(box.asked.size(), 1u);
    // The text names the size needed and the size available, here one byte apart.
    EXPECT_EQ(box.asked[0].first, ExcessText(imageBytes.size(), imageBytes.size() - 1));
    // Handle 0 means that the folder has no such object, so nothing was created before the space
    // check.
    EXPECT_EQ(full.HandleOf(Handle(full, gcCardStorage, L"Orvelt/"), L"omapsupp.img"), 0u);

    // Exactly the room it takes.
    MtpRemovableMedia_t& roomy = Found<MtpRemovableMedia_t>(gcRoomyDrive, gcCardStorage);
    // Free space equal to the image size is enough; the limit itself is allowed.
    roomy.SendMapImage(image, Maps(), L"", never, progress, box);
    const std::uint32_t folder = Handle(device, gcCardStorage, L"Orvelt/");
    // A card takes the image under this fixed name; the empty set name passed above plays no part
    // in it.
    const auto* sent = device.Find(folder, L"omapsupp.img");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(std::string(sent->content.begin(), sent->content.end()), imageBytes);

    // Taken before receiving, to tell reads of the whole object from reads of parts.
    const std::size_t wholeReads = device.Count(mtp::gcMtpOpGetObject);
    odb::Database_t maps = Maps();
    roomy.ReceiveSupplementalMaps(maps, never, progress, box);
    std::vector<std::uint32_t> ids;
    for (const odb::Map_t& map : maps.maps())
        ids.push_back(map.MapId());
    // Tile 5 was in the database already and is not doubled; tile 6 comes from the image.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{5, 6}));
    // The maps are read in pieces through partial requests, and the count of whole-object reads
    // stays as it was. Fetching the entire image first would fail the next check.
    EXPECT_GT(device.Count(mtp::gcMtpOpGetPartialObject), 0u);
    EXPECT_EQ(device.Count(mtp::gcMtpOpGetObject), wholeReads);
}

TEST_F(MtpMapImages, AnImageIsADiskMediumUntilItsTransferIsCutOff)
{
    auto& device = fake.AddDevice(gcMapDrive, L"Trail 500");
    device.AddStorage(gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card");
    // The handle is kept so that the object can be cut short later.
    const std::uint32_t handle =
        FakeMtp_t::Put(device, gcCardStorage, L"Orvelt/Sets/a.img", imageBytes);
    const DeviceXferIntf_t& xfer =
        Found<MtpRemovableMedia_t>(gcMapDrive, gcCardStorage).GetFileXferIntf();

    // The path is written in different case on purpose: the lookup ignores case, but the medium's
    // name has the spelling stored on the device.
    glo::SmartPtr_t<dsk::Media_t> medium =
        xfer.MediaPointer(L"orvelt/sets/A.IMG", true, L"", never);
    EXPECT_EQ(medium->Size(), imageBytes.size());
    EXPECT_EQ(medium->Name(), xfer.AbsolutePath(L"Orvelt/Sets/a.img"));
    {
        dsk::Disk_t disk(medium, 8);
        std::vector<std::wstring> names;
        // Goes through disk, partition and root directory, so the medium has to serve reads at
        // many positions, not just report its size.
        const dsk::Directory_t root = disk.GetPartition(0).RootDirectory();
        for (auto at = root.begin(); at != root.end(); ++at)
            names.push_back((*at).Name());
        EXPECT_NE(std::find(names.begin(), names.end(), L"VANTRELL.VTL"), names.end());
    }

    // Opened while the object is still whole. The failure must therefore come from reading, not
    // from opening.
    glo::SmartPtr_t<dsk::Media_t> cut = xfer.MediaPointer(L"Orvelt/Sets/a.img", true, L"", never);
    device.Cut(handle, 1024);
    const win::SmartTempFile_t vtl(L"vtl", 0);
    // Content that stops short has to surface as unavailable media, not as a shorter file.
    EXPECT_THROW(ReceiveVtlFile(cut, vtl.Path()), fil::MediaUnavailable_t);

    // A folder cannot be opened as a medium and fails in the same way as a file that does not
    // exist.
    EXPECT_THROW(xfer.MediaPointer(L"Orvelt/Sets", true, L"", never), CommunicationsError_t);
    EXPECT_THROW(xfer.MediaPointer(L"Orvelt/Sets/none.img", true, L"", never),
                 CommunicationsError_t);
}

TEST_F(MtpMapImages, ADescribedDeviceKeepsEachMapSetUnderAFreeName)
{
    auto& device = fake.AddDevice(gcMapDrive, L"Trail 500");
    // Names the folder and extension for map sets, with transfer in both directions.
    const std::string sets =
        "<MassStorageMode><DataType><Name>NMaps</Name><File><Specification><Identifier>IMG"
        "</Identifier></Specification><Location><Path>Orvelt/Sets</Path><FileExtension>img"
        "</FileExtension></Location><TransferDirection>InputOutput</TransferDirection></File>"
        "</DataType></MassStorageMode>\n";
    // Without this file the internal storage would be listed as removable media, and Found would
    // not return it as a described device.
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/OrveltDevice.xml", Description(sets));
    // Occupies the name that both sends below ask for.
    FakeMtp_t::Put(device, gcInternalStorage, L"Orvelt/Sets/Trip.img", "old");
    OrveltMtpDevice_t& unit = Found<OrveltMtpDevice_t>(gcMapDrive, gcInternalStorage);
    // "Trip.img" is taken, so the first send becomes "Trip 2.img"; the second finds that taken too
    // and becomes "Trip 3.img".
    unit.SendMapImage(image, Maps(), L"Trip", never, progress, box);
    unit.SendMapImage(image, Maps(), L"Trip", never, progress, box);
    const std::uint32_t folder = Handle(device, gcInternalStorage, L"Orvelt/Sets/");
    EXPECT_NE(device.Find(folder, L"Trip 2.img"), nullptr);
    EXPECT_NE(device.Find(folder, L"Trip 3.img"), nullptr);
    // The set that was there first must keep its content, since a new one never replaces it.
    const auto* old = device.Find(folder, L"Trip.img");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(std::string(old->content.begin(), old->content.end()), "old");
}
} // namespace
