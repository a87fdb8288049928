#include "MPL/databases/mpl_CoverageStrategy.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_Features.h"
#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/tile/mdb_Areas.h"

#include <sstream>

namespace mpl
{
namespace
{
// Points read of each coverage polygon: all of them, since the engine's box of a record is
// that of the points it decoded (one point would make it the first point alone). Only the box
// is kept.
constexpr std::uint16_t gcCoveragePointCap = 0x7FFF;

// The map number of a label of decimal digits only.
bool CoverageMapNumber(const std::wstring& label, std::uint32_t& number)
{
    if (label.empty() || label.size() > 10)
        return false;
    std::uint64_t value = 0;
    for (const wchar_t c : label)
    {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    if (value > 0xFFFFFFFFu)
        return false;
    number = static_cast<std::uint32_t>(value);
    return true;
}

// Visits every area of the coverage type over the map's extents at the resolution.
template <typename Visit_t>
void CoverageAreas(const Map_t& map, std::uint8_t resolution, const Visit_t& visit)
{
    map.BoundingBox(map.Extents());
    map.Resolution(resolution);
    map.ValidAreaTypes(Filter_t(gcCoverageAreaType, gcCoverageAreaType, Filter_t::Inclusive));
    // Its shape is freed with it, also when a visit throws.
    Area_t area;
    MDB_work_area_tag_type& workArea = map.WorkArea();
    for (int status = MDB_get_1st_area(&workArea, &area.main, gcCoveragePointCap, nullptr);
         status == MDB_STATUS_SUCCESS;
         status = MDB_get_nxt_area(&workArea, &area.main, gcCoveragePointCap, nullptr))
        visit(area.main);
}

// The first map of the product's base-map folder, opened without a sort table.
Map_t CoverageBaseMap(const tdb::Product_t& product)
{
    const MapsDatabase_t database = MapsDataFactory().OpenBaseMapDatabase(product, L"");
    const std::vector<std::wstring> maps = database.FindAllMaps();
    if (maps.empty())
    {
        std::wostringstream text;
        text << L"No base map for coverage polygons.\nProduct Id: " << product.mId << L"\n";
        throw MapException_t(__FILE__, __LINE__, text.str());
    }
    MDB_srt_wa_tag_type noSort;
    MDB_init_srt_work_area(&noSort);
    return Map_t(product.mId, database, maps.front(), noSort);
}
} // namespace

void CoverageStrategy_t::LoadProductBoundingPolys(const tdb::Product_t&, Map_t& baseMap,
                                                  SpatialAreaIndex_t& index) const
{
    CoverageAreas(baseMap, baseMap.MaxResolution(),
                  [&index, &baseMap](const mdb_ual_type_tag& area)
                  {
                      std::uint32_t number = 0;
                      if (CoverageMapNumber(baseMap.GetLabel(area.label, 0), number))
                          index.Insert(number, area);
                  });
}

void CoverageStrategy_t::LoadProdctClipRegion(unsigned int, unsigned char resolution,
                                              const Map_t& map, unsigned int,
                                              SpatialAreaIndex_t& index) const
{
    std::uint32_t key = 0;
    CoverageAreas(map, resolution,
                  [&index, &key](const mdb_ual_type_tag& area) { index.Insert(key++, area); });
}

void CoverageStrategy_t::LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                                      std::vector<PolyInfo_t>& boxes) const
{
    const std::vector<PolyInfo_t> found = CoverageBoxes(CoverageBaseMap(product));
    boxes.insert(boxes.end(), found.begin(), found.end());
}

geo::Box_t CoverageStrategy_t::ProductExtents(unsigned int productId) const
{
    const Map_t baseMap = CoverageBaseMap(tdb::ProductDir().FindProduct(productId));
    const std::vector<PolyInfo_t> boxes = CoverageBoxes(baseMap);
    if (boxes.empty())
        return baseMap.Extents();
    geo::Box_t extents = boxes.front().box;
    for (const PolyInfo_t& poly : boxes)
        extents = extents.Union(poly.box);
    return extents;
}

bool CoverageStrategy_t::Accepts(const tdb::Product_t& product) const
{
    return ProductFileSystemType(product) == gcBundleFileSystem;
}

std::vector<PolyInfo_t> CoverageBoxes(const Map_t& baseMap)
{
    std::vector<PolyInfo_t> boxes;
    CoverageAreas(baseMap, baseMap.MaxResolution(),
                  [&boxes, &baseMap](const mdb_ual_type_tag& area)
                  {
                      std::uint32_t number = 0;
                      if (CoverageMapNumber(baseMap.GetLabel(area.label, 0), number))
                          boxes.push_back(PolyInfo_t{area.box, number});
                  });
    return boxes;
}
} // namespace mpl
