#include "BIN/bin_ofstream.h"

#include "BIN/bin_FileStreamOpen.h"
#include "FIL/fil_Exception.h"

#include <algorithm>
#include <vector>

namespace bin
{
ofstream::ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share)
{
    open(path, share);
}

void ofstream::open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share)
{
    close();
    try
    {
        detail::OpenFile(mFile, path, fil::FileIntf_t::eWrite, share);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ofstream::close()
{
    if (!mFile.IsOpen())
        return;
    clear();
    try
    {
        mFile.Close();
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ofstream::seekp(std::uint32_t pos)
{
    if (!mFile.IsOpen() || fail())
        return;
    if (pos > size())
    {
        setstate(gcFail);
        return;
    }
    try
    {
        mFile.AbsoluteSeek(pos);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ofstream::seekp(int offset, std::ios_base::seekdir direction)
{
    if (!mFile.IsOpen() || fail())
        return;
    std::int64_t base = 0;
    if (direction == std::ios_base::end)
        base = size();
    else if (direction == std::ios_base::cur)
        base = tellp();
    else if (direction != std::ios_base::beg)
        return;
    const std::int64_t target = base + offset;
    if (target < 0 || target > size())
        setstate(gcFail);
    else
        seekp(static_cast<std::uint32_t>(target));
}

std::uint32_t ofstream::tellp()
{
    return !mFile.IsOpen() || fail() ? gcNoPosition : static_cast<std::uint32_t>(mFile.CurrentPosition());
}

void ofstream::BinOutput(const void* src, std::uint32_t n)
{
    if (!mFile.IsOpen() || fail())
        return;
    try
    {
        mFile.Write(src, n);
    }
    catch (const fil::FileError_t&)
    {
        setstate(gcBad);
    }
}

void ofstream::expand(std::uint32_t n, unsigned char fill)
{
    if (!mFile.IsOpen() || fail() || n == 0)
        return;
    const std::uint32_t position = tellp();
    seekp(size());
    const std::vector<unsigned char> chunk(std::min<std::uint32_t>(n, 65536), fill);
    for (std::uint32_t left = n; left > 0 && !fail();)
    {
        const auto count = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(chunk.size()));
        BinOutput(chunk.data(), count);
        left -= count;
    }
    seekp(position);
}
} // namespace bin
