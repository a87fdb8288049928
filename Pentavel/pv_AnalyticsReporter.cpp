#include "Pentavel/pv_AnalyticsReporter.h"

#include "Pentavel/pv_AppUsageDBManager.h"
#include "Pentavel/pv_AppUsageUtility.h"
#include "Pentavel/pv_FormPost.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "SQL/sql_DBManager.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"

#include "GLO/glo_Base64.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_Utilities.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace pv
{
namespace
{
constexpr wchar_t gcStringTable[] = L"USG";
constexpr wchar_t gcPrivacyWords[] = L"Products and Applications Privacy Statement";
// The result of the opt-in question after "Don't Allow" (or "Quit"); QDialog::Accepted after
// "Allow Reporting", QDialog::Rejected when the window was closed without an answer.
constexpr int gcDeclined = 2;

std::atomic<MapProductsProviderIntf_t*>& InstalledProvider()
{
    static std::atomic<MapProductsProviderIntf_t*> provider = nullptr;
    return provider;
}

std::function<void()>& Terminate()
{
    static std::function<void()> terminate = []
    {
        if (QCoreApplication::instance() != nullptr)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                Qt::QueuedConnection);
    };
    return terminate;
}

void Log(const std::wstring& text)
{
    win::DebugServer().PrintStr((text + L"\n").c_str());
}

std::wstring Setting(const wchar_t* name, const wchar_t* fallback)
{
    const win::ConstRegValue_t<std::wstring> value(usg::AnalyticsKey(), name);
    return value.IsKnown() ? value.Get() : std::wstring(fallback);
}

std::wstring Text(const wchar_t* key, const wchar_t* table = gcStringTable)
{
    return win::WResourceString_t(win::ResourceId_t(key, table), __FILE__, __LINE__).Str();
}

std::wstring Text(const wchar_t* key, const std::wstring& value)
{
    return win::WResourceString_t(win::ResourceId_t(key, gcStringTable), __FILE__, __LINE__)
        .Replace({value}, __FILE__, __LINE__);
}

std::wstring Trim(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::wstring Hex(const unsigned char* bytes, std::size_t size)
{
    static constexpr wchar_t cDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i)
    {
        text += cDigits[bytes[i] >> 4];
        text += cDigits[bytes[i] & 0xF];
    }
    return text;
}

// Stops the usage worker after its current entry and closes the shared connection, so that
// the database file may be read and deleted; the worker starts again afterwards when it ran.
class QueuePause_t
{
public:
    QueuePause_t() : mWasRunning(usg::QueryQueueManager().IsRunning())
    {
        usg::QueryQueueManager().Stop();
        usg::QueryQueueManager().Join();
        usg::AppUsageDatabase()->Close();
    }
    ~QueuePause_t()
    {
        if (mWasRunning)
            usg::QueryQueueManager().Start();
    }
    QueuePause_t(const QueuePause_t&) = delete;
    QueuePause_t& operator=(const QueuePause_t&) = delete;

private:
    bool mWasRunning;
};

void RemoveDatabase(const std::wstring& path)
{
    std::error_code error;
    std::filesystem::remove(win::FsPath(path), error);
    if (error)
        Log(L"Cannot delete " + path);
}
} // namespace

std::wstring UsageReportServiceUrl()
{
    return Setting(L"UsageReportServiceUrl",
                   L"https://orvelt.example/emailDispatch/servlet/EmailDispatch");
}

std::wstring AnalyticsMailbox()
{
    return Setting(L"AnalyticsMailbox", L"appanalytics@orvelt.example");
}

void SetMapProductsProvider(MapProductsProviderIntf_t* provider)
{
    InstalledProvider().store(provider);
}

PVAnalyticsReporter& PVAnalyticsReporter::sharedInstance()
{
    static PVAnalyticsReporter instance;
    return instance;
}

PVAnalyticsReporter::PVAnalyticsReporter() : mDBFilePathName(usg::DatabaseFilePath())
{
    PVAppUsageDBManager::sharedInstance().ensureStart();
}

PVAnalyticsReporter::~PVAnalyticsReporter()
{
    waitForOptOut();
}

void PVAnalyticsReporter::SetTerminate(std::function<void()> terminate)
{
    Terminate() = std::move(terminate);
}

void PVAnalyticsReporter::displayAnonymousReportingOptMessage()
{
    Log(L"Build type: " + win::AppMetaData().BuildType());
    if (isOptMessageNeeded())
        displayModalNotification();
}

bool PVAnalyticsReporter::isOptMessageNeeded()
{
    const bool allowed = usg::AppAnalyticsReg().Get();
    if (win::AppMetaData().IsBeta())
        return !allowed;
    const std::wstring answeredFor = usg::AppAnalyticsAppVersion().Get();
    if (allowed && !answeredFor.empty())
        return false;
    // Declined for an earlier version, or never answered.
    return answeredFor != win::AppMetaData().FormattedVersion();
}

void PVAnalyticsReporter::displayModalNotification()
{
    if (win::AppMetaData().IsBeta())
        displayBetaMessage();
    else
        displayNonBetaOptMessage();
}

void PVAnalyticsReporter::displayNonBetaOptMessage()
{
    RunOptQuestion(false);
}

void PVAnalyticsReporter::displayBetaMessage()
{
    RunOptQuestion(true);
}

void PVAnalyticsReporter::RunOptQuestion(bool beta)
{
    const std::wstring product = win::AppMetaData().ProductName();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PVAnalyticsReporter"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(QString::fromStdWString(
        beta ? Text(L"Permission to report anonymous usage data is required to use this %1$@ "
                    L"beta.",
                    product)
             : Text(L"Permission to report anonymous %1$@ usage data", product)));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    // The question with the first mention of the privacy statement linked to it.
    const std::wstring words = Text(gcPrivacyWords);
    const QString question =
        QString::fromStdWString(Text(L"To improve future Orvelt applications and products, do "
                                     L"you give us permission to collect, process and use "
                                     L"anonymous data related to your use of this application, "
                                     L"as detailed in our %1$@?",
                                     words))
            .toHtmlEscaped();
    const QString escapedWords = QString::fromStdWString(words).toHtmlEscaped();
    QString html = question;
    const qsizetype at = html.indexOf(escapedWords);
    if (at >= 0)
        html.replace(
            at, escapedWords.size(),
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QString::fromStdWString(usg::LocalizedPrivacyPolicyUrl()).toHtmlEscaped(),
                     escapedWords));
    auto* message = new QLabel(html);
    message->setObjectName(QStringLiteral("mOptMessage"));
    message->setTextFormat(Qt::RichText);
    message->setOpenExternalLinks(true);
    message->setWordWrap(true);
    QFont small = message->font();
    if (small.pointSize() > 4)
        small.setPointSize(small.pointSize() - 4 > 8 ? small.pointSize() - 4 : 8);
    message->setFont(small);
    layout->addWidget(message);

    auto* buttons = new QHBoxLayout;
    auto* other = new QPushButton(
        QString::fromStdWString(beta ? Text(L"Quit", L"CRL_Common") : Text(L"Don't Allow")));
    other->setObjectName(beta ? QStringLiteral("mQuitBtn") : QStringLiteral("mDontAllowBtn"));
    auto* allow = new QPushButton(QString::fromStdWString(Text(L"Allow Reporting")));
    allow->setObjectName(QStringLiteral("mAllowBtn"));
    // Return keeps the data private: it presses the other answer, never the one that shares.
    allow->setAutoDefault(false);
    other->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(other);
    buttons->addWidget(allow);
    layout->addLayout(buttons);
    QObject::connect(allow, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(other, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(gcDeclined); });

    afx::RunDialog(dialog);
    if (dialog.result() == QDialog::Accepted)
    {
        RecordAnswer(true);
        return;
    }
    if (dialog.result() == gcDeclined)
    {
        RecordAnswer(false);
        // The notice may wait for the update service and the post: the window goes on.
        sendUsageReportOptoutWithWait(false);
    }
    // A window closed without an answer records nothing: the question comes again at the next
    // launch. A beta build is not used without the permission.
    if (beta && Terminate())
        Terminate()();
}

void PVAnalyticsReporter::RecordAnswer(bool allowed)
{
    win::RegValue_t<bool>& allow = usg::AppAnalyticsReg();
    allow.Set(allowed);
    allow.Flush();
    win::RegValue_t<std::wstring>& answeredFor = usg::AppAnalyticsAppVersion();
    answeredFor.Set(win::AppMetaData().FormattedVersion());
    answeredFor.Flush();
}

void PVAnalyticsReporter::onAppStartup()
{
    if (!willSendAppAnalytics())
        return;
    sendUsageReportIfExistsWithWait(true);
    if (HasCrashed())
    {
        usg::UsageHistoryData_t crash(L"crash_time", glo::Time_t(),
                                      glo::Optional_t<std::wstring>(L"detected_on_startup"));
        const int status = PVAppUsageDBManager::sharedInstance().createUsageHistoryData(crash);
        Log(L"crash_time event id: " + std::to_wstring(crash.mId) + L" status: " +
            std::to_wstring(status));
    }
    collectSystemInfo();
    logMapsInfo();
}

void PVAnalyticsReporter::onAppTerminate()
{
    if (willSendAppAnalytics())
        sendUsageReportIfExistsWithWait(true);
}

bool PVAnalyticsReporter::willSendAppAnalytics()
{
    // The user's answer first: without it the update service is not waited for.
    return usg::AppAnalyticsReg().Get() && usg::AppUsageReportController()->AllowAppAnalytics();
}

void PVAnalyticsReporter::sendUsageReportIfExistsWithWait(bool wait)
{
    if (!willSendAppAnalytics())
    {
        Log(L"sendUsageReportIfExistsWithWait NOT allowed ");
        return;
    }
    if (wait)
        Upload();
    else
        std::thread([this] { Upload(); }).detach();
}

bool PVAnalyticsReporter::IsReportReceived(const FormAnswer_t& answer)
{
    if (answer.mStatus < 200 || answer.mStatus > 299)
        return false;
    QXmlStreamReader reader(QByteArray::fromStdString(answer.mBody));
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("ResponseCode"))
        {
            const std::wstring code = reader.readElementText().toStdWString();
            return !reader.hasError() && std::wcstol(code.c_str(), nullptr, 10) == 0;
        }
    }
    return false;
}

void PVAnalyticsReporter::Upload()
{
    const std::lock_guard lock(mUploadLock);
    const QueuePause_t pause;
    std::error_code error;
    if (!std::filesystem::is_regular_file(win::FsPath(mDBFilePathName), error))
    {
        Log(L"sendUsageReport NO UsageDB: " + mDBFilePathName);
        return;
    }
    std::ifstream file(win::FsPath(mDBFilePathName), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    std::string report;
    glo::Base64Encode(bytes, report, {});
    const std::wstring product = win::AppMetaData().ProductName();
    const std::string body = FormBody({{"body", glo::wstring(report, win::Utf8Encoding())},
                                       {"subject", product + L" AppUsage Report"},
                                       {"toEmail", AnalyticsMailbox()}});
    try
    {
        const FormAnswer_t answer =
            PostForm(UsageReportServiceUrl(), body, gcUsagePostLimit, gcUsagePostLimit);
        Log(L"Sync Message sent. Length:" + std::to_wstring(body.size()));
        if (!IsReportReceived(answer))
        {
            Log(L"sync answer " + std::to_wstring(answer.mStatus) +
                L" without ResponseCode 0: the DB file stays");
            return;
        }
        Log(L"sync successfully sent DB file. Delete DB file: " + mDBFilePathName);
        RemoveDatabase(mDBFilePathName);
    }
    catch (const glo::Exception_t& e)
    {
        Log(L"Orvelt Analytics Reporter failed to submit. " + e.Reason());
    }
}

void PVAnalyticsReporter::sendUsageReportOptoutWithWait(bool wait)
{
    if (wait)
    {
        SendOptOut();
        return;
    }
    waitForOptOut();
    const std::lock_guard lock(mOptOutLock);
    mOptOut = std::thread(
        [this]
        {
            try
            {
                SendOptOut();
            }
            catch (const std::exception& e)
            {
                Log(L"sendUsageReportOptout failed: " +
                    glo::wstring(e.what(), win::Utf8Encoding()));
            }
        });
}

void PVAnalyticsReporter::waitForOptOut()
{
    std::thread running;
    {
        const std::lock_guard lock(mOptOutLock);
        running = std::move(mOptOut);
    }
    if (running.joinable())
        running.join();
}

void PVAnalyticsReporter::SendOptOut()
{
    const std::lock_guard lock(mUploadLock);
    const QueuePause_t pause;
    if (usg::AppUsageReportController()->AllowAppAnalytics())
    {
        const win::AppMetaData_t& application = win::AppMetaData();
        const std::wstring message = L"machine_platform=Linux\napp_name=" +
                                     application.ProductName() + L"\napp_version=" +
                                     application.FormattedVersion() + L"\n";
        const std::string body =
            FormBody({{"body", message},
                      {"subject", application.ProductName() + L" AppAnalytics OptOut"},
                      {"toEmail", AnalyticsMailbox()}});
        try
        {
            PostForm(UsageReportServiceUrl(), body, gcUsagePostLimit, gcUsagePostLimit);
            Log(L"Sync sendUsageReportOptout OptOut Message sent. Length:" +
                std::to_wstring(body.size()));
        }
        catch (const glo::Exception_t& e)
        {
            Log(L"sendUsageReportOptout Orvelt Analytics OptOut failed to submit. " + e.Reason());
        }
    }
    // Declining removes what was collected, whatever the service says.
    RemoveDatabase(mDBFilePathName);
}

std::wstring PVAnalyticsReporter::CpuTypeText(const std::wstring& brand)
{
    const std::wstring text = Trim(brand.substr(0, std::min(brand.rfind(L'@'), brand.size())));
    std::wstring single;
    for (const wchar_t c : text)
        if (!(c == L' ' && !single.empty() && single.back() == L' '))
            single += c;
    return single;
}

std::wstring PVAnalyticsReporter::MemoryText(std::uint64_t kilobytes)
{
    return std::to_wstring(kilobytes >> 20) + L" GB";
}

std::wstring PVAnalyticsReporter::MachineIdentifier(const std::string& machineIdFile)
{
    std::ifstream file(machineIdFile);
    std::string id;
    std::getline(file, id);
    if (!id.empty())
    {
        const std::string key = glo::string(win::MainBundleIdentifier(), win::Utf8Encoding());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest,
                 &size) != nullptr &&
            size >= 16)
            return Hex(digest, 16);
    }
    const std::optional<std::wstring> mac = PVAppUsageUtility::getMacAddress();
    if (mac)
        return *PVAppUsageUtility::uuidForString(mac, false);
    return PVAppUsageUtility::GetUUID();
}

void PVAnalyticsReporter::collectSystemInfo()
{
    const win::AppMetaData_t& application = win::AppMetaData();
    usg::SystemInfoData_t record;
    mMachineUid = MachineIdentifier("/etc/machine-id");
    record.mMachineUid = mMachineUid;
    record.mMachineModel = win::MachineModel();
    const std::wstring os = win::OsStr();
    record.mOsVersion = Trim(os.substr(0, std::min(os.find(L"kernel"), os.size())));
    record.mCpuType = CpuTypeText(win::ProcessorType());
    record.mNumberOfProcessors = std::to_wstring(win::NumberOfPhysicalProcessors());
    std::wostringstream speed;
    speed << win::ProcessorSpeedInGHz() << L" GHz";
    record.mProcessorSpeed = speed.str();
    record.mIs64bitKernel = win::Is64bitKernel();
    record.mPhysicalMemory = MemoryText(win::RamSizeKilobytes());
    record.mMachinePlatform = L"Linux";
    record.mLocale = QLocale::system().name().toStdWString();
    record.mTimeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdWString();
    mAppName = application.ProductName();
    mAppVersion = application.FormattedVersion();
    record.mAppName = mAppName;
    record.mAppVersion = mAppVersion;
    mSystemInfoData = record;
    PVAppUsageDBManager::sharedInstance().saveSystemInfoData(record);
    Log(L"[machine_model] " + record.mMachineModel.Value());
    Log(L"[os_version] " + record.mOsVersion.Value());
    Log(L"[cpu_type] " + record.mCpuType.Value());
    Log(L"[number_processors] " + record.mNumberOfProcessors.Value());
    Log(L"[processor_speed] " + record.mProcessorSpeed.Value());
    Log(std::wstring(L"[64bit] ") + (record.mIs64bitKernel.Value() ? L"YES" : L"NO"));
    Log(L"[physical_memory] " + record.mPhysicalMemory.Value());
}

void PVAnalyticsReporter::logMapsInfo()
{
    MapProductsProviderIntf_t* provider = InstalledProvider().load();
    if (provider == nullptr)
    {
        Log(L"logMapsInfo: no map products installed");
        return;
    }
    try
    {
        for (const MapProduct_t& product : provider->Products())
            saveMapInfo(product);
    }
    catch (const glo::Exception_t& e)
    {
        Log(L"logMapsInfo: " + e.Reason() + L" " + glo::wstring(e.File(), win::Utf8Encoding()) +
            L" " + std::to_wstring(e.Line()));
    }
    catch (...)
    {
        Log(L"logMapsInfo: unknown exception");
    }
}

void PVAnalyticsReporter::saveMapInfo(const MapProduct_t& product)
{
    Log(L"saveMapInfo called: " + product.mName);
    usg::MapsInfoData_t record;
    record.mMapProductId = product.mProductId;
    record.mFamilyId = product.mFamilyId;
    record.mMapName = product.mName;
    record.mMapVersion = product.mVersion;
    record.mIsDem = product.mIsDem;
    record.mOrigin = getMapOrigin(product.mNotices);
    record.mType = product.mInstallType;
    record.mIsCustomDrawnMap = product.mIsCustomDrawnMap;
    if (PVAppUsageDBManager::sharedInstance().saveMapInfoData(record) != 1)
        Log(L"saveMapInfo failed: " + product.mName);
}

std::wstring PVAnalyticsReporter::getMapOrigin(const std::vector<RightsNotice_t>& notices)
{
    const RightsNotice_t* copyright = nullptr;
    for (const RightsNotice_t& notice : notices)
    {
        if (notice.mHidden)
            continue;
        if (notice.mText.find(L"orvelt") != std::wstring::npos)
            return L"Orvelt";
        if (copyright == nullptr && notice.mText.find(L'\u00A9') != std::wstring::npos)
            copyright = &notice;
    }
    return copyright != nullptr ? copyright->mText : L"Unknown";
}
} // namespace pv
