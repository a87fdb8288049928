/*
 * Passes errors to the report script and opens the feedback mail. Both alerts make the data folder
 * first, then write the report file, then run the script, so the script can find the file in
 * place; without the folder only the script runs. Whatever is thrown on the way ends in
 * glo::ReportCaughtException, while SendIssueMail has no such guard.
 */
#include "ERR/err_ErrorAlert.h"

#include "ERR/err_CrashLog.h"
#include "ERR/err_ReportEnvironment.h"
#include "ERR/err_ReportFile.h"

#include "XML/xml_OutputStream.h"

#include "WIN/win_AppMetaData.h"
#include "WIN/win_Desktop.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"

#include "GLO/glo_ErrorReport.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"

namespace err
{
namespace
{
// The product facts come straight from the metadata, not from ReportEnvironment(), so a replaced
// environment changes the data folder but not what the script is told.
void RunScript(const std::wstring& sourceFile, int line, const std::wstring& text)
{
    const win::AppMetaData_t& meta = win::AppMetaData();
    glo::sendErrorReport(meta.ProductName(), meta.Version().Str(), meta.PartNumber(),
                         win::WPath_t(sourceFile).BaseExtension(), line, text);
}

// The product's data folder, made when missing; false when it cannot be.
bool MakeAppSupportFolder()
{
    // Must use the same product name as ErrorReportPath, whose file goes into this folder.
    const glo::Optional_t<std::wstring> folder =
        win::UsersAppSupportPath(ReportEnvironment().mApplication().mProductName);
    if (!folder.IsKnown())
        return false;
    try
    {
        MakePrivateFolder(folder.Value());
        return true;
    }
    catch (const glo::Exception_t&)
    {
        return false;
    }
}
} // namespace

void DisplayErrorAlert(const glo::Exception_t& exception, const std::wstring& additional)
{
    try
    {
        const std::wstring file = glo::wstring(exception.File(), win::SystemEncoding());
        if (!MakeAppSupportFolder())
        {
            RunScript(file, exception.Line(), std::wstring());
            return;
        }
        try
        {
            // An empty file is enough: ErrorReportText with eReportKindFromFile only asks whether
            // it exists, and then builds an exception record instead of a crash one.
            WritePrivateFile(ErrorReportPath(), {});
        }
        catch (const glo::Exception_t&)
        {
            RunScript(file, exception.Line(), std::wstring());
        }
        RunScript(file, exception.Line(),
                  additional + L"\n\nException reason:\n" + exception.Reason() + L"\n\nStack:\n" +
                      exception.CallStack());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // An alert about an error must not raise another.
    }
}

void DisplayErrorAlert(const ClientError_t& record)
{
    // An empty record touches neither the report file nor the script.
    if (record.IsEmpty())
        return;
    try
    {
        if (!MakeAppSupportFolder())
        {
            RunScript(record.Filename(), record.Linenumber(), std::wstring());
            return;
        }
        // The inner try lets the script run even when the report cannot be written. Its return
        // keeps the script from running a second time below.
        try
        {
            xml::OStringStream_t stream;
            ae1::ErrorReport_t(xml::Vector_t<ae1::Error_t>{record.Get()}).Write(stream);
            WritePrivateFile(ErrorReportPath(), stream.Str());
        }
        catch (const glo::Exception_t&)
        {
            RunScript(record.Filename(), record.Linenumber(), std::wstring());
            return;
        }
        RunScript(record.Filename(), record.Linenumber(), std::wstring());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // An alert about an error must not raise another.
    }
}

bool SendIssueMail(const std::wstring& address)
{
    const win::AppMetaData_t& meta = win::AppMetaData();
    const std::wstring subject =
        meta.ProductName() + L" " + meta.FormattedVersion() + L" - Feedback";
    // The numbered places are filled from the list given to Replace, the products first. A
    // translation may change their order in the text, but not their numbers.
    const win::WResourceString_t body(
        win::ResourceId_t(L"If you are reporting a bug that you found, please describe the bug and "
                          L"any steps to reproduce it.\n\r\n\rMap products:\n\r%1$@\n\r\n\r"
                          L"Processor Architecture:\n\r%2$@\n\r\n\rDescription:",
                          L"ERR_mac"),
        __FILE__, __LINE__);
    // ProductsString passes on what a provider throws, except a missing file, so this call can
    // throw too.
    return win::SendEmail(address, subject,
                          body.Replace({ProductsString(), L"Intel"}, __FILE__, __LINE__));
}
} // namespace err
