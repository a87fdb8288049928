#include "Pentavel/pv_ErrorReportController.h"

#include "Pentavel/pv_FormPost.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "ERR/err_CrashLog.h"
#include "ERR/err_NonFatalError.h"
#include "ERR/err_ReportEnvironment.h"
#include "ERR/err_ReportFile.h"
#include "GUI/gui_Alert.h"
#include "NET/net_Utilities.h"
#include "USG/usg_AppUsageReportController.h"
#include "XML/xml_OutputStream.h"

#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_Utilities.h"
#include "WIN/win_WPath.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace pv
{
namespace
{
constexpr wchar_t gcErrStringTable[] = L"ERR";
constexpr int gcMessageWidth = 420;
// Between the explanation and the fields, and above the buttons.
constexpr int gcSectionSpacing = 10;

// Read by the usage-reporting permission's thread too.
std::atomic<UpdateQueryIntf_t*>& InstalledQuery()
{
    static std::atomic<UpdateQueryIntf_t*> theQuery = nullptr;
    return theQuery;
}

// The usage-reporting permission's question through the installed query.
class UsageUpdateService_t : public usg::UpdateServiceIntf_t
{
public:
    std::size_t UpdateCount(const std::wstring& partNumber, const win::Version_t& version,
                            const std::wstring&) override
    {
        UpdateQueryIntf_t* query = InstalledQuery().load();
        if (query == nullptr)
            throw glo::Exception_t(__FILE__, __LINE__, L"No update service", "", false);
        const std::optional<std::vector<AvailableUpdate_t>> updates =
            query->FirstResponseUpdates({partNumber}, version);
        if (!updates)
            throw glo::Exception_t(__FILE__, __LINE__, L"No response for " + partNumber, "", false);
        return updates->size();
    }
};

win::RegKey_t SettingsKey()
{
    return win::RegKey_t(win::SettingsKey(), L"ERR");
}

std::wstring ErrSetting(const wchar_t* name, const wchar_t* fallback)
{
    const win::ConstRegValue_t<std::wstring> value(SettingsKey(), name);
    return value.IsKnown() ? value.Get() : std::wstring(fallback);
}

win::RegValue_t<std::wstring> UserEmailSetting()
{
    return win::RegValue_t<std::wstring>(SettingsKey(), L"UserEmail",
                                         glo::Optional_t<std::wstring>(std::wstring()));
}

QString ErrText(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, gcErrStringTable), __FILE__, __LINE__).Str());
}

QString ErrText(const wchar_t* key, const std::wstring& value)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, gcErrStringTable), __FILE__, __LINE__)
            .Replace({value}, __FILE__, __LINE__));
}

// Left only through its own buttons: Escape and the window's close do nothing.
class ButtonsOnlyDialog_t : public QDialog
{
public:
    ButtonsOnlyDialog_t()
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
    }
    void reject() override {}
};

QLabel* Message(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setMinimumWidth(gcMessageWidth);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* ErrButton(const QString& title, const char* name)
{
    auto* button = new QPushButton(title);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The part number with its last two characters replaced by the operating system's variant.
std::wstring OsVariant(const std::wstring& partNumber)
{
    const std::wstring suffix = win::OsVersionIsSnowLeopardOrGreater() ? L"06"
                                : win::OsVersionIsLeopardOrGreater()   ? L"05"
                                                                       : L"04";
    if (partNumber.size() < suffix.size())
        return suffix;
    return partNumber.substr(0, partNumber.size() - suffix.size()) + suffix;
}

// Report posts run on threads of their own, so that the window goes on meanwhile; the
// application waits for them at termination.
class PendingPosts_t
{
public:
    ~PendingPosts_t() { Wait(); }

    void Start(const std::wstring& url, std::string body)
    {
        const std::lock_guard lock(mLock);
        mPosts.emplace_back(
            [url, body = std::move(body)]
            {
                try
                {
                    // The answer is not examined; a failed post is only logged.
                    PostForm(url, body, gcPostSilence, gcPostAnswerWait);
                }
                catch (const glo::Exception_t& error)
                {
                    err::NonFatalError_t(__FILE__, __LINE__, error);
                }
            });
    }

    void Wait()
    {
        std::vector<std::thread> posts;
        {
            const std::lock_guard lock(mLock);
            posts.swap(mPosts);
        }
        for (std::thread& post : posts)
            post.join();
    }

private:
    std::mutex mLock;
    std::vector<std::thread> mPosts;
};

PendingPosts_t& PendingPosts()
{
    static PendingPosts_t posts;
    return posts;
}

void RemoveReportFile()
{
    try
    {
        const std::wstring path = err::ErrorReportPath();
        if (!path.empty())
            win::RemoveFile(path);
    }
    catch (const glo::Exception_t& error)
    {
        err::NonFatalError_t(__FILE__, __LINE__, error);
    }
}
} // namespace

UpdateQueryIntf_t* SetUpdateQuery(UpdateQueryIntf_t* query)
{
    UpdateQueryIntf_t* previous = InstalledQuery().exchange(query);
    usg::SetUpdateService(query != nullptr ? std::make_shared<UsageUpdateService_t>() : nullptr);
    return previous;
}

std::wstring ReportServiceUrl()
{
    return ErrSetting(L"ReportServiceUrl",
                      L"https://orvelt.example/emailDispatch/servlet/EmailDispatch");
}

std::wstring SoftwarePageUrl()
{
    return ErrSetting(L"SoftwarePageUrl", L"https://www.orvelt.example/software/");
}

std::wstring StoredUserEmail()
{
    return UserEmailSetting().Get();
}

PVErrorReportController::PVErrorReportController()
{
    const err::ApplicationFacts_t facts = err::ReportEnvironment().mApplication();
    mApplicationName = facts.mProductName;
    mVersionNumber = facts.mVersion.Str();
    mPartNumber = facts.mPartNumber;
}

PVErrorReportController::PVErrorReportController(const glo::Exception_t& exception,
                                                 const std::wstring& additionalInfo)
    : PVErrorReportController()
{
    mFileName = win::WPath_t(glo::wstring(exception.File(), win::SystemEncoding())).BaseExtension();
    mLineNum = exception.Line();
    mHasErrorReportXml = true;
    mExtraInfo = additionalInfo + L"\n\nException reason:\n" + exception.Reason() +
                 L"\n\nStack:\n" + exception.CallStack() + L"\n\nBlackbox:\n" +
                 glo::wstring(glo::Blackbox().CurrentText(), win::Utf8Encoding());
}

PVErrorReportController::PVErrorReportController(const err::ClientError_t& record)
    : PVErrorReportController()
{
    mFileName = record.Filename();
    mLineNum = record.Linenumber();
    mHasErrorReportXml = true;
    mRecord = record;
}

PVErrorReportController::~PVErrorReportController() = default;

void PVErrorReportController::reportCrash()
{
    PVErrorReportController controller;
    if (controller.isVersionVerifiable())
        controller.runModal();
}

void PVErrorReportController::reportWithException(const glo::Exception_t& exception,
                                                  const std::wstring& additionalInfo)
{
    PVErrorReportController controller(exception, additionalInfo);
    if (controller.isVersionVerifiable())
        controller.runModal();
    else
        gui::Tell(exception.Reason().empty()
                      ? glo::wstring(exception.what(), glo::gcErrStdEncoding())
                      : exception.Reason());
}

void PVErrorReportController::reportWithClientError(const err::ClientError_t& record)
{
    PVErrorReportController controller(record);
    if (controller.isVersionVerifiable())
        controller.runModal();
}

bool PVErrorReportController::isVersionVerifiable()
{
    UpdateQueryIntf_t* query = InstalledQuery();
    if (query == nullptr)
        return false;
    try
    {
        const win::Version_t running = win::StringToVersion(mVersionNumber);
        const std::optional<std::vector<AvailableUpdate_t>> updates =
            query->FirstResponseUpdates({OsVariant(mPartNumber), mPartNumber}, running);
        if (!updates)
            return false;
        for (const AvailableUpdate_t& update : *updates)
            if (update.mBuildType == L"Release" && running.LessThan(update.mVersion))
            {
                mIsLatestVersion = false;
                break;
            }
        return true;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // No connection, an invalid answer, a refused part number: no answer.
        return false;
    }
}

void PVErrorReportController::PrepareReportFile()
{
    if (!mHasErrorReportXml)
        return;
    try
    {
        const glo::Optional_t<std::wstring> folder = win::UsersAppSupportPath(mApplicationName);
        if (!folder.IsKnown())
            return;
        err::MakePrivateFolder(folder.Value());
        xml::OStringStream_t stream;
        if (mRecord)
            ae1::ErrorReport_t(xml::Vector_t<ae1::Error_t>{mRecord->Get()}).Write(stream);
        err::WritePrivateFile(err::ErrorReportPath(), stream.Str());
    }
    catch (const glo::Exception_t& error)
    {
        // The report is completed when the user sends it; the form stays usable.
        err::NonFatalError_t(__FILE__, __LINE__, error);
    }
}

void PVErrorReportController::runModal()
{
    if (mIsLatestVersion)
        PrepareReportFile();
    awakeFromNib();
    afx::RunDialog(*mWindow);
}

QDialog& PVErrorReportController::window()
{
    glo::Assert(mWindow != nullptr, __FILE__, __LINE__);
    return *mWindow;
}

void PVErrorReportController::awakeFromNib()
{
    mWindow = std::make_unique<ButtonsOnlyDialog_t>();
    mWindow->setObjectName(QStringLiteral("PVErrorReportController"));
    auto* layout = new QVBoxLayout(mWindow.get());
    auto* buttons = new QHBoxLayout;
    if (mIsLatestVersion)
    {
        mWindow->setWindowTitle(ErrText(L"%1$@ Error Report", mApplicationName));
        QLabel* heading = Message(ErrText(L"%1$@ has run into a problem.", mApplicationName));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        layout->addWidget(heading);
        layout->addWidget(Message(
            ErrText(L"Please help to improve %1$@ by sending a report of the problem. It holds "
                    L"technical details of the problem and of your computer, and what you enter "
                    L"below.",
                    mApplicationName)));
        layout->addSpacing(gcSectionSpacing);
        layout->addWidget(Message(ErrText(L"Your e-mail address (optional):")));
        mUserEmail = new QLineEdit(QString::fromStdWString(StoredUserEmail()));
        mUserEmail->setObjectName(QStringLiteral("mUserEmail"));
        layout->addWidget(mUserEmail);
        layout->addWidget(
            Message(ErrText(L"What were you doing when the problem happened? (optional)")));
        mUserDescription = new QPlainTextEdit;
        mUserDescription->setObjectName(QStringLiteral("mUserDescription"));
        layout->addWidget(mUserDescription);
        // The technical part of the report, as it will be sent: the crash record can hold
        // waypoint names, positions and the values of a failed statement.
        const std::optional<std::string> preview = ReportPreview();
        if (preview)
        {
            layout->addWidget(
                Message(ErrText(L"The report holds this, with what you enter above:")));
            auto* details = new QPlainTextEdit(QString::fromStdString(*preview));
            details->setObjectName(QStringLiteral("mReportDetails"));
            details->setReadOnly(true);
            details->setLineWrapMode(QPlainTextEdit::NoWrap);
            layout->addWidget(details);
        }

        mReportLaterBtn = ErrButton(ErrText(L"Report Later"), "mReportLaterBtn");
        // Reporting later is offered for crashes only.
        mReportLaterBtn->setVisible(!mHasErrorReportXml);
        QPushButton* doNotReport = ErrButton(ErrText(L"Don't Report"), "mDoNotReportBtn");
        QPushButton* report = ErrButton(ErrText(L"Send Report"), "mReportBtn");
        report->setDefault(true);
        QObject::connect(mReportLaterBtn, &QPushButton::clicked, [this] { onClickReportLater(); });
        QObject::connect(doNotReport, &QPushButton::clicked, [this] { onClickDonotReport(); });
        QObject::connect(report, &QPushButton::clicked, [this] { onClickReport(); });
        buttons->addWidget(mReportLaterBtn);
        buttons->addStretch();
        buttons->addWidget(doNotReport);
        buttons->addWidget(report);
    }
    else
    {
        mWindow->setWindowTitle(ErrText(L"%1$@ Update Available", mApplicationName));
        layout->addWidget(Message(
            ErrText(L"A newer version of %1$@ is available. Please install it: the problem you "
                    L"met may be solved in it.",
                    mApplicationName)));
        const std::wstring url = SoftwarePageUrl();
        const std::size_t scheme = url.find(L"://");
        auto* link = new QLabel;
        link->setObjectName(QStringLiteral("mUrlTextField"));
        link->setTextFormat(Qt::RichText);
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(QString::fromStdWString(url).toHtmlEscaped(),
                               QString::fromStdWString(
                                   scheme == std::wstring::npos ? url : url.substr(scheme + 3))
                                   .toHtmlEscaped()));
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        QObject::connect(link, &QLabel::linkActivated,
                         [](const QString& target) { net::OpenBrowser(target.toStdWString()); });
        layout->addSpacing(gcSectionSpacing / 2);
        layout->addWidget(link);
        QPushButton* ok = ErrButton(ErrText(L"OK"), "mOKBtn");
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { onOKClicked(); });
        buttons->addStretch();
        buttons->addWidget(ok);
    }
    layout->addSpacing(gcSectionSpacing);
    layout->addLayout(buttons);
}

void PVErrorReportController::Close()
{
    if (mWindow)
        mWindow->done(0);
}

std::wstring PVErrorReportController::ReportDescription(const std::wstring& userText) const
{
    std::wstring description = userText;
    if (!mExtraInfo.empty())
        description += L"\n\nExtra info:\n" + mExtraInfo + L"\n";
    return description + L"\n\nInstalled Map Products:\n\n" + err::ProductsString();
}

err::ReportKind_t PVErrorReportController::ReportKind() const
{
    return mHasErrorReportXml ? err::eReportKindException : err::eReportKindCrash;
}

std::optional<std::string> PVErrorReportController::ReportPreview() const
{
    try
    {
        const glo::Optional_t<std::string> text =
            err::ErrorReportText(mPartNumber, mApplicationName, mVersionNumber, mFileName, mLineNum,
                                 std::wstring(), ReportDescription({}), ReportKind());
        if (text.IsKnown())
            return text.Value();
    }
    catch (const glo::Exception_t& error)
    {
        // Nothing can be sent either: Send Report says so in the log.
        err::NonFatalError_t(__FILE__, __LINE__, error);
    }
    return std::nullopt;
}

void PVErrorReportController::onClickReport()
{
    mWindow->lower();
    const std::wstring email = mUserEmail->text().trimmed().toStdWString();
    mUserDescriptionStr = ReportDescription(mUserDescription->toPlainText().toStdWString());
    try
    {
        if (err::CrashLogToXmlConverter(mPartNumber, mApplicationName, mVersionNumber, mFileName,
                                        mLineNum, email, mUserDescriptionStr, ReportKind()))
            postXMLFile();
    }
    catch (const glo::Exception_t& error)
    {
        // A report that cannot be made is dropped; the dialog closes as usual.
        err::NonFatalError_t(__FILE__, __LINE__, error);
        RemoveReportFile();
    }
    if (!email.empty())
    {
        win::RegValue_t<std::wstring> stored = UserEmailSetting();
        stored.Set(email);
        stored.Flush();
    }
    Close();
}

void PVErrorReportController::onClickReportLater()
{
    err::DeleteExistingCrashLog(mApplicationName);
    Close();
}

void PVErrorReportController::onClickDonotReport()
{
    if (mHasErrorReportXml)
        RemoveReportFile();
    Close();
}

void PVErrorReportController::onOKClicked()
{
    Close();
}

std::wstring PVErrorReportController::Subject() const
{
    std::wstring subject = mApplicationName + L" " + mVersionNumber;
    if (mLineNum != 0)
        subject +=
            L" " + win::WPath_t(mFileName).BaseExtension() + L" " + std::to_wstring(mLineNum);
    return subject;
}

void PVErrorReportController::postXMLFile()
{
    const std::wstring path = err::ErrorReportPath();
    std::string body;
    try
    {
        std::ifstream file(glo::string(path, win::Utf8Encoding()), std::ios::binary);
        std::stringstream report;
        report << file.rdbuf();
        body = glo::string(
            L"body=" + net::UrlEncodeString(glo::wstring(report.str(), win::Utf8Encoding())) +
                L"&subject=" + net::UrlEncodeString(Subject()),
            win::Utf8Encoding());
    }
    catch (const glo::Exception_t& error)
    {
        err::NonFatalError_t(__FILE__, __LINE__, error);
    }
    // Gone before the post, so that a report made meanwhile is never deleted with it.
    RemoveReportFile();
    if (!body.empty())
        PendingPosts().Start(ReportServiceUrl(), std::move(body));
}

void PVErrorReportController::waitForPosts()
{
    PendingPosts().Wait();
}
} // namespace pv
