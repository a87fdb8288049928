#pragma once
// The FIT base types: a base type byte holds the type number in its low five bits and, on
// the types wider than one byte, the endian flag in bit 7. The tables below are indexed by
// the type number; numbers of 14 or more must be rejected before indexing.

#include <cstdint>

namespace fit
{
constexpr std::uint8_t gcBaseTypeNumMask = 0x1F;
constexpr std::uint8_t gcBaseTypeEndianFlag = 0x80;
constexpr std::uint8_t gcNumBaseTypes = 14;

constexpr std::uint8_t gcEnumType = 0x00;
constexpr std::uint8_t gcSint8Type = 0x01;
constexpr std::uint8_t gcUint8Type = 0x02;
constexpr std::uint8_t gcSint16Type = 0x83;
constexpr std::uint8_t gcUint16Type = 0x84;
constexpr std::uint8_t gcSint32Type = 0x85;
constexpr std::uint8_t gcUint32Type = 0x86;
constexpr std::uint8_t gcStringType = 0x07;
constexpr std::uint8_t gcFloat32Type = 0x88;
constexpr std::uint8_t gcFloat64Type = 0x89;
constexpr std::uint8_t gcUint8zType = 0x0A;
constexpr std::uint8_t gcUint16zType = 0x8B;
constexpr std::uint8_t gcUint32zType = 0x8C;
constexpr std::uint8_t gcByteType = 0x0D;

// Invalid values; in memory (little-endian) they are the byte patterns a FIT file carries.
constexpr std::uint8_t enumInvalid = 0xFF;
constexpr std::int8_t sint8Invalid = 0x7F;
constexpr std::uint8_t uint8Invalid = 0xFF;
constexpr std::int16_t sint16Invalid = 0x7FFF;
constexpr std::uint16_t uint16Invalid = 0xFFFF;
constexpr std::int32_t sint32Invalid = 0x7FFFFFFF;
constexpr std::uint32_t uint32Invalid = 0xFFFFFFFF;
constexpr std::uint8_t stringInvalid = 0x00;
constexpr float float32Invalid = 4294967296.0F;           // bit pattern 0x4F800000
constexpr double float64Invalid = 18446744073709551616.0; // bit pattern 0x43F0000000000000
constexpr std::uint8_t uint8zInvalid = 0x00;
constexpr std::uint16_t uint16zInvalid = 0x0000;
constexpr std::uint32_t uint32zInvalid = 0x00000000;
constexpr std::uint8_t byteInvalid = 0xFF;

// Bytes of one value of each type, by type number.
extern const std::uint8_t baseTypeSizes[gcNumBaseTypes];
// The invalid value of each type by type number, read as baseTypeSizes bytes.
extern const std::uint8_t* const baseTypeInvalids[gcNumBaseTypes];

// Sub-field index of the main field, and of the sub-field active in a message.
constexpr std::uint16_t mainFieldIndex = 0xFFFF;
constexpr std::uint16_t activeSubFieldIndex = 0xFFFE;

// Architecture byte of written definition messages: 0, little-endian.
std::uint8_t GetArch();
} // namespace fit
