#include "app_PoiSender.h"

#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "POI/poi_OpfFileSender.h"
#include "POI/poi_OpfSend.h"

#include <algorithm>

namespace app
{
PoiSender_t::PoiSender_t(poi::OpfFileSenderBridge_t& client)
    : mSender(std::make_unique<poi::OpfFileSender_t>(client))
{
}

PoiSender_t::~PoiSender_t() = default;

void PoiSender_t::SaveOpf(const std::wstring& temp, const std::wstring& base)
{
    mSender->SaveOpf(temp, base);
}

void PoiSender_t::SendNamedOpf(const std::wstring& temp, const Device_t& device,
                               const std::wstring& name)
{
    mSender->SendNamedOpf(temp, device, name);
}

void PoiSender_t::RemoveOpf(const std::wstring& temp, const Device_t& device)
{
    mSender->RemoveOpf(temp, device);
}

bool PoiSender_t::CheckIfFileExists(const std::wstring& path)
{
    return poi::CheckIfFileExists(path);
}

bool PoiSender_t::CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device)
{
    return poi::CheckIfFileExistsOnDevice(name, device);
}

std::vector<std::wstring> PoiSender_t::CustomPoiFiles(const Device_t& device)
{
    std::vector<std::wstring> files;
    if (device.Get() == nullptr || !device->SupportsFileIntf())
        return files;
    // A volume that is gone would list nothing, as if it held nothing.
    if (const std::wstring root = device->MountedVolumeRoot(); !root.empty())
        odx::CheckVolume(root);
    const odx::DeviceXferIntf_t& xfer = device->GetFileXferIntf();
    for (const std::wstring& path : device->CustomPoiLocations())
    {
        // The default entry names a file that may not be there.
        if (!xfer.FileExists(path) || xfer.IsDirectory(path))
            continue;
        const std::wstring absolute = xfer.AbsolutePath(path);
        if (std::find(files.begin(), files.end(), absolute) == files.end())
            files.push_back(absolute);
    }
    return files;
}

std::vector<std::wstring> PoiSender_t::FilesSeenGone(const Device_t& device,
                                                     const std::vector<std::wstring>& files)
{
    return device.Get() == nullptr ? std::vector<std::wstring>()
                                   : poi::FilesSeenGone(*device, files);
}

std::wstring PoiSender_t::SaveSuccessStr(const std::wstring& folder, std::uint32_t count)
{
    return poi::GetSuccessStr(folder, count);
}

std::wstring PoiSender_t::SendSuccessStr(const Device_t& device, std::uint32_t count)
{
    return poi::GetSuccessStr(device, count);
}

MakeSender_t PoiSenderMaker()
{
    return [](poi::OpfFileSenderBridge_t& client) -> std::unique_ptr<OpfSenderIntf_t>
    { return std::make_unique<PoiSender_t>(client); };
}
} // namespace app
