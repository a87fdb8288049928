#pragma once
// The storage-dependent work of the maps-data and product-file factories
// (mpl_MapsDataFactory.h, mpl_ProductFileFactory.h): each factory asks its strategies in
// registration order, and the first that accepts a request does it.

#include "MPL/host/mpl_MapsDatabase.h"

#include "DSK/dsk_MediaPrompter.h"
#include "FIL/fil_FileIntf.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_AutoPtr.h"
#include "TDB/tdb_Family.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_ProductTypes.h"
#include "THR/thr_CancelRequested.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mpl
{
class Map_t;
class SpatialAreaIndex_t;

// How a product's or family's files are stored: a map bundle held in a folder.
inline constexpr tdb::FileSystemType_t gcBundleFileSystem = 1;

// One coverage polygon's bounding box and the number of the map it covers.
struct PolyInfo_t
{
    geo::Box_t box;
    std::uint32_t mapNumber = 0;
};

class OpenMapsDbStrategyIntf_t
{
public:
    virtual ~OpenMapsDbStrategyIntf_t() = default;
    // The database of a product's map image ("image" names it, "name" is the map set's name
    // within it).
    virtual MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product,
                                            const std::wstring& image,
                                            const std::wstring& name) const = 0;
    // The same; the strategy may take the prompter out of the holder.
    virtual MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product,
                                            const std::wstring& image, const std::wstring& name,
                                            glo::AutoPtr<dsk::MediaPrompterIntf_t>& prompter,
                                            const thr::CancelRequested_t& cancel) const = 0;
    // A map bundle in a folder.
    virtual MapsDatabase_t OpenMapsDatabase(const std::wstring& path) const = 0;
    virtual MapsDatabase_t OpenMdrDatabase(const tdb::Family_t& family,
                                           const thr::CancelRequested_t& cancel) const = 0;
    virtual MapsDatabase_t OpenBaseMapDatabase(const tdb::Product_t& product,
                                               const std::wstring& name) const = 0;
    virtual bool Accepts(tdb::FileSystemType_t type) const = 0;
};

class LoadProductInfoStrategyIntf_t
{
public:
    virtual ~LoadProductInfoStrategyIntf_t() = default;
    virtual void LoadProductBoundingPolys(const tdb::Product_t& product, Map_t& baseMap,
                                          SpatialAreaIndex_t& index) const = 0;
    virtual void LoadProdctClipRegion(unsigned int productId, unsigned char resolution,
                                      const Map_t& map, unsigned int mapNumber,
                                      SpatialAreaIndex_t& index) const = 0;
    virtual void LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                              std::vector<PolyInfo_t>& boxes) const = 0;
    virtual geo::Box_t ProductExtents(unsigned int productId) const = 0;
    virtual bool Accepts(const tdb::Product_t& product) const = 0;
};

class OpenTimeZoneMapStrategyIntf_t
{
public:
    virtual ~OpenTimeZoneMapStrategyIntf_t() = default;
    virtual Map_t OpenTimeZoneMap(const std::wstring& name) const = 0;
};

class OpenProductFileStrategyIntf_t
{
public:
    virtual ~OpenProductFileStrategyIntf_t() = default;
    virtual glo::SmartPtr_t<fil::FileIntf_t> OpenProductFile(const std::wstring& path) const = 0;
    virtual bool Accepts(tdb::FileSystemType_t type) const = 0;
};
} // namespace mpl
