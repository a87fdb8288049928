#pragma once
// The "Subclass" of a route point or autoroute point: the map feature it lies on, as 18
// bytes, numbers little-endian:
//   0  2  feature class in bits 0 to 10, feature subclass in bits 11 to 15
//   2  4  map id
//   6  4  link id (a waypoint without a link gives its feature id)
//  10  8  extended feature id, byte for byte

#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "ODB/core/odb_ExtFeatureId.h"
#include "ODB/maps/odb_MapIds.h"

#include <cstdint>

namespace gpxex
{
// The 18 bytes of the fields.
gpxx3::Subclass_t GpxxSubclass(std::uint16_t classAndSubclass, std::uint32_t mapId,
                               std::uint32_t secondId, const odb::ExtFeatureId_t& extFeatureId);

// The Subclass of map ids: the feature class with the subclass in bits 11 to 15, and the
// feature id in place of a link id that is unset.
gpxx3::Subclass_t GpxxSubclass(const odb::MapIds_t& ids);

// The map ids of a Subclass: feature class, subclass, map id, link id and extended feature
// id; the feature id stays unset. A shorter value is read as far as it goes: a number whose
// bytes are not all there, and the numbers after it, keep their unset values, as do the
// missing bytes of the extended feature id. Bytes after the eighteenth are ignored.
odb::MapIds_t OdbMapIds(const gpxx3::Subclass_t& subclass);
} // namespace gpxex
