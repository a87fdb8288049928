/*
 * Checks what Device_t answers by itself, through a subclass that supplies just a display name, a
 * capability set and a unique id. The capability answers follow from the set given to the
 * constructor, and the cache folders from the id. Calls that have no answer to give end the
 * process, so they run as death tests.
 */
#include "ODX/odx_Device.h"
#include "ODX/odx_DeviceCache.h"

#include "GLO/glo_SmartPtr.h"
#include "THR/thr_CancelRequested.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

namespace
{
using namespace odx;
using C = Capability_t;

// The least a device kind supplies.
class Plain_t : public Device_t
{
public:
    Plain_t(Capabilities_t capabilities, win::UniqueDeviceId_t id)
        : mCapabilities(std::move(capabilities)), mId(std::move(id))
    {
    }
    std::wstring DisplayName() const override { return L"Plain"; }
    const Capabilities_t& Capabilities() const override { return mCapabilities; }
    win::UniqueDeviceId_t UniqueDeviceId() const override { return mId; }

private:
    Capabilities_t mCapabilities;
    win::UniqueDeviceId_t mId;
};

// An id in which the unit number alone is known.
win::UniqueDeviceId_t UnitId(std::uint32_t id)
{
    win::UniqueDeviceId_t unique;
    unique.mUnitId = id;
    return unique;
}

TEST(Device, SupportsAnySharedCapability)
{
    // One shared capability is enough. An empty question shares nothing, so it is answered with
    // false.
    const Plain_t device({C::eCompressedMapsToDevice, C::eCustomPoiToDevice}, {});
    EXPECT_TRUE(device.SupportsAny({C::eCustomPoiToDevice, C::eRename}));
    EXPECT_FALSE(device.SupportsAny({C::eRename}));
    EXPECT_FALSE(device.SupportsAny({}));
    // 1 without 0 still takes maps.
    EXPECT_TRUE(glo::SmartPtr_t<Device_t>(new Plain_t({C::eCompressedMapsToDevice}, {}))
                    ->SupportsMapXfer(tui::DummyMessageBox()));
}

TEST(Device, DefaultsAnswerEmptyAndTheUnsupportedOnesStop)
{
    // The stops write their crash files into the test tree.
    win::test::TestTree();
    Plain_t device({}, {});
    EXPECT_FALSE(device.DisableMapTransfer());
    EXPECT_FALSE(device.SupportsFileIntf());
    EXPECT_FALSE(device.SupportsAsyncFileIntf());
    EXPECT_TRUE(device.SupportedJnxFileFormats().empty());
    const thr::CancelRequestedFunctor_t never(nullptr);
    EXPECT_TRUE(device.ReceiveMapNames(never, nullptr).empty());
    EXPECT_TRUE(device.ReceiveSystemMapNames(never, nullptr).empty());
    std::multimap<Capability_t, std::wstring> files;
    // Starts away from 0, so that the check below proves the call resets it.
    std::uint64_t total = 99;
    device.AdditionalFilesInfo({1, 2}, files, total);
    EXPECT_EQ(total, 0U);
    EXPECT_TRUE(files.empty());
    // The qualified call passes over the override in Plain_t and reaches the base's own answer.
    EXPECT_EQ(device.Device_t::UniqueDeviceId(), win::UniqueDeviceId_t());
    EXPECT_DEATH(device.MapLocations(), "");
    // This device has neither a unit id nor an identifier to name its cache folder; the next test
    // makes the same call with an id and gets a path.
    EXPECT_DEATH(device.ReceiveKmlOverlayLocation(L"A"), "");
}

TEST(Device, CacheFoldersAreNamedByUnsignedUnitIdElseByIdentifier)
{
    win::test::TestTree();
    const std::wstring cache = win::ApplicationCachePath(L"");
    EXPECT_EQ(DeviceCachePath(), cache + L"DeviceCache/");

    // The top bit is set: unsigned this is 2147483649, while a signed 32-bit reading would name
    // the folder -2147483647.
    const Plain_t unit({}, UnitId(0x80000001U));
    EXPECT_EQ(unit.ReceiveKmlOverlayLocation(L"A"),
              cache + L"DeviceCache/2147483649/KmlOverlays/A/");
    EXPECT_EQ(unit.ReceiveJnxOverlayLocation(L"B"), cache + L"DeviceCache/2147483649/JnxFiles/B/");

    // The unit id stays unknown here, so the identifier names the folder.
    win::UniqueDeviceId_t card;
    card.mIdentifier = std::wstring(L"CARD-1");
    EXPECT_EQ(Plain_t({}, card).ReceiveGeoTaggedPhotoLocation(L"P"),
              cache + L"DeviceCache/CARD-1/GeotaggedPhotos/P/");
}
} // namespace
