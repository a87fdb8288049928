#pragma once
// A source of heights at positions, for Track_t::SetTrackToMapElevation.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"

namespace odb
{
class HeightIntf_t
{
public:
    virtual ~HeightIntf_t() = default;
    // Metres above sea level.
    virtual glo::Optional_t<double> Elevation(const geo::Position_t& position) const = 0;
    // Metres of water depth.
    virtual glo::Optional_t<double> Depth(const geo::Position_t& position) const = 0;
};
} // namespace odb
