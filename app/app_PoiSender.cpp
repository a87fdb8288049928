#include "app_PoiSender.h"

#include "ODX/odx_Device.h"
#include "POI/poi_OpfFileSender.h"
#include "POI/poi_OpfSend.h"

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

void PoiSender_t::RemoveOpf(const std::wstring& temp, const Device_t& device,
                            const poi::PoiListing_t& listing)
{
    mSender->RemoveOpf(temp, device, listing);
}

void PoiSender_t::QuitRequest()
{
    mSender->QuitRequest();
}

bool PoiSender_t::CheckIfFileExists(const std::wstring& path)
{
    return poi::CheckIfFileExists(path);
}

bool PoiSender_t::CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device)
{
    return poi::CheckIfFileExistsOnDevice(name, device);
}

poi::PoiListing_t PoiSender_t::CustomPoiFiles(const Device_t& device)
{
    return device.Get() == nullptr ? poi::PoiListing_t() : poi::CustomPoiFiles(*device);
}

std::vector<std::wstring> PoiSender_t::FilesSeenGone(const Device_t& device,
                                                     const poi::PoiListing_t& listing)
{
    return device.Get() == nullptr ? std::vector<std::wstring>()
                                   : poi::FilesSeenGone(*device, listing);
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
