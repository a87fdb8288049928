#include "fit-decoder/fit_BaseTypes.h"

#include <bit>

namespace fit
{
static_assert(std::endian::native == std::endian::little,
              "the invalid values are compared as little-endian bytes");
static_assert(std::bit_cast<std::uint32_t>(float32Invalid) == 0x4F800000);
static_assert(std::bit_cast<std::uint64_t>(float64Invalid) == 0x43F0000000000000);

const std::uint8_t baseTypeSizes[gcNumBaseTypes] = {1, 1, 1, 2, 2, 4, 4, 1, 4, 8, 1, 2, 4, 1};

namespace
{
template <typename T> const std::uint8_t* Bytes(const T& value)
{
    return reinterpret_cast<const std::uint8_t*>(&value);
}
} // namespace

const std::uint8_t* const baseTypeInvalids[gcNumBaseTypes] = {
    Bytes(enumInvalid),    Bytes(sint8Invalid),   Bytes(uint8Invalid),  Bytes(sint16Invalid),
    Bytes(uint16Invalid),  Bytes(sint32Invalid),  Bytes(uint32Invalid), Bytes(stringInvalid),
    Bytes(float32Invalid), Bytes(float64Invalid), Bytes(uint8zInvalid), Bytes(uint16zInvalid),
    Bytes(uint32zInvalid), Bytes(byteInvalid)};

std::uint8_t GetArch()
{
    return 0;
}
} // namespace fit
