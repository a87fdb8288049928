#pragma once
// A bit reader over bytes it does not own: whole bytes, then up to 7 bits of one more byte.
// Bits are taken from bit 0 of each byte upward.

#include <cstdint>

namespace mdr
{
class BitQueue_t
{
public:
    // A bit of the output file: its byte offset and its bit (0-7, from the least significant).
    struct BitAddr_t
    {
        std::uint32_t byte_ofs = 0;
        std::uint8_t bit_ofs = 0;
    };

    BitQueue_t(const void* data, std::uint32_t byte_cnt, std::uint8_t extra_bits);

    void reset();
    bool end() const;
    // The next nbits (at most 8) bits, the first read in bit 0; got: how many were there.
    std::uint32_t pop_uintx(std::uint8_t nbits, std::uint8_t& got);

private:
    const std::uint8_t* mData;
    std::uint32_t mByteCnt;
    std::uint32_t mByteIdx = 0;
    std::uint8_t mExtraBits;
    std::uint8_t mBitPos = 0;
};
} // namespace mdr
