/*
 * Lets tests drive an installation without hardware, real builds or windows. Requests to build,
 * save, send or remove are only recorded: a build finishes when the test calls Succeed or Fail,
 * and a sender's outcome comes only if the test reports it through mClient. Dialogs are answered
 * at once from values the test set beforehand. FakeDevices_t keeps one list of device
 * descriptions, shares it with the finders it hands out, and replaces the process-wide write
 * access check while it lives. The bridges passed in are held by reference, so they must outlive
 * the fakes.
 */
#pragma once
// Stand-ins for the builder, the sender, the dialogs and the devices. The builder and the
// sender answer through their bridges, as the real ones do: the answers arrive queued.

#include "app_DeviceLists.h"
#include "app_Dialogs.h"
#include "app_OpfWork.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_Finder.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_WriteAccess.h"
#include "TUI/tui_MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace app::test
{
class FakeBuilder_t : public OpfBuilderIntf_t
{
public:
    explicit FakeBuilder_t(poi::OpfFileBuilderBridge_t& client) : mClient(client) {}

    void InitializeOpfFile(const std::wstring& path) override
    {
        // Both kinds of failure leave before mListedPath and mFiles change, so after a throw they
        // still hold the previous listing. mThrowOnInitialize wins when both flags are set.
        if (mThrowOnInitialize)
            throw glo::Exception_t(__FILE__, __LINE__, L"listing failed", "", false);
        // A filesystem_error takes its path only at construction, so the case with a path needs
        // its own throw; without one, path1() of the exception is empty.
        if (mThrowUnexpectedOnInitialize && !mUnexpectedPath.empty())
            throw std::filesystem::filesystem_error("listing failed unexpectedly", mUnexpectedPath,
                                                    std::make_error_code(std::errc::io_error));
        if (mThrowUnexpectedOnInitialize)
            throw std::filesystem::filesystem_error("listing failed unexpectedly",
                                                    std::make_error_code(std::errc::io_error));
        mListedPath = path;
        mFiles.clear();
        mFiles.assign(mSources.begin(), mSources.end());
    }
    // Handed out by reference, so edits the caller makes to the list stay until the next
    // InitializeOpfFile fills it again from mSources.
    std::list<poi::FileInfo_t>& Files() override { return mFiles; }
    void CreateOpfFile() override
    {
        // Nothing is reported here: the build stays running until Succeed, Fail or CancelRequest
        // ends it. mBuilds keeps counting across builds, so a second start gives 2.
        ++mBuilds;
        mBuilding = true;
    }
    // Like the real builder: only a running build hears it.
    void CancelRequest() override
    {
        if (!mBuilding)
            return;
        // Cleared before the bridge is told, so a second request finds no running build and
        // Cancelled is reported once per build.
        mBuilding = false;
        mClient.Cancelled();
    }
    std::wstring TempFileName() const override { return L"/tmp/built.opf"; }
    std::uint32_t NumPointsTransferred() const override { return mPoints; }
    std::vector<std::wstring> SoundsThatMayNotPlay() const override { return mSounds; }
    std::vector<std::wstring> SourcesLeftOut() const override { return mLeftOut; }
    std::vector<std::wstring> CompanionsLeftOut() const override { return mCompanionsLeftOut; }
    std::vector<std::wstring> LinesSkipped() const override { return mLinesSkipped; }
    std::uint32_t NumLinesSkipped() const override { return mNumLinesSkipped; }

    void Succeed(std::uint32_t points, const std::vector<std::wstring>& sounds = {})
    {
        // The state is set before the bridge is told, so whoever handles the success already reads
        // the new count and sounds from the getters. mBuilding is not checked: a test may report
        // success with no build started.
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
    // InitializeOpfFile throws a failure of the libraries, or one no step expects.
    bool mThrowOnInitialize = false;
    bool mThrowUnexpectedOnInitialize = false;
    // The path that exception names, when not empty.
    std::filesystem::path mUnexpectedPath;
    std::wstring mListedPath;
    std::list<poi::FileInfo_t> mFiles;
    int mBuilds = 0;
    bool mBuilding = false;
    std::uint32_t mPoints = 0;
    std::vector<std::wstring> mSounds;
    std::vector<std::wstring> mLeftOut;
    std::vector<std::wstring> mCompanionsLeftOut;
    std::vector<std::wstring> mLinesSkipped;
    std::uint32_t mNumLinesSkipped = 0;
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
        mDevices.push_back(device);
    }
    void RemoveOpf(const std::wstring& temp, const Device_t& device,
                   const poi::PoiListing_t& listing) override
    {
        mCalls.push_back(L"remove " + temp + L" " + device->DisplayName());
        mDevices.push_back(device);
        // Grows only with removals: entry 0 belongs to the first removal, however many sends came
        // before it.
        mRemovedListings.push_back(listing.files);
    }
    void QuitRequest() override { mCalls.push_back(L"quit"); }
    bool CheckIfFileExists(const std::wstring& path) override
    {
        mChecked.push_back(path);
        return mExists;
    }
    bool CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device) override
    {
        // A file on a device is recorded as display name, colon, file name, a plain path as it is;
        // the one mExists answers both kinds of question.
        mChecked.push_back(device->DisplayName() + L":" + name);
        return mExists;
    }
    poi::PoiListing_t CustomPoiFiles(const Device_t&) override
    {
        // Runs before mOnDevice is copied, so a hook that changes the list changes this very
        // answer. It is not cleared and runs at every listing.
        if (mWhileListing)
            mWhileListing();
        return poi::PoiListing_t{nullptr, mOnDevice};
    }
    // Those of the files that mOnDevice no longer holds.
    std::vector<std::wstring> FilesSeenGone(const Device_t&,
                                            const poi::PoiListing_t& listing) override
    {
        if (mWhileCounting)
            mWhileCounting();
        // With a listing of a and b and only b left in mOnDevice, the result is a. The order of
        // the listing is kept, and a file named twice there is reported twice.
        std::vector<std::wstring> gone;
        for (const std::wstring& file : listing.files)
            if (std::find(mOnDevice.begin(), mOnDevice.end(), file) == mOnDevice.end())
                gone.push_back(file);
        return gone;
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
    // The devices sent to or removed from, in order.
    std::vector<Device_t> mDevices;
    std::vector<std::wstring> mChecked;
    bool mExists = false;
    // What CustomPoiFiles finds on any device.
    std::vector<std::wstring> mOnDevice;
    // The files of the listing each removal was handed.
    std::vector<std::vector<std::wstring>> mRemovedListings;
    // What the listing and the count of what went do first, on the thread they run on, as a
    // device's folders take their time to read.
    std::function<void()> mWhileListing;
    std::function<void()> mWhileCounting;
};

class FakeDialogs_t : public DialogsIntf_t
{
public:
    void Tell(const std::wstring& text) override { mTold.push_back(text); }
    // Presses the button of the next answer's title; without one, the first button (the
    // default, as Return would).
    int Alert(const std::wstring& message, const std::wstring& informative,
              const std::vector<std::wstring>& buttons) override
    {
        // The hook is taken out before it runs, so a box opened from inside it does not start it
        // again, and the hook may set a new one for a later box. Such an inner box is also
        // recorded, and takes its answer, before the outer one.
        if (mWhileAsked)
            std::exchange(mWhileAsked, nullptr)();
        mAlerts.push_back(message);
        mInformative.push_back(informative);
        mButtons.push_back(buttons);
        if (mAnswers.empty())
            return 0;
        const std::wstring title = mAnswers.front();
        mAnswers.pop_front();
        const auto found = std::find(buttons.begin(), buttons.end(), title);
        EXPECT_NE(found, buttons.end()) << "no button " << glo::Utf8(title);
        // The result is the button's position: Cancel among Save and Cancel gives 1. An unmatched
        // title fails the test but goes on, returning the number of buttons, which is no valid
        // position.
        return static_cast<int>(found - buttons.begin());
    }
    std::optional<std::wstring> ChooseFolder(const std::wstring&,
                                             const std::wstring& start) override
    {
        // The start folder is recorded even when mFolder is empty. mFolder is not used up: each
        // later call gives it again.
        mFolderStarts.push_back(start);
        return mFolder;
    }
    std::optional<std::wstring> ChooseSource(const std::wstring&, const std::wstring&) override
    {
        return mSource;
    }

    std::vector<std::wstring> mTold;
    std::vector<std::wstring> mAlerts;
    std::vector<std::wstring> mInformative;
    std::vector<std::vector<std::wstring>> mButtons;
    std::deque<std::wstring> mAnswers; // button titles
    // What happens while the next box waits for its answer, as a real box's event loop lets
    // the program go on meanwhile.
    std::function<void()> mWhileAsked;
    std::optional<std::wstring> mFolder;
    std::vector<std::wstring> mFolderStarts;
    std::optional<std::wstring> mSource;
};

// Devices of the chosen kind, name and capabilities; each is known by its root folder.
class FakeCard_t : public odx::RemovableMedia_t
{
public:
    FakeCard_t(const std::wstring& name, const std::wstring& root, odx::Capabilities_t capabilities)
        : RemovableMedia_t(name), mOwnCapabilities(std::move(capabilities))
    {
        mVolumePath = root;
    }
    const odx::Capabilities_t& Capabilities() const override { return mOwnCapabilities; }

private:
    odx::Capabilities_t mOwnCapabilities;
};

class FakeDescribed_t : public odx::OrveltXmlDevice_t
{
public:
    FakeDescribed_t(std::wstring name, std::wstring root, odx::Capabilities_t capabilities)
        : mName(std::move(name)), mRoot(std::move(root)), mOwnCapabilities(std::move(capabilities))
    {
    }
    std::wstring DisplayName() const override { return mName; }
    const odx::Capabilities_t& Capabilities() const override { return mOwnCapabilities; }
    win::UniqueDeviceId_t UniqueDeviceId() const override
    {
        // Only the root goes into the id, so two devices of one name stay distinct and a device
        // made anew from the same description gets the same id.
        return win::UniqueDeviceId_t{{}, mRoot, {}};
    }
    // Joined without a separator, so the root must end in a slash, as the roots from Add do.
    std::wstring XmlFilePath() const override { return mRoot + L"Orvelt/OrveltDevice.xml"; }
    bool EnsureFileIsMarkedUnread(const std::wstring&) const override { return true; }

private:
    std::wstring mName;
    std::wstring mRoot;
    odx::Capabilities_t mOwnCapabilities;
};

// Neither a card nor a described volume (an MTP unit, a serial-protocol unit).
class FakeOtherDevice_t : public odx::Device_t
{
public:
    // Takes no root: Make drops the one in the description, though Add still returns it as the
    // handle for Unplug.
    FakeOtherDevice_t(std::wstring name, odx::Capabilities_t capabilities)
        : mName(std::move(name)), mOwnCapabilities(std::move(capabilities))
    {
    }
    std::wstring DisplayName() const override { return mName; }
    const odx::Capabilities_t& Capabilities() const override { return mOwnCapabilities; }

private:
    std::wstring mName;
    odx::Capabilities_t mOwnCapabilities;
};

// What the fake finder finds: every population makes the devices anew, as the real finders
// do. Plain volumes listed in mReadOnly are mounted read-only.
class FakeDevices_t
{
public:
    enum Kind_t
    {
        eCard,
        eDescribed,
        eOther
    };
    struct Spec_t
    {
        std::wstring name;
        Kind_t kind;
        odx::Capabilities_t capabilities;
        std::wstring root;
    };

    // The check captures the shared set, not this object, so later MountReadOnly calls take effect
    // through it. mReadOnly must stay declared before mOldCheck: members are initialized in that
    // order, and the lambda copies the pointer while mOldCheck is being initialized.
    FakeDevices_t()
        : mOldCheck(odx::SetWriteAccessCheck([readOnly = mReadOnly](const std::wstring& path)
                                             { return readOnly->count(path) == 0; }))
    {
    }
    // Puts back the check found at construction. With several instances alive, the last made must
    // go first, or the check of one already gone is put back.
    ~FakeDevices_t() { odx::SetWriteAccessCheck(mOldCheck); }
    FakeDevices_t(const FakeDevices_t&) = delete;
    FakeDevices_t& operator=(const FakeDevices_t&) = delete;

    // Returns the device's root folder.
    std::wstring Add(const std::wstring& name, Kind_t kind = eDescribed,
                     odx::Capabilities_t capabilities = {odx::Capability_t::eCustomPoiToDevice})
    {
        // Numbers are never reused, even after Unplug: the first device gets /fake/0/, the next
        // /fake/1/. A device added again therefore has a new root.
        const std::wstring root = L"/fake/" + std::to_wstring(mNext++) + L"/";
        mSpecs->push_back({name, kind, std::move(capabilities), root});
        return root;
    }
    void Unplug(const std::wstring& root)
    {
        // Takes effect at the next search; devices already made stay as they are. A root that is
        // not listed is ignored.
        std::erase_if(*mSpecs, [&root](const Spec_t& spec) { return spec.root == root; });
    }
    // The check compares whole strings, so this must be the root exactly as Add returned it, final
    // slash included.
    void MountReadOnly(const std::wstring& root) { mReadOnly->insert(root); }

    MakeFinders_t Finders()
    {
        // Captures this for the search count, so the returned function must not be called after
        // this object is gone. The finders themselves share only the list: a later Add or Unplug
        // shows in them too.
        return [this]
        {
            ++mSearches;
            glo::SmartPtr_t<odx::Finders_t> finders(new odx::Finders_t);
            finders->Add(Finder_t{mSpecs});
            return finders;
        };
    }

    int mSearches = 0;

private:
    class Finder_t : public odx::Finder_t
    {
    public:
        explicit Finder_t(std::shared_ptr<std::vector<Spec_t>> specs) : mSpecs(std::move(specs)) {}
        void AppendDevices(odx::Devices_t& devices, tui::MessageBoxIntf_t&) const override
        {
            for (const Spec_t& spec : *mSpecs)
                devices.push_back(glo::AutoPtr<odx::Device_t>(Make(spec)));
        }
        void AppendSmartDevices(odx::SmartDevices_t& devices, tui::MessageBoxIntf_t&) const override
        {
            for (const Spec_t& spec : *mSpecs)
                devices.emplace_back(Make(spec));
        }

    private:
        static odx::Device_t* Make(const Spec_t& spec)
        {
            switch (spec.kind)
            {
            case eCard:
                return new FakeCard_t(spec.name, spec.root, spec.capabilities);
            case eDescribed:
                return new FakeDescribed_t(spec.name, spec.root, spec.capabilities);
            case eOther:
                break;
            }
            return new FakeOtherDevice_t(spec.name, spec.capabilities);
        }
        std::shared_ptr<std::vector<Spec_t>> mSpecs;
    };

    std::shared_ptr<std::vector<Spec_t>> mSpecs = std::make_shared<std::vector<Spec_t>>();
    std::shared_ptr<std::set<std::wstring>> mReadOnly = std::make_shared<std::set<std::wstring>>();
    odx::WriteAccessCheck_t mOldCheck;
    int mNext = 0;
};
} // namespace app::test
