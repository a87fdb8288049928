#pragma once
// A result that is a map feature: its index, type and engine identifier, and for results that
// answer HasExtendedInfo() the address texts, read from the map on the first asking. A
// result holds a copy of its mpl::Map_t, which shares the map's engine work area: it may be
// used only while that map stays open, on the map's thread.

#include "MAP/map_NearestResultIntf.h"

#include "UNT/MDB/core/mdb_ObjectId.h"

#include <cstdint>
#include <string>

namespace map
{
class MapNearestResultIntf_t : public NearestResultIntf_t
{
public:
    // Index of the feature in its map.
    virtual std::uint32_t FeatureId() const = 0;
    virtual std::uint16_t Type() const = 0;
    virtual std::uint8_t SubType() const = 0;
    virtual MDB_omap_id_type OmapId() const = 0;
    // False here. Only results that answer true have the address texts: the others halt on
    // every one of them.
    virtual bool HasExtendedInfo() const;
    virtual const std::wstring& Street() const;
    virtual const std::wstring& City() const;
    virtual const std::wstring& State() const;
    virtual const std::wstring& Zip() const;
    virtual const std::wstring& Country() const;
    virtual const std::wstring& Phone() const;
    virtual bool PostalCodeIsBeforeCity() const;
};
} // namespace map
