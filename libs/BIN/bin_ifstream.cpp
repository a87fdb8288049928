#include "BIN/bin_ifstream.h"

#include "BIN/bin_FileStreamDetail.h"
#include "FIL/fil_Exception.h"

#include <algorithm>
#include <cstring>

namespace bin
{
ifstream::ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share) : ifstream()
{
    open(path, share);
}

ifstream::ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share, Overridden_t)
{
    open(path, share);
}

void ifstream::open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share)
{
    close();
    try
    {
        detail::OpenFile(mFile, path, fil::FileIntf_t::eRead, share);
        if (mFile.Size() == 0)
            setstate(gcEnd);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ifstream::open(int fd, const std::wstring& path)
{
    close();
    try
    {
        mFile.Open(fd, path, fil::FileIntf_t::eRead);
        if (mFile.Size() == 0)
            setstate(gcEnd);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ifstream::close()
{
    detail::CloseFile(mFile, *this);
    mBlock.clear();
    mBlockStart = 0;
    mViewPos = 0;
}

std::uint32_t ifstream::size() const
{
    return static_cast<std::uint32_t>(mFile.Size());
}

std::uint32_t ifstream::RemainingSize()
{
    return size() - Position();
}

void ifstream::Move(std::uint32_t pos)
{
    if (pos >= mBlockStart && pos - mBlockStart <= mBlock.size())
    {
        mViewPos = pos - mBlockStart;
        return;
    }
    mBlock.clear();
    mBlockStart = pos;
    mViewPos = 0;
}

bool ifstream::Load()
{
    mBlockStart = Position();
    mViewPos = 0;
    mBlock.resize(std::min(gcBlockSize, size() - mBlockStart));
    mFile.AbsoluteSeek(mBlockStart);
    if (mFile.Read(mBlock.data(), mBlock.size()) == mBlock.size())
        return true;
    mBlock.clear();
    return false;
}

void ifstream::BinInput(void* dst, std::uint32_t n)
{
    if (!mFile.IsOpen() || fail() || n == 0 || eof() || n > RemainingSize())
    {
        setstate(gcFail);
        return;
    }
    auto* out = static_cast<unsigned char*>(dst);
    try
    {
        const auto buffered = std::min(n, static_cast<std::uint32_t>(mBlock.size()) - mViewPos);
        if (buffered > 0)
            std::memcpy(out, mBlock.data() + mViewPos, buffered);
        mViewPos += buffered;
        const std::uint32_t rest = n - buffered;
        if (rest >= gcBlockSize)
        {
            // A long run goes straight from the file to the caller.
            const std::uint32_t from = Position();
            Move(from + rest);
            mFile.AbsoluteSeek(from);
            if (mFile.Read(out + buffered, rest) != rest)
            {
                setstate(gcBad);
                return;
            }
        }
        else if (rest > 0)
        {
            if (!Load())
            {
                setstate(gcBad);
                return;
            }
            std::memcpy(out + buffered, mBlock.data(), rest);
            mViewPos = rest;
        }
        if (Position() == size())
            setstate(gcEnd);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ifstream::Text(std::string* text)
{
    if (eof() || RemainingSize() == 0)
    {
        setstate(gcFail);
        return;
    }
    try
    {
        for (;;)
        {
            if (mViewPos == mBlock.size())
            {
                if (Position() == size())
                {
                    setstate(gcFail);
                    return;
                }
                if (!Load())
                {
                    setstate(gcBad);
                    return;
                }
            }
            const unsigned char* begin = mBlock.data() + mViewPos;
            const std::size_t left = mBlock.size() - mViewPos;
            const auto* nul = static_cast<const unsigned char*>(std::memchr(begin, 0, left));
            const std::size_t taken = nul != nullptr ? nul - begin : left;
            if (text)
                text->append(reinterpret_cast<const char*>(begin), taken);
            mViewPos += static_cast<std::uint32_t>(taken);
            if (nul != nullptr)
            {
                ++mViewPos;
                if (Position() == size())
                    setstate(gcEnd);
                return;
            }
        }
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ifstream::StringInput(std::string& text)
{
    if (!mFile.IsOpen() || fail())
        setstate(gcFail);
    else
        Text(&text);
}

void ifstream::ignore_string()
{
    if (mFile.IsOpen() && !fail())
        Text(nullptr);
}

void ifstream::ignore(std::uint32_t n)
{
    if (!mFile.IsOpen() || fail() || n == 0)
        return;
    if (eof())
    {
        setstate(gcFail);
        return;
    }
    const std::uint32_t target = Position() + std::min(n, RemainingSize());
    Move(target);
    if (target == size())
        setstate(gcEnd);
}

int ifstream::peek()
{
    if (!mFile.IsOpen() || rdstate() != gcGood)
        return -1;
    try
    {
        if (mViewPos == mBlock.size())
        {
            if (Position() == size())
                return -1;
            if (!Load())
            {
                setstate(gcBad);
                return -1;
            }
        }
        return mBlock[mViewPos];
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
        return -1;
    }
}

void ifstream::seekg(std::uint32_t pos)
{
    if (!mFile.IsOpen() || fail())
        return;
    if (pos > size())
    {
        setstate(gcFail);
        return;
    }
    Move(pos);
    clear(pos == size() ? rdstate() | gcEnd : rdstate() & ~gcEnd);
}

std::uint32_t ifstream::tellg()
{
    return !mFile.IsOpen() || fail() ? gcNoPosition : Position();
}
} // namespace bin
