#pragma once
// Handing files, links and new e-mails to the desktop. The commands run without a shell,
// each argument as given, and are not waited for.

#include <string>
#include <vector>

namespace win
{
// Starts a command (program and arguments); true when it started. The default starts it
// with posix_spawnp; the interface kit may put its own in place. nullptr restores the default.
using LaunchHook_t = bool (*)(const std::vector<std::string>& command);
void SetLaunchHook(LaunchHook_t hook);

// Opens the file with the desktop's application for it (xdg-open), or with the named
// program when one is given. False, without launching anything, when the file cannot be
// read. The flag (bring the other application to the front) is left to the desktop.
bool OpenFile(const std::wstring& path, const std::wstring& application, bool deactivate);

// Opens a web link ("http://" is put in front of a text without "://") or a mailto: link.
// Links come from data files too, so any other scheme, and a text that is no URL (blanks,
// control characters), is refused with false.
bool OpenLink(const std::wstring& text);

// Opens a new e-mail to the address with the subject and body; each is percent-encoded on
// its own, so none can add fields to the message.
bool SendEmail(const std::wstring& address, const std::wstring& subject, const std::wstring& body);
} // namespace win
