#include "DSK/dsk_File.h"

#include "DSK/dsk_Exception.h"
#include "DSK/dsk_FileBuffer.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace dsk
{
namespace
{
constexpr std::size_t gcFileBaseChars = 8;
constexpr std::size_t gcFileExtensionChars = 3;
constexpr std::uint32_t gcFileWindowSize = 512;
// Copies move this much at a time: whole blocks of every block size up to 1 MiB, few calls
// per file.
constexpr std::uint64_t gcFileCopyChunk = 1u << 20;

bool FileNameCharacterFits(wchar_t c)
{
    return c >= 0x21 && c <= 0x7E && c != L'/' && c != L'\\';
}

FileBuffer_t::AccessMode_t FileAccessOf(File_t::OpenMode_t mode)
{
    return mode == File_t::eRead ? FileBuffer_t::eRead : FileBuffer_t::eWrite;
}
} // namespace

File_t::File_t(const std::wstring& name, DirectoryPtr_t directory, OpenMode_t mode,
               const glo::SmartPtr_t<Disk_t>& disk)
    : mDisk(disk)
{
    Open(name, directory, mode);
}

File_t::File_t(FileBuffer_t& buffer, const glo::SmartPtr_t<Disk_t>& disk)
    : mDisk(disk), mBuffer(&buffer)
{
}

File_t::File_t(const File_t& other) : fil::FileIntf_t(), mDisk(other.mDisk), mBuffer(other.mBuffer)
{
    glo::Assert(mBuffer != nullptr && (!other.mOpen || other.mMode == eRead), __FILE__, __LINE__);
    Open(eRead);
}

File_t::~File_t()
{
    try
    {
        Close();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

std::wstring File_t::Make8Dot3(const std::wstring& name)
{
    const std::size_t dot = name.find(L'.');
    const std::wstring base = name.substr(0, dot);
    const std::wstring extension =
        dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
    const bool fits = !base.empty() && base.size() <= gcFileBaseChars &&
                      extension.size() <= gcFileExtensionChars &&
                      std::all_of(base.begin(), base.end(), FileNameCharacterFits) &&
                      std::all_of(extension.begin(), extension.end(), FileNameCharacterFits);
    if (!fits)
        throw fil::BadFileName_t(__FILE__, __LINE__, name);
    return extension.empty() ? base : base + L"." + extension;
}

void File_t::Open(OpenMode_t mode)
{
    if (mBuffer == nullptr)
        throw fil::BadFile_t(__FILE__, __LINE__, std::wstring());
    if (mOpen)
    {
        mOpen = false;
        mBuffer->Close();
    }
    mBuffer->Open(FileAccessOf(mode));
    mOpen = true;
    mMode = mode;
    mPosition = mode == eAppend ? mBuffer->Size() : 0;
    mWindowStart.reset();
    mWindowSize = 0;
}

void File_t::Open(const std::wstring& name, DirectoryPtr_t directory, OpenMode_t mode)
{
    const std::wstring key = Make8Dot3(name);
    DirectoryImpl_t& impl = directory.Impl();
    FileBuffer_t* buffer = impl.Find(key);
    if (buffer != mBuffer)
        Close();
    if (buffer == nullptr)
    {
        if (mode == eRead)
            throw fil::FileNotFound_t(__FILE__, __LINE__, key);
        buffer = &impl.CreateFileBuffer(key, false);
    }
    mBuffer = buffer;
    Open(mode);
}

FileBuffer_t& File_t::Bound() const
{
    if (mBuffer == nullptr)
        throw fil::FileNotOpen_t(__FILE__, __LINE__, std::wstring());
    return *mBuffer;
}

void File_t::CheckOpen() const
{
    if (!mOpen)
        throw fil::FileNotOpen_t(__FILE__, __LINE__,
                                 mBuffer != nullptr ? mBuffer->Name() : std::wstring());
}

void File_t::CheckWritable() const
{
    CheckOpen();
    if (mMode == eRead || mBuffer->IsReadOnly())
        throw fil::BadFile_t(__FILE__, __LINE__, mBuffer->Name());
}

std::wstring File_t::Name() const
{
    return Bound().Name();
}

std::uint64_t File_t::Size() const
{
    return Bound().Size();
}

bool File_t::IsReadOnly() const
{
    return Bound().IsReadOnly();
}

bool File_t::IsDirectory() const
{
    return Bound().IsDirectory();
}

File_t::OpenMode_t File_t::OpenMode() const
{
    CheckOpen();
    return mMode;
}

std::uint64_t File_t::CurrentPosition() const
{
    CheckOpen();
    return mPosition;
}

bool File_t::EndOfFile() const
{
    return CurrentPosition() == mBuffer->Size();
}

std::uint64_t File_t::Read(void* buffer, std::uint64_t n)
{
    CheckOpen();
    if (mPosition + n > mBuffer->Size())
        throw fil::BadPosition(__FILE__, __LINE__, mBuffer->Name(), mPosition + n);
    mBuffer->Read(buffer, static_cast<std::uint32_t>(n), mPosition);
    return n;
}

std::uint64_t File_t::ReadAt(std::uint64_t position, void* buffer, std::uint64_t n)
{
    AbsoluteSeek(position);
    return Read(buffer, n);
}

void File_t::Write(const void* data, std::uint64_t n)
{
    CheckWritable();
    if (mPosition + n > std::numeric_limits<std::uint32_t>::max())
        throw DiskFull_t(__FILE__, __LINE__);
    mBuffer->Write(data, static_cast<std::uint32_t>(n), mPosition);
}

std::uint64_t File_t::Seek(std::int64_t target)
{
    CheckOpen();
    if (target < 0 || static_cast<std::uint64_t>(target) > mBuffer->Size())
        throw fil::BadPosition(__FILE__, __LINE__, mBuffer->Name(),
                               static_cast<std::uint64_t>(target));
    mPosition = static_cast<std::uint32_t>(target);
    return mPosition;
}

std::uint64_t File_t::RelativeSeek(std::int64_t offset)
{
    CheckOpen();
    return Seek(std::int64_t{mPosition} + offset);
}

std::uint64_t File_t::AbsoluteSeek(std::uint64_t position)
{
    CheckOpen();
    if (position > mBuffer->Size())
        throw fil::BadPosition(__FILE__, __LINE__, mBuffer->Name(), position);
    return Seek(static_cast<std::int64_t>(position));
}

void File_t::Truncate()
{
    CheckWritable();
    mBuffer->Truncate(mPosition);
}

void File_t::CopyFrom(File_t& source)
{
    CheckWritable();
    const bool opened = !source.IsOpen();
    if (opened)
        source.Open(eRead);
    source.AbsoluteSeek(0);
    mPosition = 0;
    std::vector<unsigned char> chunk(std::min(source.Size(), gcFileCopyChunk));
    for (std::uint64_t left = source.Size(); left > 0;)
    {
        const std::uint64_t n = std::min(left, gcFileCopyChunk);
        source.Read(chunk.data(), n);
        Write(chunk.data(), n);
        left -= n;
    }
    if (opened)
        source.Close();
}

std::uint32_t File_t::GetBuffer(const unsigned char** data, std::uint32_t* back)
{
    *data = nullptr;
    if (!mOpen || mMode != eRead)
        return 0;
    const std::uint32_t start = mPosition / gcFileWindowSize * gcFileWindowSize;
    if (!mWindowStart || *mWindowStart != start)
    {
        mWindowStart.reset();
        const std::uint32_t size = std::min(gcFileWindowSize, mBuffer->Size() - start);
        try
        {
            std::uint32_t at = start;
            mBuffer->Read(mWindow.data(), size, at);
        }
        catch (const fil::MediaUnavailable_t&)
        {
            throw;
        }
        catch (const glo::Exception_t&)
        {
            return 0;
        }
        mWindowStart = start;
        mWindowSize = size;
    }
    const std::uint32_t offset = mPosition - start;
    if (offset >= mWindowSize)
        return 0;
    *data = mWindow.data() + offset;
    if (back != nullptr)
        *back = offset + 1;
    return mWindowSize - offset;
}

glo::SmartPtr_t<fil::FileIntf_t> File_t::CloneForRead() const
{
    return glo::SmartPtr_t<fil::FileIntf_t>(new File_t(*this));
}

void File_t::Close()
{
    FileBuffer_t* buffer = mBuffer;
    const bool open = mOpen;
    mBuffer = nullptr;
    mOpen = false;
    mWindowStart.reset();
    if (open)
        buffer->Close();
}
} // namespace dsk
