#include "MPL/media/mpl_FileMedia.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "WIN/win_RegularFile.h"

#include <algorithm>
#include <unistd.h>

namespace mpl
{
FileMedia_t::FileMedia_t(const std::wstring& path, bool readOnly,
                         glo::AutoPtr<thr::CancelRequested_t>& cancel)
    : mPath(path), mCancel(cancel.Take()), mReadOnly(readOnly)
{
    Open();
}

FileMedia_t::FileMedia_t(const std::wstring& path, bool readOnly,
                         const thr::CancelRequested_t& cancel)
    : mPath(path), mCancel(cancel.Clone().Take()), mReadOnly(readOnly)
{
    Open();
}

FileMedia_t::FileMedia_t(int fd, const std::wstring& path, bool readOnly,
                         const thr::CancelRequested_t& cancel)
    : mPath(path), mCancel(cancel.Clone().Take()), mReadOnly(readOnly)
{
    mFile.Open(fd, path, readOnly ? fil::FileIntf_t::eRead : fil::FileIntf_t::eReadWrite);
}

FileMedia_t::~FileMedia_t()
{
    try
    {
        mFile.Close();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

void FileMedia_t::Open()
{
    // A named pipe or a device node is refused before the stdio open could block on it, and
    // a link before that open could follow it; a missing file is left to that open, which
    // names it.
    std::uint64_t size = 0;
    const int probe = win::OpenRegularFile(mPath, size);
    if (probe == win::gcNotRegularFile)
        throw fil::BadFile_t(__FILE__, __LINE__, mPath);
    if (probe >= 0)
        ::close(probe);
    mFile.Open(mPath, mReadOnly ? fil::FileIntf_t::eRead : fil::FileIntf_t::eReadWrite,
               fil::FileIntf_t::eShareNone);
}

void FileMedia_t::CheckCancel() const
{
    if (mCancel.get() != nullptr && (*mCancel)())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

std::uint64_t FileMedia_t::Size() const
{
    return mFile.Size();
}

void FileMedia_t::Write(const void* data, std::uint64_t count)
{
    glo::Assert(!mReadOnly, __FILE__, __LINE__);
    mFile.Write(data, count);
    mLastCount = count;
    CheckCancel();
}

std::uint64_t FileMedia_t::Read(void* data, std::uint64_t count)
{
    const std::uint64_t available = mFile.Size() - std::min(mFile.Size(), mFile.CurrentPosition());
    mLastCount = mFile.Read(data, std::min(count, available));
    CheckCancel();
    return mLastCount;
}

void FileMedia_t::Seek(std::uint64_t offset)
{
    mFile.AbsoluteSeek(offset);
}
} // namespace mpl
