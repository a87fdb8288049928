#pragma once
// The map directories of every family and thread, keyed by (family id, thread id) under one
// recursive lock. Get opens a family's directory on its thread's first use and keeps it until
// the family's product is removed; family 0, and a family without a search index, get an
// empty directory. Directories are handed out shared: a removal drops the table's share only,
// so a thread still searching a removed family's directory finishes on its own object, and
// the next Get opens the directory anew.

#include "MPL/directory/mpl_MapDirectory.h"

#include "TDB/tdb_ProductDir.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace mpl
{
class MapDirectoryTable_t : public tdb::ProductDirListener_t
{
public:
    // Opens the maps database that holds a family's search index.
    using Opener_t = std::function<MapsDatabase_t(const tdb::Family_t&)>;

    // Listens to the products until destroyed.
    MapDirectoryTable_t(const tdb::ProductDir_t& products, Opener_t opener);
    ~MapDirectoryTable_t() override;
    MapDirectoryTable_t(const MapDirectoryTable_t&) = delete;
    MapDirectoryTable_t& operator=(const MapDirectoryTable_t&) = delete;

    // The calling thread's directory of the family (never null). A family the products do
    // not hold gives family 0's. A family whose index lists no directory file throws
    // MapException_t; an open failure passes out; neither stores anything.
    std::shared_ptr<MapDirectory_t> Get(std::uint16_t familyId);

    void ProductDirUpdate() override {}
    // Drops the directories of the product's family (its high 16 bits) of every thread.
    void ProductRemoved(const unsigned int& productId) override;

private:
    using Key_t = std::pair<std::uint16_t, std::uint32_t>;

    const tdb::ProductDir_t& mProducts;
    Opener_t mOpener;
    std::map<Key_t, std::shared_ptr<MapDirectory_t>> mDirectories;
    std::recursive_mutex mLock;
};
} // namespace mpl
