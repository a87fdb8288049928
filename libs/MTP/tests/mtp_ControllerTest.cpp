/*
 * Follows a drive from its discovery on the bus to its removal: which devices are listed, how a
 * session is opened, how storages are reported, and how the controller treats a drive that fails
 * or vanishes. The tests set up faults on a fake bus or its responder, then look at results
 * together with the fake's counts of opens and closes. Those counts show how often a device was
 * tried and whether it was given back. The last test is one long sequence in which each stage
 * builds on the state left by the one before.
 */
#include "MTP/mtp_Controller.h"
#include "MTP/mtp_Drives.h"
#include "MTP/mtp_Exception.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace mtp;
using namespace mtp::test;

constexpr std::uint16_t gcVendor = 0x1234;
const std::wstring gcControllerDrive = L"usb:1-2";

TEST(Drives, TheVendorIdAndAnInterfaceNamedMtpInAnyCaseMakeADrive)
{
    struct Case_t
    {
        std::vector<std::wstring> names;
        bool listed;
    };
    // The whole name has to match, so "MTP Device" fails, while a match on the second interface is
    // enough.
    const Case_t cases[] = {
        {{L"MTP"}, true}, {{L"mtp"}, true},         {{L"Mass Storage", L"Mtp"}, true},
        {{L"MT"}, false}, {{L"MTP Device"}, false}, {{L"Mass Storage"}, false},
        {{}, false},
    };
    for (const Case_t& c : cases)
    {
        FakeUsbBus_t bus;
        bus.Add(gcControllerDrive, gcVendor, c.names, L"Orvelt Unit");
        const auto drives = GetMtpDrives(bus, gcVendor);
        // back() on an empty vector is undefined, so the case without names prints an empty text
        // instead.
        EXPECT_EQ(drives.size(), c.listed ? 1U : 0U) << (c.names.empty() ? L"" : c.names.back());
        if (c.listed)
        {
            EXPECT_EQ(drives.at(gcControllerDrive), L"Orvelt Unit");
        }
    }

    FakeUsbBus_t bus;
    bus.Add(L"usb:1-1", 0x9999);
    // A device that cannot be examined is left out without spoiling the listing of the others.
    bus.Add(L"usb:1-3", gcVendor).unreadable = true;
    bus.Add(L"usb:2-1.4", gcVendor);
    EXPECT_EQ(GetMtpDrives(bus, gcVendor).size(), 1U);
    EXPECT_TRUE(GetMtpDrives(bus, 0).empty());
}

TEST(CachedDevice, OpensASessionOrAdoptsTheDevicesOwn)
{
    struct Case_t
    {
        // No value means a normal opening. A value of 0 is different: the device then claims an
        // open session with id 0, which cannot be adopted.
        std::optional<std::uint32_t> alreadyOpen;
        bool open;
        std::uint32_t session;
    };
    for (const Case_t& c :
         {Case_t{std::nullopt, true, 1}, Case_t{7u, true, 7}, Case_t{0u, false, 0}})
    {
        FakeUsbBus_t bus;
        FakeUsbBus_t::FakeDevice_t& fake = bus.Add(gcControllerDrive, gcVendor);
        if (c.alreadyOpen)
            fake.responder.SessionAlreadyOpen(*c.alreadyOpen);
        const CachedDevice_t device(bus, gcControllerDrive);
        EXPECT_EQ(device.IsOpen(), c.open);
        if (c.open)
        {
            EXPECT_EQ(device.SessionId(), c.session);
            EXPECT_EQ(fake.opens, 1);
            // Still 0 because the device object is alive here; its connection is open.
            EXPECT_EQ(fake.closes, 0);
        }
        else
        {
            // Two attempts, each closed again.
            EXPECT_EQ(fake.opens, 2);
            EXPECT_EQ(fake.closes, 2);
            EXPECT_FALSE(device.OpenFailure().empty());
        }
    }
}

TEST(CachedDevice, TriesTwiceButNeverAgainWhenAnotherProgramHoldsTheDevice)
{
    FakeUsbBus_t bus;
    bus.Add(gcControllerDrive, gcVendor).failingOpens = 1;
    // The first attempt fails and the second succeeds. The temporary is destroyed at the end of
    // this statement, which accounts for the single close checked next; the failed attempt adds
    // none.
    EXPECT_TRUE(CachedDevice_t(bus, gcControllerDrive).IsOpen());
    EXPECT_EQ(bus.Device(gcControllerDrive).closes, 1);

    FakeUsbBus_t::FakeDevice_t& busy = bus.Add(gcControllerDrive, gcVendor);
    busy.busy = true;
    {
        // The inner block ends the device's life before the checks below, so a close made by its
        // destructor would be counted too.
        const CachedDevice_t device(bus, gcControllerDrive);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(device.OpenFailure(), L"busy");
    }
    // Neither reset nor closed: it was never ours.
    EXPECT_EQ(busy.closes, 0);
    EXPECT_TRUE(busy.responder.Commands().empty());
}

TEST(CachedDevice, ListsStoragesInIdOrderAndLeavesOutUnreadableOnes)
{
    FakeUsbBus_t bus;
    FakeMtpResponder_t& device = bus.Add(gcControllerDrive, gcVendor).responder;
    device.AddStorage(0x20001, gcMtpStorageTypeRemovableRam, L"SD Card");
    device.AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage", 8000, 3000);
    device.AddStorage(0x30001, gcMtpStorageTypeRemovableRam, L"..");
    // The ids can still be listed, but no storage can be described. The listing then comes out
    // empty without an error, whereas asking for the free space of one storage throws.
    device.Refuse(gcMtpOpGetStorageInfo, gcMtpRespGeneralError);

    CachedDevice_t cached(bus, gcControllerDrive);
    std::vector<Object_t> storages;
    cached.GetStorages(storages);
    EXPECT_TRUE(storages.empty());
    EXPECT_THROW(cached.BytesAvailable(L"65537"), glo::CommunicationsError_t);

    FakeUsbBus_t good;
    FakeMtpResponder_t& other = good.Add(gcControllerDrive, gcVendor).responder;
    // Added out of order on purpose: the responder sends ids in the order they were added, so the
    // sorting has to happen on the library's side.
    other.AddStorage(0x20001, gcMtpStorageTypeRemovableRam, L"SD Card");
    other.AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage", 8000, 3000);
    other.AddStorage(0x30001, gcMtpStorageTypeRemovableRam, L"..");
    CachedDevice_t listed(good, gcControllerDrive);
    listed.GetStorages(storages);
    ASSERT_EQ(storages.size(), 3U);
    // Keys are the storage ids in decimal: 0x10001 is 65537, and 0x30001 further down is 196609.
    EXPECT_EQ(storages[0].keyText, L"65537");
    EXPECT_EQ(storages[0].name, L"Internal Storage");
    EXPECT_TRUE(storages[0].IsInternalStorage());
    EXPECT_EQ(storages[0].parentText, L"DEVICE");
    EXPECT_EQ(storages[1].name, L"SD Card");
    // A description that cannot name a mirror folder gives way to the id.
    EXPECT_EQ(storages[2].name, L"196609");
    EXPECT_EQ(listed.BytesAvailable(L"65537"), 3000U);
    EXPECT_EQ(listed.TotalDiskSpace(L"65537"), 8000U);
}

TEST(Controller, AFailedDriveWaitsUntilItIsPluggedInAgain)
{
    auto owned = std::make_unique<FakeUsbBus_t>();
    // The controller is about to own the bus; the reference stays good because the bus object does
    // not move, and through it the test unplugs and adds devices later.
    FakeUsbBus_t& bus = *owned;
    FakeUsbBus_t::FakeDevice_t& fake =
        bus.Add(gcControllerDrive, gcVendor, {L"MTP"}, L"Orvelt Unit");
    // Enough to use up both attempts of one opening. A third attempt would succeed, so the count
    // of 0 opens further down proves that none was made.
    fake.failingOpens = 2;
    fake.responder.AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage");
    Controller_t controller(std::move(owned), [] { return gcVendor; });
    EXPECT_EQ(controller.GetMtpDrives().size(), 1U);

    EXPECT_FALSE(controller.IsOrveltMtpDevice(gcControllerDrive));
    try
    {
        controller.BytesAvailable(gcControllerDrive, L"65537");
        ADD_FAILURE();
    }
    catch (const Exception_t& e)
    {
        // Each level that passes the error on adds a line, so just the end of the text is
        // compared.
        EXPECT_TRUE(e.Reason().ends_with(L"\ninvalid cached device\nfailed to get free space\n"
                                         L"storage id: 65537"));
    }
    // Reading reports a closed device as 0 bytes instead of throwing, and does not touch the null
    // buffer.
    EXPECT_EQ(controller.Read({gcControllerDrive, L"1"}, 0, 10, nullptr), 0U);
    // Refreshes do not try again.
    std::vector<Object_t> storages;
    controller.GetStorages(gcControllerDrive, storages);
    controller.GetMtpDrives();
    controller.GetStorages(gcControllerDrive, storages);
    EXPECT_TRUE(storages.empty());
    EXPECT_EQ(fake.opens, 0);
    // Changes on a device that is not open fail instead of seeming to work.
    FileSystem_t files;
    Object_t storage;
    storage.keyText = L"65537";
    storage.isStorage = true;
    TransferProgress_t progress(100);
    EXPECT_THROW(controller.RemoveObject(gcControllerDrive, files, L"/m/a.txt"), Exception_t);
    EXPECT_THROW(controller.CreateFolder(gcControllerDrive, files, storage, L"/m/x"), Exception_t);
    EXPECT_THROW(controller.ReceiveFile({gcControllerDrive, L"1"}, L"/nowhere"), Exception_t);
    EXPECT_THROW(
        controller.SendFile(gcControllerDrive, files, storage, L"/nowhere", L"/m/a", progress),
        Exception_t);

    // Unplugged and plugged in again, it opens afresh.
    bus.Unplug(gcControllerDrive);
    // Asked while the drive is absent, so that the controller sees it gone before the same path
    // turns up again.
    EXPECT_TRUE(controller.GetMtpDrives().empty());
    FakeUsbBus_t::FakeDevice_t& again =
        bus.Add(gcControllerDrive, gcVendor, {L"MTP"}, L"Orvelt Unit");
    again.responder.AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage");
    const std::uint32_t file = again.responder.Add(0x10001, 0, L"a.txt", false, {'h', 'i'});
    EXPECT_EQ(controller.GetMtpDrives().size(), 1U);
    controller.GetStorages(gcControllerDrive, storages);
    ASSERT_EQ(storages.size(), 1U);
    EXPECT_TRUE(controller.IsOrveltMtpDevice(gcControllerDrive));
    EXPECT_EQ(again.opens, 1);
    std::uint8_t bytes[8] = {};
    // Eight bytes are asked for, but the file holds two.
    EXPECT_EQ(controller.Read({gcControllerDrive, HandleText(file)}, 0, 8, bytes), 2U);
    EXPECT_EQ(controller.ObjectSize({gcControllerDrive, HandleText(file)}), 2U);
    // The first command opens the session, and MTP gives that one the transaction id 0.
    EXPECT_EQ(again.responder.TransactionIds().front(), 0U);

    // A device that vanishes fails at once, and is opened once more at the next refresh.
    again.pipe->Unplug();
    EXPECT_EQ(controller.Read({gcControllerDrive, HandleText(file)}, 0, 8, bytes), 0U);
    EXPECT_FALSE(controller.IsOrveltMtpDevice(gcControllerDrive));
    EXPECT_THROW(controller.RemoveObject(gcControllerDrive, files, L"/m/a.txt"), Exception_t);
    // The list still holds the storage found before the device vanished; cleared, it shows that
    // the refreshes add nothing.
    storages.clear();
    controller.GetStorages(gcControllerDrive, storages);
    controller.GetStorages(gcControllerDrive, storages);
    EXPECT_TRUE(storages.empty());
    // One open from before and two failed attempts at the first refresh; the second refresh adds
    // none.
    EXPECT_EQ(again.opens, 3);

    controller.DeviceRemoved(gcControllerDrive);
    // As many closes as opens: the lost connection and both failed attempts were released.
    EXPECT_EQ(again.closes, 3);
}
} // namespace
