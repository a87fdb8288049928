#include "BIN/bin_stringstream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace bin
{
const unsigned char* stringstream::TextEnd()
{
    const std::uint32_t remaining = Remaining();
    const void* nul =
        eof() || remaining == 0 ? nullptr : std::memchr(mBuffer.data() + mViewPos, 0, remaining);
    if (nul == nullptr)
        setstate(gcFail);
    return static_cast<const unsigned char*>(nul);
}

void stringstream::Advance(std::size_t pos)
{
    mViewPos = static_cast<std::uint32_t>(pos);
    if (pos == mBuffer.size())
        setstate(gcEnd);
}

void stringstream::ignore(std::uint32_t n)
{
    if (fail() || n == 0)
        return;
    if (eof())
    {
        setstate(gcFail);
        return;
    }
    Advance(mViewPos + std::min(n, Remaining()));
}

void stringstream::ignore_string()
{
    if (fail())
        return;
    if (const unsigned char* nul = TextEnd())
        Advance(nul - mBuffer.data() + 1);
}

int stringstream::peek()
{
    return rdstate() == gcGood && Remaining() > 0 ? mBuffer[mViewPos] : -1;
}

void stringstream::seekg(std::uint32_t pos)
{
    if (fail())
        return;
    if (pos > mBuffer.size())
        setstate(gcFail);
    else
        mViewPos = pos;
}

void stringstream::BinInput(void* dst, std::uint32_t n)
{
    if (fail())
        return;
    if (eof() || n > Remaining())
    {
        setstate(gcFail);
        return;
    }
    if (n > 0)
        std::memcpy(dst, mBuffer.data() + mViewPos, n);
    Advance(mViewPos + n);
}

void stringstream::StringInput(std::string& text)
{
    if (fail())
        return;
    if (const unsigned char* nul = TextEnd())
    {
        text.assign(reinterpret_cast<const char*>(mBuffer.data() + mViewPos),
                    nul - mBuffer.data() - mViewPos);
        Advance(nul - mBuffer.data() + 1);
    }
}

void stringstream::seekp(std::uint32_t pos)
{
    if (pos > mBuffer.size())
        mBuffer.resize(pos);
    mSinkPos = pos;
}

void stringstream::BinOutput(const void* src, std::uint32_t n)
{
    if (fail())
        return;
    const std::uint64_t end = std::uint64_t{mSinkPos} + n;
    // Positions are 32-bit: a buffer cannot grow past them.
    if (end > std::numeric_limits<std::uint32_t>::max())
    {
        setstate(gcBad);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(src);
    if (mSinkPos == mBuffer.size())
        // Appending, the common case: the bytes are copied once, not zeroed first.
        mBuffer.insert(mBuffer.end(), bytes, bytes + n);
    else
    {
        if (end > mBuffer.size())
            mBuffer.resize(end);
        if (n > 0)
            std::memcpy(mBuffer.data() + mSinkPos, src, n);
    }
    mSinkPos = static_cast<std::uint32_t>(end);
}
} // namespace bin
