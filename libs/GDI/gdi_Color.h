#pragma once
// A colour as one 32-bit value 0xAARRGGBB: alpha in the top byte, then red, green, blue.

#include <cstdint>

namespace gdi
{
class Color_t
{
public:
    // Opaque.
    Color_t(unsigned char red, unsigned char green, unsigned char blue)
        : Color_t(255, red, green, blue)
    {
    }
    Color_t(unsigned char alpha, unsigned char red, unsigned char green, unsigned char blue)
        : mValue(static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
                 static_cast<std::uint32_t>(green) << 8 | blue)
    {
    }
    // Red, green and blue from the low 24 bits of rgb.
    Color_t(unsigned int rgb, unsigned char alpha)
        : mValue(static_cast<std::uint32_t>(alpha) << 24 | (rgb & 0xFFFFFFu))
    {
    }
    // The low 32 bits are 0xAARRGGBB.
    explicit Color_t(unsigned long argb) : mValue(static_cast<std::uint32_t>(argb)) {}

    unsigned char GetAlpha() const { return static_cast<unsigned char>(mValue >> 24); }
    unsigned char GetRed() const { return static_cast<unsigned char>(mValue >> 16); }
    unsigned char GetGreen() const { return static_cast<unsigned char>(mValue >> 8); }
    unsigned char GetBlue() const { return static_cast<unsigned char>(mValue); }
    std::uint32_t GetValue() const { return mValue; }

private:
    std::uint32_t mValue;
};
} // namespace gdi
