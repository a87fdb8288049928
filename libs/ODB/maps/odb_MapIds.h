#pragma once
// The identity of the map feature a waypoint was matched to: feature type and subtype, the
// map, the link and the feature within it, and the extended feature id.
//
// Stream form from data version 1.44 (an assertion below): from 1.54 a validity byte, after
// which invalid ids store nothing more; then map id, feature id, extended feature id,
// feature type, feature subtype and link id.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_MapEngineTypes.h"
#include "ODB/core/odb_ExtFeatureId.h"

#include <cstdint>

namespace odb
{
class MapIds_t
{
public:
    static constexpr std::uint32_t gcNone = 0xFFFFFFFF;

    // Invalid: no map, no link, no feature.
    MapIds_t() = default;
    MapIds_t(std::uint16_t type, std::uint8_t subtype, std::uint32_t mapId, std::uint32_t linkId,
             std::uint32_t featureId, const ExtFeatureId_t& extId)
        : mFeatureType(type), mFeatureSubtype(subtype), mMapId(mapId), mLinkId(linkId),
          mFeatureId(featureId), mExtFeatureId(extId)
    {
    }
    // The map id from bytes 0 to 3 of the engine's id and the extended feature id from bytes
    // 8 to 15; the link id from bytes 4 to 7 only for the kinds 1 and 15, else none.
    MapIds_t(std::uint16_t type, std::uint8_t subtype, std::uint32_t featureId,
             const MDB_omap_id_type& engineId);

    std::uint16_t FeatureType() const { return mFeatureType; }
    // 0 means any.
    std::uint8_t FeatureSubtype() const { return mFeatureSubtype; }
    // 0 means none.
    std::uint32_t MapId() const { return mMapId; }
    std::uint32_t LinkId() const { return mLinkId; }
    std::uint32_t FeatureId() const { return mFeatureId; }
    const ExtFeatureId_t& ExtFeatureId() const { return mExtFeatureId; }

    // A map, and a link or a feature in it.
    bool IsValid() const { return mMapId != 0 && (mLinkId & mFeatureId) != gcNone; }
    bool IsShapingPoint() const;
    // Everything but the feature type.
    bool Equals(const MapIds_t& other) const;

    // Reading assigns only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::uint16_t mFeatureType = 0;
    std::uint8_t mFeatureSubtype = 0;
    std::uint32_t mMapId = 0;
    std::uint32_t mLinkId = gcNone;
    std::uint32_t mFeatureId = gcNone;
    ExtFeatureId_t mExtFeatureId;
};
} // namespace odb
