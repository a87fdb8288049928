#pragma once
// The part number of an image header: 12 characters of 6 bits (character − 0x20) in nine
// bytes. Read backwards (byte 8 first) the nine bytes are one 72-bit string, most significant
// bit first, whose bits 6k to 6k+5 hold character k.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dsk
{
inline constexpr std::size_t gcPackedPartNumberSize = 9;
inline constexpr std::size_t gcPartNumberLength = 12;

// Clears the nine bytes and packs the text into them. More than 12 characters, or a character
// outside 0x20 to 0x5F, raises glo::OutOfRange_t and leaves the bytes untouched.
void PackString(const std::wstring& text, std::uint8_t* packed);
// Always 12 characters; value 0 is a space, trailing spaces remain.
std::wstring UnpackString(const std::uint8_t* packed);
} // namespace dsk
