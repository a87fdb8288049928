#pragma once
// A line or an area found near a position: a line at its point nearest to the position, an
// area at the position itself.

#include "MAP/map_MapNearestResultIntf.h"

#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Map.h"

#include <string>

namespace map
{
// Shape: mpl::Line_t or mpl::Area_t.
template <class Shape> class MapShapeNearestResult_t : public MapNearestResultIntf_t
{
public:
    MapShapeNearestResult_t(const mpl::Map_t& map, const std::wstring& name, const Shape& shape,
                            const geo::Position_t& position, const glo::Optional_t<double>& height,
                            const glo::Optional_t<double>& depth, const MDB_omap_id_type& id);

    glo::Optional_t<double> Depth() const override { return mDepth; }
    void DisplayProperties() const override;
    glo::Optional_t<double> Elevation() const override { return mHeight; }
    bool HasProperties() const override;
    bool HasImage() const override { return false; }
    // Halt: a line or an area has no image.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    glo::Optional_t<geo::Position_t> NearestPosition() const override { return mPosition; }

    std::uint32_t FeatureId() const override { return Record().id; }
    std::uint16_t Type() const override { return Record().type; }
    std::uint8_t SubType() const override { return Record().subtype; }
    MDB_omap_id_type OmapId() const override { return mId; }

private:
    // The shape's basic record (a line's is inside its line record).
    const mdb_ual_type_tag& Record() const
    {
        if constexpr (requires { mShape.main.ual; })
            return mShape.main.ual;
        else
            return mShape.main;
    }

    mpl::Map_t mMap;
    std::wstring mName;
    Shape mShape;
    geo::Position_t mPosition;
    glo::Optional_t<double> mHeight;
    glo::Optional_t<double> mDepth;
    MDB_omap_id_type mId;
};

using MapLineNearestResult_t = MapShapeNearestResult_t<mpl::Line_t>;
using MapAreaNearestResult_t = MapShapeNearestResult_t<mpl::Area_t>;
} // namespace map
