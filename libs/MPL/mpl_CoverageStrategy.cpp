/*
 * Takes a product's coverage polygons from the first map of its base-map folder, pairing the box
 * of each coverage area with the map number in its label. The box list and the product extents use
 * the same two helpers, CoverageBaseMap and CoverageBoxes, and open the base map anew on each
 * call. The two loads that fill a spatial index are not supported here and always throw.
 */
#include "MPL/mpl_CoverageStrategy.h"

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_Features.h"
#include "MPL/mpl_Filter.h"
#include "MPL/mpl_Map.h"
#include "MPL/mpl_MapsDataFactory.h"

#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/mdb_Areas.h"

#include <sstream>

namespace mpl
{
namespace
{
// Points read of each coverage polygon: only its box is used.
constexpr std::uint16_t gcCoveragePointCap = 1;

[[noreturn]] void CoverageNoIndex(std::uint32_t productId)
{
    std::wostringstream text;
    text << L"No coverage index for coverage polygons.\nProduct Id: " << productId << L"\n";
    throw MapException_t(__FILE__, __LINE__, text.str());
}

// The map number of a label of decimal digits only.
bool CoverageMapNumber(const std::wstring& label, std::uint32_t& number)
{
    // Ten digits are enough for the largest 32-bit value, 4294967295, and keep the 64-bit sum far
    // from overflow. Leading zeros count towards the ten: "00000001" gives 1, but eleven digits
    // are refused.
    if (label.empty() || label.size() > 10)
        return false;
    std::uint64_t value = 0;
    for (const wchar_t c : label)
    {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    // Ten digits can still be too large, as 4294967296 is. On every refusal the caller's number
    // stays untouched.
    if (value > 0xFFFFFFFFu)
        return false;
    number = static_cast<std::uint32_t>(value);
    return true;
}

// The first map of the product's base-map folder, opened without a sort table.
Map_t CoverageBaseMap(const tdb::Product_t& product)
{
    const MapsDatabase_t database = MapsDataFactory().OpenBaseMapDatabase(product, L"");
    const std::vector<std::wstring> maps = database.FindAllMaps();
    // Must come before front(), which is undefined on an empty list.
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

void CoverageStrategy_t::LoadProductBoundingPolys(const tdb::Product_t& product, Map_t&,
                                                  SpatialAreaIndex_t&) const
{
    CoverageNoIndex(product.mId);
}

void CoverageStrategy_t::LoadProdctClipRegion(unsigned int productId, unsigned char, const Map_t&,
                                              unsigned int, SpatialAreaIndex_t&) const
{
    CoverageNoIndex(productId);
}

// Appends to the caller's list. The boxes are collected first, so an error while reading the map
// leaves that list as it was.
void CoverageStrategy_t::LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                                      std::vector<PolyInfo_t>& boxes) const
{
    const std::vector<PolyInfo_t> found = CoverageBoxes(CoverageBaseMap(product));
    boxes.insert(boxes.end(), found.begin(), found.end());
}

geo::Box_t CoverageStrategy_t::ProductExtents(unsigned int productId) const
{
    // Kept in a variable because the map is needed twice: for its boxes and, when there are none,
    // for its own extents.
    const Map_t baseMap = CoverageBaseMap(tdb::ProductDir().FindProduct(productId));
    const std::vector<PolyInfo_t> boxes = CoverageBoxes(baseMap);
    if (boxes.empty())
        return baseMap.Extents();
    // Starts from a real box, so that no default box gets into the union; joining the first box
    // with itself changes nothing.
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
    // These settings choose what the engine walks, the whole map at its maximum resolution and the
    // coverage type, so they must be made before the first area is fetched.
    baseMap.BoundingBox(baseMap.Extents());
    baseMap.Resolution(baseMap.MaxResolution());
    baseMap.ValidAreaTypes(Filter_t(gcCoverageAreaType, gcCoverageAreaType, Filter_t::Inclusive));
    std::vector<PolyInfo_t> boxes;
    // Its shape is freed with it, also when a label fails.
    Area_t area;
    MDB_work_area_tag_type& workArea = baseMap.WorkArea();
    for (int status = MDB_get_1st_area(&workArea, &area.main, gcCoveragePointCap, nullptr);
         status == 0; status = MDB_get_nxt_area(&workArea, &area.main, gcCoveragePointCap, nullptr))
    {
        std::uint32_t number = 0;
        // An area whose label is not a plain map number is skipped without an error.
        if (CoverageMapNumber(baseMap.GetLabel(area.main.label, 0), number))
            boxes.push_back(PolyInfo_t{area.main.box, number});
    }
    return boxes;
}
} // namespace mpl
