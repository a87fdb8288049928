/*
 * Reserves uniquely named, empty files in the application's private temporary folder and unlinks
 * them when their owning objects are destroyed. Both constructors go through Initialize, which
 * creates the file, closes it and keeps only its path for callers to reopen. The list creates such
 * objects and hands out their paths, which are good until clear or its destructor runs.
 */
#include "WIN/win_SmartTempFile.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_PosixFile.h"
#include "WIN/win_FileException.h"
#include "WIN/win_Guid.h"
#include "WIN/win_SpecialFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace win
{
SmartTempFile_t::SmartTempFile_t(const std::wstring& prefix, std::uint32_t)
{
    Initialize(prefix, std::wstring());
}

SmartTempFile_t::SmartTempFile_t(const std::wstring& prefix, const std::wstring& suffix,
                                 std::uint32_t)
{
    Initialize(prefix, suffix);
}

SmartTempFile_t::~SmartTempFile_t()
{
    ::unlink(detail::Utf8(mPath).c_str());
}

const std::wstring& SmartTempFile_t::RootPath()
{
    static const std::wstring path = AppTempPath();
    return path;
}

// O_EXCL lets the kernel settle which of two racing threads or processes gets a name.
void SmartTempFile_t::Initialize(const std::wstring& prefix, const std::wstring& suffix)
{
    // AppTempPath checks the folder on each call. Prefix "log", process 42 and suffix ".txt" first
    // give log42.txt.
    std::wstring path = AppTempPath() + prefix + std::to_wstring(::getpid()) + suffix;
    // One name in the folder: with the process id in it, it is never "." or "..".
    if ((prefix + suffix).find(L'/') != std::wstring::npos)
        throw FileError_t(__FILE__, __LINE__, path);
    for (;;)
    {
        const int fd = ::open(detail::Utf8(path).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            mPath = path;
            return;
        }
        // Only a taken name is retried, a link standing there included; any other error would
        // recur.
        if (errno != EEXIST)
            detail::ThrowFileError(__FILE__, __LINE__, errno, path, FileAction_t::eWrite);
        path += glo::wstring(CreateGUID(), gcEncodingAscii);
    }
}

SmartTempFileList_t::~SmartTempFileList_t()
{
    clear();
}

// The number does not shape the name: a repeated prefix clashes and gets a GUID appended.
std::wstring SmartTempFileList_t::CreateFile(const std::wstring& prefix, std::uint32_t number)
{
    mFiles.emplace_back(new SmartTempFile_t(prefix, number));
    return mFiles.back()->Path();
}

std::vector<std::wstring> SmartTempFileList_t::Names() const
{
    std::vector<std::wstring> names;
    for (const auto& file : mFiles)
        names.push_back(file->Path());
    return names;
}

void SmartTempFileList_t::clear()
{
    // Newest first, an order vector::clear does not promise.
    while (!mFiles.empty())
        mFiles.pop_back();
}
} // namespace win
