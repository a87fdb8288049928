#include "UTL/utl_bit_buffer.h"

#include <algorithm>

namespace utl
{
std::uint32_t bit_buffer::start_byte_if_full()
{
    if (mCurBits != 8)
        return 0;
    if (!mSizeOnly)
    {
        mBytes->push_back(0);
        mCurByte = static_cast<std::uint32_t>(mBytes->size() - 1);
    }
    mCurBits = 0;
    return 1;
}

std::uint32_t bit_buffer::append_value(std::uint32_t value, std::uint32_t nbits)
{
    if (mMsbFirst)
        return reverse_append_value(value, nbits);
    mBitCount += nbits;
    std::uint32_t started = 0;
    // Bits are only ever added above those of the current byte, which were zero, so each
    // part can be ORed in once the value holds no bits beyond the field.
    std::uint32_t rest = nbits >= 32 ? value : value & ((1u << nbits) - 1);
    for (std::uint32_t left = nbits; left > 0;)
    {
        started += start_byte_if_full();
        const std::uint32_t n = std::min<std::uint32_t>(8u - mCurBits, left);
        if (!mSizeOnly)
            (*mBytes)[mCurByte] = static_cast<std::uint8_t>((*mBytes)[mCurByte] | rest << mCurBits);
        mCurBits = static_cast<std::uint8_t>(mCurBits + n);
        rest >>= n;
        left -= n;
    }
    return started;
}

std::uint32_t bit_buffer::reverse_append_value(std::uint32_t value, std::uint32_t nbits)
{
    mBitCount += nbits;
    std::uint32_t started = 0;
    for (std::uint32_t left = nbits; left > 0;)
    {
        started += start_byte_if_full();
        const std::uint32_t n = std::min<std::uint32_t>(8u - mCurBits, left);
        if (!mSizeOnly)
        {
            // Bits left - 1 down to left - n of the value (zeros above bit 31).
            const std::uint64_t field =
                (left > 32 ? 0 : std::uint64_t{value} >> (left - n)) & ((1u << n) - 1);
            (*mBytes)[mCurByte] =
                static_cast<std::uint8_t>((*mBytes)[mCurByte] | field << (8 - mCurBits - n));
        }
        mCurBits = static_cast<std::uint8_t>(mCurBits + n);
        left -= n;
    }
    return started;
}

void bit_buffer::clear_lead_bytes(std::uint32_t n)
{
    const std::uint32_t whole = mBitCount / 8;
    if (whole < n || (whole == n && mBitCount % 8 == 0))
    {
        mBitCount = 0;
        if (!mSizeOnly)
            mBytes->clear();
        mCurByte = 0;
        mCurBits = 8;
        return;
    }
    mBitCount -= 8 * n;
    if (!mSizeOnly)
    {
        mCurByte -= n;
        mBytes->erase(mBytes->begin(), mBytes->begin() + n);
    }
}

std::uint32_t bit_buffer::pad_to_byte()
{
    const std::uint32_t used = mBitCount % 8;
    return used == 0 ? 0 : append_value(0, 8 - used);
}
} // namespace utl
