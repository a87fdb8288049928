/*
 * Builds map ids from an engine id, compares them, and stores them in a form that depends on the
 * data version.
 */
#include "ODB/maps/odb_MapIds.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"

namespace odb
{
namespace
{
// The first data version that stores the validity byte.
constexpr std::uint16_t gcValidityDataVersion = 154;
constexpr std::uint8_t gcLinkKind = 1;
constexpr std::uint8_t gcCrossingKind = 15;
constexpr std::uint8_t gcLineShapeKind = 13;

// Lowest byte first: the bytes 4, 3, 2, 1 give 0x01020304. Each byte is widened before its shift,
// because a plain int could overflow at 24 bits.
std::uint32_t Word(const MDB_omap_id_type& id, std::size_t offset)
{
    return std::uint32_t{id.bytes[offset]} | std::uint32_t{id.bytes[offset + 1]} << 8 |
           std::uint32_t{id.bytes[offset + 2]} << 16 | std::uint32_t{id.bytes[offset + 3]} << 24;
}
} // namespace

MapIds_t::MapIds_t(std::uint16_t type, std::uint8_t subtype, std::uint32_t featureId,
                   const MDB_omap_id_type& engineId)
    : mFeatureType(type), mFeatureSubtype(subtype), mMapId(Word(engineId, 0)),
      mFeatureId(featureId), mExtFeatureId(engineId)
{
    // For other kinds the link id stays gcNone, and validity then rests on the feature id.
    if (mExtFeatureId.Kind() == gcLinkKind || mExtFeatureId.Kind() == gcCrossingKind)
        mLinkId = Word(engineId, 4);
}

bool MapIds_t::IsShapingPoint() const
{
    // Kind 15 is both a shaping point and a carrier of a link id; kind 13 has no link id.
    return mExtFeatureId.Kind() == gcLineShapeKind || mExtFeatureId.Kind() == gcCrossingKind;
}

bool MapIds_t::Equals(const MapIds_t& other) const
{
    return mMapId == other.mMapId && mFeatureId == other.mFeatureId &&
           mExtFeatureId == other.mExtFeatureId && mFeatureSubtype == other.mFeatureSubtype &&
           mLinkId == other.mLinkId;
}

void MapIds_t::Read(doc::Input_t& in)
{
    glo::Assert(DataVersion(in) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    MapIds_t read;
    // Stays true for versions 144 to 153, which have no validity byte and store the fields each
    // time.
    bool valid = true;
    if (DataVersion(in) >= gcValidityDataVersion)
        stream >> valid;
    if (valid)
    {
        stream >> read.mMapId >> read.mFeatureId;
        read.mExtFeatureId.Read(stream);
        stream >> read.mFeatureType >> read.mFeatureSubtype >> read.mLinkId;
    }
    // After a false validity byte this assigns the default, so ids held before are cleared and not
    // kept.
    if (!stream.fail())
        *this = read;
}

void MapIds_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    if (DataVersion(out) >= gcValidityDataVersion)
    {
        stream << IsValid();
        // Versions before 154 skip this exit and store invalid ids in full; a map id of 0 still
        // reads back as invalid.
        if (!IsValid())
            return;
    }
    stream << mMapId << mFeatureId;
    mExtFeatureId.Write(stream);
    stream << mFeatureType << mFeatureSubtype << mLinkId;
}
} // namespace odb
