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
        eof() || remaining == 0 ? nullptr : std::memchr(mBuffer.data() + mGet, 0, remaining);
    if (nul == nullptr)
        setstate(gcFail);
    return static_cast<const unsigned char*>(nul);
}

void stringstream::Advance(std::size_t pos)
{
    mGet = static_cast<std::uint32_t>(pos);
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
    Advance(mGet + std::min(n, Remaining()));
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
    return rdstate() == gcGood && Remaining() > 0 ? mBuffer[mGet] : -1;
}

void stringstream::seekg(std::uint32_t pos)
{
    if (fail())
        return;
    if (pos > mBuffer.size())
        setstate(gcFail);
    else
        mGet = pos;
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
        std::memcpy(dst, mBuffer.data() + mGet, n);
    Advance(mGet + n);
}

void stringstream::StringInput(std::string& text)
{
    if (fail())
        return;
    if (const unsigned char* nul = TextEnd())
    {
        text.assign(reinterpret_cast<const char*>(mBuffer.data() + mGet),
                    nul - mBuffer.data() - mGet);
        Advance(nul - mBuffer.data() + 1);
    }
}

void stringstream::seekp(std::uint32_t pos)
{
    if (pos > mBuffer.size())
        mBuffer.resize(pos);
    mPut = pos;
}

void stringstream::BinOutput(const void* src, std::uint32_t n)
{
    if (fail())
        return;
    const std::uint64_t end = std::uint64_t{mPut} + n;
    // Positions are 32-bit: a buffer cannot grow past them.
    if (end > std::numeric_limits<std::uint32_t>::max())
    {
        setstate(gcBad);
        return;
    }
    if (mPut > mBuffer.size())
        mBuffer.resize(mPut);
    // Overwrite what lies under the put position, append the rest without zero-filling it.
    const auto* bytes = static_cast<const unsigned char*>(src);
    const std::size_t overlap = std::min<std::size_t>(n, mBuffer.size() - mPut);
    if (overlap > 0)
        std::memcpy(mBuffer.data() + mPut, bytes, overlap);
    mBuffer.insert(mBuffer.end(), bytes + overlap, bytes + n);
    mPut = static_cast<std::uint32_t>(end);
}
} // namespace bin
