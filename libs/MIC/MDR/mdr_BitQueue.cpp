/*
 * Cuts a byte buffer into fields of up to 8 bits. The byte index and bit position persist between
 * pops, so successive calls continue where the last stopped, until reset rewinds them.
 */
#include "MIC/MDR/mdr_BitQueue.h"

#include <algorithm>

namespace mdr
{
BitQueue_t::BitQueue_t(const void* data, std::uint32_t byte_cnt, std::uint8_t extra_bits)
    : mData(static_cast<const std::uint8_t*>(data)), mByteCnt(byte_cnt),
      mExtraBits(static_cast<std::uint8_t>(extra_bits & 7))
{
}

void BitQueue_t::reset()
{
    mByteIdx = 0;
    mBitPos = 0;
}

bool BitQueue_t::end() const
{
    return mByteIdx >= mByteCnt && mBitPos >= mExtraBits;
}

std::uint32_t BitQueue_t::pop_uintx(std::uint8_t nbits, std::uint8_t& got)
{
    got = 0;
    std::uint32_t value = 0;
    nbits = std::min<std::uint8_t>(nbits, 8);
    while (got < nbits && !end())
    {
        // In the byte behind the whole ones just mExtraBits count; as they are at most 7, mByteIdx
        // never moves past that byte.
        const std::uint8_t avail =
            static_cast<std::uint8_t>((mByteIdx < mByteCnt ? 8 : mExtraBits) - mBitPos);
        const std::uint8_t n =
            std::min<std::uint8_t>(avail, static_cast<std::uint8_t>(nbits - got));
        const std::uint32_t bits = (mData[mByteIdx] >> mBitPos) & ((1u << n) - 1);
        // 5 bits from bit 6 on: 2 come from this byte, then 3 from the next, shifted by got = 2.
        value |= bits << got;
        got = static_cast<std::uint8_t>(got + n);
        mBitPos = static_cast<std::uint8_t>(mBitPos + n);
        if (mBitPos == 8)
        {
            ++mByteIdx;
            mBitPos = 0;
        }
    }
    return value;
}
} // namespace mdr
