#include "BIN/bin_ofstream.h"

#include "BIN/bin_FileStreamDetail.h"
#include "FIL/fil_Exception.h"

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
    detail::CloseFile(mFile, *this);
}

void ofstream::seekp(std::uint32_t pos)
{
    if (!mFile.IsOpen() || fail())
        return;
    detail::SeekFile(mFile, *this, pos);
}

void ofstream::seekp(int offset, std::ios_base::seekdir direction)
{
    if (!mFile.IsOpen() || fail())
        return;
    if (const auto target = detail::RelativePosition(*this, offset, direction, size(), tellp()))
        seekp(*target);
}

std::uint32_t ofstream::tellp()
{
    return !mFile.IsOpen() || fail() ? gcNoPosition
                                     : static_cast<std::uint32_t>(mFile.CurrentPosition());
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

void ofstream::expand(std::uint32_t n, unsigned char byte)
{
    if (!mFile.IsOpen() || fail() || n == 0)
        return;
    const std::uint32_t position = tellp();
    seekp(size());
    fill(static_cast<char>(byte), n);
    seekp(position);
}
} // namespace bin
