/*
 * Holds a file in one block of memory that is filled chunk by chunk on first use. Both
 * constructors end in Prepare, which sets the size, the block and one flag per chunk; Read and
 * GetBuffer then go through Load, which calls ReadChunk for chunks whose flag is still false.
 * ReadChunk takes the bytes from the source file when there is one, otherwise from the descriptor.
 * The position stays within 0 to the size, which Read relies on when it subtracts one from the
 * other.
 */
#include "FIL/fil_MemoryReadFile.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_PageCopy.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_RegularFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace fil
{
namespace
{
// Files of at least this size are held in huge pages where the system offers them: the first
// use of each 2 MiB then costs one page fault instead of 512, and the faults, not the reads,
// are most of the cost of reading a large file through once.
constexpr std::size_t gcHugePageSize = std::size_t{2} << 20;
} // namespace

// Memory from std::malloc and std::aligned_alloc both goes back through std::free; the default
// delete[] of unique_ptr would match neither.
void MemoryReadFile_t::FreeBytes_t::operator()(unsigned char* bytes) const
{
    std::free(bytes);
}

MemoryReadFile_t::Bytes_t MemoryReadFile_t::AllocateBytes(std::uint64_t size)
{
    void* bytes = nullptr;
    if (size >= gcHugePageSize)
    {
        // The length is rounded up to whole huge pages, as aligned_alloc wants a multiple of the
        // alignment: 3 MiB becomes 4 MiB. The branch below asks for 1 byte for an empty file,
        // because malloc(0) may return null, which would pass for a failure.
        const std::size_t length = (size + gcHugePageSize - 1) / gcHugePageSize * gcHugePageSize;
        bytes = std::aligned_alloc(gcHugePageSize, length);
        // Only a hint: without huge pages the memory serves as ordinary pages.
        if (bytes)
            (void)::madvise(bytes, length, MADV_HUGEPAGE);
    }
    else
        bytes = std::malloc(size > 0 ? size : 1);
    if (!bytes)
        throw std::bad_alloc();
    return Bytes_t(static_cast<unsigned char*>(bytes));
}

MemoryReadFile_t::MemoryReadFile_t(int fd, const std::wstring& path) : mFd(fd), mPath(path)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    {
        // The destructor does not run when a constructor throws, so the descriptor has to be
        // closed here.
        Close();
        throw FileError_t(__FILE__, __LINE__, path);
    }
    Prepare(static_cast<std::uint64_t>(status.st_size));
}

MemoryReadFile_t::MemoryReadFile_t(const glo::SmartPtr_t<FileIntf_t>& source,
                                   const std::wstring& path)
    : mSource(source), mPath(path)
{
    Prepare(mSource->Size());
}

void MemoryReadFile_t::Prepare(std::uint64_t size)
{
    if (size > gcMaxSize)
    {
        Close();
        throw FileError_t(__FILE__, __LINE__, mPath);
    }
    mSize = size;
    mBytes = AllocateBytes(mSize);
    // One flag per chunk, a partial last one included: 65,537 bytes give 2 flags, an empty file
    // none.
    mLoaded.assign((mSize + gcChunkSize - 1) / gcChunkSize, false);
}

MemoryReadFile_t::~MemoryReadFile_t()
{
    Close();
}

// Also the cleanup of the constructors' error paths and of the destructor. A second call does
// nothing more, since the descriptor is -1 by then.
void MemoryReadFile_t::Close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mSource = glo::SmartPtr_t<FileIntf_t>();
    mOpen = false;
    mSize = 0;
    mPosition = 0;
    mBytes.reset();
    mLoaded.clear();
}

void MemoryReadFile_t::ThrowClosed(std::uint16_t line) const
{
    throw FileError_t(__FILE__, line, mPath);
}

void MemoryReadFile_t::ThrowBadPosition(std::uint64_t position) const
{
    throw BadPosition(__FILE__, __LINE__, mPath, position);
}

void MemoryReadFile_t::ReadChunk(std::uint64_t chunk)
{
    const std::uint64_t start = chunk * gcChunkSize;
    // The last chunk may be shorter: with 70,000 bytes, chunk 1 starts at 65,536 and has 4,464.
    const std::uint64_t length = std::min<std::uint64_t>(gcChunkSize, mSize - start);
    if (mSource.Get())
    {
        // This moves the source's own position. A short read throws before the flag is set, so the
        // next use of the chunk tries again.
        if (mSource->ReadAt(start, mBytes.get() + start, length) != length)
            throw FileError_t(__FILE__, __LINE__, mPath);
        mLoaded[chunk] = true;
        return;
    }
    std::uint64_t done = 0;
    while (done < length)
    {
        const ssize_t got = ::pread(mFd, mBytes.get() + start + done, length - done,
                                    static_cast<off_t>(start + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An early end: the file is shorter than when it opened.
        if (got <= 0)
            throw FileError_t(__FILE__, __LINE__, mPath);
        done += static_cast<std::uint64_t>(got);
    }
    mLoaded[chunk] = true;
}

std::uint64_t MemoryReadFile_t::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n)
{
    AbsoluteSeek(position);
    return Read(buffer, n);
}

void MemoryReadFile_t::Write(const void*, std::uint64_t)
{
    glo::Assert(false, __FILE__, __LINE__);
}

std::uint64_t MemoryReadFile_t::RelativeSeek(std::int64_t offset)
{
    CheckOpen(__LINE__);
    if (!SeekWithin(mPosition, mSize, offset))
        throw FileError_t(__FILE__, __LINE__, mPath);
    return mPosition;
}

std::uint32_t MemoryReadFile_t::GetBuffer(const unsigned char** data, std::uint32_t* before)
{
    CheckOpen(__LINE__);
    *data = nullptr;
    if (mPosition >= mSize)
        return 0;
    // With a size of 100,000 and the position at 70,000 the chunk runs from 65,536 to the end of
    // the file: before becomes 4,465 and 30,000 is returned.
    const std::uint64_t start = mPosition - mPosition % gcChunkSize;
    const std::uint64_t end = std::min<std::uint64_t>(start + gcChunkSize, mSize);
    try
    {
        Load(mPosition, 1);
    }
    catch (const FileError_t&)
    {
        return 0;
    }
    *data = mBytes.get() + mPosition;
    if (before)
        *before = static_cast<std::uint32_t>(mPosition - start + 1);
    return static_cast<std::uint32_t>(end - mPosition);
}

glo::SmartPtr_t<FileIntf_t> MemoryReadFile_t::CloneForRead() const
{
    CheckOpen(__LINE__);
    if (mSource.Get())
        return glo::SmartPtr_t<FileIntf_t>(new MemoryReadFile_t(mSource->CloneForRead(), mPath));
    // The duplicate shares its file offset with the original, which does not matter because pread
    // is given the offset of each read.
    const int fd = ::fcntl(mFd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw FileError_t(__FILE__, __LINE__, mPath);
    return glo::SmartPtr_t<FileIntf_t>(new MemoryReadFile_t(fd, mPath));
}

glo::SmartPtr_t<FileIntf_t> OpenMemoryReadFile(const std::wstring& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd < 0)
        throw FileNotFound_t(__FILE__, __LINE__, path);
    if (size <= MemoryReadFile_t::gcMaxSize)
        return glo::SmartPtr_t<FileIntf_t>(new MemoryReadFile_t(fd, path));
    auto* paged = new CachedReadFile_t();
    // The smart pointer takes the object before Open, so that it is freed if Open throws.
    glo::SmartPtr_t<FileIntf_t> file(paged);
    paged->Open(fd, path);
    return file;
}

glo::SmartPtr_t<FileIntf_t> ServeFromMemory(const glo::SmartPtr_t<FileIntf_t>& file,
                                            const std::wstring& path)
{
    if (file->Size() > MemoryReadFile_t::gcMaxSize)
        return file;
    return glo::SmartPtr_t<FileIntf_t>(new MemoryReadFile_t(file, path));
}
} // namespace fil
