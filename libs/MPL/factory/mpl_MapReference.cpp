/*
 * Keeps the facts about one map that must outlast its being closed, and reopens the map when
 * something asks for it. Both constructors follow the same order: with the map open, copy its
 * details, choose the best level, then load the clip regions, each step using what an earlier one
 * set. Map() asks the cache to open a closed map, Load() opens it with the cache's factory, and
 * Unload() closes it again. A change of resolution repeats only the last two steps.
 */
#include "MPL/factory/mpl_MapReference.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/factory/mpl_MapCachingIntf.h"

#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

namespace mpl
{
namespace
{
// The image name of a map number: eight decimal digits, zero-padded.
std::wstring MapReferenceImage(std::uint32_t mapNumber)
{
    // Eight is a minimum width: 42 gives 00000042, while the largest 32-bit number takes ten
    // digits and still fits the buffer with its terminator.
    wchar_t image[16];
    std::swprintf(image, 16, L"%08u", mapNumber);
    return image;
}
} // namespace

// The product's catalogue flags: the second of the record's three header flags asks for clip
// regions at the best resolution; a product read whole (or a card product) loads no clip
// regions below a map's minimum resolution.
MapReference_t::MapReference_t(MapCachingIntf_t& cache, const tdb::Product_t& product,
                               std::uint32_t mapNumber, const mdb_ual_type_tag& coverage,
                               std::uint8_t resolution)
    : mCache(&cache), mProductId(product.mId), mClipAtBestResolution(product.mHeaderFlag2),
      mMapNumber(mapNumber), mNoClipBelowMinimum(product.mConstructorFlag),
      mRequestedResolution(resolution)
{
    mCoverage.Main(coverage);
    glo::Assert(mProductId == cache.MapFactory().ProductId(), "MPL_MapReference", 52);
    Load();
    TakeMapDetails();
    SetBestResolution(resolution);
    UpdateClipRegions(resolution);
}

// mCache stays null here, so Unload() leaves the map open: the reference would have no means to
// open it again.
MapReference_t::MapReference_t(const Map_t& map, std::uint32_t mapNumber)
    : mProductId(map.ProductId()), mMapNumber(mapNumber), mMap(map)
{
    mRequestedResolution = mMap.Resolution();
    TakeMapDetails();
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mProductId);
    mClipAtBestResolution = product.mHeaderFlag2;
    mNoClipBelowMinimum = product.mConstructorFlag;
    SetBestResolution(mRequestedResolution);
    UpdateClipRegions(mRequestedResolution);
}

// Needs the open map, and must run before SetBestResolution() and UpdateClipRegions(), which read
// mInfo and mMinResolution.
void MapReference_t::TakeMapDetails()
{
    mUserHandle.Set(&mMap.UserHandle());
    mMinResolution = mMap.MinResolution();
    mMapId = mMap.Id();
    mInfo = mMap.Info();
    mHasDemData = mMap.HaveDemData();
    mForeground = mMap.BackgroundType() == 0;
}

void MapReference_t::Load() const
{
    if (mMap.IsOpen())
        return;
    glo::Assert(mCache != nullptr, "MPL_MapReference", 123);
    const MapFactory_t& factory = mCache->MapFactory();
    // The thread's shared factory moves between products during directory searches.
    if (factory.ProductId() != mProductId)
        throw MapException_t("MPL_MapReference", 123,
                             L"Map " + MapReferenceImage(mMapNumber) + L" of product " +
                                 std::to_wstring(mProductId) + L": the map factory is on product " +
                                 std::to_wstring(factory.ProductId()) + L".\n");
    // The image's map of the reference's id once known (the first one before): a map database
    // answers a position only for the maps that hold it.
    glo::Optional_t<unsigned int> mapId;
    // Still 0 during the constructor's load, which therefore passes no id; a reopening asks for
    // the id that TakeMapDetails() stored.
    if (mMapId != 0)
        mapId.Value(mMapId);
    mMap = factory.OpenMap(mMapNumber, mapId, L"");
}

void MapReference_t::Unload() const
{
    if (mCache == nullptr)
        return;
    mMap.Close();
    // The elevation data was prepared on the map now closed; zero makes InitializeDem() prepare it
    // again after a reopening.
    mDemResolution = 0;
}

Map_t& MapReference_t::Map()
{
    if (!mMap.IsOpen())
    {
        glo::Assert(mCache != nullptr, "MPL_MapReference", 222);
        mCache->Load(*this);
    }
    return mMap;
}

const Map_t& MapReference_t::Map() const
{
    if (!mMap.IsOpen())
    {
        glo::Assert(mCache != nullptr, "MPL_MapReference", 238);
        mCache->Load(*this);
    }
    return mMap;
}

void MapReference_t::Update(std::uint8_t resolution)
{
    // An unchanged resolution keeps the clip regions, and with them the pointers that
    // ClipRegions() gave out.
    if (resolution == mRequestedResolution)
        return;
    mRequestedResolution = resolution;
    SetBestResolution(resolution);
    UpdateClipRegions(resolution);
}

void MapReference_t::SetBestResolution(std::uint8_t resolution)
{
    const std::uint8_t count = std::min<std::uint8_t>(mInfo.level_count, gcMdbLevelCount);
    if (count == 0)
    {
        mBestResolution = 0;
        return;
    }
    mBestResolution = mInfo.level_display_bits[count - 1];
    // The first match wins: with levels of 24, 22 and 20 a request of 23 picks 22, while a request
    // of 18 matches none and keeps 20, the last.
    for (std::uint8_t level = 0; level < count; ++level)
        if (mInfo.level_display_bits[level] <= resolution)
        {
            mBestResolution = mInfo.level_display_bits[level];
            return;
        }
}

void MapReference_t::UpdateClipRegions(std::uint8_t resolution)
{
    mClipRegions.clear();
    // Returning after the clear leaves no clip regions, so ClipRegions() falls back to the
    // coverage polygon: with a minimum of 18, a request of 16 stops here and one of 18 loads.
    if (mNoClipBelowMinimum && mMinResolution > resolution)
        return;
    const Map_t& map = Map();
    MapsDataFactory().LoadProdctClipRegion(mProductId,
                                           mClipAtBestResolution ? mBestResolution : resolution,
                                           map, mMapNumber, mClipRegions);
}

std::vector<const mdb_ual_type_tag*> MapReference_t::ClipRegions(const geo::Box_t& box) const
{
    std::vector<const mdb_ual_type_tag*> found;
    // The box filters clip regions only: an empty box finds none of them, but without clip regions
    // the coverage polygon is returned whatever the box.
    if (!mClipRegions.empty())
    {
        if (box.IsEmpty())
            return found;
        const auto meeting = mClipRegions.Index().Find(box);
        for (const auto& entry : *meeting)
            found.push_back(&entry->second);
    }
    else if (mCoverage.main.points.count != 0)
        found.push_back(&mCoverage.main);
    return found;
}

void MapReference_t::InitializeDem()
{
    // Both values start at 0, so a map without levels prepares nothing.
    if (mBestResolution == mDemResolution)
        return;
    mDemResolution = mBestResolution;
    mMap.InitializeDem(mBestResolution);
}

bool MapReference_t::operator<(const MapReference_t& other) const
{
    // False sorts before true, which puts background maps first; a later value counts only when
    // those before it tie. Product and map number are not compared, so references equal in these
    // five values are equivalent to an ordered container.
    return std::make_tuple(mForeground, mInfo.scale, mBestResolution, mInfo.date, mMapId) <
           std::make_tuple(other.mForeground, other.mInfo.scale, other.mBestResolution,
                           other.mInfo.date, other.mMapId);
}
} // namespace mpl
