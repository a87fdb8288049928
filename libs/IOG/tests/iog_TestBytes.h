/*
 * Appends values to a byte vector through chained calls, so a test can spell out a packet body in
 * wire order. The integer writers go through Le, F32 passes its bit pattern to U32, and the text
 * and padding writers append bytes directly. No alignment, length or checksum is inserted, so the
 * order of the calls is the exact layout.
 */
#pragma once
// A little-endian byte writer for packet bodies, independent of the binary streams.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace iog::test
{
class Bytes_t
{
public:
    Bytes_t& U8(unsigned value) { return Le(value, 1); }
    Bytes_t& U16(unsigned value) { return Le(value, 2); }
    Bytes_t& U32(std::uint32_t value) { return Le(value, 4); }
    Bytes_t& I16(int value) { return Le(static_cast<std::uint16_t>(value), 2); }
    Bytes_t& I32(std::int32_t value) { return Le(static_cast<std::uint32_t>(value), 4); }
    Bytes_t& F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // The unknown float: 51 59 04 69.
    Bytes_t& Unknown() { return U8(0x51).U8(0x59).U8(0x04).U8(0x69); }
    Bytes_t& Text(const std::string& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The bytes and a NUL.
    Bytes_t& Sz(const std::string& bytes) { return Text(bytes).U8(0); }
    Bytes_t& Fill(unsigned char byte, std::size_t n)
    {
        mBytes.insert(mBytes.end(), n, byte);
        return *this;
    }
    Bytes_t& Spaces(std::size_t n) { return Fill(' ', n); }
    Bytes_t& Zeros(std::size_t n) { return Fill(0, n); }

    const std::vector<unsigned char>& Data() const { return mBytes; }
    operator const std::vector<unsigned char>&() const { return mBytes; }

private:
    // Writes the low byte first: U16(0x1234) appends 34 12. Bits above the low n bytes are dropped
    // without notice.
    Bytes_t& Le(std::uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            mBytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return *this;
    }

    std::vector<unsigned char> mBytes;
};
} // namespace iog::test
