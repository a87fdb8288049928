/*
 * Holds what a nearest search found out about one line and answers the result interface from it.
 * The constructor fills the members and no method changes them afterwards, so the simple getters
 * give the same answer throughout. Only the two property calls reach beyond the stored values, and
 * the two image calls halt.
 */
#pragma once
// A line found near a position, at its point nearest to it.

#include "MAP/map_MapNearestResultIntf.h"

#include "MPL/mpl_Features.h"
#include "MPL/mpl_Map.h"

#include <string>

namespace map
{
class MapLineNearestResult_t : public MapNearestResultIntf_t
{
public:
    MapLineNearestResult_t(const mpl::Map_t& map, const std::wstring& name, const mpl::Line_t& line,
                           const geo::Position_t& nearest, const glo::Optional_t<double>& height,
                           const glo::Optional_t<double>& depth, const MDB_omap_id_type& id);

    glo::Optional_t<double> Depth() const override { return mDepth; }
    void DisplayProperties() const override;
    glo::Optional_t<double> Elevation() const override { return mHeight; }
    bool HasProperties() const override;
    bool HasImage() const override { return false; }
    // Halt: a line has no image.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    glo::Optional_t<geo::Position_t> NearestPosition() const override { return mNearest; }

    // The identifying fields of a line sit one level deeper, in the ual part of its main record.
    std::uint32_t FeatureId() const override { return mLine.main.ual.id; }
    std::uint16_t Type() const override { return mLine.main.ual.type; }
    std::uint8_t SubType() const override { return mLine.main.ual.subtype; }
    MDB_omap_id_type OmapId() const override { return mId; }

private:
    mpl::Map_t mMap;
    std::wstring mName;
    mpl::Line_t mLine;
    geo::Position_t mNearest;
    // Returned by Elevation(); an unknown value is passed on as unknown, not as 0.
    glo::Optional_t<double> mHeight;
    glo::Optional_t<double> mDepth;
    MDB_omap_id_type mId;
};
} // namespace map
