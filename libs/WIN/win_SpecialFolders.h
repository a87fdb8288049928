#pragma once
// The folders the program keeps its files in, after the XDG base directories: data below
// $XDG_DATA_HOME/Orvelt, caches below $XDG_CACHE_HOME/<bundle id>, temporary files in a
// folder of the application's own below $TMPDIR. Folder texts end in "/" where said.

#include "GLO/glo_Optional.h"
#include "WIN/win_FileException.h"

#include <cstdint>

#include <string>
#include <vector>

namespace win
{
// Search domains, combined as a bit mask.
inline constexpr unsigned gcUserDomain = 1;
inline constexpr unsigned gcLocalDomain = 2;
inline constexpr unsigned gcNetworkDomain = 4;
inline constexpr unsigned gcAllDomains = 0xFFFF;

// A folder that cannot serve as the user's private folder; the reason is "Path: " and the
// folder. What refused is recorded as for every file error: the error number of the call that
// failed (ELOOP for a symbolic link at the name, which is not followed; ENOTDIR where
// something other than a folder stands at it or on the way to it; 0 for another user's
// folder) and the refusal, with the action that failed (making, opening, setting the mode;
// none recorded for another user's folder).
class PrivateFolderRefused_t : public FileError_t
{
public:
    PrivateFolderRefused_t(const char* file, std::uint16_t line, const std::wstring& path,
                           int systemError, FileRefusal_t refusal);
    // Why, in the user's words: FailureCause.
    std::wstring Why() const;
};

// Makes the folder when missing (mode 0700) and checks that it is the user's private
// folder: a real folder reached without following a link at its name, owned by the user,
// set to mode 0700. Writes nothing into a folder it refuses; throws PrivateFolderRefused_t.
void EnsurePrivateFolder(const std::wstring& path);

// $TMPDIR (when it is an absolute path) or /tmp, with "/"; read on the first call.
const std::wstring& TempPath();
// The application's private temporary folder, TempPath() + product name + "-" + user id +
// "/", made on each call when missing and checked by EnsurePrivateFolder, whose
// PrivateFolderRefused_t it throws. Where something that cannot serve stands at that name on
// the first call (another user's folder, a link, a file), a folder of that name, "-" and six
// letters or digits that no one can foresee stands in for it: the one an earlier start made
// where there is one, else a new one (mkdtemp). Each is kept as the usual folder is. A
// stand-in that cannot be made throws the refusal for the usual name, telling why nothing
// can be made beside it.
const std::wstring& AppTempPath();

// The data folders of the domains, each joined with "Orvelt" and, unless empty, the name,
// without a trailing "/": the user's $XDG_DATA_HOME (or ~/.local/share) first, then the
// machine's $XDG_DATA_DIRS (or /usr/local/share and /usr/share). The network domain has
// none. No text is listed twice.
std::vector<std::wstring> AppSupportPaths(const std::wstring& name, unsigned domains);
std::vector<std::wstring> AllAppSupportPaths(const std::wstring& name);
// The first folder of one domain; unknown when it has none.
glo::Optional_t<std::wstring> UsersAppSupportPath(const std::wstring& name);
glo::Optional_t<std::wstring> LocalAppSupportPath(const std::wstring& name);
glo::Optional_t<std::wstring> NetworkAppSupportPath(const std::wstring& name);
// The user's data folder of the name with "/"; not made here. Empty when there is no home.
std::wstring AppDataPath(const std::wstring& name);

// $XDG_CACHE_HOME (or ~/.cache) / bundle identifier [/ sub] with "/"; not made here.
// Empty when there is no home.
std::wstring ApplicationCachePath(const std::wstring& sub);
// The maker's folder in $XDG_CONFIG_HOME (or ~/.config), respectively $XDG_CACHE_HOME (or
// ~/.cache), with "/"; not made here. Empty when there is no home.
std::wstring MakerConfigPath();
std::wstring MakerCachePath();
// The path of the resource file of that name in the resource folder; empty when there is
// none.
std::wstring AppResourcePath(const std::wstring& name);
std::wstring AppResourcePathNonLocalized(const std::wstring& name);
// The folder that holds the program's executable, without "/".
std::wstring ApplicationFolder();
// $HOME (or the password entry's home) joined with the relative path, with "/".
std::wstring UserHomePath(const std::wstring& relative);
// The home folder of the real user's password entry with "/"; unknown without an entry.
glo::Optional_t<std::wstring> PosixUserHomePath();
} // namespace win
