#pragma once
// The application's front to anonymous usage reporting: the opt-in question (until answered,
// again with each version after "Don't Allow"; at every launch of a beta build while
// reporting is off), the description of the
// computer and of the installed map products, and the upload of the whole usage database to
// the maker's e-mail dispatch service at start-up and at termination.
//
// The database is deleted only after an answer with a 2xx status whose ResponseCode is 0.
// Consent comes only from the user's answer: until then nothing is collected or sent and the
// question is asked again at the next launch. "Don't Allow" deletes the usage database.
// Uploads are serialized; the usage worker is paused and the shared connection closed while
// the file is read, posted and deleted. Every form field is percent-encoded. The machine
// identifier is a keyed hash of /etc/machine-id, never the raw id or the host name.
//
// Widgets of the opt-in question carry object names for tests: mAllowBtn, mDontAllowBtn (a
// beta build: mQuitBtn), mOptMessage. It runs through afx::RunDialog.

#include "USG/usg_TableData.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pv
{
struct FormAnswer_t;

// Time limit of each stage of an upload.
inline constexpr std::chrono::seconds gcUsagePostLimit{10};

// Settings under "Analytics" of the settings key: the dispatch service's address (an https
// URL, or http to 127.0.0.1 only) and the analytics mailbox, with orvelt.example defaults.
std::wstring UsageReportServiceUrl();
std::wstring AnalyticsMailbox();

// One entry of a map product's rights notice.
struct RightsNotice_t
{
    // Kept out of the notices shown to the user.
    bool mHidden = false;
    std::wstring mText;
};

// An installed map product, as the product catalogue describes it.
struct MapProduct_t
{
    std::int64_t mProductId = 0;
    std::int32_t mFamilyId = 0;
    std::wstring mName;
    // "<version>  <second version>", each with two decimals.
    std::wstring mVersion;
    bool mIsDem = false;
    std::vector<RightsNotice_t> mNotices;
    std::wstring mInstallType;
    bool mIsCustomDrawnMap = false;
};

// The installed map products; throws glo exceptions when they cannot be listed.
class MapProductsProviderIntf_t
{
public:
    virtual ~MapProductsProviderIntf_t() = default;
    virtual std::vector<MapProduct_t> Products() = 0;
};
// Installs the provider (not owned); none until the product catalogue exists, which lists
// nothing.
void SetMapProductsProvider(MapProductsProviderIntf_t* provider);

class PVAnalyticsReporter
{
public:
    // The one instance, made on first use; making it starts the usage worker.
    static PVAnalyticsReporter& sharedInstance();
    PVAnalyticsReporter(const PVAnalyticsReporter&) = delete;
    PVAnalyticsReporter& operator=(const PVAnalyticsReporter&) = delete;

    // Shows the opt-in question when isOptMessageNeeded.
    void displayAnonymousReportingOptMessage();
    // Beta builds: exactly while "AllowAppAnalytics" is false. Others: not after the user
    // allowed reporting, nor after the user declined for this version (the answer stores the
    // version); always while the question was never answered. Stores nothing.
    bool isOptMessageNeeded();
    void displayModalNotification();
    void displayNonBetaOptMessage();
    // Anything but "Allow Reporting" ends the application (SetTerminate).
    void displayBetaMessage();

    // Start-up work, on a background thread: the upload, a crash event when the previous
    // run crashed, the computer and the map products.
    void onAppStartup();
    // The upload, waiting for it.
    void onAppTerminate();
    // The update service allows reporting and so does "AllowAppAnalytics".
    bool willSendAppAnalytics();
    // Without waiting the upload runs on a thread of its own.
    void sendUsageReportIfExistsWithWait(bool wait);
    // The opt-out notice (no machine identifier) when the update service allows reporting,
    // then the database is deleted whatever the outcome. Without waiting it runs on a thread
    // of its own, which waitForOptOut (and the destructor) joins.
    void sendUsageReportOptoutWithWait(bool wait);
    // Returns once no opt-out notice is being sent; the application calls it before it stops
    // the usage worker at termination.
    void waitForOptOut();

    void collectSystemInfo();
    void logMapsInfo();
    void saveMapInfo(const MapProduct_t& product);

    bool HasCrashed() const { return mHasCrashed.load(std::memory_order_acquire); }
    void setHasCrashed(bool crashed) { mHasCrashed.store(crashed, std::memory_order_release); }

    const std::wstring& MachineUid() const { return mMachineUid; }
    const usg::SystemInfoData_t& SystemInfo() const { return mSystemInfoData; }

    // What the upload takes as received: a 2xx status and a ResponseCode element whose text
    // begins with 0 (or with no number).
    static bool IsReportReceived(const FormAnswer_t& answer);
    // "Orvelt" when a shown entry names orvelt (lower case); else the first shown entry with
    // "©"; else "Unknown".
    static std::wstring getMapOrigin(const std::vector<RightsNotice_t>& notices);
    // Up to the last "@", trimmed, with runs of blanks made one.
    static std::wstring CpuTypeText(const std::wstring& brand);
    // Whole gigabytes (2^20 KiB) followed by " GB".
    static std::wstring MemoryText(std::uint64_t kilobytes);
    // 32 upper-case hexadecimal digits: an HMAC of the machine id in the file, keyed with
    // the application's identifier; the MD5 of the default route's hardware address in lower
    // case without one; a random UUID without either.
    static std::wstring MachineIdentifier(const std::string& machineIdFile);

    // What ends the application after a declined beta question; quits the Qt event loop
    // unless replaced.
    static void SetTerminate(std::function<void()> terminate);

private:
    PVAnalyticsReporter();
    ~PVAnalyticsReporter();
    void RunOptQuestion(bool beta);
    // Stores the answer and the version it was given for.
    void RecordAnswer(bool allowed);
    // Reads, posts and deletes under the upload lock with the usage worker paused.
    void Upload();
    void SendOptOut();

    std::wstring mMachineUid;
    std::wstring mAppName;
    std::wstring mAppVersion;
    std::wstring mDBFilePathName;
    std::atomic<bool> mHasCrashed{false};
    usg::SystemInfoData_t mSystemInfoData;
    std::mutex mUploadLock;
    // Guards mOptOut, the thread of a notice sent without waiting.
    std::mutex mOptOutLock;
    std::thread mOptOut;
};
} // namespace pv
