#pragma once
// A crossing of named roads near a position, named by its roads joined by " and ".

#include "MAP/map_MapNearestResultIntf.h"

#include <string>
#include <vector>

namespace map
{
class MapIntersectionNearestResult_t : public MapNearestResultIntf_t
{
public:
    // The names in order joined by the localized " and "; no names give an empty name.
    MapIntersectionNearestResult_t(const std::vector<std::wstring>& names,
                                   const geo::Position_t& position, const MDB_omap_id_type& id);

    glo::Optional_t<double> Depth() const override { return {}; }
    // Halts: a crossing has no details.
    void DisplayProperties() const override;
    glo::Optional_t<double> Elevation() const override { return {}; }
    bool HasProperties() const override { return false; }
    bool HasImage() const override { return false; }
    // Halt: a crossing has no image.
    const gdi::CoreGraphicsImage_t& Image() const override;
    gdi::Rect_t ImageRect() const override;
    std::wstring Name() const override { return mName; }
    glo::Optional_t<geo::Position_t> NearestPosition() const override { return mPosition; }

    std::uint32_t FeatureId() const override { return 0xFFFFFFFFu; }
    std::uint16_t Type() const override { return 0; }
    std::uint8_t SubType() const override { return 0; }
    MDB_omap_id_type OmapId() const override { return mId; }

private:
    std::wstring mName;
    geo::Position_t mPosition;
    MDB_omap_id_type mId;
};
} // namespace map
