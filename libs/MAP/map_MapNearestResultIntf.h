#pragma once
// A result that is a map feature: its index, type and engine identifier, and for results that
// answer HasExtendedInfo() the address texts, read from the map on the first asking. A
// result holds a copy of its mpl::Map_t, which shares the map's engine work area: it may be
// used only while that map stays open, on the map's thread. And a result that names a place
// rather than a feature.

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

// A result that names a place rather than a map feature (an address, a crossing): its name,
// position and engine identifier, no depth, elevation or image, no feature (index all ones,
// type 0).
class MapPlaceNearestResult_t : public MapNearestResultIntf_t
{
public:
    glo::Optional_t<double> Depth() const override { return {}; }
    glo::Optional_t<double> Elevation() const override { return {}; }
    bool HasImage() const override { return false; }
    // Halt: a place has no image.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    glo::Optional_t<geo::Position_t> NearestPosition() const override { return mPosition; }

    std::uint32_t FeatureId() const override { return 0xFFFFFFFFu; }
    std::uint16_t Type() const override { return 0; }
    std::uint8_t SubType() const override { return 0; }
    MDB_omap_id_type OmapId() const override { return mId; }

protected:
    MapPlaceNearestResult_t(const std::wstring& name, const geo::Position_t& position,
                            const MDB_omap_id_type& id)
        : mName(name), mPosition(position), mId(id)
    {
    }

    std::wstring mName;
    geo::Position_t mPosition;
    MDB_omap_id_type mId;
};
} // namespace map
