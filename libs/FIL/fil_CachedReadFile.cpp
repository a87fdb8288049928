/*
 * Reads a file through a small cache of pages while tracking the position itself. Seeks change
 * just mPosition; the stream is moved when bytes are really fetched. Short reads and GetBuffer go
 * through PageAt, which tries the last page, then the cache, then the file, while long reads
 * bypass the pages in ReadPastCache. Both Open methods close first and finish in Take, so a failed
 * open leaves the object closed.
 */
#include "FIL/fil_CachedReadFile.h"

#include "FIL/fil_PageCopy.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"
#include "FIL/fil_Stdio.h"
#include "GLO/glo_Assert.h"

#include <algorithm>

namespace fil
{
CachedReadFile_t::CachedReadFile_t() : mCache(gcDefaultPages) {}

CachedReadFile_t::CachedReadFile_t(const std::wstring& path, std::uint64_t pages) : mCache(pages)
{
    Open(path);
}

CachedReadFile_t::CachedReadFile_t(const std::wstring& name, const std::wstring& folder)
    : mCache(gcDefaultPages)
{
    Open(PathInFolder(name, folder));
}

// The copy starts at position 0, whatever the position of the other file.
CachedReadFile_t::CachedReadFile_t(const CachedReadFile_t& other)
    : FileIntf_t(), mCache(other.mCache.Capacity())
{
    if (!other.IsOpen())
        return;
    if (!other.mAdopted)
    {
        Open(other.mPath);
        return;
    }
    // The path of an adopted descriptor may no longer name the same file, so the copy is made from
    // the open stream.
    std::FILE* file = detail::ReopenStdioForRead(other.mFile);
    if (!file)
        throw FileNotFound_t(__FILE__, __LINE__, other.mPath);
    Take(file, other.mPath);
    mAdopted = true;
}

CachedReadFile_t::~CachedReadFile_t()
{
    Close();
}

void CachedReadFile_t::Open(const std::wstring& path)
{
    Close();
    std::FILE* file = detail::OpenStdio(path, "rb");
    if (!file)
        throw FileNotFound_t(__FILE__, __LINE__, path);
    Take(file, path);
}

void CachedReadFile_t::Open(int fd, const std::wstring& path)
{
    Close();
    std::FILE* file = detail::AdoptStdio(fd, "rb");
    if (!file)
        throw FileError_t(__FILE__, __LINE__, path);
    Take(file, path);
    mAdopted = true;
}

void CachedReadFile_t::Take(std::FILE* file, const std::wstring& path)
{
    // The size is taken once, by seeking to the end; the members are set after the rewind has
    // worked, so a failure leaves them in their closed state.
    const std::optional<std::uint64_t> end = detail::SeekStdioEnd(file);
    if (!end || !detail::SeekStdio(file, 0))
    {
        std::fclose(file);
        throw FileError_t(__FILE__, __LINE__, path);
    }
    mFile = file;
    mPath = path;
    mSize = *end;
}

void CachedReadFile_t::Close()
{
    if (mFile)
    {
        // Nothing was written, so closing has nothing to report.
        std::fclose(mFile);
        mFile = nullptr;
        mSize = 0;
        mPosition = 0;
        mPath.clear();
        mAdopted = false;
    }
    // mLastPage points at a page the cache owns, so the two are dropped together.
    mLastPage = nullptr;
    mCache.clear();
}

void CachedReadFile_t::CheckOpen(std::uint16_t line) const
{
    if (!mFile)
        throw FileError_t(__FILE__, line, std::wstring());
}

const Page_t& CachedReadFile_t::PageAt(std::uint64_t position)
{
    // Rounds down to the start of the page: position 5000 gives 5000 - 904 = 4096.
    const std::uint64_t offset = position - position % gcPageSize;
    if (mLastPage && offset == mLastOffset)
        return *mLastPage;
    const Page_t* page = mCache.FindImpl(offset);
    if (!page)
    {
        std::unique_ptr<Page_t> fresh = mCache.allocateValue();
        // Filled before it is inserted, so a read that throws leaves no half-filled page under
        // this offset.
        fresh->Read(mFile, offset, mPath);
        page = mCache.InsertImpl(offset, std::move(fresh));
    }
    mLastOffset = offset;
    mLastPage = page;
    return *page;
}

std::uint64_t CachedReadFile_t::Size() const
{
    return mSize;
}

std::uint64_t CachedReadFile_t::Read(void* buffer, std::uint64_t n)
{
    CheckOpen(__LINE__);
    // The count is cut to what remains: with size 10000 and position 9000, a request for 8192
    // bytes reads 1000.
    if (n >= gcPageSize && mPosition < mSize)
        return ReadPastCache(buffer, std::min(n, mSize - mPosition));
    return CopyFromPages(mPosition, mSize, buffer, n, gcPageSize,
                         [this](std::uint64_t position) -> const Page_t&
                         { return PageAt(position); });
}

std::uint64_t CachedReadFile_t::ReadPastCache(void* buffer, std::uint64_t n)
{
    // Needed for each direct read, because page reads and seeks leave the stream somewhere other
    // than mPosition.
    if (!detail::SeekStdio(mFile, mPosition))
        throw BadPosition(__FILE__, __LINE__, mPath, mPosition);
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(n), mFile);
    // The error flag must be sampled before clearerr wipes it. Reaching the end early is no error
    // and just gives a smaller count.
    const bool failed = count < n && std::ferror(mFile);
    std::clearerr(mFile);
    if (failed)
        throw FileError_t(__FILE__, __LINE__, mPath);
    mPosition += count;
    return count;
}

std::uint64_t CachedReadFile_t::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n)
{
    AbsoluteSeek(position);
    return Read(buffer, n);
}

void CachedReadFile_t::Write(const void*, std::uint64_t)
{
    glo::Assert(false, __FILE__, __LINE__);
}

std::uint64_t CachedReadFile_t::CurrentPosition() const
{
    CheckOpen(__LINE__);
    return mPosition;
}

std::uint64_t CachedReadFile_t::RelativeSeek(std::int64_t offset)
{
    if (!SeekWithin(mPosition, mSize, offset))
        throw FileError_t(__FILE__, __LINE__, mPath);
    return mPosition;
}

std::uint64_t CachedReadFile_t::AbsoluteSeek(std::uint64_t position)
{
    // The size itself is a valid target, meaning the end. A closed file has position and size 0,
    // so a seek to 0 succeeds there and any other throws.
    if (position != mPosition)
    {
        if (position > mSize)
            throw BadPosition(__FILE__, __LINE__, mPath, position);
        mPosition = position;
    }
    return mPosition;
}

// Does not advance the position, so the caller must seek past what it used. At position 5000 in a
// full page, data points at byte 904 of the page, before becomes 905 and the result is 3192. The
// pointer leads into the cached page and must not be used once that page has been replaced or the
// file closed.
std::uint32_t CachedReadFile_t::GetBuffer(const unsigned char** data, std::uint32_t* before)
{
    CheckOpen(__LINE__);
    *data = nullptr;
    const Page_t* page = nullptr;
    try
    {
        page = &PageAt(mPosition);
    }
    catch (const glo::Exception_t&)
    {
        // A failed page read looks like the end of the file to the caller: a null pointer and 0,
        // with before left untouched.
        return 0;
    }
    const auto k = static_cast<std::uint32_t>(mPosition % gcPageSize);
    if (k >= page->ValidCount())
        return 0;
    *data = page->Data() + k;
    if (before)
        *before = k + 1;
    return page->ValidCount() - k;
}

glo::SmartPtr_t<FileIntf_t> CachedReadFile_t::CloneForRead() const
{
    return glo::SmartPtr_t<FileIntf_t>(new CachedReadFile_t(*this));
}
} // namespace fil
