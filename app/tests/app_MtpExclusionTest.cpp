// MTP storages are found by the default device search but never offered by the wizard,
// although they take custom POI files and pass the class tests of described and plain
// volumes.

#include "app_DeviceLists.h"

#include "GLO/glo_String.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FakeMtp.h"
#include "TUI/tui_MessageBox.h"

#include <gtest/gtest.h>

namespace app::test
{
namespace
{
TEST(MtpExclusion, NeitherKindOfMtpStorageIsOffered)
{
    odx::test::FakeMtp_t fake;
    auto& device = fake.AddDevice(L"usb:1-2", L"Trail 500");
    odx::test::FakeMtp_t::Put(device, odx::test::gcInternalStorage, L"Orvelt/OrveltDevice.xml",
                              odx::test::Description(odx::test::gcCustomPoi));
    device.AddStorage(odx::test::gcCardStorage, mtp::gcMtpStorageTypeRemovableRam, L"SD Card");

    odx::Devices_t devices;
    odx::MtpDeviceFinder_t(false).AppendDevices(devices, tui::DummyMessageBox());
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_NE(dynamic_cast<const odx::MtpRemovableMedia_t*>(devices[0]), nullptr);
    EXPECT_NE(dynamic_cast<const odx::OrveltMtpDevice_t*>(devices[1]), nullptr);
    for (const odx::Device_t* found : devices)
    {
        EXPECT_EQ(found->Capabilities().count(odx::Capability_t::eCustomPoiToDevice), 1U);
        EXPECT_FALSE(TakesCustomPoiFile(*found)) << glo::Utf8(found->DisplayName());
    }

    win::test::ScratchFolder_t card;
    const odx::RemovableMedia_t plain(card.W(""), L"card");
    EXPECT_TRUE(TakesCustomPoiFile(plain));
}
} // namespace
} // namespace app::test
