#pragma once
// Binary fixtures written byte by byte: a 2 × 2 bitmap and WAV headers.

#include <cstdint>
#include <string>

namespace poi::test
{
inline void Le(std::string& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A 24-bit bitmap of 2 × 2 pixels: file header, information header, two rows of 8 bytes.
inline std::string Bmp2x2()
{
    std::string bytes = "BM";
    Le(bytes, 14 + 40 + 16, 4);
    Le(bytes, 0, 4);
    Le(bytes, 14 + 40, 4);
    Le(bytes, 40, 4);
    Le(bytes, 2, 4);
    Le(bytes, 2, 4);
    Le(bytes, 1, 2);
    Le(bytes, 24, 2);
    Le(bytes, 0, 4);
    Le(bytes, 16, 4);
    Le(bytes, 2835, 4);
    Le(bytes, 2835, 4);
    Le(bytes, 0, 4);
    Le(bytes, 0, 4);
    for (int row = 0; row < 2; ++row)
        bytes += std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);
    return bytes;
}

// A WAV file: RIFF header, format chunk, data chunk of four sample bytes.
inline std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits)
{
    const std::uint32_t rate = 8000;
    std::string bytes = "RIFF";
    Le(bytes, 4 + 24 + 12, 4);
    bytes += "WAVEfmt ";
    Le(bytes, 16, 4);
    Le(bytes, format, 2);
    Le(bytes, channels, 2);
    Le(bytes, rate, 4);
    Le(bytes, rate * channels * bits / 8, 4);
    Le(bytes, channels * bits / 8, 2);
    Le(bytes, bits, 2);
    bytes += "data";
    Le(bytes, 4, 4);
    bytes += std::string(4, '\0');
    return bytes;
}
} // namespace poi::test
