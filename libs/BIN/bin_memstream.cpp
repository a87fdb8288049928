/*
 * Walks a bare cursor through caller memory, with no end to compare it to: counts, positions and
 * terminating NULs are the caller's promise. Input calls leave the cursor alone once the stream
 * has failed.
 */
#include "BIN/bin_memstream.h"

#include <cstring>
#include <exception>

namespace bin
{
void imemstream::ignore(std::uint32_t n)
{
    if (!fail())
        mCursor += n;
}

void imemstream::ignore_string()
{
    if (!fail())
        mCursor += std::strlen(reinterpret_cast<const char*>(mCursor)) + 1;
}

int imemstream::peek()
{
    return rdstate() == gcGood ? *mCursor : -1;
}

void imemstream::seekg(std::uint32_t pos)
{
    if (!fail())
        mCursor = mStart + pos;
}

std::uint32_t imemstream::tellg()
{
    return bad() ? gcNoPosition : static_cast<std::uint32_t>(mCursor - mStart);
}

void imemstream::BinInput(void* dst, std::uint32_t n)
{
    if (fail() || n == 0)
        return;
    std::memcpy(dst, mCursor, n);
    mCursor += n;
}

void imemstream::StringInput(std::string& text)
{
    if (fail())
        return;
    const char* begin = reinterpret_cast<const char*>(mCursor);
    const std::size_t length = std::strlen(begin);
    try
    {
        text.assign(begin, length);
    }
    catch (const std::exception&)
    {
        setstate(gcFail);
        return;
    }
    // Moved only after the copy succeeded: a failed allocation leaves the cursor at the start of
    // the text.
    mCursor += length + 1;
}

void omemstream::BinOutput(const void* src, std::uint32_t n)
{
    if (n == 0)
        return;
    std::memcpy(mCursor, src, n);
    mCursor += n;
}
} // namespace bin
