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
    CloseRoom();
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
    CloseRoom();
    if (fail())
        return;
    if (const unsigned char* nul = TextEnd())
        Advance(nul - mBuffer.data() + 1);
}

int stringstream::peek()
{
    CloseRoom();
    return rdstate() == gcGood && Remaining() > 0 ? mBuffer[mViewPos] : -1;
}

void stringstream::seekg(std::uint32_t pos)
{
    CloseRoom();
    if (fail())
        return;
    if (pos > mBuffer.size())
        setstate(gcFail);
    else
        mViewPos = pos;
}

void stringstream::BinInput(void* dst, std::uint32_t n)
{
    CloseRoom();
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
    CloseRoom();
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
    if (mPut != nullptr && pos == PutOffset())
        return;
    CloseRoom();
    if (pos > mBuffer.size())
        mBuffer.resize(pos);
    mPutPos = pos;
}

void stringstream::BinOutput(const void* src, std::uint32_t n)
{
    CloseRoom();
    if (fail())
        return;
    const std::uint64_t end = std::uint64_t{mPutPos} + n;
    // Positions are 32-bit: a buffer cannot grow past them.
    if (end > std::numeric_limits<std::uint32_t>::max())
    {
        setstate(gcBad);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(src);
    if (mPutPos == mBuffer.size())
        // Appending, the common case: the bytes are copied once, not zeroed first.
        mBuffer.insert(mBuffer.end(), bytes, bytes + n);
    else
    {
        if (end > mBuffer.size())
            mBuffer.resize(end);
        if (n > 0)
            std::memcpy(mBuffer.data() + mPutPos, src, n);
    }
    mPutPos = static_cast<std::uint32_t>(end);
    if (mPutPos == mBuffer.size())
        OpenRoom();
}

void stringstream::Empty()
{
    mViewPos = 0;
    if (mPut != nullptr)
    {
        // The room now starts at 0: what it held is past the put position and goes when it
        // closes.
        mPut = mBuffer.data();
        mRoomStart = 0;
        return;
    }
    mBuffer.clear();
    mPutPos = 0;
}

void stringstream::OpenRoom()
{
    // Twice what the last room took, so that zeroing the room costs at most twice the bytes
    // written in it, however often the room closes; within the 32-bit positions.
    constexpr std::uint64_t minRoom = 64;
    const std::uint64_t room =
        std::min(std::max(minRoom, std::uint64_t{mRoomStreak} * 2),
                 std::uint64_t{std::numeric_limits<std::uint32_t>::max()} - mPutPos);
    if (room == 0)
        return;
    mBuffer.resize(mPutPos + room);
    mView = nullptr;
    mRoomStart = mPutPos;
    mPut = mBuffer.data() + mPutPos;
    mPutEnd = mBuffer.data() + mBuffer.size();
}
} // namespace bin
