/*
 * Keeps a map of opened MTP storages in step with what the MTP controller reports, and tells which
 * storage holds a mirror path. A search compares the map's keys with the drives listed now: known
 * keys keep their device, new ones get a file interface and a device object, and keys left over
 * are forgotten. The manager is one static object that registers a look-up with the MTP library,
 * so that cached reads come back to the same map.
 */
#include "ODX/odx_MtpDeviceManager.h"

#include "ERR/err_NonFatalError.h"
#include "GLO/glo_Assert.h"
#include "MTP/mtp_CachedReadFile.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_InvalidXmlDevice.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_MtpXfer.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "WIN/win_SpecialFolders.h"

#include <algorithm>

namespace odx
{
// The plain pointer stays valid because the device held beside it owns the interface.
Mtp_t::Mtp_t(const std::wstring& pnpId, const MtpXfer_t* xfer,
             const glo::SmartPtr_t<Device_t>& device)
    : mPnpId(pnpId), mXfer(xfer), mDevice(device)
{
}

bool Mtp_t::FileExists(const std::wstring& path) const
{
    const std::wstring relative = mXfer->RelativePath(path);
    if (mXfer->FileExists(relative))
        return true;
    mXfer->ScanFileSystem(path);
    return mXfer->FileExists(relative);
}

MtpDeviceManager_t::MtpDeviceManager_t()
{
    // Made first, the temporary folder's path outlives the manager, whose end removes the
    // mirrors below it.
    try
    {
        win::AppTempPath();
    }
    catch (const glo::Exception_t&)
    {
    }
    // The look-up goes through the accessor and must not run before this constructor ends, as it
    // would enter the static's initialisation again.
    mtp::SetObjectIdLookup([](const std::wstring& path) { return MtpDeviceManager().Id(path); });
}

MtpDeviceManager_t::~MtpDeviceManager_t()
{
    for (const auto& [key, storage] : mStorages)
        storage->Xfer().RemoveFileSystem();
}

std::vector<glo::SmartPtr_t<Device_t>> MtpDeviceManager_t::SearchDevices()
{
    // Known keys start as stale and AddStorages strikes out those it meets. With usb:1-2/65537 and
    // usb:1-2/131073 known and just the first listed now, the second is left and forgotten.
    std::vector<std::wstring> stale;
    for (const auto& [key, storage] : mStorages)
        stale.push_back(key);
    std::map<std::wstring, std::wstring> drives;
    try
    {
        drives = mtp::Controller().GetMtpDrives();
    }
    catch (const glo::Exception_t& e)
    {
        // Leaving here skips the stale keys, so the map stays whole although this call returns an
        // empty list.
        err::NonFatalError_t(__FILE__, __LINE__, e);
        return {};
    }
    catch (...)
    {
        err::NonFatalError_t::Report(__FILE__, __LINE__, L"Unknown error", std::string());
        return {};
    }
    for (const auto& [drive, product] : drives)
    {
        try
        {
            // A drive that fails before its keys are struck out has its storages forgotten below;
            // the other drives are still handled.
            AddStorages(drive, product, stale);
        }
        catch (glo::Exception_t& e)
        {
            e.AppendToWhat(L"Error while processing device '" + product + L"'\n");
            err::NonFatalError_t(__FILE__, __LINE__, e);
        }
        catch (...)
        {
            err::NonFatalError_t::Report(
                __FILE__, __LINE__, L"Unknown error while processing device '" + product + L"'\n",
                std::string());
        }
    }
    for (const std::wstring& key : stale)
        Forget(key);
    return GetDevices();
}

void MtpDeviceManager_t::AddStorages(const std::wstring& drive, const std::wstring& product,
                                     std::vector<std::wstring>& stale)
{
    std::vector<mtp::Object_t> storages;
    mtp::Controller().GetStorages(drive, storages);
    for (std::size_t i = 0; i < storages.size(); ++i)
    {
        const mtp::Object_t& storage = storages[i];
        const std::wstring key = drive + L"/" + storage.keyText;
        if (mStorages.contains(key))
        {
            std::erase(stale, key);
            continue;
        }
        glo::AutoPtr<MtpXfer_t> xfer(new MtpXfer_t(drive, product, storage));
        // Noted before a device's constructor takes the interface out of xfer, which is empty
        // afterwards.
        const MtpXfer_t* noted = xfer.get();
        glo::SmartPtr_t<Device_t> device;
        // The description counts just on the internal storage of such a device; a card that
        // carries the same file is treated as removable media.
        if (storage.IsInternalStorage() && mtp::Controller().IsOrveltMtpDevice(drive) &&
            xfer->FileExists(xfer->OrveltDeviceXmlPath()))
        {
            const OrveltDeviceFileFactory_t factory;
            const std::wstring description = xfer->AbsolutePath(xfer->OrveltDeviceXmlPath());
            // If the factory rejects the file, xfer still owns the interface and can go to the
            // substitute device. If the device's constructor throws after taking it over, xfer is
            // empty and no device is made.
            try
            {
                glo::AutoPtr<OrveltDeviceFileIntf_t> file = factory.GetDeviceFile(description);
                device.Set(new OrveltMtpDevice_t(xfer, file, factory));
            }
            catch (const InvalidOrveltDeviceFile_t&)
            {
                const std::wstring partNumber = PartNumberFromInvalidXml(description);
                if (!partNumber.empty() && xfer.get() != nullptr)
                    device.Set(new InvalidOrveltMtpDevice_t(product, partNumber, xfer));
            }
        }
        else
            device.Set(
                new MtpRemovableMedia_t(product, product + L" " + storage.name, i == 0, xfer));
        // A storage without a device is not recorded, so the next search tries it again.
        if (device.Get() != nullptr)
            mStorages[key] = std::make_unique<Mtp_t>(drive, noted, device);
    }
}

void MtpDeviceManager_t::Forget(const std::wstring& key)
{
    const auto found = mStorages.find(key);
    if (found == mStorages.end())
        return;
    // Both calls read from the entry and must come before the erase. Others who share the device
    // keep the object, but its mirror is gone.
    found->second->Xfer().RemoveFileSystem();
    mtp::Controller().DeviceRemoved(found->second->PnpId());
    mStorages.erase(found);
}

std::vector<glo::SmartPtr_t<Device_t>> MtpDeviceManager_t::GetDevices() const
{
    std::vector<glo::SmartPtr_t<Device_t>> devices;
    for (const auto& [key, storage] : mStorages)
        devices.push_back(storage->DevicePtr());
    return devices;
}

void MtpDeviceManager_t::EraseDevices()
{
    for (const auto& [key, storage] : mStorages)
    {
        storage->Xfer().RemoveFileSystem();
        mtp::Controller().DeviceRemoved(storage->PnpId());
    }
    mStorages.clear();
}

mtp::ObjectId_t MtpDeviceManager_t::Id(const std::wstring& path) const
{
    // The first storage in key order that has the path answers. Asking can list folders on the
    // device, so this is more than a map look-up.
    for (const auto& [key, storage] : mStorages)
        if (storage->FileExists(path))
            return storage->Xfer().MtpFileId(path);
    throw glo::CommunicationsError_t(__FILE__, __LINE__, std::wstring());
}

const Mtp_t& MtpDeviceManager_t::GetDevice(const std::wstring& pnpId,
                                           const std::wstring& storageId) const
{
    for (const auto& [key, storage] : mStorages)
        if (storage->PnpId() == pnpId && storage->Xfer().StorageObject().keyText == storageId)
            return *storage;
    glo::Assert(false, __FILE__, __LINE__);
    return *mStorages.begin()->second;
}

MtpDeviceManager_t& MtpDeviceManager()
{
    static MtpDeviceManager_t manager;
    return manager;
}
} // namespace odx
