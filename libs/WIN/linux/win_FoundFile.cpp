#include "WIN/win_FoundFile.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_Utilities.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace win
{
namespace
{
// "*" stands for any run of characters, also none, "?" for any one character. Backtracks
// only to the last star, so the time stays linear in name times pattern.
bool IsLike(const std::wstring& name, const std::wstring& pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::wstring::npos;
    std::size_t resume = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == L'*')
        {
            star = p++;
            resume = n;
        }
        else if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n]))
        {
            ++n;
            ++p;
        }
        else if (star != std::wstring::npos)
        {
            p = star + 1;
            n = ++resume;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

// The folder and the last component, as path strings split them: trailing slashes are
// ignored ("a/b/" gives "a" and "b"), and an empty folder becomes ".".
std::pair<std::wstring, std::wstring> Split(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return {L".", path};
    if (slash == 0)
        return {L"/", path.size() > 1 ? path.substr(1) : path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The folder's names; those that are not UTF-8 cannot be handed on as wide text, and are
// left out with a line that names them.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        const bool ascii = std::all_of(name.begin(), name.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (name != "." && name != ".." &&
            (ascii || ListedPath(std::filesystem::path(folder) / name).has_value()))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::optional<struct statx> Attributes(const std::string& path)
{
    struct statx attributes = {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0,
                                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME,
                                &attributes) != 0)
        return std::nullopt;
    return attributes;
}
} // namespace

FoundFile_t::FoundFile_t(const std::wstring& pattern)
{
    Open(pattern);
}

void FoundFile_t::Open(const std::wstring& pattern)
{
    Close();
    const auto [folder, last] = Split(pattern);
    mFolder = glo::string(folder, gcEncodingUtf8);
    mPattern = FoldedName(last);
    if (!IsAppSandboxed() || ::access(mFolder.c_str(), R_OK) == 0)
        mNames = Listing(mFolder);
    else if (::access(glo::string(pattern, gcEncodingUtf8).c_str(), F_OK) == 0)
        mNames.push_back(glo::string(last, gcEncodingUtf8));
    Seek(0);
}

void FoundFile_t::Close()
{
    mPattern.clear();
    mFolder.clear();
    mNames.clear();
    mCurrent = 0;
}

FoundFile_t& FoundFile_t::operator++()
{
    glo::Assert(IsValid(), __FILE__, __LINE__);
    Seek(mCurrent + 1);
    return *this;
}

void FoundFile_t::Seek(std::size_t from)
{
    for (mCurrent = from; mCurrent < mNames.size(); ++mCurrent)
    {
        const std::wstring name = glo::FromUtf8(mNames[mCurrent]);
        if (IsLike(FoldedName(name), mPattern))
            return;
    }
}

std::string FoundFile_t::EntryPath() const
{
    if (!IsValid())
        return std::string();
    return mFolder == "/" ? mFolder + mNames[mCurrent] : mFolder + '/' + mNames[mCurrent];
}

std::wstring FoundFile_t::Name() const
{
    return IsValid() ? glo::wstring(mNames[mCurrent], gcEncodingUtf8) : std::wstring();
}

bool FoundFile_t::IsDirectory() const
{
    const auto attributes = Attributes(EntryPath());
    return attributes && S_ISDIR(attributes->stx_mode);
}

std::uint64_t FoundFile_t::Size() const
{
    const auto attributes = Attributes(EntryPath());
    return attributes ? attributes->stx_size : 0;
}

glo::Time_t FoundFile_t::ModificationDate() const
{
    const auto attributes = Attributes(EntryPath());
    return glo::Time_t(attributes ? static_cast<long>(attributes->stx_mtime.tv_sec) : 0L);
}

glo::Optional_t<glo::Time_t> FoundFile_t::CreationDate() const
{
    const auto attributes = Attributes(EntryPath());
    if (!attributes)
        return glo::Time_t(0L);
    // Without a birth time, the older of the two other times comes closest to it.
    const std::int64_t created =
        attributes->stx_mask & STATX_BTIME
            ? attributes->stx_btime.tv_sec
            : std::min(attributes->stx_mtime.tv_sec, attributes->stx_ctime.tv_sec);
    return glo::Time_t(static_cast<long>(created));
}
} // namespace win
