#include "BIN/bin_fstream.h"

#include "BIN/bin_FileStreamDetail.h"
#include "FIL/fil_Exception.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace bin
{
namespace
{
std::optional<fil::FileIntf_t::OpenFor_t> OpenFor(std::ios_base::openmode mode)
{
    using std::ios_base;
    mode &= ~(ios_base::ate | ios_base::binary);
    if (mode == ios_base::in)
        return fil::FileIntf_t::eRead;
    if (mode == ios_base::out || mode == (ios_base::out | ios_base::trunc))
        return fil::FileIntf_t::eWrite;
    if (mode == (ios_base::out | ios_base::app))
        return fil::FileIntf_t::eAppend;
    if (mode == (ios_base::in | ios_base::out))
        return fil::FileIntf_t::eReadWrite;
    if (mode == (ios_base::in | ios_base::out | ios_base::trunc))
        return fil::FileIntf_t::eReadWriteNew;
    if (mode == (ios_base::in | ios_base::out | ios_base::app))
        return fil::FileIntf_t::eReadAppend;
    return std::nullopt;
}
} // namespace

fstream::fstream(const std::wstring& path, std::ios_base::openmode mode,
                 fil::FileIntf_t::ShareMode_t share)
{
    open(path, mode, share);
}

void fstream::open(const std::wstring& path, std::ios_base::openmode mode,
                   fil::FileIntf_t::ShareMode_t share)
{
    close();
    mBlockOffset = gcNoPosition;
    const std::optional<fil::FileIntf_t::OpenFor_t> openFor = OpenFor(mode);
    if (!openFor)
    {
        setstate(gcBad);
        return;
    }
    try
    {
        detail::OpenFile(mFile, path, *openFor, share);
        const bool atEnd = (mode & std::ios_base::ate) != 0;
        mRead = mWrite = atEnd ? size() : 0;
        mFile.AbsoluteSeek(mRead);
        if (!atEnd && size() == 0)
            setstate(gcEnd);
    }
    catch (const fil::FileError_t&)
    {
        if (mFile.IsOpen())
            close();
        setstate(gcBad);
    }
}

void fstream::close()
{
    detail::CloseFile(mFile, *this);
}

void fstream::SetEndAt(std::uint32_t pos)
{
    clear(pos == size() ? rdstate() | gcEnd : rdstate() & ~gcEnd);
}

const unsigned char* fstream::BlockBytes(std::uint32_t n)
{
    const bool held = mBlockOffset != gcNoPosition && mBlockOffset <= mRead &&
                      mRead - mBlockOffset + n <= mBlockLength;
    if (!held)
    {
        mBlockOffset = gcNoPosition;
        const std::uint32_t count = std::min(size() - mRead, gcBlockSize);
        try
        {
            if (mFile.ReadAt(mRead, mBlock.data(), count) != count)
            {
                setstate(gcBad);
                return nullptr;
            }
        }
        catch (const fil::FileError_t&)
        {
            setstate(gcBad);
            return nullptr;
        }
        mBlockOffset = mRead;
        mBlockLength = count;
    }
    return mBlock.data() + (mRead - mBlockOffset);
}

void fstream::BinInput(void* dst, std::uint32_t n)
{
    if (!Usable())
        return;
    if (eof() || n > size() - mRead)
    {
        setstate(gcFail);
        return;
    }
    if (n >= gcBlockSize)
    {
        try
        {
            if (mFile.ReadAt(mRead, dst, n) != n)
                setstate(gcBad);
            mRead = static_cast<std::uint32_t>(mFile.CurrentPosition());
        }
        catch (const fil::FileError_t&)
        {
            setstate(gcBad);
            return;
        }
    }
    else
    {
        const unsigned char* bytes = BlockBytes(n);
        if (!bytes)
            return;
        std::memcpy(dst, bytes, n);
        mRead += n;
    }
    if (mRead == size())
        setstate(gcEnd);
}

void fstream::Text(std::string* text)
{
    if (eof() || mRead == size())
    {
        setstate(gcFail);
        return;
    }
    while (mRead < size())
    {
        const unsigned char* bytes = BlockBytes(1);
        if (!bytes)
            return;
        const std::uint32_t available = mBlockLength - (mRead - mBlockOffset);
        const auto* nul = static_cast<const unsigned char*>(std::memchr(bytes, 0, available));
        const auto count = static_cast<std::uint32_t>(nul ? nul - bytes : available);
        if (text)
            text->append(reinterpret_cast<const char*>(bytes), count);
        mRead += count;
        if (nul)
        {
            ++mRead;
            if (mRead == size())
                setstate(gcEnd);
            return;
        }
    }
    setstate(gcFail);
}

void fstream::StringInput(std::string& text)
{
    if (Usable())
        Text(&text);
}

void fstream::ignore_string()
{
    if (Usable())
        Text(nullptr);
}

void fstream::ignore(std::uint32_t n)
{
    if (!Usable() || n == 0)
        return;
    if (eof())
    {
        setstate(gcFail);
        return;
    }
    mRead += std::min(n, size() - mRead);
    if (mRead == size())
        setstate(gcEnd);
}

int fstream::peek()
{
    if (!mFile.IsOpen() || rdstate() != gcGood)
        return -1;
    try
    {
        unsigned char byte = 0;
        return mFile.ReadAt(mRead, &byte, 1) == 1 ? byte : -1;
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
        return -1;
    }
}

void fstream::seekg(std::uint32_t pos)
{
    if (!Usable())
        return;
    if (pos > size())
    {
        setstate(gcFail);
        return;
    }
    mRead = pos;
    SetEndAt(pos);
}

void fstream::seekg(int offset, std::ios_base::seekdir direction)
{
    if (!Usable())
        return;
    if (const auto target = detail::RelativePosition(*this, offset, direction, size(), mRead))
        seekg(*target);
}

std::uint32_t fstream::tellg()
{
    return Usable() ? mRead : gcNoPosition;
}

void fstream::seekp(std::uint32_t pos)
{
    if (!Usable())
        return;
    if (pos > size())
        setstate(gcFail);
    else
        mWrite = pos;
}

void fstream::seekp(int offset, std::ios_base::seekdir direction)
{
    if (!Usable())
        return;
    if (const auto target = detail::RelativePosition(*this, offset, direction, size(), mWrite))
        seekp(*target);
}

std::uint32_t fstream::tellp()
{
    return Usable() ? mWrite : gcNoPosition;
}

void fstream::BinOutput(const void* src, std::uint32_t n)
{
    if (!Usable())
        return;
    mBlockOffset = gcNoPosition;
    try
    {
        mFile.AbsoluteSeek(mWrite);
        mFile.Write(src, n);
        mWrite = static_cast<std::uint32_t>(mFile.CurrentPosition());
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
        return;
    }
    if (eof() && mRead < size())
        clear(rdstate() & ~gcEnd);
}

void fstream::expand(std::uint32_t n, unsigned char byte)
{
    if (!Usable() || n == 0)
        return;
    const std::uint32_t position = mWrite;
    seekp(size());
    fill(static_cast<char>(byte), n);
    seekp(position);
}
} // namespace bin
