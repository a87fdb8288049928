/*
 * Implements a file over a C stream, mirroring its size and position in members. Both Open methods
 * close the old stream and finish in Take, which measures the file and sets the starting position.
 * Read and Write call Turn first, because a C stream needs a seek or flush between the two
 * directions; the seeks and GetBuffer move the stream themselves and so reset the direction to
 * eNone. GetBuffer keeps one block, which Write and closing discard.
 */
#include "FIL/fil_File.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"
#include "FIL/fil_Stdio.h"
#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cerrno>

namespace fil
{
namespace
{
// The table is indexed by the enum value, so its order must follow OpenFor_t. The assertion stops
// a larger value from reading past the table.
const char* StdioMode(FileIntf_t::OpenFor_t openFor)
{
    static constexpr const char* modes[] = {"rb", "wb", "ab", "r+b", "w+b", "a+b"};
    glo::Assert(openFor <= FileIntf_t::eReadAppend, __FILE__, __LINE__);
    return modes[openFor];
}
} // namespace

File_t::File_t(const std::wstring& path, OpenFor_t openFor, ShareMode_t share)
{
    Open(path, openFor, share);
}

File_t::File_t(const std::wstring& name, const std::wstring& folder, OpenFor_t openFor,
               ShareMode_t share)
{
    Open(PathInFolder(name, folder), openFor, share);
}

File_t::~File_t()
{
    // Close can throw, which a destructor must not do, so the variant without error reporting is
    // used.
    CloseStream();
}

void File_t::Open(const std::wstring& path, OpenFor_t openFor, ShareMode_t)
{
    Close();
    const char* mode = StdioMode(openFor);
    std::FILE* file = detail::OpenStdio(path, mode);
    if (!file)
        ThrowOpenError(__FILE__, __LINE__, path, errno);
    Take(file, path, openFor);
}

void File_t::Open(int fd, const std::wstring& path, OpenFor_t openFor)
{
    Close();
    glo::Assert(openFor == eRead || openFor == eReadWrite, __FILE__, __LINE__);
    std::FILE* file = detail::AdoptStdio(fd, StdioMode(openFor));
    if (!file)
        throw FileError_t(__FILE__, __LINE__, path);
    Take(file, path, openFor);
    // Set last, since Close at the top clears it.
    mAdopted = true;
}

void File_t::Take(std::FILE* file, const std::wstring& path, OpenFor_t openFor)
{
    const std::optional<std::uint64_t> end = detail::SeekStdioEnd(file);
    if (!end)
    {
        std::fclose(file);
        throw FileError_t(__FILE__, __LINE__, path);
    }
    mAppending = openFor == eAppend || openFor == eReadAppend;
    // The append modes stay at the end: a file of 100 bytes starts at position 100 there, and at 0
    // when opened for reading.
    if (!mAppending && fseeko(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        throw FileError_t(__FILE__, __LINE__, path);
    }
    mFile = file;
    mPath = path;
    mSize = *end;
    mPosition = mAppending ? mSize : 0;
}

void File_t::Close()
{
    if (!mFile)
        return;
    // fclose writes out the buffered bytes, so its result is the last chance to learn of a failed
    // write. The stream is gone even on failure, hence mFile is nulled before CloseStream could
    // close it again.
    const bool written = std::fclose(mFile) == 0;
    mFile = nullptr;
    // Copied because CloseStream empties mPath, which the exception still needs.
    const std::wstring path = mPath;
    CloseStream();
    if (!written)
        throw FileError_t(__FILE__, __LINE__, path);
}

void File_t::CloseStream() noexcept
{
    if (mFile)
        std::fclose(mFile);
    mFile = nullptr;
    mSize = 0;
    mPosition = 0;
    mPath.clear();
    mAdopted = false;
    mDirection = Direction_t::eNone;
    mBlockOffset.reset();
}

void File_t::CheckOpen(std::uint16_t line) const
{
    if (!mFile)
        throw FileError_t(__FILE__, line, std::wstring());
}

// Seeks to the current position when reading changes to writing or back. From eNone no seek is
// needed, as the stream was just opened or positioned.
void File_t::Turn(Direction_t direction)
{
    if (mDirection != direction && mDirection != Direction_t::eNone &&
        !detail::SeekStdio(mFile, mPosition))
        throw FileError_t(__FILE__, __LINE__, mPath);
    mDirection = direction;
}

std::uint64_t File_t::Size() const
{
    CheckOpen(__LINE__);
    return mSize;
}

std::uint64_t File_t::Read(void* buffer, std::uint64_t n)
{
    CheckOpen(__LINE__);
    if (n == 0)
        return 0;
    Turn(Direction_t::eReading);
    const std::size_t count = std::fread(buffer, 1, n, mFile);
    // Advanced before the error check, so after a failed read the position still counts the bytes
    // delivered.
    mPosition += count;
    if (count < n)
    {
        // Must be sampled before clearerr, which resets the end flag too; clearing lets later
        // calls use the stream again.
        const bool atEnd = std::feof(mFile) != 0;
        std::clearerr(mFile);
        if (!atEnd)
            throw FileError_t(__FILE__, __LINE__, mPath);
    }
    return count;
}

std::uint64_t File_t::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n)
{
    AbsoluteSeek(position);
    return Read(buffer, n);
}

void File_t::Write(const void* data, std::uint64_t n)
{
    CheckOpen(__LINE__);
    // The kept block may overlap the bytes about to change, and GetBuffer would then serve old
    // data.
    mBlockOffset.reset();
    if (n == 0)
        return;
    Turn(Direction_t::eWriting);
    const std::size_t count = std::fwrite(data, 1, n, mFile);
    // In the append modes every write lands at the end, wherever the position was.
    mPosition = (mAppending ? mSize : mPosition) + count;
    // With size 100, writing 10 bytes at position 40 keeps the size, while writing 80 there makes
    // it 120.
    mSize = std::max(mSize, mPosition);
    if (count < n)
    {
        std::clearerr(mFile);
        throw FileError_t(__FILE__, __LINE__, mPath);
    }
}

std::uint64_t File_t::CurrentPosition() const
{
    CheckOpen(__LINE__);
    return mPosition;
}

std::uint64_t File_t::RelativeSeek(std::int64_t offset)
{
    CheckOpen(__LINE__);
    // Detects a target below 0 without negating the smallest int64, which would overflow. For
    // offset -5, position 5 passes (4 >= 5 is false) and position 4 fails (4 >= 4).
    const bool below = offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) >= mPosition;
    // Unsigned wrap-around gives the right sum for negative offsets: 10 and -3 give 7.
    const std::uint64_t target = mPosition + static_cast<std::uint64_t>(offset);
    if (below || !detail::SeekStdio(mFile, target))
        throw FileError_t(__FILE__, __LINE__, mPath);
    mDirection = Direction_t::eNone;
    mPosition = target;
    return mPosition;
}

std::uint64_t File_t::AbsoluteSeek(std::uint64_t position)
{
    CheckOpen(__LINE__);
    // Leaves the stream and mDirection alone; a later change of direction still gets its seek from
    // Turn.
    if (position == mPosition)
        return mPosition;
    if (!detail::SeekStdio(mFile, position))
        throw BadPosition(__FILE__, __LINE__, mPath, position);
    mDirection = Direction_t::eNone;
    mPosition = position;
    return mPosition;
}

std::uint32_t File_t::GetBuffer(const unsigned char** data, std::uint32_t* before)
{
    CheckOpen(__LINE__);
    *data = nullptr;
    // The position can lie past the size, since seeks do not check it.
    if (mPosition >= mSize)
        return 0;
    const std::uint64_t offset = mPosition - mPosition % gcBlockSize;
    // With size 1400 and position 1300, the block starts at 1024 and holds 376 bytes; k is 276,
    // before becomes 277 and 100 bytes are returned.
    const auto length =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(gcBlockSize, mSize - offset));
    if (mBlockOffset != offset)
    {
        // Reset before the read overwrites mBlock, so a failed read cannot leave a damaged block
        // marked as valid.
        mBlockOffset.reset();
        const bool read = detail::SeekStdio(mFile, offset) &&
                          std::fread(mBlock.data(), 1, length, mFile) == length;
        std::clearerr(mFile);
        // Puts the stream back at mPosition, where the next Read or Write expects it.
        const bool back = detail::SeekStdio(mFile, mPosition);
        mDirection = Direction_t::eNone;
        if (!read || !back)
            return 0;
        mBlockOffset = offset;
    }
    const auto k = static_cast<std::uint32_t>(mPosition - offset);
    *data = mBlock.data() + k;
    if (before)
        *before = k + 1;
    return length - k;
}

glo::SmartPtr_t<FileIntf_t> File_t::CloneForRead() const
{
    if (!mAdopted)
        return glo::SmartPtr_t<FileIntf_t>(new File_t(mPath, eRead, eShareNone));
    CheckOpen(__LINE__);
    std::FILE* file = detail::ReopenStdioForRead(mFile);
    if (!file)
        throw FileError_t(__FILE__, __LINE__, mPath);
    auto* clone = new File_t();
    // Owns the clone before Take, which can throw, so the object is not leaked.
    const glo::SmartPtr_t<FileIntf_t> owner(clone);
    clone->Take(file, mPath, eRead);
    // Lets clones of this clone reopen the stream as well, instead of the path.
    clone->mAdopted = true;
    return owner;
}
} // namespace fil
