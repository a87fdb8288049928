#pragma once
// A failure no one was there to read: a save or install that failed after a quit signal or the
// display's end, when the window no longer shows its last page. It is told at once on standard
// error, on one line, and kept in a note beside the settings file, which the next start shows
// once, in the words of that page, and then removes.

#include <cstdint>
#include <string>

namespace app
{
class DialogsIntf_t;

// The largest note read: a page's text, a few paths long, is far smaller.
inline constexpr std::uint64_t gcFailureNoteLimit = 64 * 1024;

// <settings file without ".plist">.last-failure.txt, beside win::SettingsFilePath(); empty where
// the settings have no folder.
std::wstring FailureNotePath();
// The last page's text, on one line, on standard error; then in the note (through
// win::SafeReplace, mode 0600, its folder made), replacing one not shown yet. A note that
// cannot be kept is said on standard error too.
void KeepFailureForNextStart(const std::wstring& text);
// At start: the note an earlier run kept, told in a box and removed. It is read only as a
// regular file reached without a link, of at most gcFailureNoteLimit bytes of UTF-8; anything
// else at its name (a link, a folder, a file too large, unreadable or not text) is left as it
// is and named in the box, with why.
void TellFailureOfLastRun(DialogsIntf_t& dialogs);
} // namespace app
