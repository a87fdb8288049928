#include "WIN/win_DiskSpace.h"

#include "GLO/glo_Text.h"
#include "WIN/linux/win_FreedSpace.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_FileException.h"
#include "WIN/win_ResourceString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>

namespace win
{
namespace
{
namespace fs = std::filesystem;

// The path without its last component; "." for a bare name.
std::wstring Parent(const std::wstring& path)
{
    std::wstring trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == L'/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : trimmed.substr(0, slash);
}

std::optional<struct statvfs> FileSystem(const std::wstring& path)
{
    struct statvfs info = {};
    if (::statvfs(detail::Utf8(path).c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

// The bytes the file system has room for. One that counts no blocks at all keeps its files in
// memory (ramfs) or tells no sizes: the memory free now stands for its room, where nothing
// would fit otherwise, and the memory for its size.
std::uint64_t Free(const struct statvfs& info)
{
    if (info.f_blocks != 0)
        return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    struct sysinfo memory = {};
    if (::sysinfo(&memory) != 0)
        return 0;
    return (static_cast<std::uint64_t>(memory.freeram) + memory.bufferram) * memory.mem_unit;
}

std::uint64_t Capacity(const struct statvfs& info)
{
    if (info.f_blocks != 0)
        return static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    struct sysinfo memory = {};
    if (::sysinfo(&memory) != 0)
        return 0;
    return static_cast<std::uint64_t>(memory.totalram) * memory.mem_unit;
}

// The file system of the path or, when nothing is there, of its parent.
struct statvfs FileSystemOfPathOrParent(const std::wstring& path)
{
    if (detail::LinkStat(path))
        if (const auto info = FileSystem(path))
            return *info;
    const std::wstring parent = Parent(path);
    const auto info = FileSystem(parent);
    if (!info)
        throw FileNotFound_t(__FILE__, __LINE__, parent);
    return *info;
}

std::wstring Fixed(double value, int decimals)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

std::wstring Localized(const std::wstring& key, const std::wstring& table,
                       const std::wstring& number)
{
    return WResourceString_t(ResourceId_t(key, table), __FILE__, __LINE__)
        .Replace(number, __FILE__, __LINE__);
}
} // namespace

std::uint64_t FileSize(const std::wstring& path)
{
    const auto status = detail::Stat(path);
    return status ? static_cast<std::uint64_t>(status->st_size) : 0;
}

std::uint64_t DirectorySize(const std::wstring& path)
{
    std::uint64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(detail::Utf8(path), error), end;
         !error && entry != end; entry.increment(error))
    {
        struct stat status = {};
        if (::lstat(entry->path().c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            total += static_cast<std::uint64_t>(status.st_size);
    }
    return total;
}

std::uint64_t GetFreeDiskSpacePath(const std::wstring& path)
{
    return Free(FileSystemOfPathOrParent(path));
}

std::uint64_t GetFreeDiskSpace(const std::wstring& path)
{
    return GetFreeDiskSpacePath(path);
}

std::uint64_t GetDiskCapacity(const std::wstring& path)
{
    return Capacity(FileSystemOfPathOrParent(path));
}

std::uint64_t GetUsedDiskSpace(const std::wstring& path)
{
    // From one look, so that what changed between two cannot make it wrap; nothing is counted
    // as used where no blocks are.
    const struct statvfs info = FileSystemOfPathOrParent(path);
    return static_cast<std::uint64_t>(info.f_blocks - std::min(info.f_bavail, info.f_blocks)) *
           info.f_frsize;
}

std::uint64_t FreedByRemoving(const std::wstring& path)
{
    return detail::FreedByRemovingAt(AT_FDCWD, detail::Utf8(path));
}

bool SufficientSpaceOnVolume(std::uint64_t bytes, const std::wstring& path)
{
    const auto info = FileSystem(Parent(path));
    std::uint64_t available = info ? Free(*info) : 0;
    if (const auto status = detail::Stat(path); status && !S_ISDIR(status->st_mode))
        available += static_cast<std::uint64_t>(status->st_size);
    return available >= bytes;
}

std::wstring FileSizeString(std::uint64_t bytes)
{
    constexpr std::uint64_t unit = 1000;
    const std::uint64_t kilo = (bytes + unit / 2) / unit;
    if (kilo <= 999)
        return Localized(L"%1$@ KB", L"WIN", std::to_wstring(kilo));
    if (kilo <= 999'999)
        return Localized(L"%1$@ MB", L"WIN",
                         Fixed(static_cast<double>(bytes) / (unit * unit), kilo < 10'000 ? 2 : 1));
    return Localized(
        L"%1$@ GB", L"WIN",
        Fixed(static_cast<double>(bytes) / (unit * unit * unit), kilo < 10'000'000 ? 2 : 1));
}

std::wstring SizeStrForBytes(const std::uint64_t& bytes)
{
    const double kilo = static_cast<double>(bytes) / 1024;
    std::wstring key = L"%@ GB";
    std::wstring number;
    if (kilo < 1000)
    {
        key = L"%@ KB";
        number = Fixed(kilo, 0);
    }
    else if (kilo < 1'000'000)
    {
        key = L"%@ MB";
        number = Fixed(kilo / 1024, kilo < 10'000 ? 2 : 1);
    }
    else
        number = Fixed(kilo / 1'048'576, 1);
    const std::wstring format =
        WResourceString_t(ResourceId_t(key, L"WIN_linux"), __FILE__, __LINE__).Str();
    return glo::StrReplaceOccurrences(format, L"%@", number);
}
} // namespace win
