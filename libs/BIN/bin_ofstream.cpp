/*
 * Gathers small writes in one block that belongs at the file's current position, so a seek or a
 * close flushes it first. The typed operators fill the block through mPut without a call here, and
 * BinOutput takes over when the room runs out. The logical write position is therefore the file's
 * position plus Buffered().
 */
#include "BIN/bin_ofstream.h"

#include "BIN/bin_FileStreamDetail.h"
#include "FIL/fil_Exception.h"

#include <algorithm>
#include <cstring>

namespace bin
{
ofstream::ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share) : ofstream()
{
    open(path, share);
}

// Set before open(), whose EndRoom() reads it: mPutEnd then equals mPut, so no typed write finds
// room.
ofstream::ofstream(const std::wstring& path, fil::FileIntf_t::ShareMode_t share, Overridden_t)
    : mOverridden(true)
{
    open(path, share);
}

ofstream::~ofstream()
{
    if (mFile.IsOpen())
        Flush();
}

void ofstream::open(const std::wstring& path, fil::FileIntf_t::ShareMode_t share)
{
    close();
    try
    {
        detail::OpenFile(mFile, path, fil::FileIntf_t::eWrite, share);
        mBlock.resize(gcBlockSize);
        mPut = mBlock.data();
        EndRoom();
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
    // Kept in a variable because closing resets the state, the bad bit of a failed flush included.
    const bool written = Flush();
    mPut = nullptr;
    mPutEnd = nullptr;
    detail::CloseFile(mFile, *this);
    if (!written)
        setstate(gcBad);
}

bool ofstream::Flush()
{
    bool written = true;
    if (Buffered() > 0)
    {
        try
        {
            mFile.Write(mBlock.data(), Buffered());
        }
        catch (const fil::FileError_t&)
        {
            setstate(gcBad);
            written = false;
        }
    }
    if (mPut != nullptr)
    {
        mPut = mBlock.data();
        EndRoom();
    }
    return written;
}

std::uint32_t ofstream::size() const
{
    // After a seek back the file may reach further than the buffered bytes: size 100, position 10
    // and 20 buffered give 100, while position 90 gives 110.
    return static_cast<std::uint32_t>(std::max(mFile.Size(), mFile.CurrentPosition() + Buffered()));
}

void ofstream::seekp(std::uint32_t pos)
{
    if (!mFile.IsOpen() || fail() || !Flush())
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
    return !mFile.IsOpen() || fail()
               ? gcNoPosition
               : static_cast<std::uint32_t>(mFile.CurrentPosition() + Buffered());
}

void ofstream::BinOutput(const void* src, std::uint32_t n)
{
    if (!mFile.IsOpen() || fail())
        return;
    // Flushing first keeps the order: 65,530 bytes buffered and 10 more exceed 65,536. It also
    // means that a write of a full block or more finds the block empty below.
    if (Buffered() + n > gcBlockSize && !Flush())
        return;
    if (n < gcBlockSize)
    {
        if (n > 0)
            std::memcpy(mPut, src, n);
        mPut += n;
        EndRoom();
        return;
    }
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
    // Taken before the seek to the end, which changes what tellp() returns.
    const std::uint32_t position = tellp();
    seekp(size());
    fill(static_cast<char>(byte), n);
    seekp(position);
}
} // namespace bin
