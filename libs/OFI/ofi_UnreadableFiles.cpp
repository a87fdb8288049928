#include "OFI/ofi_UnreadableFiles.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace ofi
{
namespace
{
const wchar_t* const gcUnreadableMark = L".unreadable-";
// The numbers tried after the time stamp within one second.
constexpr std::uint32_t gcStampNumbers = 100;

// "2026-12-30-151900" of the local time now.
std::wstring Stamp()
{
    const std::tm local = glo::Time_t().Local();
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return glo::FromUtf8(text);
}

// Anything is at the path, a link (even one naming nothing) included.
bool Taken(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(win::FsPath(path), error));
}

// Removes the files set aside for the path but the oldest gcKeptUnreadable - 1; a removal
// that fails is logged and the others go on.
void KeepOldestAside(const std::wstring& path)
{
    const std::wstring folder = path.substr(0, path.rfind(L'/') + 1);
    std::vector<std::wstring> aside;
    for (win::FoundFile_t entry(path + gcUnreadableMark + L"*"); entry.IsValid(); ++entry)
        if (!entry.IsDirectory())
            aside.push_back(folder + entry.Name());
    std::sort(aside.begin(), aside.end());
    for (std::size_t at = gcKeptUnreadable - 1; at < aside.size(); ++at)
        try
        {
            win::RemoveFile(aside[at]);
        }
        catch (const glo::Exception_t& e)
        {
            win::Log(e.Reason());
        }
}
} // namespace

std::wstring SetAsideUnreadable(const std::wstring& path)
{
    KeepOldestAside(path);
    const std::wstring stamped = path + gcUnreadableMark + Stamp();
    for (std::uint32_t number = 1; number <= gcStampNumbers; ++number)
    {
        const std::wstring aside = number == 1 ? stamped : stamped + L"-" + std::to_wstring(number);
        if (Taken(aside))
            continue;
        if (!win::MoveFile(path, aside))
            break;
        return aside;
    }
    throw win::FileError_t(__FILE__, __LINE__, path);
}
} // namespace ofi
