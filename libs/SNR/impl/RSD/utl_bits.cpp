#include "SNR/impl/RSD/utl_bits.h"

#include <cstring>

namespace
{
// n (1 to 8) bits of source from bit offset at, reading the second byte only when the bits
// straddle it.
unsigned Take(const unsigned char* source, std::uint32_t at, unsigned n)
{
    const unsigned shift = at & 7;
    unsigned value = source[at >> 3] >> shift;
    if (shift + n > 8)
        value |= static_cast<unsigned>(source[(at >> 3) + 1]) << (8 - shift);
    return value & ((1u << n) - 1);
}

// Copies width bits from source offset from to destination offset to, a destination byte at
// a time; partial bytes go through a mask.
void CopyBits(const unsigned char* source, std::uint32_t from, unsigned char* destination,
              std::uint32_t to, std::uint32_t width)
{
    std::uint32_t done = 0;
    while (done < width)
    {
        const unsigned start = (to + done) & 7;
        const unsigned n = (width - done < 8 - start) ? width - done : 8 - start;
        unsigned char& byte = destination[(to + done) >> 3];
        const auto bits = static_cast<unsigned char>(Take(source, from + done, n) << start);
        if (n == 8)
            byte = bits;
        else
        {
            const auto mask = static_cast<unsigned char>(((1u << n) - 1) << start);
            byte = static_cast<unsigned char>((byte & ~mask) | bits);
        }
        done += n;
    }
}

// The value's little-endian bytes.
void ValueBytes(std::uint64_t value, unsigned char (&bytes)[8])
{
    for (unsigned char& byte : bytes)
    {
        byte = static_cast<unsigned char>(value);
        value >>= 8;
    }
}
} // namespace

void UTL_pack_bits(std::uint64_t value, void* buffer, std::uint16_t offset, std::uint16_t width)
{
    unsigned char bytes[8];
    ValueBytes(value, bytes);
    CopyBits(bytes, 0, static_cast<unsigned char*>(buffer), offset, width > 64 ? 64 : width);
}

void UTL_pack_bits_ptr(const void* source, void* buffer, std::uint16_t offset, std::uint16_t width)
{
    CopyBits(static_cast<const unsigned char*>(source), 0, static_cast<unsigned char*>(buffer),
             offset, width);
}

void UTL_unpack_bits_ptr(const void* source, void* destination, std::uint16_t offset,
                         std::uint16_t width, std::uint32_t size)
{
    std::memset(destination, 0, size);
    CopyBits(static_cast<const unsigned char*>(source), offset,
             static_cast<unsigned char*>(destination), 0, width);
}

std::uint64_t UTL_unpack_unsigned_bits(const void* source, std::uint16_t offset,
                                       std::uint16_t width)
{
    unsigned char bytes[8];
    UTL_unpack_bits_ptr(source, bytes, offset, width > 64 ? 64 : width, sizeof bytes);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::int64_t UTL_unpack_signed_bits(const void* source, std::uint16_t offset, std::uint16_t width)
{
    if (width == 0 || width > 64)
        return 0;
    unsigned char bytes[8];
    UTL_unpack_bits_ptr(source, bytes, offset, width, sizeof bytes);
    UTL_sign_extnd_ex(bytes, sizeof bytes, static_cast<std::uint16_t>(width - 1));
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<std::int64_t>(value);
}

void UTL_sign_extnd_ex(void* buffer, std::uint8_t size, std::uint16_t sign)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    const unsigned index = sign >> 3;
    if (index >= size || ((bytes[index] >> (sign & 7)) & 1) == 0)
        return;
    bytes[index] = static_cast<unsigned char>(bytes[index] | (0xFF << (sign & 7)));
    for (unsigned i = index + 1; i < size; ++i)
        bytes[i] = 0xFF;
}

void UTL_clear_bits(void* buffer, std::uint16_t offset, std::uint16_t width)
{
    static const unsigned char zeros[8] = {};
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < width)
    {
        const std::uint32_t n = width - done < 64 ? width - done : 64;
        CopyBits(zeros, 0, bytes, offset + done, n);
        done += n;
    }
}
