#pragma once
// Coverage of a bundle product's maps, read from its base map: each area of the coverage
// type is the polygon of one map, labelled with that map's number in decimal
// (docs/map-databases.md).

#include "MPL/databases/mpl_MapsDataStrategy.h"

#include <cstdint>

namespace mpl
{
// The area type of a map's coverage polygon in a base map.
inline constexpr std::uint16_t gcCoverageAreaType = 0x4A;

class CoverageStrategy_t : public LoadProductInfoStrategyIntf_t
{
public:
    // Enters each coverage polygon of the open base map under its map number.
    void LoadProductBoundingPolys(const tdb::Product_t& product, Map_t& baseMap,
                                  SpatialAreaIndex_t& index) const override;
    // Enters the map's own areas of the coverage type at the resolution, keyed 0, 1, ... in the
    // map's order.
    void LoadProdctClipRegion(unsigned int productId, unsigned char resolution, const Map_t& map,
                              unsigned int mapNumber, SpatialAreaIndex_t& index) const override;
    // One box per coverage polygon of the product's base map, in the base map's order.
    void LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                      std::vector<PolyInfo_t>& boxes) const override;
    // The box around every coverage polygon; the base map's extents when it has none.
    geo::Box_t ProductExtents(unsigned int productId) const override;
    // Bundle products.
    bool Accepts(const tdb::Product_t& product) const override;
};

// The coverage polygons' boxes of an open base map; an area whose label is not a map number
// is left out.
std::vector<PolyInfo_t> CoverageBoxes(const Map_t& baseMap);
} // namespace mpl
