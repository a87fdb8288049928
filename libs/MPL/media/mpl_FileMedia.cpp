/*
 * Moves bytes between memory and a host file at a position that the object keeps itself. A
 * constructor ends with an open descriptor and a known size or throws, so the other methods use
 * mFd untested. Seek sets the position; Read and Write loop until the wanted bytes are moved, then
 * update position and last count, and test for cancellation last.
 */
#include "MPL/media/mpl_FileMedia.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "WIN/win_RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    : mPath(path), mCancel(cancel.Clone().Take()), mReadOnly(readOnly), mFd(fd)
{
    struct stat status = {};
    // The destructor does not run for a constructor that throws, so the descriptor taken over is
    // closed here.
    if (::fstat(mFd, &status) != 0 || status.st_size < 0)
    {
        ::close(mFd);
        throw fil::FileError_t(__FILE__, __LINE__, mPath);
    }
    mSize = static_cast<std::uint64_t>(status.st_size);
}

FileMedia_t::~FileMedia_t()
{
    if (::close(mFd) != 0)
        glo::ReportError("Closing the disk image failed");
}

void FileMedia_t::Open()
{
    // A named pipe, a device node and a link are refused without being opened in a way that
    // could block or follow them.
    const int fd = win::OpenRegularFile(mPath, mSize, mReadOnly ? 0 : O_RDWR);
    // Tested ahead of the general failure, so that a wrong kind of file is reported as such and
    // not through errno.
    if (fd == win::gcNotRegularFile)
        throw fil::BadFile_t(__FILE__, __LINE__, mPath);
    if (fd < 0)
        fil::ThrowOpenError(__FILE__, __LINE__, mPath, errno);
    mFd = fd;
}

void FileMedia_t::CheckCancel() const
{
    // The first constructor may be handed an empty pointer; such a medium cannot be cancelled.
    if (mCancel.get() != nullptr && (*mCancel)())
        throw glo::Terminate_t(__FILE__, __LINE__);
}

std::uint64_t FileMedia_t::Size() const
{
    return mSize;
}

void FileMedia_t::Write(const void* data, std::uint64_t count)
{
    glo::Assert(!mReadOnly, __FILE__, __LINE__);
    const auto* from = static_cast<const char*>(data);
    // pwrite may store less than asked: of 10 bytes it may take 6, and the next round sends 4 from
    // offset 6.
    for (std::uint64_t done = 0; done < count;)
    {
        const ssize_t put =
            ::pwrite(mFd, from + done, count - done, static_cast<off_t>(mPosition + done));
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since retrying without progress could loop forever.
        if (put <= 0)
            throw fil::FileError_t(__FILE__, __LINE__, mPath);
        done += static_cast<std::uint64_t>(put);
    }
    // Position and size change only after the whole count is written; after an error both still
    // have their old values, though some bytes may already be in the file.
    mPosition += count;
    mSize = std::max(mSize, mPosition);
    mLastCount = count;
    CheckCancel();
}

std::uint64_t FileMedia_t::Read(void* data, std::uint64_t count)
{
    // The inner minimum keeps the unsigned subtraction from wrapping past the end: with size 12,
    // position 8 leaves 4 bytes and position 15 leaves 0.
    const std::uint64_t wanted = std::min(count, mSize - std::min(mSize, mPosition));
    auto* to = static_cast<char*>(data);
    std::uint64_t done = 0;
    while (done < wanted)
    {
        const ssize_t got =
            ::pread(mFd, to + done, wanted - done, static_cast<off_t>(mPosition + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fil::FileError_t(__FILE__, __LINE__, mPath);
        // The file became shorter than it was: the bytes it held there are lost, which is no
        // end of the medium.
        if (got == 0)
            throw fil::FileError_t(__FILE__, __LINE__, mPath);
        done += static_cast<std::uint64_t>(got);
    }
    mPosition += done;
    mLastCount = done;
    CheckCancel();
    return done;
}

// Any offset is accepted. Past the end, Read returns 0 and Write makes the file longer.
void FileMedia_t::Seek(std::uint64_t offset)
{
    mPosition = offset;
}
} // namespace mpl
