#include "ODX/odx_ParentDevice.h"
#include "ODX/odx_Drives.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "ODX/tests/odx_TestSupport.h"
#include "ODX/tests/odx_VolumeTest.h"
#include "TUI/tui_MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
using namespace odx;

using ParentDevices = test::VolumeTest_t;

TEST_F(ParentDevices, ACardFindsTheOneDescribedVolumeOfItsUsbDevice)
{
    const std::wstring unit = AddVolume("unit", test::Description(test::gcCustomPoi), "usb1");
    const std::wstring path = AddVolume("card", "", "usb1");
    AddVolume("other", "", "usb2");
    const RemovableMedia_t card(path, L"card");
    EXPECT_EQ(ParentDevicePath(&card), unit);
    const glo::SmartPtr_t<OrveltMassStorage_t> parent = ParentDevice(card);
    ASSERT_NE(parent.Get(), nullptr);
    EXPECT_EQ(parent->VolumePrefix(), unit);
    EXPECT_TRUE(HasExactDevicePath(parent.Get(), unit));
    EXPECT_FALSE(HasExactDevicePath(&card, path));
    EXPECT_FALSE(HasExactDevicePath(nullptr, unit));
    EXPECT_EQ(ParentDevicePath(nullptr), L"");

    const RemovableMedia_t lone(AddVolume("lone", "", "usb2"), L"lone");
    EXPECT_EQ(ParentDevicePath(&lone), L"");
    EXPECT_EQ(ParentDevice(lone).Get(), nullptr);
}

TEST_F(ParentDevices, TwoDescribedVolumesLeaveTheCardWithoutParent)
{
    AddVolume("unit", test::Description(test::gcCustomPoi), "usb1");
    AddVolume("unit2", test::Description(test::gcCustomPoi), "usb1");
    const RemovableMedia_t card(AddVolume("card", "", "usb1"), L"card");
    EXPECT_EQ(ParentDevicePath(&card), L"");
    EXPECT_EQ(ParentDevice(card).Get(), nullptr);
}

TEST_F(ParentDevices, ReadOnlyCardsWithoutMapsAreRemoved)
{
    test::FakeMtp_t fake;
    fake.AddDevice(L"usb:1-2", L"Trail 500");
    Devices_t devices;
    devices.push_back(glo::AutoPtr<Device_t>(new RemovableMedia_t(AddVolume("bare"), L"bare")));
    scratch.Write("maps/Orvelt/gmapsupp.img", "map");
    devices.push_back(glo::AutoPtr<Device_t>(new RemovableMedia_t(AddVolume("maps"), L"maps")));
    MtpDeviceFinder_t(false).AppendDevices(devices, tui::DummyMessageBox());
    ASSERT_EQ(test::Names(devices),
              (std::vector<std::wstring>{L"bare", L"maps", L"Trail 500 Internal Storage"}));

    RemoveReadOnlyMediaWithNoMaps(devices);
    EXPECT_EQ(devices.size(), 3U) << "every root is writable";
    const test::ReadOnlyVolumes_t readOnly;
    RemoveReadOnlyMediaWithNoMaps(devices);
    EXPECT_EQ(test::Names(devices),
              (std::vector<std::wstring>{L"maps", L"Trail 500 Internal Storage"}));
    EXPECT_FALSE(devices.ParentDevice(1).IsKnown());
    EXPECT_FALSE(devices.ParentDevice(devices.size()).IsKnown());
}
} // namespace
