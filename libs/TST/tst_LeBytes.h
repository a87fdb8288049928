#pragma once
// Support shared by the tests of every library: the bytes of a hand-made little-endian file
// image, written field by field, then damaged in place (a patch at an offset, a cut).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tst
{
class LeBytes_t
{
public:
    LeBytes_t() = default;
    explicit LeBytes_t(std::string_view bytes);

    // Values of 1 to 8 bytes, least significant byte first; wider values are cut to the width.
    LeBytes_t& Le(std::uint64_t value, int width);
    LeBytes_t& U8(std::uint8_t value) { return Le(value, 1); }
    LeBytes_t& U16(std::uint16_t value) { return Le(value, 2); }
    LeBytes_t& U24(std::uint32_t value) { return Le(value, 3); }
    LeBytes_t& U32(std::uint32_t value) { return Le(value, 4); }
    LeBytes_t& U64(std::uint64_t value) { return Le(value, 8); }
    LeBytes_t& I16(std::int16_t value) { return Le(static_cast<std::uint16_t>(value), 2); }
    LeBytes_t& I24(std::int32_t value) { return Le(static_cast<std::uint32_t>(value), 3); }
    LeBytes_t& I32(std::int32_t value) { return Le(static_cast<std::uint32_t>(value), 4); }
    LeBytes_t& I64(std::int64_t value) { return Le(static_cast<std::uint64_t>(value), 8); }
    // IEEE 754 bit patterns.
    LeBytes_t& F32(float value);
    LeBytes_t& F64(double value);

    // The bytes of the text as they are, without a terminator.
    LeBytes_t& Text(std::string_view text);
    // The text and one zero byte.
    LeBytes_t& CText(std::string_view text);
    // The text cut or padded with zero bytes to size.
    LeBytes_t& Text(std::string_view text, std::size_t size);
    LeBytes_t& Fill(std::size_t count, std::uint8_t byte = 0);
    LeBytes_t& Append(const LeBytes_t& other) { return Text(other.mBytes); }

    // Overwrites width bytes at an offset; throws std::out_of_range past the end.
    LeBytes_t& Patch(std::size_t at, std::uint64_t value, int width);
    LeBytes_t& PatchU8(std::size_t at, std::uint8_t value) { return Patch(at, value, 1); }
    LeBytes_t& PatchU16(std::size_t at, std::uint16_t value) { return Patch(at, value, 2); }
    LeBytes_t& PatchU32(std::size_t at, std::uint32_t value) { return Patch(at, value, 4); }
    // Keeps the first size bytes; throws std::out_of_range when there are fewer.
    LeBytes_t& Cut(std::size_t size);

    std::size_t Size() const { return mBytes.size(); }
    const std::string& Str() const { return mBytes; }
    std::vector<std::uint8_t> Vector() const;

private:
    std::string mBytes;
};
} // namespace tst
