#include "ODX/odx_UpdateSpace.h"

#include "odx_DescriptionFixtures.h"

#include "IOA/ioa_Channel.h"
#include "IOA/ioa_ProductInventory.h"
#include "IOU/tests/iou_FakeUsbBus.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_UsbGps.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace odx
{
namespace space
{
namespace
{
using FakeUsbUnit_t = iou::test::FakeUnit_t;

std::wstring ReasonOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Exception_t& error)
    {
        return error.Reason();
    }
    return L"no exception";
}

class UnitSpace : public ::testing::Test
{
protected:
    UnitSpace() : mUnit(mBus.Add("usb:1-1"))
    {
        Session(false);
        mGps.Set(new UsbGps_t("usb:1-1", GetAllCapabilitiesFinders()));
    }

    // A link's session start and start-up exchange; the region-size query (933) when asked.
    void Session(bool sizeQuery)
    {
        mUnit.Script(FakeUsbUnit_t::SessionStarted(7));
        mUnit.Script(iol::Frame_t(ioa::gcProductData, {0xF5, 0x01, 30, 2, 'T', 0}));
        mUnit.Script(sizeQuery ? iol::Frame_t(ioa::gcProtocolList, {'A', 0xA5, 0x03})
                               : iol::Frame_t(ioa::gcProtocolList, {'A', 0x64, 0x00}));
    }

    void FreeSize(std::uint8_t region, std::uint64_t size)
    {
        Session(true);
        const std::string answer = tst::LeBytes_t().U16(region).U64(size).Str();
        mUnit.Script(iol::Frame_t(ioa::gcRegionSize, {answer.begin(), answer.end()}));
    }

    iou::test::FakeUsbBus_t mBus;
    FakeUsbUnit_t& mUnit;
    glo::SmartPtr_t<UsbGps_t> mGps;
};

TEST_F(UnitSpace, TheRegionHasRoomForWhatFitsItsFreeSize)
{
    const struct
    {
        std::uint64_t size;
        bool fits;
    } cases[] = {{0x100000000ULL, true}, {0x100000001ULL, false}, {0, true}};
    for (const auto& c : cases)
    {
        FreeSize(12, 0x100000000ULL);
        EXPECT_EQ(SufficientSpaceOnUsbDevice(c.size, 12, *mGps), c.fits) << c.size;
    }
    // The device asked about region 12.
    const iol::Frame_t& asked = mUnit.received.back();
    EXPECT_EQ(asked.Id(), ioa::gcRegionSizeRequest);
    EXPECT_EQ(asked.Data(), (iol::Frame_t::Bytes_t{12, 0}));
}

TEST_F(UnitSpace, AUnitThatCannotTellItsFreeSizeFails)
{
    Session(false);
    EXPECT_EQ(ReasonOf([&] { SufficientSpaceOnUsbDevice(1, 12, *mGps); }),
              L"Your Orvelt device does not support this map data.");
    Session(true);
    mUnit.Script(iol::Frame_t(ioa::gcRegionSize, {12, 0}));
    EXPECT_EQ(ReasonOf([&] { SufficientSpaceOnUsbDevice(1, 12, *mGps); }),
              L"There was an error retrieving the available space on your device.");
}

TEST_F(UnitSpace, UpdateDataGoesToTheRegionOfItsPartNumber)
{
    const int opened = mUnit.opened;
    EXPECT_EQ(RegionForUpdate({}, *mGps), gcDefaultUpdateRegion);
    EXPECT_EQ(mUnit.opened, opened);

    // Two regions: 14 for "006-D0001-00", 9 for "006-D0002-00" (its second text is not read).
    const std::string inventory = tst::LeBytes_t()
                                      .U16(2)
                                      .U8(14)
                                      .U16(1)
                                      .U16(0)
                                      .CText("006-D0001-00")
                                      .CText("")
                                      .CText("")
                                      .U8(9)
                                      .U16(2)
                                      .U16(0)
                                      .CText("006-D0002-00")
                                      .CText("006-D0001-00")
                                      .CText("")
                                      .Str();
    const struct
    {
        std::wstring partNumber;
        std::uint8_t region;
    } cases[] = {{L"006-D0002-00", 9}, {L"006-D0001-00", 14}, {L"006-d0001-00", 49}};
    for (const auto& c : cases)
    {
        Session(false);
        mUnit.Script(iol::Frame_t(ioa::ProductInventory_t::gcPacketId,
                                  {inventory.begin(), inventory.end()}));
        EXPECT_EQ(RegionForUpdate(c.partNumber, *mGps), c.region);
    }
    // The inventory is asked first, then the size of its region.
    Session(false);
    mUnit.Script(
        iol::Frame_t(ioa::ProductInventory_t::gcPacketId, {inventory.begin(), inventory.end()}));
    FreeSize(9, 100);
    EXPECT_FALSE(SufficientSpaceOnDevice(std::uint64_t{101}, *mGps, std::wstring(L"006-D0002-00")));
    EXPECT_EQ(mUnit.received.back().Data(), (iol::Frame_t::Bytes_t{9, 0}));
}

// A described volume whose maps lie where the entries say, with an update file per part.
struct Volume_t
{
    Volume_t(const std::string& folder, const std::string& storage)
    {
        root = scratch.W(folder + "/");
        const std::wstring file = scratch.Write(
            folder + "/Orvelt/OrveltDevice.xml",
            test::Description("<MassStorageMode>" + storage + "</MassStorageMode>\n"));
        device.reset(new OrveltMassStorage_t(root, file, OrveltDeviceFileFactory_t()));
    }

    tst::ScratchFolder_t scratch;
    std::wstring root;
    glo::AutoPtr<OrveltMassStorage_t> device;
};

const std::string gcPreinstalled =
    "<DataType><Name>PreProgrammedMaps</Name><File><Specification><Identifier>IMG-Format2"
    "</Identifier></Specification><Location><Path>Orvelt</Path><FileExtension>img"
    "</FileExtension></Location><TransferDirection>InputToUnit</TransferDirection></File>"
    "</DataType>";

const std::string gcUpdates =
    "<UpdateFile><PartNumber>006-D0001-00</PartNumber><Version><Major>1</Major><Minor>0</Minor>"
    "</Version><Path>Orvelt/Upd</Path><FileName>gmap.img</FileName></UpdateFile>"
    "<UpdateFile><PartNumber>006-D0002-00</PartNumber><Version><Major>1</Major><Minor>0</Minor>"
    "</Version></UpdateFile>";

TEST(UpdateFile, IsThePreinstalledMapsFileOrTheDescriptionsFileOfThePartNumber)
{
    const Volume_t volume("v", gcPreinstalled + gcUpdates);
    EXPECT_EQ(FileForUpdate({}, *volume.device), volume.root + L"Orvelt/omapprom.img");
    EXPECT_EQ(FileForUpdate(std::wstring(L"006-D0001-00"), *volume.device),
              volume.root + L"Orvelt/Upd/gmap.img");
    // An entry without path and name takes those of the preinstalled maps.
    EXPECT_EQ(FileForUpdate(std::wstring(L"006-D0002-00"), *volume.device),
              volume.root + L"Orvelt/omapprom.img");

    const Volume_t bare("b", gcUpdates);
    EXPECT_EQ(ReasonOf([&] { FileForUpdate({}, *bare.device); }),
              L"Your Orvelt GPS does not support the map data which would be installed.  "
              L"Please contact Orvelt Customer Support for assistance.");
}

TEST(UpdateFile, RoomOnAVolumeIsItsFreeSpaceAndOtherDevicesCannotTell)
{
    const Volume_t volume("v", gcPreinstalled);
    EXPECT_TRUE(SufficientSpaceOnDevice(std::uint64_t{1}, *volume.device, {}));
    EXPECT_FALSE(SufficientSpaceOnDevice(std::uint64_t{1} << 62, *volume.device, {}));
    const std::wstring small = volume.scratch.Write("small.img", "12345");
    EXPECT_TRUE(SufficientSpaceOnDevice(small, *volume.device, {}));

    tst::ScratchFolder_t card;
    RemovableMedia_t media(card.W(), L"CARD");
    EXPECT_EQ(ReasonOf([&] { SufficientSpaceOnDevice(std::uint64_t{1}, media, {}); }),
              L"Problem determining available space on the device.");
}
} // namespace
} // namespace space
} // namespace odx
