#include "ODX/odx_UsbGps.h"
#include "ODX/odx_UsbFinder.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Channel.h"
#include "IOU/tests/iou_FakeUsbBus.h"
#include "MTP/mtp_Registry.h"
#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

namespace odx
{
namespace
{
using FakeUsbUnit_t = iou::test::FakeUnit_t;
using Bytes_t = iol::Frame_t::Bytes_t;

Bytes_t Text(const std::string& text)
{
    Bytes_t bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes_t List(const std::vector<ioa::Protocol_t>& protocols)
{
    Bytes_t body;
    for (const ioa::Protocol_t& p : protocols)
        body.insert(body.end(),
                    {static_cast<std::uint8_t>(p.mTag), static_cast<std::uint8_t>(p.mNumber),
                     static_cast<std::uint8_t>(p.mNumber >> 8)});
    return body;
}

// One link's session start and start-up exchange.
void Answer(FakeUsbUnit_t& unit, std::uint32_t unitId,
            const std::vector<ioa::Protocol_t>& protocols,
            const std::string& description = "Trailmark 20 Software")
{
    unit.Script(FakeUsbUnit_t::SessionStarted(unitId));
    Bytes_t product = {0xF5, 0x01, 30, 2};
    const Bytes_t text = Text(description);
    product.insert(product.end(), text.begin(), text.end());
    unit.Script(iol::Frame_t(ioa::gcProductData, product));
    unit.Script(iol::Frame_t(ioa::gcProtocolList, List(protocols)));
}

class UsbGps : public ::testing::Test
{
protected:
    // The finder reads the MTP settings: from the tests' own tree, as every other test does.
    UsbGps() { win::test::TestTree(); }

    iou::test::FakeUsbBus_t mBus;
    test::AskLog_t mBox;
};

TEST_F(UsbGps, TheNameIsTheUnitsOwnOrItsDescriptionWithTheUnitId)
{
    FakeUsbUnit_t& plain = mBus.Add("usb:1-1");
    Answer(plain, 1234, {{'A', 100}, {'D', 110}}, "Trailmark 20 Beta Software");
    const glo::SmartPtr_t<UsbGps_t> unnamed(new UsbGps_t("usb:1-1", GetAllCapabilitiesFinders()));
    EXPECT_EQ(unnamed->DisplayName(), L"Trailmark 20 (Unit ID 1234)");
    EXPECT_EQ(unnamed->UnitId(), 1234u);
    EXPECT_EQ(unnamed->ReceiveUnitId(), 1234u);
    EXPECT_EQ(unnamed->LinkName(), "usb:1-1");
    EXPECT_EQ(unnamed->ModelDescription(), L"Trailmark 20 Beta Software");
    EXPECT_TRUE(unnamed->Capabilities().count(Capability_t::eWaypointsToDevice));
    EXPECT_EQ(plain.closed, 1);

    FakeUsbUnit_t& named = mBus.Add("usb:1-2");
    Answer(named, 77, {{'A', 924}});
    named.Script(iol::Frame_t(ioa::gcUnitName, Text("Bob's")));
    EXPECT_EQ(UsbGps_t("usb:1-2", GetAllCapabilitiesFinders()).DisplayName(), L"Bob's");
}

TEST_F(UsbGps, LaterExchangesOpenTheirOwnLinkAndFailWhenTheUnitIsGone)
{
    FakeUsbUnit_t& unit = mBus.Add("usb:1-1");
    Answer(unit, 9, {{'A', 600}});
    UsbGps_t gps("usb:1-1", GetAllCapabilitiesFinders());

    Answer(unit, 9, {{'A', 600}});
    unit.Script(iol::Frame_t(ioa::TimeData_t::gcPacketId, {12, 31, 0xE9, 0x07, 23, 59, 58}));
    EXPECT_EQ(gps.ReceiveTime(), glo::Time_t(2025, 12, 31, 23, 59, 58));

    thr::CancelRequestedFunctor_t cancel(nullptr);
    Answer(unit, 9, {{'A', 600}});
    EXPECT_THROW(gps.ReceiveRegionSize(5, cancel), Exception_t);

    unit.openFails = true;
    EXPECT_THROW(gps.GetLink(cancel), glo::CommunicationsError_t);
    EXPECT_THROW(gps.ReceiveTime(), glo::CommunicationsError_t);
    EXPECT_EQ(unit.opened, unit.closed);
}

TEST_F(UsbGps, TwoObjectsOfOneUnitHaveOneUniqueId)
{
    FakeUsbUnit_t& unit = mBus.Add("usb:1-1");
    Answer(unit, 42, {});
    Answer(unit, 42, {});
    const UsbGps_t first("usb:1-1", GetAllCapabilitiesFinders());
    const UsbGps_t second("usb:1-1", GetAllCapabilitiesFinders());
    EXPECT_EQ(first.UniqueDeviceId(), second.UniqueDeviceId());
    EXPECT_EQ(first.UniqueDeviceId().mUnitId.Value(), 42u);
    EXPECT_FALSE(first.UniqueDeviceId().mIdentifier.IsKnown());
    EXPECT_FALSE(first.UniqueDeviceId().mSecond.IsKnown());
}

std::vector<std::wstring> Names(const Devices_t& devices)
{
    std::vector<std::wstring> names;
    for (const Device_t* device : devices)
        names.push_back(device->DisplayName());
    return names;
}

TEST_F(UsbGps, TheFinderListsUnitsInBusOrderAndSkipsThoseThatFail)
{
    Devices_t devices;
    AppendAvailableUsbDevices(devices, mBox);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(mBus.lastVendorId, mtp::Registry().mVendorId.Get());

    Answer(mBus.Add("usb:2-1"), 1, {}, "First");
    mBus.Add("usb:2-2");
    mBus.Add("usb:2-3").openFails = true;
    Answer(mBus.Add("usb:2-4"), 4, {}, "Fourth");
    AppendAvailableUsbDevices(devices, mBox);
    EXPECT_EQ(Names(devices),
              (std::vector<std::wstring>{L"First (Unit ID 1)", L"Fourth (Unit ID 4)"}));
    EXPECT_TRUE(mBox.asked.empty());
}

TEST_F(UsbGps, ANewerUnitIsToldOnceAndEndsTheSearch)
{
    mBus.Add("usb:3-1").Script(FakeUsbUnit_t::SessionStarted(1, iou::gcSessionVersion + 1));
    Answer(mBus.Add("usb:3-2"), 2, {});
    Devices_t devices;
    AppendAvailableUsbDevices(devices, mBox);
    EXPECT_TRUE(devices.empty());
    ASSERT_EQ(mBox.asked.size(), 1u);
    EXPECT_EQ(mBox.asked[0].second, 0u);
    EXPECT_NE(mBox.asked[0].first.find(L"Your Orvelt USB GPS driver is newer than "),
              std::wstring::npos);
    EXPECT_EQ(mBox.asked[0].first.find(L"%1"), std::wstring::npos);
}

TEST_F(UsbGps, TheSmartSearchLetsOtherCommunicationErrorsEndIt)
{
    Answer(mBus.Add("usb:4-1"), 1, {}, "First");
    mBus.Add("usb:4-2").Script(iol::Frame_t(iou::gcSessionStarted, {1}));
    SmartDevices_t devices;
    EXPECT_THROW(AppendAvailableSmartUsbDevices(devices, mBox), glo::CommunicationsError_t);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->DisplayName(), L"First (Unit ID 1)");
}
} // namespace
} // namespace odx
