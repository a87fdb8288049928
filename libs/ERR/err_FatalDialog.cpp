/*
 * Turns an exception or a given place into a record and has the controller show it on the main
 * thread. Both ReportException overloads go through Display and stop whatever it throws. The one
 * record is reused, so each Display replaces the last.
 */
#include "ERR/err_FatalDialog.h"

#include "THR/thr_Perform.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"

namespace err
{
FatalDialog_t::FatalDialog_t(FatalDialogControllerIntf_t& controller) : mController(controller) {}

void FatalDialog_t::Display(const char* file, std::uint16_t line, const std::wstring& text,
                            const std::string& subId, const std::wstring&)
{
    mRecord.Set(file, line, text, subId, Files_t());
    // The wait keeps the captured this valid: the dialog and its record must live until the
    // controller returns.
    thr::PerformBlockOnMainThread([this] { mController.reportFatalError(*this); }, true);
}

void FatalDialog_t::ReportException(const glo::Exception_t& exception) noexcept
{
    try
    {
        Display(exception.File().c_str(), exception.Line(), exception.Reason(), exception.SubId(),
                std::wstring());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // Reporting an error must not raise another.
    }
}

void FatalDialog_t::ReportException(const char* file, std::uint16_t line,
                                    const std::exception& exception) noexcept
{
    // The conversions stand inside the try because an exception leaving a noexcept function ends
    // the program.
    try
    {
        Display(file, line, glo::wstring(exception.what(), glo::gcErrStdEncoding()), std::string(),
                std::wstring());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // Reporting an error must not raise another.
    }
}
} // namespace err
