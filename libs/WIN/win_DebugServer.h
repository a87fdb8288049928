#pragma once
// The debug logs: UTF-8 text files in the log folder, appended to across runs, each run
// opened by a banner and each line by a local time stamp. A disabled log writes nothing and
// never creates its file. Any thread may write; writes of all logs pass one critical
// section. Never pass a password, token or other secret to a log.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_Duration.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>

namespace win
{
namespace detail
{
// The narrow stream's form of a logged value.
std::string DebugText(const char* text);
std::string DebugText(char c);
std::string DebugText(bool flag);
std::string DebugText(Duration_t duration);
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::string DebugText(T value)
{
    if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    else
        return std::to_string(value);
}
} // namespace detail

class DebugServer_t : private glo::NonCopyable_t
{
public:
    // The application's log, on while the setting "ShowDebug" is true.
    DebugServer_t();
    // A named log: the file <name>.log in the log folder.
    DebugServer_t(const std::wstring& name, bool enabled);
    virtual ~DebugServer_t();

    // Writes the text after a time stamp when the line has not started; a text holding a
    // line end flushes the file and ends the line. A write caused by a write on the same
    // thread (an exception made while logging) is dropped; other threads wait their turn.
    void PrintStr(const char* text);
    // Written as UTF-8.
    void PrintStr(const wchar_t* text);
    // Writes the value within the current line; never ends it.
    template <class T> void PrintData(const T& value)
    {
        if (mEnabled)
            Write(detail::DebugText(value), false);
    }
    // Starts a line with the local time and ": " unless it has started.
    virtual void PrintTime();
    // Opens the file for appending and writes the run banner.
    void PrintNewRun();
    // Moves the file to its path with ".previous" added; the next write starts a new file.
    void Reset();

    bool Enabled() const { return mEnabled; }
    const std::wstring& Path() const { return mPath; }

private:
    void Write(const std::string& text, bool endsLine);

    bool mEnabled;
    std::unique_ptr<std::ostream> mStream;
    bool mLineStarted = false;
    bool mNewRunPending = true;
    std::wstring mPath;
};

// The application's log, made on first use. Its first use also installs the exception log
// line (its file, sub id and reason each as glo::OneLogLine writes it), the call stack of
// exceptions and the error reporter's line (glo::SetExceptionLogHook, glo::SetCallStackHook,
// glo::SetErrorReportHook); call it at start-up so that every exception and every report leaves its
// line.
DebugServer_t& DebugServer();
// The setting "ShowDebug" is known and true.
bool DefaultDebugToOn();
CriticalSection_t& DebugServerCriticalSection();
// Writes "Log: " and the text, as glo::OneLogLine writes it, to the system log and to the
// application's log, as one line (line ends that the text ends with are left out).
void Log(const std::wstring& text);

// $XDG_CACHE_HOME/Orvelt/ with "/".
std::wstring DebugFileDirectory();
// The folder joined with name + ".log", or with product name + suffix + ".log" when the
// name is empty. Makes the folder (mode 0700) when it is missing.
std::wstring DebugFilePath(const std::wstring& suffix, const std::wstring& name);
} // namespace win
