#pragma once
// The map factory of a thread: bound to one installed product at a time (the current product),
// it holds what the product's maps share (the maps database of the sort file, the sort work
// area and the sort file's bytes, the base map and the coverage polygons of the product's
// maps) and opens the product's maps by number, by image name at a position, or at a position.
//
// MapFactory() hands the calling thread its shared factory; it lives exactly as long as some
// handle on it: when the last handle goes, the factory is destroyed and the thread's next
// MapFactory() starts a fresh one with no product. UniqueMapFactory() hands out a private one.
// A factory and its handles belong to one thread (plain reference count, no locks); only the
// per-thread table is locked.

#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/factory/mpl_SidFile.h"
#include "MPL/host/mpl_MapsDatabase.h"
#include "MPL/map/mpl_Map.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "THR/thr_ThreadLocalCache.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mpl
{
class MapFactoryImpl_t
{
public:
    MapFactoryImpl_t();
    MapFactoryImpl_t(const MapFactoryImpl_t&) = delete;
    MapFactoryImpl_t& operator=(const MapFactoryImpl_t&) = delete;
    ~MapFactoryImpl_t();

    void AddRef() { ++mRefCount; }
    // True when the count was (or is now) 0: the owner then deletes the factory.
    bool Release() { return mRefCount <= 0 || --mRefCount == 0; }

    unsigned int ProductId() const { return mProductId; }
    // Makes the product current (0: none) and reads its sort file whole; the base map is not
    // opened here. When the sort file cannot be opened the factory is left with no product and
    // the exception passes on. A product without sort file gets no sort table.
    void ChangeProduct(unsigned int productId);
    void ProductRemoved(unsigned int const& productId);

    // mapNumber names the image ("%08u"); with a map id, the image's map of that id.
    Map_t OpenMap(unsigned int mapNumber, const glo::Optional_t<unsigned int>& mapId,
                  const std::wstring& name) const;
    Map_t OpenMapAt(const std::wstring& image, const geo::Position_t& position,
                    const std::wstring& name, unsigned char resolution) const;
    // The first map, in ascending map number, whose coverage polygon's box meets the position
    // and whose extents hold it. Needs the base map.
    Map_t OpenMapAt(const geo::Position_t& position, const std::wstring& name,
                    unsigned char resolution) const;
    // Opens the base map and loads the coverage polygons; nothing when it is already open or
    // the product has no base map.
    void OpenBaseMap(const geo::Position_t& position, unsigned char resolution, std::wstring name);
    // Reopens the base map when another base map is best at the position.
    void VerifyBaseMap(const geo::Position_t& position, unsigned char resolution);
    const Map_t& BaseMap() const { return mBaseMap; }
    Map_t OpenTimeZoneMap(const std::wstring& name);

    void InitBoundingPolys(const geo::Box_t& box);
    void ClearBoundingPolys();
    const SpatialAreaIndex_t& BoundingPolys() const { return mBoundingPolys; }
    const geo::Box_t& BoundingPolysSearchBox() const { return mSearchBox; }
    // The coverage polygons meeting the box grown by one base-map cell; empty without a base
    // map or for an empty box.
    void FindBoundingPolys(const geo::Box_t& box, SpatialAreaIndex_t& out) const;
    // Those meeting box but not lying wholly inside inner.
    void FindBoundingPolys(const geo::Box_t& box, const geo::Box_t& inner,
                           SpatialAreaIndex_t& out) const;

    const MDB_srt_wa_tag_type& SortWorkArea() const { return mSortWorkArea; }
    const win::StringEncoding_t& Encoding() const { return mEncoding; }
    // The point-addressing side files of the current product's family.
    SidFileManager_t& SidFiles() { return mSidFiles; }

private:
    void Close();
    void OpenSortWorkArea();
    void LoadCoverage();
    // The map of the database, reading the factory's sort table and holding its bytes.
    Map_t OpenSorted(const MapsDatabase_t& database, const std::wstring& mapName) const;

    std::int32_t mRefCount = 0;
    unsigned int mProductId = 0;
    MDB_srt_wa_tag_type mSortWorkArea;
    // The sort file's bytes the sort work area reads; every map opened here holds them with its
    // work area, so a map kept beyond a product change still reads them.
    std::shared_ptr<const std::vector<std::uint8_t>> mSortBytes;
    MDB_user_hndl_type_struct mHost;
    win::StringEncoding_t mEncoding;
    Map_t mBaseMap;
    geo::Box_t mSearchBox;
    SpatialAreaIndex_t mBoundingPolys;
    SpatialAreaIndex_t mCoverage;
    SidFileManager_t mSidFiles;
};

// A counted handle on a factory.
class MapFactory_t
{
public:
    explicit MapFactory_t(MapFactoryImpl_t& impl);
    MapFactory_t(const MapFactory_t& other);
    MapFactory_t& operator=(const MapFactory_t&) = delete;
    ~MapFactory_t();

    unsigned int ProductId() const { return mImpl->ProductId(); }
    void ChangeProduct(unsigned int productId) { mImpl->ChangeProduct(productId); }
    void ProductRemoved(unsigned int const& productId) { mImpl->ProductRemoved(productId); }
    Map_t OpenMap(unsigned int mapNumber, const glo::Optional_t<unsigned int>& mapId,
                  const std::wstring& name) const
    {
        return mImpl->OpenMap(mapNumber, mapId, name);
    }
    Map_t OpenMapAt(const std::wstring& image, const geo::Position_t& position,
                    const std::wstring& name, unsigned char resolution) const
    {
        return mImpl->OpenMapAt(image, position, name, resolution);
    }
    Map_t OpenMapAt(const geo::Position_t& position, const std::wstring& name,
                    unsigned char resolution) const
    {
        return mImpl->OpenMapAt(position, name, resolution);
    }
    void OpenBaseMap(const geo::Position_t& position, unsigned char resolution, std::wstring name)
    {
        mImpl->OpenBaseMap(position, resolution, std::move(name));
    }
    void VerifyBaseMap(const geo::Position_t& position, unsigned char resolution)
    {
        mImpl->VerifyBaseMap(position, resolution);
    }
    const Map_t& BaseMap() const { return mImpl->BaseMap(); }
    Map_t OpenTimeZoneMap(const std::wstring& name) { return mImpl->OpenTimeZoneMap(name); }
    void InitBoundingPolys(const geo::Box_t& box) { mImpl->InitBoundingPolys(box); }
    void ClearBoundingPolys() { mImpl->ClearBoundingPolys(); }
    const SpatialAreaIndex_t& BoundingPolys() const { return mImpl->BoundingPolys(); }
    const geo::Box_t& BoundingPolysSearchBox() const { return mImpl->BoundingPolysSearchBox(); }
    void FindBoundingPolys(const geo::Box_t& box, SpatialAreaIndex_t& out) const
    {
        mImpl->FindBoundingPolys(box, out);
    }
    void FindBoundingPolys(const geo::Box_t& box, const geo::Box_t& inner,
                           SpatialAreaIndex_t& out) const
    {
        mImpl->FindBoundingPolys(box, inner, out);
    }
    const MDB_srt_wa_tag_type& SortWorkArea() const { return mImpl->SortWorkArea(); }
    const win::StringEncoding_t& Encoding() const { return mImpl->Encoding(); }

private:
    friend MapFactoryImpl_t& MapFactoryImpl(MapFactory_t& factory);
    MapFactoryImpl_t* mImpl;
};

// The factories of the threads, one per thread id.
class ThreadsCache_t
{
public:
    ThreadsCache_t() = default;
    ThreadsCache_t(const ThreadsCache_t&) = delete;
    ThreadsCache_t& operator=(const ThreadsCache_t&) = delete;

    MapFactory_t Shared();
    MapFactory_t Unique();
    // Destroys the factory, entered here or not.
    void Delete(const MapFactoryImpl_t& factory);

private:
    thr::ThreadLocalCache_t<MapFactoryImpl_t> mFactories;
};

ThreadsCache_t* ThreadsCache();
MapFactory_t MapFactory();
MapFactory_t UniqueMapFactory();
MapFactoryImpl_t& MapFactoryImpl(MapFactory_t& factory);

// The box grown by 2^(32 - bits) semicircles on every side (bits modulo 32): latitudes held
// at the poles, longitudes kept when growing them would make the box wrap onto itself. Throws
// glo::OutOfRange_t for an empty box.
geo::Box_t ExpandByResolution(const geo::Box_t& box, std::uint8_t bits);
// Grown by one cell of the base map's finest resolution.
geo::Box_t ExpandByBasemapResolution(const geo::Box_t& box, const Map_t& baseMap);
// 8 file handles per coverage polygon meeting the box.
unsigned int TileFileHandleEstimate(MapFactory_t& factory, const geo::Box_t& box);

// Puts a factory back into the product, base-map and search-box state it found.
class SmartMapFactory_t
{
public:
    explicit SmartMapFactory_t(MapFactory_t& factory);
    SmartMapFactory_t(const SmartMapFactory_t&) = delete;
    SmartMapFactory_t& operator=(const SmartMapFactory_t&) = delete;
    ~SmartMapFactory_t();

private:
    MapFactory_t& mFactory;
    unsigned int mProductId;
    bool mBaseMapOpen;
    geo::Box_t mSearchBox;
};
} // namespace mpl
