/*
 * Converts between map ids and the fixed 18-byte Subclass value. Writing packs the class and
 * subclass into one 16-bit number and lays the numbers out byte by byte, independent of the
 * machine's byte order; reading undoes this and tolerates values that are too short. The round
 * trip is not exact: a feature id written in place of an unset link id comes back as a link id.
 */
#include "GPXEX/gpxex_Subclass.h"

#include <array>
#include <cstddef>

namespace gpxex
{
namespace
{
constexpr std::size_t gcSubclassSize = 18;
constexpr std::size_t gcExtFeatureIdOffset = 10;
constexpr unsigned gcSubclassShift = 11;
constexpr std::uint16_t gcFeatureClassMask = 0x7FF;

// Stores the lowest byte first, so 0x1234 becomes 34 12. The caller must choose an offset that
// leaves room for all of T.
template <class T>
void Put(std::array<unsigned char, gcSubclassSize>& bytes, std::size_t at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The little-endian number at the offset when all its bytes are there.
template <class T> bool Get(const unsigned char* bytes, std::size_t size, std::size_t at, T& value)
{
    // On false the value is left untouched, which lets OdbMapIds preset its unset values.
    if (size < at + sizeof(T))
        return false;
    T read = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        read = static_cast<T>(read | static_cast<T>(bytes[at + i]) << (8 * i));
    value = read;
    return true;
}
} // namespace

gpxx3::Subclass_t GpxxSubclass(std::uint16_t classAndSubclass, std::uint32_t mapId,
                               std::uint32_t secondId, const odb::ExtFeatureId_t& extFeatureId)
{
    std::array<unsigned char, gcSubclassSize> bytes{};
    Put(bytes, 0, classAndSubclass);
    Put(bytes, 2, mapId);
    Put(bytes, 6, secondId);
    for (std::size_t i = 0; i < extFeatureId.Bytes().size(); ++i)
        bytes[gcExtFeatureIdOffset + i] = extFeatureId.Bytes()[i];
    return gpxx3::Subclass_t(xml_schema::hex_binary(bytes.data(), bytes.size()));
}

gpxx3::Subclass_t GpxxSubclass(const odb::MapIds_t& ids)
{
    // The type has to fit in 11 bits, because nothing masks it here. Type 5 with subtype 3 gives 5
    // | 0x1800 = 0x1805.
    const auto classAndSubclass =
        static_cast<std::uint16_t>(ids.FeatureType() | ids.FeatureSubtype() << gcSubclassShift);
    const std::uint32_t secondId =
        ids.LinkId() == odb::MapIds_t::gcNone ? ids.FeatureId() : ids.LinkId();
    return GpxxSubclass(classAndSubclass, ids.MapId(), secondId, ids.ExtFeatureId());
}

odb::MapIds_t OdbMapIds(const gpxx3::Subclass_t& subclass)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(subclass.data());
    const std::size_t size = subclass.size();
    const odb::MapIds_t unset;
    std::uint16_t classAndSubclass = 0;
    std::uint32_t mapId = unset.MapId();
    std::uint32_t linkId = unset.LinkId();
    odb::ExtFeatureId_t::Bytes_t ext = unset.ExtFeatureId().Bytes();
    // The chain stops at the first number that is cut short. A 7-byte value gives class and map id
    // only; a 12-byte value gives all three numbers and the first two bytes of the extended id.
    if (Get(bytes, size, 0, classAndSubclass) && Get(bytes, size, 2, mapId) &&
        Get(bytes, size, 6, linkId))
        for (std::size_t i = 0; i < ext.size() && gcExtFeatureIdOffset + i < size; ++i)
            ext[i] = bytes[gcExtFeatureIdOffset + i];
    // Splits the packed number again: 0x1805 gives class 5 and subclass 3.
    return odb::MapIds_t(static_cast<std::uint16_t>(classAndSubclass & gcFeatureClassMask),
                         static_cast<std::uint8_t>(classAndSubclass >> gcSubclassShift), mapId,
                         linkId, unset.FeatureId(), odb::ExtFeatureId_t(ext));
}
} // namespace gpxex
