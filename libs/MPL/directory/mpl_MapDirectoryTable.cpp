#include "MPL/directory/mpl_MapDirectoryTable.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"

#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Thread.h"

namespace mpl
{
namespace
{
MapsDatabase_t MapDirectoryOpenIndex(const tdb::Family_t& family)
{
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    return MapsDataFactory().OpenMdrDatabase(family, cancel);
}

MapDirectoryTable_t& MapDirectoryTableOfProcess()
{
    static MapDirectoryTable_t table(tdb::ProductDir(), &MapDirectoryOpenIndex);
    return table;
}

const tdb::Family_t* MapDirectoryFamily(const tdb::ProductDir_t& products, std::uint16_t familyId)
{
    try
    {
        return &products.FindFamily(familyId);
    }
    catch (const tdb::ProductDir_t::ProductNotFound_t&)
    {
        return nullptr;
    }
}
} // namespace

MapDirectoryTable_t::MapDirectoryTable_t(const tdb::ProductDir_t& products, Opener_t opener)
    : mProducts(products), mOpener(std::move(opener))
{
    mProducts.AddListener(this);
}

MapDirectoryTable_t::~MapDirectoryTable_t()
{
    mProducts.RemoveListener(this);
}

std::shared_ptr<MapDirectory_t> MapDirectoryTable_t::Get(std::uint16_t familyId)
{
    const std::lock_guard<std::recursive_mutex> lock(mLock);
    const Key_t key(familyId, win::GetThreadId());
    const auto known = mDirectories.find(key);
    if (known != mDirectories.end())
        return known->second;
    if (familyId == 0)
        return mDirectories[key] = std::make_shared<MapDirectory_t>();
    const tdb::Family_t* family = MapDirectoryFamily(mProducts, familyId);
    if (family == nullptr)
        return Get(0);
    if (!family->mMdrPath.IsKnown())
        return mDirectories[key] = std::make_shared<MapDirectory_t>();

    const MapsDatabase_t database = mOpener(*family);
    const std::vector<std::wstring> names = database.FindAllDirectories();
    if (names.empty())
        throw MapException_t(__FILE__, __LINE__,
                             L"No map directory files found.\nFamily: " +
                                 std::to_wstring(familyId) + L"\nMdr file name: " +
                                 family->mMdrPath.Value() + L"\n");
    auto directory = std::make_shared<MapDirectory_t>(familyId, database, names.front());
    return mDirectories[key] = std::move(directory);
}

void MapDirectoryTable_t::ProductRemoved(const unsigned int& productId)
{
    const std::uint16_t familyId = static_cast<std::uint16_t>(productId >> 16);
    const std::lock_guard<std::recursive_mutex> lock(mLock);
    for (auto it = mDirectories.begin(); it != mDirectories.end();)
    {
        if (it->first.first == familyId)
            it = mDirectories.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<MapDirectory_t> MapDirectory(std::uint16_t familyId)
{
    MapDirectoryTable_t& table = MapDirectoryTableOfProcess();
    try
    {
        return table.Get(familyId);
    }
    catch (...)
    {
        return table.Get(0);
    }
}

std::shared_ptr<MapDirectory_t> MapDirectory(std::uint32_t mapId)
{
    return MapDirectory(static_cast<std::uint16_t>(mapId >> 16));
}

bool MapDirectorySearchSupported(std::uint32_t mapId)
{
    const tdb::Family_t* family =
        MapDirectoryFamily(tdb::ProductDir(), static_cast<std::uint16_t>(mapId >> 16));
    if (family == nullptr || !family->mMdrPath.IsKnown() || !family->mIdxPath.IsKnown())
        return false;
    if (MapDirectoryOpenIndex(*family).FindAllDirectories().empty())
        return false;
    return win::FileExists(family->mIdxPath.Value());
}
} // namespace mpl
