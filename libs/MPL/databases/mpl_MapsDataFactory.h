#pragma once
// The process-wide maps-data factory: opens the maps databases of products, base maps, map
// directories and bundles on disk, loads product coverage, and opens the time-zone map, each
// through the first registered strategy that accepts the request (mpl_MapsDataStrategy.h).
// File and medium failures come back as map exceptions naming the image, product, path or
// family. Register every strategy at start-up, before any thread opens maps: the lists are
// not locked afterwards.

#include "MPL/databases/mpl_MapsDataStrategy.h"

#include "GLO/glo_PointerVector.h"

namespace mpl
{
class MapsDataFactory_t
{
public:
    MapsDataFactory_t() = default;
    MapsDataFactory_t(const MapsDataFactory_t&) = delete;
    MapsDataFactory_t& operator=(const MapsDataFactory_t&) = delete;
    ~MapsDataFactory_t();

    // Each takes the strategy out of the holder and appends it to its list.
    void AddOpenMapsDbStrategy(glo::AutoPtr<OpenMapsDbStrategyIntf_t>& strategy);
    void AddLoadProductInfoStrategy(glo::AutoPtr<LoadProductInfoStrategyIntf_t>& strategy);
    void AddOpenTimeZoneMapStrategy(glo::AutoPtr<OpenTimeZoneMapStrategyIntf_t>& strategy);

    MapsDatabase_t OpenMapsDatabase(unsigned int productId, const std::wstring& image,
                                    const std::wstring& name) const;
    MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product, const std::wstring& image,
                                    const std::wstring& name) const;
    // A prompter the strategy does not take is deleted when the call returns.
    MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product, const std::wstring& image,
                                    const std::wstring& name,
                                    glo::AutoPtr<dsk::MediaPrompterIntf_t> prompter,
                                    const thr::CancelRequested_t& cancel) const;
    // A map bundle held in a folder.
    MapsDatabase_t OpenMapsDatabase(const std::wstring& path) const;
    MapsDatabase_t OpenMdrDatabase(const tdb::Family_t& family,
                                   const thr::CancelRequested_t& cancel) const;
    MapsDatabase_t OpenBaseMapDatabase(const tdb::Product_t& product,
                                       const std::wstring& name) const;
    void LoadProductBoundingPolys(unsigned int productId, Map_t& baseMap,
                                  SpatialAreaIndex_t& index) const;
    void LoadProdctClipRegion(unsigned int productId, unsigned char resolution, const Map_t& map,
                              unsigned int mapNumber, SpatialAreaIndex_t& index) const;
    void LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                      std::vector<PolyInfo_t>& boxes) const;
    geo::Box_t ProductExtents(unsigned int productId) const;
    // Through the first registered time-zone strategy; none registered halts.
    Map_t OpenTimeZoneMap(const std::wstring& name) const;

private:
    // The first maps-database strategy that accepts the type; none is a map exception naming
    // the type and what was asked for.
    const OpenMapsDbStrategyIntf_t& MapsDbStrategy(tdb::FileSystemType_t type,
                                                   const std::wstring& what) const;
    const LoadProductInfoStrategyIntf_t& ProductInfoStrategy(const tdb::Product_t& product) const;

    glo::PointerVector_t<OpenMapsDbStrategyIntf_t> mMapsDbStrategies;
    glo::PointerVector_t<LoadProductInfoStrategyIntf_t> mProductInfoStrategies;
    glo::PointerVector_t<OpenTimeZoneMapStrategyIntf_t> mTimeZoneStrategies;
};

// Created empty on first use (thread-safe), destroyed at exit.
MapsDataFactory_t& MapsDataFactory();

// The file-system type of a product's files: that of its family in the product directory.
tdb::FileSystemType_t ProductFileSystemType(const tdb::Product_t& product);
} // namespace mpl
