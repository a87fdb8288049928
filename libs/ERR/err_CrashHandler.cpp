#include "ERR/err_CrashHandler.h"

#include "ERR/err_CrashLog.h"
#include "ERR/err_ReportEnvironment.h"
#include "ERR/err_ReportFile.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"

#include "GLO/glo_Blackbox.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace err
{
namespace
{
constexpr std::array<int, 5> gcSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int gcMaxFrames = 128;
constexpr std::size_t gcMaxPath = 4096;

// Prepared at installation; only read by the handler.
char gPathPrefix[gcMaxPath];
std::size_t gPathPrefixLength = 0;
// The folder's part of the prefix.
std::size_t gFolderLength = 0;
// Where the folder could not be made at installation, the folder that refused it and why:
// "<name> cannot be made in the folder <folder>: <why>".
char gRefusal[2 * gcMaxPath + 64];
std::size_t gRefusalLength = 0;
const char* gBlackbox = nullptr;
bool gInstalled = false;

void Put(int fd, const char* text, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void Put(int fd, const char* text)
{
    Put(fd, text, std::strlen(text));
}

// Writes the number with at least the given count of digits; returns the end.
char* Digits(char* out, long value, int count)
{
    char reversed[24];
    int n = 0;
    do
    {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < count);
    while (n > 0)
        *out++ = reversed[--n];
    return out;
}

// "YYYYMMDD-HHMMSS" of the seconds since 1970 (UTC) without the C library's calendar calls,
// which are not async-signal-safe.
char* Stamp(char* out, long seconds)
{
    const long days = seconds / 86400;
    const long rest = seconds % 86400;
    // Civil date from the day count (proleptic Gregorian calendar).
    const long z = days + 719468;
    const long era = z / 146097;
    const long dayOfEra = z - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out = Digits(out, year, 4);
    out = Digits(out, month, 2);
    out = Digits(out, day, 2);
    *out++ = '-';
    out = Digits(out, rest / 3600, 2);
    out = Digits(out, rest / 60 % 60, 2);
    return Digits(out, rest % 60, 2);
}

// Names the first folder on the way to the crash folder, the crash folder itself the last,
// that may not be passed, where one refuses; false where each may be.
bool PutClosedFolder()
{
    char way[gcMaxPath];
    std::memcpy(way, gPathPrefix, gFolderLength);
    for (std::size_t end = 1; end < gFolderLength; ++end)
    {
        if (way[end] != '/')
            continue;
        way[end] = '\0';
        if (faccessat(AT_FDCWD, way, X_OK, AT_EACCESS) != 0 && errno == EACCES)
        {
            Put(STDERR_FILENO, "the folder ");
            Put(STDERR_FILENO, way, end);
            Put(STDERR_FILENO, " may not be opened: ");
            Put(STDERR_FILENO, strerrordesc_np(EACCES));
            return true;
        }
        way[end] = '/';
    }
    return false;
}

void OnCrash(int signal)
{
    const int savedErrno = errno;
    char path[gcMaxPath + 32];
    std::memcpy(path, gPathPrefix, gPathPrefixLength);
    char* end = Stamp(path + gPathPrefixLength, static_cast<long>(time(nullptr)));
    std::memcpy(end, ".crash", sizeof ".crash");
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        char number[24];
        Put(fd, "Signal: ");
        Put(fd, number, static_cast<std::size_t>(Digits(number, signal, 1) - number));
        Put(fd, "\n\nBlackbox:\n");
        Put(fd, gBlackbox, strnlen(gBlackbox, glo::Blackbox_t::gcCapacity - 1));
        Put(fd, "\n\nBacktrace:\n");
        void* frames[gcMaxFrames];
        backtrace_symbols_fd(frames, backtrace(frames, gcMaxFrames), fd);
        close(fd);
    }
    else
    {
        const int error = errno;
        // strerrordesc_np reads a fixed table, unlike strerror, which may translate.
        const char* why = strerrordesc_np(error);
        // Still missing, the folder is told by what refused it.
        const bool refused = gRefusalLength > 0 && (error == ENOENT || error == ENOTDIR);
        Put(STDERR_FILENO, "The crash log cannot be kept in ");
        Put(STDERR_FILENO, gPathPrefix, gFolderLength);
        Put(STDERR_FILENO, ": ");
        if (refused)
            Put(STDERR_FILENO, gRefusal, gRefusalLength);
        // A folder on the way that may not be passed is the one that refused, whether it was
        // so when the folder was made or became so since.
        else if (error != EACCES || !PutClosedFolder())
            Put(STDERR_FILENO, why != nullptr ? why : "unknown error");
        Put(STDERR_FILENO, ".\n");
    }
    errno = savedErrno;
    // SA_RESETHAND restored the default action: the signal now ends the process (a fault
    // that is not raised again on return, such as a sent signal, is raised here).
    raise(signal);
}

// Keeps what refused the folder on the way to the crash folder for the handler.
void KeepRefusal(const win::FileError_t& refused)
{
    std::string part = glo::string(refused.Path(), win::Utf8Encoding());
    while (part.size() > 1 && part.back() == '/')
        part.pop_back();
    const std::size_t slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : part.substr(0, slash);
    const char* why = strerrordesc_np(refused.Errno());
    const std::string text = name + " cannot be made in the folder " + folder + ": " +
                             (why != nullptr ? why : "unknown error");
    if (text.size() > sizeof gRefusal)
        return;
    std::memcpy(gRefusal, text.data(), text.size());
    gRefusalLength = text.size();
}
} // namespace

bool InstallCrashHandler()
{
    if (gInstalled)
        return true;
    const std::wstring folder = CrashReportFolder();
    if (folder.empty())
        return false;
    // Installed all the same where the folder cannot be made: a crash then says on standard
    // error that its log cannot be kept there, and why (the folder that refused it), rather
    // than nothing.
    try
    {
        MakePrivateFolder(folder);
    }
    catch (const win::FileError_t& refused)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        KeepRefusal(refused);
    }
    catch (const glo::Exception_t&)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    const std::string folderText = glo::string(folder, win::Utf8Encoding());
    const std::string prefix =
        folderText +
        glo::string(ReportEnvironment().mApplication().mProductName + L"_", win::Utf8Encoding());
    if (prefix.size() >= gcMaxPath)
        return false;
    std::memcpy(gPathPrefix, prefix.data(), prefix.size());
    gPathPrefixLength = prefix.size();
    gFolderLength = folderText.size();
    gBlackbox = glo::Blackbox().UnlockedText();
    // The first call loads the unwinder, which allocates: never in the handler.
    void* frame[1];
    backtrace(frame, 1);

    static std::array<char, 64 * 1024> alternateStack;
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (const int signal : gcSignals)
        sigaction(signal, &action, nullptr);
    gInstalled = true;
    return true;
}
} // namespace err
