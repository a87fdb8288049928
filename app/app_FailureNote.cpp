/*
 * Carries the text of a failure from one run to the next in a small UTF-8 file. One function
 * prints the text and writes the note while the program quits; another reads it at the next start,
 * removes it and shows it. Reading has three outcomes: a text, a problem to show, or neither when
 * there is no note. Exceptions of type glo::Exception_t from writing or removing the file are
 * reported and go no further, so quitting and starting carry on.
 */
#include "app_FailureNote.h"

#include "app_Dialogs.h"
#include "app_Texts.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_SafeReplace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace app
{
namespace
{
constexpr std::wstring_view gcSettingsSuffix = L".plist";

// Each run of line breaks one space.
std::wstring OneLine(const std::wstring& text)
{
    std::wstring line;
    for (const wchar_t c : text)
    {
        // Breaks at the start add nothing, and a break after a space adds no second one: "a\n\nb"
        // becomes "a b".
        if (c != L'\n')
            line += c;
        else if (!line.empty() && line.back() != L' ')
            line += L' ';
    }
    return line;
}

std::wstring Unreadable(const std::wstring& path, const std::wstring& why)
{
    return TextWith(L"Kelvane cannot read %1$@, the note of what failed when it last quit: %2$@ "
                    L"It leaves it as it is.",
                    {path, why});
}

// The note's text; none where there is none; the box's text naming it where it cannot be read.
std::optional<std::wstring> ReadNote(const std::wstring& path, std::wstring& problem)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd == win::gcNotRegularFile)
    {
        problem = Unreadable(path, Text(L"it is not a regular file (a link, a folder or another "
                                        L"kind of entry)."));
        return std::nullopt;
    }
    if (fd < 0)
    {
        // With ENOENT the problem stays empty, which tells the caller that there is simply no note
        // and nothing to show.
        if (errno != ENOENT)
            problem = Unreadable(
                path, win::FailureCause(win::FileError_t(__FILE__, __LINE__, path, errno)));
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so the file's size cannot ask for more than the
    // limit plus one byte. A note of exactly 65536 bytes is still read.
    if (size > gcFailureNoteLimit)
    {
        ::close(fd);
        problem = Unreadable(path, Text(L"it is larger than 64 KiB."));
        return std::nullopt;
    }
    // One byte more than the size shows a file that grew since it was looked at.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    int error = 0;
    // read() may return less than asked, so the loop runs until the buffer is full or the file
    // ends. With size 10 the buffer has 11 bytes: an unchanged file gives 10 and then 0, leaving
    // got at 10, while a grown one fills all 11.
    while (got < bytes.size())
    {
        const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A signal interrupted the call before it read anything; try again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            // errno is kept here because the close() below may overwrite it. A count of 0 is the
            // end of the file, not an error.
            error = count < 0 ? errno : 0;
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (error != 0)
    {
        problem =
            Unreadable(path, win::FailureCause(win::FileError_t(__FILE__, __LINE__, path, error)));
        return std::nullopt;
    }
    // Drops the spare byte, and more if the file became shorter since its size was taken.
    bytes.resize(got);
    const std::wstring text = glo::FromUtf8(bytes);
    // An empty result from bytes that are not empty counts as a failed conversion. An empty file
    // passes as an empty text.
    if (got > size || (text.empty() && !bytes.empty()))
    {
        problem = Unreadable(path, got > size ? Text(L"it grows while it is read.")
                                              : Text(L"it holds no text Kelvane wrote."));
        return std::nullopt;
    }
    return text;
}
} // namespace

std::wstring FailureNotePath()
{
    std::wstring path = win::SettingsFilePath();
    // Only an absolute path ending in ".plist" gives a note: "/home/u/k.plist" becomes
    // "/home/u/k.last-failure.txt". For anything else the result is empty, and both users of the
    // path then do without a file.
    if (path.empty() || path.front() != L'/' || !path.ends_with(gcSettingsSuffix))
        return std::wstring();
    path.resize(path.size() - gcSettingsSuffix.size());
    return path + L".last-failure.txt";
}

void KeepFailureForNextStart(const std::wstring& text)
{
    // Printed before the file is touched, so the failure is told even if the note cannot be
    // written.
    std::fprintf(stderr, "%s\n", glo::Utf8(OneLine(text)).c_str());
    const std::wstring path = FailureNotePath();
    if (path.empty())
        return;
    try
    {
        // The path starts with a slash, as FailureNotePath ensures, so rfind always finds one.
        win::CreateDirectoryEx(path.substr(0, path.rfind(L'/')));
        win::SafeReplaceBytes(path, glo::Utf8(text), 0600);
    }
    catch (const glo::Exception_t& error)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        std::fprintf(stderr, "%s\n",
                     glo::Utf8(OneLine(TextWith(L"It could not be kept for the next start: %1$@",
                                                {win::CauseOf(error)})))
                         .c_str());
    }
}

void TellFailureOfLastRun(DialogsIntf_t& dialogs)
{
    const std::wstring path = FailureNotePath();
    if (path.empty())
        return;
    std::wstring problem;
    const std::optional<std::wstring> text = ReadNote(path, problem);
    if (!text)
    {
        // An empty problem means no note, the usual case, and no box appears.
        if (!problem.empty())
            dialogs.Tell(problem);
        return;
    }
    // Told once: where it cannot be removed, the next start tells it again.
    try
    {
        // The text is already in memory, so the file can go before the box opens; ending the
        // program while the box is up does not bring the note back. If removal fails, the text is
        // still shown.
        win::RemoveFile(path);
    }
    catch (const glo::Exception_t&)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    dialogs.Tell(Text(L"When Kelvane last quit, it could not finish the POI file it was writing:") +
                 L"\n\n" + *text);
}
} // namespace app
