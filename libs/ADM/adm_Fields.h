#pragma once
// The primitives of ADM files: little-endian values, fixed-size text fields, the unknown
// float and the checks a reader makes against the bytes really present. Every read that
// runs short, and every offset or count that reaches past the end of the file, throws
// adm::InvalidFileFormat_t.

#include "FIL/fil_FileIntf.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

namespace adm
{
// 1.0e25: a float field whose value is unknown.
inline constexpr float gcUnknownFloat = 1.0e25F;

// A known value as a float, else 1.0e25.
float FloatOf(const glo::Optional_t<double>& value);
// Unknown for exactly 1.0e25; NaN is a known value.
glo::Optional_t<double> OptionalOf(float value);
// A known time as seconds since 1989-12-31, else unknownCount; so is a time before that day,
// which the count cannot hold.
std::uint32_t GpsCountOf(const glo::Optional_t<glo::Time_t>& time, std::uint32_t unknownCount);
// Unknown for 0, 0x7FFFFFFF and 0xFFFFFFFF.
glo::Optional_t<glo::Time_t> TimeOf(std::uint32_t count);

void ReadExact(fil::FileIntf_t& file, void* buffer, std::uint64_t n);

template <class T> T ReadValue(fil::FileIntf_t& file)
{
    std::array<unsigned char, sizeof(T)> bytes{};
    ReadExact(file, bytes.data(), bytes.size());
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(bytes[0]);
    else
    {
        using Unsigned_t = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
        Unsigned_t value = 0;
        for (std::size_t i = bytes.size(); i-- > 0;)
            value = static_cast<Unsigned_t>((value << 8) | bytes[i]);
        return std::bit_cast<T>(value);
    }
}

template <class T> void WriteValue(fil::FileIntf_t& file, T value)
{
    std::array<unsigned char, sizeof(T)> bytes{};
    if constexpr (sizeof(T) == 1)
        bytes[0] = static_cast<unsigned char>(value);
    else
    {
        using Unsigned_t = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
        auto bits = std::bit_cast<Unsigned_t>(value);
        for (auto& byte : bytes)
        {
            byte = static_cast<unsigned char>(bits & 0xFF);
            bits = static_cast<Unsigned_t>(bits >> 8);
        }
    }
    file.Write(bytes.data(), bytes.size());
}

// Seeks to the offset, which must lie within the file.
void SeekWithin(fil::FileIntf_t& file, std::uint64_t offset);
// Requires count records of recordSize bytes (at least one byte each, so that a count of
// empty records cannot run forever) between offset and the end of the file.
void RequireRecords(const fil::FileIntf_t& file, std::uint64_t offset, std::uint64_t count,
                    std::uint64_t recordSize);
// The current position as a 32-bit file offset; beyond 32 bits throws glo::OutOfRange_t.
std::uint32_t CurrentOffset(const fil::FileIntf_t& file);

// The width a text takes in a text field: its length in bytes of win::SystemEncoding(); above
// 65,535 throws glo::OutOfRange_t.
std::uint16_t TextWidth(const std::wstring& text);

// Exactly size bytes; the text ends at the first NUL byte.
std::wstring ReadFixedSizeString(fil::FileIntf_t& file, std::uint16_t size);
// Exactly size bytes: the encoded text cut before the first character that does not fit,
// then padded with NUL bytes.
void WriteFixedSizeString(fil::FileIntf_t& file, const std::wstring& text, std::uint16_t size);

// Throws adm::InvalidFileFormat_t, built from file and line, when size differs from expected.
void VerifySizesEqual(unsigned long expected, std::uint16_t size, const char* file,
                      std::uint16_t line);
} // namespace adm
