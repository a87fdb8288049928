#pragma once
// Bit fields of byte buffers. Bit offset k is bit (k mod 8) of byte (k div 8), bit 0 the least
// significant; a field of width w at offset k holds its bit j at offset k + j, so a
// byte-aligned 16, 32 or 64-bit field is little-endian. Only the bytes holding the field are
// read or written, and the bits around it keep their values.

#include <cstdint>

// Writes bits 0 to width - 1 of value at offset (width up to 64).
void UTL_pack_bits(std::uint64_t value, void* buffer, std::uint16_t offset, std::uint16_t width);
// Writes the first width bits of source at offset.
void UTL_pack_bits_ptr(const void* source, void* buffer, std::uint16_t offset, std::uint16_t width);
// Zeroes destination's size bytes, then copies source offsets offset to offset + width - 1 to
// its bits 0 to width - 1. size must be at least ceil(width / 8).
void UTL_unpack_bits_ptr(const void* source, void* destination, std::uint16_t offset,
                         std::uint16_t width, std::uint32_t size);
// width up to 64.
std::uint64_t UTL_unpack_unsigned_bits(const void* source, std::uint16_t offset,
                                       std::uint16_t width);
// width 1 to 64; sign-extended from bit width - 1.
std::int64_t UTL_unpack_signed_bits(const void* source, std::uint16_t offset, std::uint16_t width);
// When bit sign of the buffer is 1, sets every bit above it up to byte size - 1; else nothing.
void UTL_sign_extnd_ex(void* buffer, std::uint8_t size, std::uint16_t sign);
void UTL_clear_bits(void* buffer, std::uint16_t offset, std::uint16_t width);
