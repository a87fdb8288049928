#include "MIC/mic_MapImgDatabase.h"

#include "MIC/mic_ProductSizeEstimateCache.h"

#include "ODB/settings/odb_Registry.h"
#include "WIN/win_DebugServer.h"

namespace mic
{
namespace
{
std::shared_ptr<odb::Database_t> NewMapImgDatabase()
{
    odb::WaypointPreferences_t& preferences = odb::Registry().WaypointPreferences();
    return std::make_shared<odb::Database_t>(odb::Name_t(preferences.Name()),
                                             preferences.WptNameLength());
}
} // namespace

MapImgDatabase_t::MapImgDatabase_t() : mDatabase(NewMapImgDatabase())
{
    Attach();
}

MapImgDatabase_t::MapImgDatabase_t(std::shared_ptr<odb::Database_t> database)
    : mDatabase(std::move(database)), mSizeStale(true)
{
    if (!mDatabase)
        win::Log(L"MapImgDatabase_t created with NULL map database pointer.");
    Attach();
}

MapImgDatabase_t::MapImgDatabase_t(const MapImgDatabase_t& other)
    : odb::StdObserver_t(), mDatabase(other.mDatabase), mSizeStale(other.mSizeStale),
      mSize(other.mSize), mCapacityIndex(other.mCapacityIndex), mAssigned(other.mAssigned)
{
    Attach();
}

MapImgDatabase_t& MapImgDatabase_t::operator=(const MapImgDatabase_t& other)
{
    if (this == &other)
        return *this;
    Detach();
    mDatabase = other.mDatabase;
    mSizeStale = other.mSizeStale;
    mSize = other.mSize;
    mCapacityIndex = other.mCapacityIndex;
    mAssigned = other.mAssigned;
    Attach();
    return *this;
}

MapImgDatabase_t::~MapImgDatabase_t()
{
    Detach();
}

std::uint32_t MapImgDatabase_t::MapImgSize()
{
    if (mSizeStale && mDatabase)
    {
        mSize = ProductSizeEstimateCache().PartialProductSizeEstimate(*mDatabase);
        mSizeStale = false;
    }
    return mSize;
}

void MapImgDatabase_t::map_insert(const odb::Map_t&)
{
    mSizeStale = true;
}

void MapImgDatabase_t::map_erase(const odb::Map_t&)
{
    mSizeStale = true;
}

void MapImgDatabase_t::map_clear()
{
    mSize = 0;
    mSizeStale = false;
}

void MapImgDatabase_t::Attach()
{
    if (mDatabase)
        mDatabase->attach(*this);
}

void MapImgDatabase_t::Detach()
{
    if (mDatabase)
        mDatabase->broadcaster().Detach(this);
}
} // namespace mic
