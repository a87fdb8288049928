#pragma once
// The exception family of the code base: every failure travels as a glo::Exception_t (or a
// subclass) thrown by value with the throwing file and line, and caught by reference.

#include "WIN/win_Encoding.h"

#include <cstdint>
#include <exception>
#include <string>

namespace win
{
class ResourceId_t;
}

namespace glo
{
// The root: the call stack, captured only when an exception asks for it.
class ExceptionBase_t
{
public:
    virtual ~ExceptionBase_t() = default;

    const std::wstring& CallStack() const { return mCallStack; }

protected:
    ExceptionBase_t() = default;
    explicit ExceptionBase_t(bool withCallStack);

private:
    std::wstring mCallStack;
};

class Exception_t : public ExceptionBase_t, public std::exception
{
public:
    // Leaves no log line: used to receive an exception from another thread.
    Exception_t();
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason,
                const std::string& subId, bool withCallStack);
    // The narrow reason is read in the code page of gcErrStdEncoding().
    Exception_t(const char* file, std::uint16_t line, const std::string& reason,
                const std::string& subId, bool withCallStack);
    Exception_t(const Exception_t& other);
    Exception_t& operator=(const Exception_t& other);
    ~Exception_t() override = default;

    // The reason in code page 1252, or the throwing place when the reason is empty. The text
    // is made when the reason is set, so threads may read it at once; it stays valid until
    // the reason changes.
    const char* what() const noexcept override { return mWhat.c_str(); }

    const std::string& File() const { return mFile; }
    std::uint16_t Line() const { return mLine; }
    const std::string& SubId() const { return mSubId; }
    const std::wstring& Reason() const { return mReason; }
    void Reason(const std::wstring& reason);
    void AppendToWhat(const std::wstring& text);

    // The code as signed 32-bit decimal text.
    static std::string ErrString(unsigned long code);

protected:
    // Writes the exception's debug-log line; a failure there is dropped.
    void Log() const noexcept;

private:
    void MakeWhat() noexcept;

    std::string mFile;
    std::uint16_t mLine = 0;
    std::wstring mReason;
    std::string mSubId;
    std::string mWhat;
};

// The encoding of narrow exception texts: Windows code page 1252.
const win::StringEncoding_t& gcErrStdEncoding();

// The debug log installs these at start-up; until then building an exception writes
// nothing and no call stack is captured.
using ExceptionLogHook_t = void (*)(const Exception_t& exception);
using CallStackHook_t = std::wstring (*)();
void SetExceptionLogHook(ExceptionLogHook_t hook);
void SetCallStackHook(CallStackHook_t hook);

// Also notes its place and reason in the crash black box.
class OutOfRange_t : public Exception_t
{
public:
    OutOfRange_t(const char* file, std::uint16_t line, const std::wstring& reason);
    // A copy is built anew from the source's fields: it logs again but leaves no black-box
    // notes and carries no call stack.
    OutOfRange_t(const OutOfRange_t& other);
    OutOfRange_t& operator=(const OutOfRange_t&) = default;
};

// The message is also the reason.
class InvalidInput_t : public Exception_t
{
public:
    InvalidInput_t(const std::wstring& message, const char* file, std::uint16_t line);
    // The message is the localized text of the id.
    InvalidInput_t(const win::ResourceId_t& id, const char* file, std::uint16_t line);
    const std::wstring& Message() const { return mMessage; }

private:
    std::wstring mMessage;
};

class Terminate_t : public Exception_t
{
public:
    Terminate_t(const char* file, std::uint16_t line);
};

// The reason is what failed, ": " and the file name.
class FileError_t : public Exception_t
{
public:
    FileError_t(const char* file, std::uint16_t line, const std::wstring& fileName,
                const std::wstring& reason = L"File operation failed");
    const std::wstring& FileName() const { return mFileName; }

private:
    std::wstring mFileName;
};

class LocaleDoesNotExist_t : public Exception_t
{
public:
    LocaleDoesNotExist_t(const char* file, std::uint16_t line, const std::string& reason);
};

class CommunicationsError_t : public Exception_t
{
public:
    CommunicationsError_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

class Timeout_t : public CommunicationsError_t
{
public:
    Timeout_t(const char* file, std::uint16_t line);
};

class WindowDoesNotExist_t : public Exception_t
{
public:
    WindowDoesNotExist_t(const char* file, std::uint16_t line);
};

class DefunctSingleton_t : public Exception_t
{
public:
    DefunctSingleton_t(const char* file, std::uint16_t line);
};

class BadNumberFormat_t : public Exception_t
{
public:
    BadNumberFormat_t(const std::wstring& reason, const char* file, std::uint16_t line);
};

// Thrown to leave the current operation quietly after the user has been told why.
class ExitThread_t
{
public:
    virtual ~ExitThread_t() = default;
};
} // namespace glo
