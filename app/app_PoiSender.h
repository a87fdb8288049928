#pragma once
// The wizard's sender: the POI library's sender (poi::OpfFileSender_t).

#include "app_OpfWork.h"

namespace poi
{
class OpfFileSender_t;
}

namespace app
{
class PoiSender_t : public OpfSenderIntf_t
{
public:
    explicit PoiSender_t(poi::OpfFileSenderBridge_t& client);
    ~PoiSender_t() override;

    void SaveOpf(const std::wstring& temp, const std::wstring& base) override;
    void SendNamedOpf(const std::wstring& temp, const Device_t& device,
                      const std::wstring& name) override;
    void RemoveOpf(const std::wstring& temp, const Device_t& device,
                   const poi::PoiListing_t& listing) override;
    void QuitRequest() override;
    bool CheckIfFileExists(const std::wstring& path) override;
    bool CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device) override;
    poi::PoiListing_t CustomPoiFiles(const Device_t& device) override;
    std::vector<std::wstring> FilesSeenGone(const Device_t& device,
                                            const poi::PoiListing_t& listing) override;
    std::wstring SaveSuccessStr(const std::wstring& folder, std::uint32_t count) override;
    std::wstring SendSuccessStr(const Device_t& device, std::uint32_t count) override;

private:
    std::unique_ptr<poi::OpfFileSender_t> mSender;
};

MakeSender_t PoiSenderMaker();
} // namespace app
