#pragma once
// The error-report dialog for a crash of the previous run, an exception of a wizard step or
// a client error record. It is shown, modally, only when the update service answers for the
// running version; when that service knows a newer release, an update notice with a link to
// the maker's software page is shown instead of the report form. Reporting completes
// "ErrorReport.xml" (err::CrashLogToXmlConverter), posts it as a form to the report service
// and deletes it.
//
// Widgets are named after their roles for tests: mUserEmail, mUserDescription,
// mReportDetails, mReportBtn, mReportLaterBtn, mDoNotReportBtn (report form), mUrlTextField, mOKBtn
// (update notice). Windows run through afx::RunDialog. The e-mail address is never logged.

#include "ERR/err_ClientError.h"
#include "ERR/err_CrashLog.h"

#include "WIN/win_Version.h"

#include "GLO/glo_Exception.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pv
{
// Time limits of the report post: no byte for gcPostSilence, or no answer within
// gcPostAnswerWait, ends it.
inline constexpr std::chrono::seconds gcPostSilence{30};
inline constexpr std::chrono::seconds gcPostAnswerWait{60};

// One update that the update service lists for a part number.
struct AvailableUpdate_t
{
    win::Version_t mVersion;
    std::wstring mBuildType;
};

// The question to the update service: the part numbers in order, at the running version
// (build type "Release", language 0). Answers the updates of the first response, or nothing
// when the answer holds no response. Throws on any failure (no connection, an invalid
// answer, a part number the service's schema refuses); it bounds its own waits.
class UpdateQueryIntf_t
{
public:
    virtual ~UpdateQueryIntf_t() = default;
    virtual std::optional<std::vector<AvailableUpdate_t>>
    FirstResponseUpdates(const std::vector<std::wstring>& partNumbers,
                         const win::Version_t& version) = 0;
};
// Installs the query (not owned); returns the one it replaces. Without one the service
// never answers, so no dialog is shown. The usage-reporting permission asks through it too
// (usg::SetUpdateService), about the one part number, from a thread of its own.
UpdateQueryIntf_t* SetUpdateQuery(UpdateQueryIntf_t* query);

// Settings under "ERR" of the settings key: "ReportServiceUrl" (an https URL, or http to
// 127.0.0.1 only) and "SoftwarePageUrl", with orvelt.example defaults; "UserEmail", the
// address last entered.
std::wstring ReportServiceUrl();
std::wstring SoftwarePageUrl();
std::wstring StoredUserEmail();

class PVErrorReportController
{
public:
    // Each asks the update service and shows the dialog only when it answers. With no
    // answer for an exception, the exception's text is told in a plain message instead.
    static void reportCrash();
    static void reportWithException(const glo::Exception_t& exception,
                                    const std::wstring& additionalInfo);
    static void reportWithClientError(const err::ClientError_t& record);

    // A crash report.
    PVErrorReportController();
    PVErrorReportController(const glo::Exception_t& exception, const std::wstring& additionalInfo);
    // The record must hold an error.
    explicit PVErrorReportController(const err::ClientError_t& record);
    ~PVErrorReportController();
    PVErrorReportController(const PVErrorReportController&) = delete;
    PVErrorReportController& operator=(const PVErrorReportController&) = delete;

    // Asks the update service; false when it does not answer (any failure). A newer
    // "Release" in the first response leaves the update notice to be shown.
    bool isVersionVerifiable();
    bool isLatestVersion() const { return mIsLatestVersion; }
    // Writes the report file of an exception or client-error report, builds the window
    // (report form or update notice) and runs it until one of its buttons ends it.
    void runModal();
    // The window; made by runModal.
    QDialog& window();

    void onClickReport();
    void onClickReportLater();
    void onClickDonotReport();
    void onOKClicked();
    // Reads and deletes the report file, then posts its text to the report service without
    // waiting for the answer.
    void postXMLFile();
    // Returns once every report post started so far has ended (each bounds its own waits);
    // the application calls it at termination.
    static void waitForPosts();

    // "<name> <version>[ <file> <line>]".
    std::wstring Subject() const;
    const std::wstring& ExtraInfo() const { return mExtraInfo; }

private:
    void PrepareReportFile();
    // The user's text followed by the extra information and the installed map products.
    std::wstring ReportDescription(const std::wstring& userText) const;
    err::ReportKind_t ReportKind() const;
    // The report's text without the user's entries; none where nothing could be sent.
    std::optional<std::string> ReportPreview() const;
    void awakeFromNib();
    void Close();

    std::unique_ptr<QDialog> mWindow;
    QLineEdit* mUserEmail = nullptr;
    QPlainTextEdit* mUserDescription = nullptr;
    QPushButton* mReportLaterBtn = nullptr;

    std::wstring mUserDescriptionStr;
    std::wstring mApplicationName;
    std::wstring mVersionNumber;
    std::wstring mFileName;
    std::uint16_t mLineNum = 0;
    std::wstring mPartNumber;
    std::wstring mExtraInfo;
    bool mIsLatestVersion = true;
    bool mHasErrorReportXml = false;
    // The record of a client-error report, written when the window is shown.
    std::optional<err::ClientError_t> mRecord;
};
} // namespace pv
