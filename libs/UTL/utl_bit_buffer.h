#pragma once
// A growable bit writer over a caller's byte vector. Fields are appended least significant
// bit first, each byte filled from bit 0 upward (or, in most-significant-first mode, from bit
// 7 down); a new zero byte is pushed whenever the current one is full, so the last byte is
// padded with zero bits. In size-only mode nothing is stored and only the counts advance,
// to measure a record before writing it.

#include <cstdint>
#include <vector>

namespace utl
{
class bit_buffer
{
public:
    // The vector must outlive the buffer; appends go behind what it holds (the first append
    // starts a new byte).
    explicit bit_buffer(std::vector<std::uint8_t>& bytes) : mBytes(&bytes) {}

    // Appends the low nbits bits of value (bits above 31 are zeros); returns the number of
    // bytes this call started. nbits 0 appends nothing. In most-significant-first mode it
    // is reverse_append_value.
    std::uint32_t append_value(std::uint32_t value, std::uint32_t nbits);
    // Appends the low nbits bits of value, the most significant of them first, into each
    // byte from its top bit down; returns the number of bytes started.
    std::uint32_t reverse_append_value(std::uint32_t value, std::uint32_t nbits);
    // Drops the first n bytes once they have been written out. When n covers every whole
    // byte and no partial byte is left, the buffer is emptied and the next append starts a
    // fresh byte.
    void clear_lead_bytes(std::uint32_t n);

    // Zero bits up to the next byte boundary (nothing when on one); returns the bytes started.
    std::uint32_t pad_to_byte();

    std::uint32_t bit_count() const { return mBitCount; }
    std::vector<std::uint8_t>& bytes() const { return *mBytes; }
    bool size_only() const { return mSizeOnly; }
    void size_only(bool on) { mSizeOnly = on; }
    bool msb_first() const { return mMsbFirst; }
    void msb_first(bool on) { mMsbFirst = on; }

private:
    // Starts a new byte when the current one is full; returns 1 when it did.
    std::uint32_t start_byte_if_full();

    bool mSizeOnly = false;
    std::uint32_t mBitCount = 0;
    std::vector<std::uint8_t>* mBytes;
    std::uint32_t mCurByte = 0;
    // Bits used in the current byte; 8: no byte is being filled.
    std::uint8_t mCurBits = 8;
    bool mMsbFirst = false;
};
} // namespace utl
