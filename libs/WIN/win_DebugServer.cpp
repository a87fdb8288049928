/*
 * Writes the debug log, a private file in the cache folder, and feeds it from direct prints, Log
 * and the exception and error-report hooks. Writes go through DebugServer_t::Write, which takes
 * the shared critical section, opens the file if a new run is pending and puts the time before
 * each new line. A failure while writing is swallowed, so logging does not disturb the code that
 * logs. Reset sets the old file aside and leaves the opening of the next one to the following
 * write.
 */
#include "WIN/win_DebugServer.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Registry.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_StackTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace win
{
namespace
{
// Readable and writable by the owner only.
constexpr mode_t gcLogFileMode = S_IRUSR | S_IWUSR;

// Set while this thread writes to a log, so that a write caused by a write is dropped.
thread_local bool tPrinting = false;

using glo::Utf8;

std::string LocalTimeText()
{
    // A log line is still worth writing without its time, so any failure falls back to the fixed
    // text.
    try
    {
        const std::string text = Utf8(glo::Time_t().ToStringLocal(1, 1));
        if (!text.empty())
            return text;
    }
    catch (...)
    {
    }
    return "00:00:00  ";
}

// An output stream that owns and writes through an open descriptor.
class DescriptorStream_t : public std::ostream
{
public:
    // The base is built before mBuffer exists, so it starts without a buffer; rdbuf then attaches
    // the buffer and clears the error state that its absence had set. The buffer closes the
    // descriptor when it is destroyed.
    explicit DescriptorStream_t(int fd) : std::ostream(nullptr), mBuffer(fd, std::ios::out)
    {
        rdbuf(&mBuffer);
    }

private:
    __gnu_cxx::stdio_filebuf<char> mBuffer;
};

// Its reason names paths and devices, which may hold line breaks and other controls.
void LogException(const glo::Exception_t& exception)
{
    DebugServer().PrintStr(("Error: " + glo::OneLogLine(exception.File()) + " " +
                            std::to_string(exception.Line()) +
                            " SubId: " + glo::OneLogLine(exception.SubId()) + " " +
                            glo::OneLogLine(Utf8(exception.Reason())) + "\n")
                               .c_str());
}

void LogErrorReport(const std::string& line)
{
    DebugServer().PrintStr((line + "\n").c_str());
}

// Installs the exception and error-report hooks for the life of the application's log.
struct ExceptionHooks_t
{
    ExceptionHooks_t()
    {
        glo::SetCallStackHook(&StackTrace);
        glo::SetExceptionLogHook(&LogException);
        glo::SetErrorReportHook(&LogErrorReport);
    }
    ~ExceptionHooks_t()
    {
        // Removed in the reverse order of installation.
        glo::SetErrorReportHook(nullptr);
        glo::SetExceptionLogHook(nullptr);
        glo::SetCallStackHook(nullptr);
    }
};
} // namespace

namespace detail
{
std::string DebugText(const char* text)
{
    // Constructing a string from a null pointer is undefined, so null becomes the empty text.
    return text != nullptr ? text : "";
}

std::string DebugText(char c)
{
    return std::string(1, c);
}

std::string DebugText(bool flag)
{
    return flag ? "1" : "0";
}

std::string DebugText(Duration_t duration)
{
    std::ostringstream text;
    text << duration.Seconds();
    return text.str();
}
} // namespace detail

DebugServer_t::DebugServer_t()
    : mEnabled(DefaultDebugToOn()), mPath(DebugFilePath(std::wstring(), std::wstring()))
{
}

DebugServer_t::DebugServer_t(const std::wstring& name, bool enabled)
    : mEnabled(enabled), mPath(DebugFilePath(std::wstring(), name))
{
}

DebugServer_t::~DebugServer_t() = default;

void DebugServer_t::PrintStr(const char* text)
{
    if (mEnabled && text != nullptr)
        Write(text, true);
}

void DebugServer_t::PrintStr(const wchar_t* text)
{
    // Tested before the conversion, so a disabled log costs no encoding work.
    if (mEnabled && text != nullptr)
        Write(Utf8(text), true);
}

void DebugServer_t::Write(const std::string& text, bool endsLine)
{
    // An exception raised while writing can come back here through the hooks on the same thread.
    // The critical section is recursive and would let it in, so this flag stops it.
    if (tPrinting)
        return;
    tPrinting = true;
    try
    {
        const SmartCriticalSection_t section(DebugServerCriticalSection());
        if (mNewRunPending)
        {
            PrintNewRun();
            // Cleared only after the start lines are written: if opening throws, the next write
            // tries again.
            mNewRunPending = false;
        }
        PrintTime();
        *mStream << text;
        // A text without a line end leaves the line open, so printing "a" and then "b\n" gives one
        // line, "ab", with a single time. Flushing at line ends keeps finished lines in the file
        // if the program crashes.
        if (endsLine && text.find('\n') != std::string::npos)
        {
            mStream->flush();
            mLineStarted = false;
        }
    }
    catch (...)
    {
    }
    tPrinting = false;
}

void DebugServer_t::PrintTime()
{
    if (!mEnabled || mLineStarted || !mStream)
        return;
    *mStream << LocalTimeText() << ": ";
    mLineStarted = true;
}

void DebugServer_t::PrintNewRun()
{
    // Never through a link; an existing log is made private too. A file that cannot be opened
    // leaves a failed stream, so the log stays off for it.
    const int fd = open(Utf8(mPath).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW,
                        gcLogFileMode);
    if (fd >= 0)
    {
        // The mode given to open applies only to a file it creates, so an existing one is changed
        // here.
        fchmod(fd, gcLogFileMode);
        mStream = std::make_unique<DescriptorStream_t>(fd);
    }
    else
        mStream = std::make_unique<std::ostream>(nullptr);
    mLineStarted = false;
    *mStream << LocalTimeText() << " ***************** New Run ****************************\n"
             << "Application Version: " << Utf8(AppMetaData().Version().Str()) << " "
             << Utf8(AppMetaData().BuildType()) << "\n";
}

void DebugServer_t::Reset()
{
    // Log, called below, enters the same section again through its write, which works because the
    // section is recursive.
    const SmartCriticalSection_t section(DebugServerCriticalSection());
    std::error_code error;
    // Replaces an earlier ".previous" file, so one old log is kept. An open stream follows the
    // renamed file until the next write opens a new one.
    std::filesystem::rename(Utf8(mPath), Utf8(mPath) + ".previous", error);
    // A missing log is no error: there is nothing to set aside. After another failure the new run
    // is appended to the old file.
    if (error && error != std::errc::no_such_file_or_directory)
        Log(L"Error moving file " + mPath + L" to " + mPath + L".previous: " +
            glo::wstring(error.message(), Utf8Encoding()));
    mNewRunPending = true;
}

DebugServer_t& DebugServer()
{
    static DebugServer_t theServer;
    // Constructed after the server and therefore destroyed before it, so no hook can reach a
    // destroyed server.
    static const ExceptionHooks_t theHooks;
    return theServer;
}

bool DefaultDebugToOn()
{
    const RegValue_t<bool>& showDebug = Registry().mShowDebug;
    // An unset setting means off.
    return showDebug.IsKnown() && showDebug.Get();
}

CriticalSection_t& DebugServerCriticalSection()
{
    static CriticalSection_t theDebugServerCriticalSection;
    return theDebugServerCriticalSection;
}

void Log(const std::wstring& text)
{
    // The line end is the log's own: one the text ends with is not written again.
    std::wstring logged = text;
    // Trailing line ends go first, since OneLogLine is for breaks inside the text.
    while (!logged.empty() && logged.back() == L'\n')
        logged.pop_back();
    const std::string line = glo::OneLogLine(Utf8(logged));
    // The system log gets the line even when the debug file is disabled.
    syslog(LOG_USER | LOG_NOTICE, "Log: %s", line.c_str());
    DebugServer().PrintStr(("Log: " + line + "\n").c_str());
}

std::wstring DebugFileDirectory()
{
    return MakerCachePath();
}

std::wstring DebugFilePath(const std::wstring& suffix, const std::wstring& name)
{
    const std::wstring folder = DebugFileDirectory();
    std::error_code ignored;
    // True only if the folder was created just now, so the permissions of an existing folder are
    // left alone. Errors are ignored here; a missing folder shows when the log file is opened.
    if (std::filesystem::create_directories(Utf8(folder), ignored))
        std::filesystem::permissions(Utf8(folder), std::filesystem::perms::owner_all, ignored);
    // A given name replaces both the product name and the suffix: "net" gives "net.log". The
    // folder is joined as it is, so it has to end in a separator.
    return folder + (name.empty() ? AppMetaData().ProductName() + suffix : name) + L".log";
}
} // namespace win
