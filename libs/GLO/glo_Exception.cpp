#include "GLO/glo_Exception.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "WIN/win_ResourceString.h"

#include <atomic>

namespace glo
{
namespace
{
std::atomic<ExceptionLogHook_t> gLogHook{nullptr};
std::atomic<CallStackHook_t> gCallStackHook{nullptr};
} // namespace

void SetExceptionLogHook(ExceptionLogHook_t hook)
{
    gLogHook.store(hook);
}

void SetCallStackHook(CallStackHook_t hook)
{
    gCallStackHook.store(hook);
}

const win::StringEncoding_t& gcErrStdEncoding()
{
    static const win::StringEncoding_t encoding = win::EncodingOfWindowsCodePage(1252);
    return encoding;
}

ExceptionBase_t::ExceptionBase_t(bool withCallStack)
{
    if (withCallStack)
    {
        if (const CallStackHook_t hook = gCallStackHook.load())
            mCallStack = hook();
    }
}

Exception_t::Exception_t()
{
    MakeWhat();
}

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason,
                         const std::string& subId, bool withCallStack)
    : ExceptionBase_t(withCallStack), mFile(file ? file : ""), mLine(line), mReason(reason),
      mSubId(subId)
{
    MakeWhat();
    Log();
}

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::string& reason,
                         const std::string& subId, bool withCallStack)
    : Exception_t(file, line, wstring(reason, gcErrStdEncoding()), subId, withCallStack)
{
}

Exception_t::Exception_t(const Exception_t& other)
    : ExceptionBase_t(other), std::exception(other), mFile(other.mFile), mLine(other.mLine),
      mReason(other.mReason), mSubId(other.mSubId), mWhat(other.mWhat)
{
}

Exception_t& Exception_t::operator=(const Exception_t& other)
{
    if (this != &other)
    {
        ExceptionBase_t::operator=(other);
        mFile = other.mFile;
        mLine = other.mLine;
        mReason = other.mReason;
        mSubId = other.mSubId;
        mWhat = other.mWhat;
    }
    return *this;
}

void Exception_t::Reason(const std::wstring& reason)
{
    mReason = reason;
    MakeWhat();
}

void Exception_t::AppendToWhat(const std::wstring& text)
{
    mReason += text;
    MakeWhat();
}

void Exception_t::MakeWhat() noexcept
{
    try
    {
        mWhat = string(mReason, gcErrStdEncoding());
        // A reason that is empty, or holds no character the code page can take, still
        // names the place that failed.
        if (mWhat.empty())
            mWhat = mFile.empty() ? std::string("Unknown error")
                                  : "Error at " + mFile + ", line " + std::to_string(mLine);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        mWhat.clear();
    }
}

std::string Exception_t::ErrString(unsigned long code)
{
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(code)));
}

void Exception_t::Log() const noexcept
{
    if (const ExceptionLogHook_t hook = gLogHook.load())
    {
        try
        {
            hook(*this);
        }
        catch (...)
        {
        }
    }
}

OutOfRange_t::OutOfRange_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : Exception_t(file, line, reason, std::string(), false)
{
    Blackbox().Add("File: " + File() + " Line: " + std::to_string(line) + "\n");
    Blackbox().Add(string(reason, gcErrStdEncoding()));
}

OutOfRange_t::OutOfRange_t(const OutOfRange_t& other)
    : Exception_t(other.File().c_str(), other.Line(), other.Reason(), other.SubId(), false)
{
}

InvalidInput_t::InvalidInput_t(const std::wstring& message, const char* file, std::uint16_t line)
    : Exception_t(file, line, message.empty() ? std::wstring(L"Invalid input") : message,
                  std::string(), false),
      mMessage(message)
{
}

InvalidInput_t::InvalidInput_t(const win::ResourceId_t& id, const char* file, std::uint16_t line)
    : InvalidInput_t(win::WResourceString_t(id, file, line).Str(), file, line)
{
}

Terminate_t::Terminate_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(L"The operation was cancelled"), std::string(), false)
{
}

FileError_t::FileError_t(const char* file, std::uint16_t line, const std::wstring& fileName,
                         const std::wstring& reason)
    : Exception_t(file, line, fileName.empty() ? reason : reason + L": " + fileName, std::string(),
                  false),
      mFileName(fileName)
{
}

LocaleDoesNotExist_t::LocaleDoesNotExist_t(const char* file, std::uint16_t line,
                                           const std::string& reason)
    : Exception_t(file, line, reason, std::string(), false)
{
}

CommunicationsError_t::CommunicationsError_t(const char* file, std::uint16_t line,
                                             const std::wstring& reason)
    : Exception_t(file, line, reason, std::string(), false)
{
}

Timeout_t::Timeout_t(const char* file, std::uint16_t line)
    : CommunicationsError_t(file, line, L"The exchange timed out")
{
}

WindowDoesNotExist_t::WindowDoesNotExist_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(L"The window no longer exists"), std::string(), false)
{
}

DefunctSingleton_t::DefunctSingleton_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(L"A process-wide object was used after its end"),
                  std::string(), false)
{
}

BadNumberFormat_t::BadNumberFormat_t(const std::wstring& reason, const char* file,
                                     std::uint16_t line)
    : Exception_t(file, line, reason, std::string(), false)
{
}
} // namespace glo
