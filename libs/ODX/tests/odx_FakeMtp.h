#pragma once
// MTP devices for the device-layer tests: a fake USB bus behind a controller installed as
// mtp::Controller() while the object lives, with the storage registry emptied before and
// after. Files are put on a fake storage by path, making the folders on the way.

#include "MTP/mtp_Codes.h"
#include "MTP/mtp_Controller.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "ODX/odx_MtpDeviceManager.h"
#include "WIN/tests/win_TestTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace odx::test
{
inline constexpr std::uint16_t gcFakeVendorId = 0x1234;
inline constexpr std::uint32_t gcInternalStorage = 0x10001;
inline constexpr std::uint32_t gcCardStorage = 0x20001;

class FakeMtp_t
{
public:
    FakeMtp_t()
    {
        win::test::TestTree();
        auto bus = std::make_unique<mtp::test::FakeUsbBus_t>();
        mBus = bus.get();
        mController =
            std::make_unique<mtp::Controller_t>(std::move(bus), [] { return gcFakeVendorId; });
        mPrevious = mtp::InstallController(mController.get());
        MtpDeviceManager().EraseDevices();
    }
    ~FakeMtp_t()
    {
        MtpDeviceManager().EraseDevices();
        mtp::InstallController(mPrevious);
    }
    FakeMtp_t(const FakeMtp_t&) = delete;
    FakeMtp_t& operator=(const FakeMtp_t&) = delete;

    mtp::test::FakeUsbBus_t& Bus() { return *mBus; }

    // A device of the maker with an internal storage.
    mtp::test::FakeMtpResponder_t& AddDevice(const std::wstring& drive, const std::wstring& product,
                                             const std::wstring& storage = L"Internal Storage")
    {
        mtp::test::FakeMtpResponder_t& device =
            mBus->Add(drive, gcFakeVendorId, {L"MTP"}, product).responder;
        device.AddStorage(gcInternalStorage, mtp::gcMtpStorageTypeFixedRam, storage);
        return device;
    }

    // The storages as the controller lists them.
    static std::vector<mtp::Object_t> Storages(const std::wstring& drive)
    {
        std::vector<mtp::Object_t> storages;
        mtp::Controller().GetStorages(drive, storages);
        return storages;
    }

    // Puts a file (or, with a path ending in "/", a folder) on the storage; returns its
    // handle.
    static std::uint32_t Put(mtp::test::FakeMtpResponder_t& device, std::uint32_t storage,
                             const std::wstring& path, const std::string& content = "")
    {
        std::uint32_t parent = 0;
        std::size_t start = 0;
        while (start < path.size())
        {
            const std::size_t slash = path.find(L'/', start);
            const std::wstring name = path.substr(start, slash - start);
            const bool folder = slash != std::wstring::npos;
            std::uint32_t handle = 0;
            for (const auto& [known, object] : device.Objects())
                if (object.storage == storage && object.parent == parent && object.name == name)
                    handle = known;
            if (handle == 0)
                handle = device.Add(storage, parent, name, folder,
                                    folder ? mtp::test::Bytes_t()
                                           : mtp::test::Bytes_t(content.begin(), content.end()));
            parent = handle;
            if (!folder)
                break;
            start = slash + 1;
        }
        return parent;
    }

private:
    mtp::test::FakeUsbBus_t* mBus = nullptr;
    std::unique_ptr<mtp::Controller_t> mController;
    mtp::Controller_t* mPrevious = nullptr;
};
} // namespace odx::test
