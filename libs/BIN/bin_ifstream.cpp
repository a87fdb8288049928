#include "BIN/bin_ifstream.h"

#include "BIN/bin_FileStreamDetail.h"
#include "FIL/fil_Exception.h"

#include <algorithm>

namespace bin
{
ifstream::ifstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share)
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

void ifstream::close()
{
    detail::CloseFile(mFile, *this);
}

std::uint32_t ifstream::size() const
{
    return static_cast<std::uint32_t>(mFile.Size());
}

std::uint32_t ifstream::RemainingSize()
{
    return size() - Position();
}

void ifstream::BinInput(void* dst, std::uint32_t n)
{
    if (!mFile.IsOpen() || fail() || n == 0 || eof() || n > RemainingSize())
    {
        setstate(gcFail);
        return;
    }
    try
    {
        if (mFile.Read(dst, n) != n)
            setstate(gcBad);
        else if (Position() == size())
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
        char byte = 0;
        while (mFile.Read(&byte, 1) == 1)
        {
            if (byte == '\0')
            {
                if (Position() == size())
                    setstate(gcEnd);
                return;
            }
            if (text)
                text->push_back(byte);
        }
        setstate(gcFail);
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
    try
    {
        const std::uint32_t target = Position() + std::min(n, RemainingSize());
        mFile.AbsoluteSeek(target);
        if (target == size())
            setstate(gcEnd);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

int ifstream::peek()
{
    if (!mFile.IsOpen() || rdstate() != gcGood)
        return -1;
    try
    {
        unsigned char byte = 0;
        if (mFile.Read(&byte, 1) != 1)
            return -1;
        mFile.RelativeSeek(-1);
        return byte;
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
    if (detail::SeekFile(mFile, *this, pos))
        clear(pos == size() ? rdstate() | gcEnd : rdstate() & ~gcEnd);
}

std::uint32_t ifstream::tellg()
{
    return !mFile.IsOpen() || fail() ? gcNoPosition : Position();
}
} // namespace bin
