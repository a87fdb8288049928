#pragma once
// Stand-ins for the builder, the sender, the dialogs and the devices. The builder and the
// sender answer through their bridges, as the real ones do: the answers arrive queued.

#include "app_DeviceListProvider.h"
#include "app_Dialogs.h"
#include "app_OpfWork.h"

#include "GLO/glo_Exception.h"
#include "ODX/odx_Device.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace app::test
{
class FakeBuilder_t : public OpfBuilderIntf_t
{
public:
    explicit FakeBuilder_t(poi::OpfFileBuilderBridge_t& client) : mClient(client) {}

    void InitializeOpfFile(const std::wstring& path) override
    {
        if (mThrowOnInitialize)
            throw glo::Exception_t(__FILE__, __LINE__, L"listing failed", "", false);
        mListedPath = path;
        mFiles.clear();
        mFiles.assign(mSources.begin(), mSources.end());
    }
    std::list<poi::FileInfo_t>& Files() override { return mFiles; }
    void CreateOpfFile() override
    {
        ++mBuilds;
        mBuilding = true;
    }
    // Like the real builder: only a running build hears it.
    void CancelRequest() override
    {
        if (!mBuilding)
            return;
        mBuilding = false;
        mClient.Cancelled();
    }
    std::wstring TempFileName() const override { return L"/tmp/built.opf"; }
    std::uint32_t NumPointsTransferred() const override { return mPoints; }
    std::vector<std::wstring> SoundsThatMayNotPlay() const override { return mSounds; }

    void Succeed(std::uint32_t points, const std::vector<std::wstring>& sounds = {})
    {
        mBuilding = false;
        mPoints = points;
        mSounds = sounds;
        mClient.CreateOpfSucceeded(sounds);
    }
    void Fail(const std::wstring& message)
    {
        mBuilding = false;
        mClient.CreateOpfFailed(message);
    }
    void Percent(int percent, const std::wstring& message)
    {
        mClient.ProgressPercentChange(percent, message);
    }

    poi::OpfFileBuilderBridge_t& mClient;
    std::vector<poi::FileInfo_t> mSources; // what InitializeOpfFile lists
    bool mThrowOnInitialize = false;
    std::wstring mListedPath;
    std::list<poi::FileInfo_t> mFiles;
    int mBuilds = 0;
    bool mBuilding = false;
    std::uint32_t mPoints = 0;
    std::vector<std::wstring> mSounds;
};

class FakeSender_t : public OpfSenderIntf_t
{
public:
    explicit FakeSender_t(poi::OpfFileSenderBridge_t& client) : mClient(client) {}

    void SaveOpf(const std::wstring& temp, const std::wstring& base) override
    {
        mCalls.push_back(L"save " + temp + L" " + base);
    }
    void SendNamedOpf(const std::wstring& temp, const Device_t& device,
                      const std::wstring& name) override
    {
        mCalls.push_back(L"send " + temp + L" " + device->DisplayName() + L" " + name);
    }
    void RemoveOpf(const std::wstring& temp, const Device_t& device) override
    {
        mCalls.push_back(L"remove " + temp + L" " + device->DisplayName());
    }
    bool CheckIfFileExists(const std::wstring& path) override
    {
        mChecked.push_back(path);
        return mExists;
    }
    bool CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device) override
    {
        mChecked.push_back(device->DisplayName() + L":" + name);
        return mExists;
    }
    std::wstring SaveSuccessStr(const std::wstring& folder, std::uint32_t count) override
    {
        return L"saved " + std::to_wstring(count) + L" to " + folder;
    }
    std::wstring SendSuccessStr(const Device_t& device, std::uint32_t count) override
    {
        return L"installed " + std::to_wstring(count) + L" on " + device->DisplayName();
    }

    poi::OpfFileSenderBridge_t& mClient;
    std::vector<std::wstring> mCalls;
    std::vector<std::wstring> mChecked;
    bool mExists = false;
};

class FakeDialogs_t : public DialogsIntf_t
{
public:
    void Tell(const std::wstring& text) override { mTold.push_back(text); }
    int Alert(const std::wstring& message, const std::wstring&,
              const std::vector<std::wstring>&) override
    {
        mAlerts.push_back(message);
        const int answer = mAnswers.empty() ? 0 : mAnswers.front();
        if (!mAnswers.empty())
            mAnswers.pop_front();
        return answer;
    }
    std::optional<std::wstring> ChooseFolder(const std::wstring&,
                                             const std::wstring& start) override
    {
        mFolderStarts.push_back(start);
        return mFolder;
    }
    std::optional<std::wstring> ChooseSource(const std::wstring&, const std::wstring&) override
    {
        return mSource;
    }

    std::vector<std::wstring> mTold;
    std::vector<std::wstring> mAlerts;
    std::deque<int> mAnswers;
    std::optional<std::wstring> mFolder;
    std::vector<std::wstring> mFolderStarts;
    std::optional<std::wstring> mSource;
};

class FakeDevice_t : public odx::Device_t
{
public:
    explicit FakeDevice_t(std::wstring name) : mName(std::move(name)) {}
    std::wstring DisplayName() const override { return mName; }
    const odx::Capabilities_t& Capabilities() const override { return mCapabilities; }

private:
    std::wstring mName;
    odx::Capabilities_t mCapabilities;
};

class FakeDevices_t : public DeviceListProviderIntf_t
{
public:
    std::vector<Device_t> DestinationDevices() override { return mDevices; }
    std::vector<Device_t> RemovalDevices() override { return mDevices; }

    void Add(const std::wstring& name) { mDevices.push_back(Device_t(new FakeDevice_t(name))); }

    std::vector<Device_t> mDevices;
};
} // namespace app::test
