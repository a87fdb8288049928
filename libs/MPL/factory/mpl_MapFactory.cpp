/*
 * Binds a reference-counted factory to one product at a time and opens that product's maps over
 * one shared sort table. Changing product closes all that was held and then opens the sort file;
 * opening the base map comes after that and loads the coverage polygons on which position lookups
 * and box searches depend. Those searches grow the box by a base-map cell first, so they yield
 * candidates rather than exact hits. Handles count references, and the last one to go has the
 * factory destroyed through the table of threads. The guard at the end restores product, base map
 * and search box in that same order, since each step discards or feeds the next.
 */
#include "MPL/factory/mpl_MapFactory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/factory/mpl_MapSorting.h"
#include "MPL/host/mpl_HostFiles.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "DSK/dsk_Exception.h"
#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "UNT/MDB/core/mdb_Srt.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace mpl
{
namespace
{
// Pads to at least eight digits: 1234 gives "00001234". The largest 32-bit number has ten digits,
// so 16 characters leave room for it and the terminator.
std::wstring FactoryImageName(unsigned int mapNumber)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%08u", mapNumber);
    return text;
}

// A half turn is 2^31 semicircles, so 1073741824 gives 90.0 degrees.
double FactoryDegrees(const geo::Semicircle_t& value)
{
    return value.Value() * 180.0 / 2147483648.0;
}

std::wstring FactoryPositionLines(const wchar_t* lead, const geo::Position_t& position,
                                  unsigned char resolution)
{
    std::wostringstream text;
    text << lead << FactoryDegrees(position.Lat()) << L", " << FactoryDegrees(position.Lon())
         << L"\nResolution: " << static_cast<unsigned int>(resolution) << L"\n";
    return text.str();
}

std::wstring FactoryMapLines(unsigned int productId, unsigned int mapNumber,
                             const glo::Optional_t<unsigned int>& mapId)
{
    std::wostringstream text;
    text << L"Map product, leaf: " << productId << L", " << mapNumber << L"\n";
    if (mapId.IsKnown())
        text << L"Map id: " << mapId.Value() << L"\n";
    return text.str();
}

// Whether the map's extents hold the position, the longitude on the eastward arc from west to
// east with both edges included.
bool FactoryExtentsHold(const geo::Box_t& extents, const geo::Position_t& position)
{
    if (extents.IsEmpty())
        return false;
    const std::int32_t lat = position.Lat().Value();
    if (lat < extents.South().Value() || lat > extents.North().Value())
        return false;
    // Longitudes are compared as unsigned offsets, so an arc across the 180 degree meridian needs
    // no case of its own.
    const auto lon = static_cast<std::uint32_t>(position.Lon().Value());
    const auto west = static_cast<std::uint32_t>(extents.West().Value());
    const auto east = static_cast<std::uint32_t>(extents.East().Value());
    // Inside the arc, lon - east wraps to a large value and exceeds lon - west. In degrees, with
    // west 170 and east -170: longitude 180 gives 10 < 350 and is held, longitude 0 gives 190 <
    // 170 and is not. The east edge needs its own test because there lon - east is 0.
    return lon == east || lon - west < lon - east;
}
} // namespace

MapFactoryImpl_t::MapFactoryImpl_t() : mHost(), mEncoding(win::AsciiEncoding())
{
    // The struct has no initializer of its own, and Close tests its srt_file, so it must be set up
    // before anything can fail or close.
    MDB_init_srt_work_area(&mSortWorkArea);
}

MapFactoryImpl_t::~MapFactoryImpl_t()
{
    Close();
}

// Returns the factory to having no product. The work area is initialised again before the sort
// bytes are released, because its image points into them, and the host's database is replaced only
// after the sort file opened through that host is closed. Maps handed out earlier keep the bytes
// alive through their own share.
void MapFactoryImpl_t::Close()
{
    mBaseMap.Close();
    if (mSortWorkArea.srt_file != nullptr)
        mdb_fclose(&mSortWorkArea.srt_file);
    MDB_init_srt_work_area(&mSortWorkArea);
    mSortBytes.reset();
    mProductId = 0;
    mCoverage.clear();
    mBoundingPolys.clear();
    mSearchBox = geo::Box_t();
    mHost.database = MapsDatabase_t();
}

void MapFactoryImpl_t::ChangeProduct(unsigned int productId)
{
    if (productId == mProductId)
        return;
    Close();
    // Set before the sort file is opened, because OpenSortWorkArea reads the product from this
    // member.
    mProductId = productId;
    if (productId == 0)
        return;
    try
    {
        OpenSortWorkArea();
        const tdb::ProductDir_t& products = tdb::ProductDir();
        const auto familyId = static_cast<std::uint16_t>(productId >> 16);
        if (products.Families().count(familyId) != 0)
            mSidFiles.LoadFileList(products.FindFamily(familyId));
    }
    catch (...)
    {
        // Drops whatever was half opened and sets the product back to 0, so a later call with the
        // same id tries again instead of returning early as unchanged.
        Close();
        throw;
    }
}

void MapFactoryImpl_t::OpenSortWorkArea()
{
    const MapSortInfo_t info = MapSorting().Find(mProductId);
    // With no sort file the work area stays as Close initialised it, and the product is still
    // usable as current.
    if (info.mSortFileName.empty())
        return;
    // The upper 16 bits of a product id are its family: 0x00050002 belongs to family 5.
    const auto familyId = static_cast<std::uint16_t>(mProductId >> 16);
    MapsDatabase_t database;
    if (info.mFromDirectory != 0)
    {
        const tdb::ProductDir_t& products = tdb::ProductDir();
        if (products.Families().count(familyId) == 0)
        {
            std::wostringstream text;
            text << L"Family not installed: " << familyId << L"\n";
            throw MapException_t("MPL_MapFactoryImpl", 568, text.str());
        }
        database = MapsDataFactory().OpenMdrDatabase(products.FindFamily(familyId),
                                                     thr::CancelRequestedFunctor_t(nullptr));
    }
    else
        database =
            MapsDataFactory().OpenBaseMapDatabase(tdb::ProductDir().FindProduct(mProductId), L"");
    // The host record is what mdb_fopen receives below, so its database, family and hooks have to
    // be in place first.
    mHost.database = database;
    mHost.family_id = familyId;
    InstallHostFileHooks();
    const std::string fileName = info.mSortFileName + ".SRT";
    mSortWorkArea.code_page = info.mCodePage;
    // The work area is opened only if the file was; the failure branch therefore has to allow for
    // a file that is open and one that is not.
    const bool opened =
        mdb_fopen(&mHost, &mSortWorkArea.srt_file, fileName.c_str()) == 0 &&
        MDB_open_srt_work_area(&mSortWorkArea, info.mSortId, 0) == MDB_STATUS_SUCCESS;
    mEncoding = info.mEncoding;
    if (!opened)
    {
        if (mSortWorkArea.srt_file != nullptr)
            mdb_fclose(&mSortWorkArea.srt_file);
        throw MapException_t("MPL_MapFactoryImpl", 602,
                             L"Error opening sort file in database: " + database.Path());
    }
    std::vector<std::uint8_t> bytes = ReadSortImage(mSortWorkArea.srt_file);
    if (bytes.empty())
        return;
    // Taken before the move on the next line, which leaves the local vector without its contents.
    const auto size = static_cast<std::uint32_t>(bytes.size());
    mSortBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    // The vector is const and shared, so this pointer stays valid for as long as any holder keeps
    // mSortBytes.
    mSortWorkArea.image = mSortBytes->data();
    mSortWorkArea.image_size = size;
}

void MapFactoryImpl_t::ProductRemoved(unsigned int const& productId)
{
    if (productId == mProductId)
        Close();
}

// Without a map id the first map of the image is returned; with one, the maps are opened in turn
// until an id matches, and each mismatch is closed before the next is opened. An image with no
// match ends in an exception that lists the names tried.
Map_t MapFactoryImpl_t::OpenMap(unsigned int mapNumber, const glo::Optional_t<unsigned int>& mapId,
                                const std::wstring& name) const
{
    const std::wstring image = FactoryImageName(mapNumber);
    try
    {
        const MapsDatabase_t database = MapsDataFactory().OpenMapsDatabase(mProductId, image, name);
        std::vector<std::wstring> names;
        try
        {
            names = database.FindAllMaps();
        }
        catch (MapException_t& e)
        {
            e.AppendToWhat(L"Error finding all maps.\n");
            throw;
        }
        for (const std::wstring& mapName : names)
        {
            Map_t map = OpenSorted(database, mapName);
            if (!mapId.IsKnown() || map.Id() == mapId.Value())
                return map;
            map.Close();
        }
        std::wostringstream text;
        text << L"Failed to find map in " << image << L"\nMap names (" << names.size() << L"):\n";
        for (const std::wstring& mapName : names)
            text << mapName << L", ";
        text << L"\n";
        throw MapException_t("MPL_MapFactoryImpl", 345, text.str());
    }
    catch (const dsk::BadStream_t&)
    {
        // Adds the map lines itself, because an exception thrown from one handler does not reach
        // the handler beside it.
        throw MapException_t("MPL_MapFactoryImpl", 357,
                             L"DSK error opening map: " +
                                 FactoryMapLines(mProductId, mapNumber, mapId));
    }
    catch (glo::Exception_t& e)
    {
        e.AppendToWhat(L"Opening map\n" + FactoryMapLines(mProductId, mapNumber, mapId));
        throw;
    }
}

// Lets the database choose its best map for the position and resolution. It does not check that
// the map's extents hold the position; the overload without an image does that.
Map_t MapFactoryImpl_t::OpenMapAt(const std::wstring& image, const geo::Position_t& position,
                                  const std::wstring& name, unsigned char resolution) const
{
    try
    {
        const MapsDatabase_t database = MapsDataFactory().OpenMapsDatabase(mProductId, image, name);
        const std::wstring best = database.FindBestMap(mProductId, position, resolution);
        return OpenSorted(database, best);
    }
    catch (const dsk::BadStream_t&)
    {
        throw MapException_t(
            "MPL_MapFactoryImpl", 181,
            FactoryPositionLines(L"DSK error opening map at (lat,lon): ", position, resolution));
    }
    catch (glo::Exception_t& e)
    {
        e.AppendToWhat(FactoryPositionLines(L"Opening map at (lat,lon): ", position, resolution));
        throw;
    }
}

Map_t MapFactoryImpl_t::OpenMapAt(const geo::Position_t& position, const std::wstring& name,
                                  unsigned char resolution) const
{
    try
    {
        if (!mBaseMap.IsOpen())
            throw MapException_t("MPL_MapFactoryImpl", 214, L"");
        SpatialAreaIndex_t found;
        // A box of a single point. The search grows it, so a polygon that only lies near the
        // position can be found too, which is why the extents are checked after opening.
        FindBoundingPolys(geo::Box_t(position, position), found);
        std::vector<std::wstring> tried;
        for (auto entry = found.begin(); entry != found.end(); ++entry)
        {
            const std::wstring image = FactoryImageName(entry->first);
            tried.push_back(image);
            Map_t map;
            try
            {
                map = OpenMapAt(image, position, name, resolution);
            }
            catch (const Exception_t&)
            {
                // One image that fails this way does not end the search; its name is already in
                // the list for the final message. Exceptions of other types leave the loop.
                continue;
            }
            if (FactoryExtentsHold(map.Extents(), position))
                return map;
            map.Close();
        }
        std::wostringstream text;
        text << L"Labels (" << tried.size() << L"):\n";
        for (const std::wstring& image : tried)
            text << image << L"\n";
        throw MapException_t("MPL_MapFactoryImpl", 258, text.str());
    }
    catch (const dsk::BadStream_t&)
    {
        throw MapException_t(
            "MPL_MapFactoryImpl", 268,
            FactoryPositionLines(L"DSK error opening map at (lat,lon): ", position, resolution));
    }
    catch (glo::Exception_t& e)
    {
        e.AppendToWhat(FactoryPositionLines(L"Opening map at (lat,lon): ", position, resolution));
        throw;
    }
}

void MapFactoryImpl_t::OpenBaseMap(const geo::Position_t& position, unsigned char resolution,
                                   std::wstring name)
{
    if (mBaseMap.IsOpen())
        return;
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mProductId);
    if (product.mBaseMapPath.empty())
        return;
    const MapsDatabase_t database = MapsDataFactory().OpenBaseMapDatabase(product, name);
    const std::wstring best = database.FindBestMap(mProductId, position, resolution);
    mBaseMap.Open(mProductId, database, best, mSortWorkArea);
    mBaseMap.HoldSortTable(mSortBytes);
    // Must follow the opening, since the coverage is read by way of the base map.
    LoadCoverage();
}

// Requires an open base map. When the best map's name is unchanged nothing is touched, so the
// found polygons and the search box survive; otherwise both are emptied and the caller has to call
// InitBoundingPolys again.
void MapFactoryImpl_t::VerifyBaseMap(const geo::Position_t& position, unsigned char resolution)
{
    glo::Assert(mBaseMap.IsOpen(), "MPL_MapFactoryImpl", 521);
    const MapsDatabase_t database = mBaseMap.Database();
    const std::wstring best = database.FindBestMap(mProductId, position, resolution);
    if (best == mBaseMap.Name())
        return;
    mBaseMap.Open(mProductId, database, best, mSortWorkArea);
    mBaseMap.HoldSortTable(mSortBytes);
    mCoverage.clear();
    ClearBoundingPolys();
    LoadCoverage();
}

Map_t MapFactoryImpl_t::OpenSorted(const MapsDatabase_t& database,
                                   const std::wstring& mapName) const
{
    Map_t map(mProductId, database, mapName, mSortWorkArea);
    // The work area given to the map only points at the sort bytes; this share keeps them in
    // memory after the factory moves to another product.
    map.HoldSortTable(mSortBytes);
    return map;
}

void MapFactoryImpl_t::LoadCoverage()
{
    MapsDataFactory().LoadProductBoundingPolys(mProductId, mBaseMap, mCoverage);
}

Map_t MapFactoryImpl_t::OpenTimeZoneMap(const std::wstring& name)
{
    return MapsDataFactory().OpenTimeZoneMap(name);
}

void MapFactoryImpl_t::InitBoundingPolys(const geo::Box_t& box)
{
    // Recorded even when the search finds nothing, for instance without a base map, so a set
    // search box does not imply that there are polygons.
    mSearchBox = box;
    FindBoundingPolys(box, mBoundingPolys);
}

void MapFactoryImpl_t::ClearBoundingPolys()
{
    mBoundingPolys.clear();
    mSearchBox = geo::Box_t();
}

void MapFactoryImpl_t::FindBoundingPolys(const geo::Box_t& box, SpatialAreaIndex_t& out) const
{
    // Emptied before the early return, so the caller never sees results of an earlier search.
    out.clear();
    if (!mBaseMap.IsOpen() || box.IsEmpty())
        return;
    const geo::Box_t grown = ExpandByBasemapResolution(box, mBaseMap);
    const auto found = mCoverage.Index().Find(grown);
    for (const auto& entry : *found)
        out.Insert(entry->first, entry->second);
}

// Only polygons found near inner can lie within it, so just those are tested. With box 0 to 10 and
// inner 2 to 5 on both axes, a polygon spanning 3 to 4 is dropped and one spanning 4 to 6 stays.
// An empty inner finds nothing and so removes nothing.
void MapFactoryImpl_t::FindBoundingPolys(const geo::Box_t& box, const geo::Box_t& inner,
                                         SpatialAreaIndex_t& out) const
{
    FindBoundingPolys(box, out);
    SpatialAreaIndex_t inside;
    FindBoundingPolys(inner, inside);
    const AreaBoundingBox_t boxOf;
    for (auto entry = inside.begin(); entry != inside.end(); ++entry)
    {
        const geo::BoundingBox_t b = boxOf(entry->second);
        // The corners go in as north-east, then south-west.
        const geo::Box_t polyBox(
            geo::Position_t(geo::Semicircle_t(b.north), geo::Semicircle_t(b.east)),
            geo::Position_t(geo::Semicircle_t(b.south), geo::Semicircle_t(b.west)));
        // Tested against inner as given, not the grown box used for the search.
        if (inner.Contains(polyBox))
            out.erase(entry->first);
    }
}

// A new factory starts with a count of 0, so its first handle brings it to 1.
MapFactory_t::MapFactory_t(MapFactoryImpl_t& impl) : mImpl(&impl)
{
    mImpl->AddRef();
}

MapFactory_t::MapFactory_t(const MapFactory_t& other) : mImpl(other.mImpl)
{
    mImpl->AddRef();
}

// Exceptions are swallowed because one leaving a destructor would end the program.
MapFactory_t::~MapFactory_t()
{
    try
    {
        if (mImpl->Release())
            ThreadsCache()->Delete(*mImpl);
    }
    catch (...)
    {
    }
}

MapFactory_t ThreadsCache_t::Shared()
{
    return MapFactory_t(mFactories.GetInstance());
}

// The factory is not entered in the table, so it is never handed out by Shared; Delete frees it
// directly.
MapFactory_t ThreadsCache_t::Unique()
{
    return MapFactory_t(*new MapFactoryImpl_t());
}

void ThreadsCache_t::Delete(const MapFactoryImpl_t& factory)
{
    // The table destroys the factories it holds; false means this one was not among them, which is
    // the case for those made by Unique.
    if (!mFactories.DeleteInstance(factory))
        delete &factory;
}

ThreadsCache_t* ThreadsCache()
{
    // One table for all threads, constructed at the first call; the language makes that
    // construction happen once even when threads race.
    static ThreadsCache_t cache;
    return &cache;
}

MapFactory_t MapFactory()
{
    return ThreadsCache()->Shared();
}

MapFactory_t UniqueMapFactory()
{
    return ThreadsCache()->Unique();
}

MapFactoryImpl_t& MapFactoryImpl(MapFactory_t& factory)
{
    return *factory.mImpl;
}

geo::Box_t ExpandByResolution(const geo::Box_t& box, std::uint8_t bits)
{
    // 24 bits give 1 << 8 = 256 semicircles. The modulo keeps the shift below 32, where it would
    // be undefined, so 0 and 32 bits both give 1.
    const std::uint32_t d = 1u << ((32u - bits) % 32u);
    const std::int32_t east = box.East().Value();
    const std::int32_t west = box.West().Value();
    // Added as unsigned so that passing the 180 degree meridian wraps instead of overflowing:
    // 2147483647 + 256 becomes -2147483393.
    auto grownEast = static_cast<std::int32_t>(static_cast<std::uint32_t>(east) + d);
    auto grownWest = static_cast<std::int32_t>(static_cast<std::uint32_t>(west) - d);
    // Growth that flips the order of east and west is dropped for both edges. With west 100, east
    // -100 and d 256, the arc leaves a gap of 200; growing gives east 156 and west -156, which
    // would close the gap. A box of zero width is exempt, so a single point does grow.
    if (east != west &&
        ((east >= west && grownEast < grownWest) || (east < west && grownEast >= grownWest)))
    {
        grownEast = east;
        grownWest = west;
    }
    // Latitudes do not wrap, so the sum is taken in 64 bits, where it cannot overflow, and then
    // held at the pole.
    const std::int64_t north =
        std::min<std::int64_t>(std::int64_t{box.North().Value()} + d, geo::gcMaxLat.Value());
    const std::int64_t south =
        std::max<std::int64_t>(std::int64_t{box.South().Value()} - d, geo::gcMinLat.Value());
    return geo::Box_t(
        geo::Position_t(geo::Semicircle_t(static_cast<int>(north)), geo::Semicircle_t(grownEast)),
        geo::Position_t(geo::Semicircle_t(static_cast<int>(south)), geo::Semicircle_t(grownWest)));
}

geo::Box_t ExpandByBasemapResolution(const geo::Box_t& box, const Map_t& baseMap)
{
    return ExpandByResolution(box, baseMap.MaxResolution());
}

// Three polygons give 24; without an open base map the search is empty and the estimate is 0.
unsigned int TileFileHandleEstimate(MapFactory_t& factory, const geo::Box_t& box)
{
    SpatialAreaIndex_t found;
    factory.FindBoundingPolys(box, found);
    return static_cast<unsigned int>(8 * found.size());
}

// Keeps a reference to the handle, not a counted copy, so the handle must outlive this object.
SmartMapFactory_t::SmartMapFactory_t(MapFactory_t& factory)
    : mFactory(factory), mProductId(factory.ProductId()), mBaseMapOpen(factory.BaseMap().IsOpen()),
      mSearchBox(factory.BoundingPolysSearchBox())
{
}

SmartMapFactory_t::~SmartMapFactory_t()
{
    try
    {
        bool changed = false;
        bool reopened = false;
        if (mFactory.ProductId() != mProductId)
        {
            // Closes the base map and empties the polygons and search box as well, which is why
            // the later steps look at this flag.
            mFactory.ChangeProduct(mProductId);
            changed = true;
        }
        if (mBaseMapOpen && (changed || !mFactory.BaseMap().IsOpen()))
        {
            mFactory.OpenBaseMap(geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0)), 24,
                                 L"");
            reopened = true;
        }
        // An equal box is not enough to skip the search: after a product change or a reopened base
        // map the polygons must be found again in the newly loaded coverage.
        if (!mSearchBox.IsEmpty() &&
            (changed || reopened || !mSearchBox.Equals(mFactory.BoundingPolysSearchBox())))
            mFactory.InitBoundingPolys(mSearchBox);
    }
    catch (...)
    {
    }
}
} // namespace mpl
