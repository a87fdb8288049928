#include "DSK/dsk_FileBufStream.h"

#include "DSK/dsk_FileBuffer.h"
#include "GLO/glo_Exception.h"

#include <algorithm>

namespace dsk
{
IFileBufStream_t::IFileBufStream_t(FileBuffer_t& buffer, std::uint32_t start)
    : mBuffer(buffer), mPosition(start)
{
}

void IFileBufStream_t::BinInput(void* dst, std::uint32_t n)
{
    if (fail())
        return;
    if (eof() || !mBuffer.IsOpen() || RemainingSize() < n)
    {
        setstate(gcFail);
        return;
    }
    try
    {
        mBuffer.Read(dst, n, mPosition);
    }
    catch (const glo::Exception_t&)
    {
        setstate(gcBad);
        return;
    }
    if (mPosition == mBuffer.Size())
        setstate(gcEnd);
}

void IFileBufStream_t::Text(std::string* text)
{
    for (;;)
    {
        if (fail() || eof() || RemainingSize() == 0)
        {
            setstate(gcFail);
            return;
        }
        char c = 0;
        BinInput(&c, 1);
        if (fail())
            return;
        if (c == 0)
            return;
        if (text != nullptr)
            text->push_back(c);
    }
}

void IFileBufStream_t::StringInput(std::string& text)
{
    Text(&text);
}

void IFileBufStream_t::ignore_string()
{
    Text(nullptr);
}

void IFileBufStream_t::ignore(std::uint32_t n)
{
    if (fail())
        return;
    mPosition += std::min(n, RemainingSize());
    if (mPosition >= mBuffer.Size())
        setstate(gcEnd);
}

int IFileBufStream_t::peek()
{
    if (!mBuffer.IsOpen() || rdstate() != gcGood || RemainingSize() == 0)
        return -1;
    unsigned char c = 0;
    std::uint32_t at = mPosition;
    try
    {
        mBuffer.Read(&c, 1, at);
    }
    catch (const glo::Exception_t&)
    {
        return -1;
    }
    return c;
}

void IFileBufStream_t::seekg(std::uint32_t pos)
{
    if (pos > mBuffer.Size())
    {
        setstate(gcFail);
        return;
    }
    mPosition = pos;
}

std::uint32_t IFileBufStream_t::tellg()
{
    return !mBuffer.IsOpen() || fail() ? gcNoPosition : mPosition;
}

std::uint32_t IFileBufStream_t::RemainingSize()
{
    return mPosition < mBuffer.Size() ? mBuffer.Size() - mPosition : 0;
}

bool IFileBufStream_t::isopen() const
{
    return mBuffer.IsOpen();
}

OFileBufStream_t::OFileBufStream_t(FileBuffer_t& buffer, std::uint32_t start)
    : mBuffer(buffer), mPosition(start)
{
}

void OFileBufStream_t::BinOutput(const void* src, std::uint32_t n)
{
    if (fail())
        return;
    mBuffer.Write(src, n, mPosition);
}

void OFileBufStream_t::seekp(std::uint32_t pos)
{
    if (pos > mBuffer.Size())
    {
        setstate(gcFail);
        return;
    }
    mPosition = pos;
}

std::uint32_t OFileBufStream_t::tellp()
{
    return !mBuffer.IsOpen() || fail() ? gcNoPosition : mPosition;
}

bool OFileBufStream_t::isopen() const
{
    return mBuffer.IsOpen();
}
} // namespace dsk
