/*
 * Keeps one map area with its name, position and optional height and depth as values, and answers
 * the nearest-result interface from them. The inline accessors only read members, so they do no
 * map look-up.
 */
#pragma once
// An area at a position, answered at that position.

#include "MAP/map_MapNearestResultIntf.h"

#include "MPL/mpl_Features.h"
#include "MPL/mpl_Map.h"

#include <string>

namespace map
{
class MapAreaNearestResult_t : public MapNearestResultIntf_t
{
public:
    MapAreaNearestResult_t(const mpl::Map_t& map, const std::wstring& name, const mpl::Area_t& area,
                           const geo::Position_t& position, const glo::Optional_t<double>& height,
                           const glo::Optional_t<double>& depth, const MDB_omap_id_type& id);

    glo::Optional_t<double> Depth() const override { return mDepth; }
    void DisplayProperties() const override;
    glo::Optional_t<double> Elevation() const override { return mHeight; }
    bool HasProperties() const override;
    // Test this before calling Image(), which halts for this type.
    bool HasImage() const override { return false; }
    // Halt: an area has no image.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    // The interface allows an unknown position; here one is always given.
    glo::Optional_t<geo::Position_t> NearestPosition() const override { return mPosition; }

    // Id, type and subtype come from the area's main record, while OmapId() is the separate id
    // handed to the constructor.
    std::uint32_t FeatureId() const override { return mArea.main.id; }
    std::uint16_t Type() const override { return mArea.main.type; }
    std::uint8_t SubType() const override { return mArea.main.subtype; }
    MDB_omap_id_type OmapId() const override { return mId; }

private:
    mpl::Map_t mMap;
    std::wstring mName;
    mpl::Area_t mArea;
    geo::Position_t mPosition;
    glo::Optional_t<double> mHeight;
    glo::Optional_t<double> mDepth;
    MDB_omap_id_type mId;
};
} // namespace map
