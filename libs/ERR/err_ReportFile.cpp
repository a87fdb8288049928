#include "ERR/err_ReportFile.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SafeReplace.h"

#include "GLO/glo_String.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace err
{
namespace
{
constexpr std::uint32_t gcPrivateFileMode = 0600;
constexpr mode_t gcPrivateFolderMode = 0700;

// The folder on the way that could not be made, refused by the folder holding it.
[[noreturn]] void Refuse(const char* file, int line, int error, const std::string& part)
{
    const std::wstring path = glo::wstring(part, win::Utf8Encoding());
    const auto at = static_cast<std::uint16_t>(line);
    if (error == EROFS)
        throw win::FileWriteProtectError_t(file, at, path, win::FileAction_t::eMakeFolder);
    throw win::FileError_t(
        file, at, path, error,
        win::FileRefusal_t(win::FileAction_t::eMakeFolder, win::RefusedPlace_t::eFolder));
}
} // namespace

void MakePrivateFolder(const std::wstring& folder)
{
    const std::string path = glo::string(folder, win::Utf8Encoding());
    if (path.empty())
        Refuse(__FILE__, __LINE__, ENOENT, path);
    // Each parent in turn, then the folder itself; an end "/" names the same folder.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), gcPrivateFolderMode) != 0 && errno != EEXIST)
            Refuse(__FILE__, __LINE__, errno, part);
        if (end == std::string::npos || end + 1 == path.size())
            break;
    }
    std::string leaf = path;
    while (leaf.size() > 1 && leaf.back() == '/')
        leaf.pop_back();
    struct stat status = {};
    // A file or a link stands at its name.
    if (::lstat(leaf.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        Refuse(__FILE__, __LINE__, EEXIST, leaf);
}

void WritePrivateFile(const std::wstring& path, std::string_view bytes)
{
    win::SafeReplaceBytes(path, bytes, gcPrivateFileMode);
}
} // namespace err
